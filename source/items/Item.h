// Item: a picture placed in a room scene or on the hallway, with its drawing (tint, glow outline, bloom
// halo), its per-pixel hit test, its Item element of room and level files and its saved-game record.
#pragma once

#include <iosfwd>
#include <string>

#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"

namespace Vexa
{
class Graphics;
class Image;
class XMLElement;
class XMLParser;
class XMLWriter;
} // namespace Vexa

namespace GameItems
{
// The item owns mImage and mGlowImage. mImage is always a private copy of the picture file, rebuilt at the
// item's scale by SetScale, so that every frame draws it unscaled; its pixels are 0xAARRGGBB words. The
// item keeps no found state: the room drives the found sequence through the opacity and the bloom.
// Items live on the main thread only.
//
// The derived kinds (MultiItem, BonusItem, AnimItem, AnimBonusItem) keep this order of virtual operations
// and add their own after the last one.
class Item
{
public:
    std::string mName;
    Vexa::Image* mImage;
    Vexa::Image* mGlowImage;
    std::string mImagePath; // as written in the data file
    Vexa::TRect<int> mRect; // screen rectangle of the picture, normally centred on mPosition
    float mRotation;        // radians
    int mAlpha;             // 0..255; 0 is not drawn
    Vexa::TPoint<int> mPosition;
    float mScale; // 0.25..1.0
    int mShade;   // grey multiplied into the colour: 255 unchanged, 0 a black silhouette
    bool mAdditive;
    bool mVisible;
    bool mDecoration; // scene dressing: never to be found
    bool mGlow;
    int mBloom; // width of the additive halo in pixels

    Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    virtual ~Item();

    // found is true when the room draws the item being found on top of the scene: no additive mode then.
    virtual void Draw(Vexa::Graphics* g, bool found);
    // Outline of the rotated rectangle; leaves the colour set on g.
    virtual void DrawBoundingRect(Vexa::Graphics* g, Vexa::Color color);
    virtual void DrawBloom(Vexa::Graphics* g);
    virtual bool HasAttribute(Vexa::XMLElement* element, std::string name);
    // "x,y,w,h" and "x,y": fields split at commas, each read with atoi; missing fields are 0, extra ignored.
    virtual Vexa::TRect<int> ParseRectAttribute(std::string text);
    virtual Vexa::TPoint<int> ParsePointAttribute(std::string text);
    virtual std::string EncodePointAttribute(Vexa::TPoint<int> point);
    virtual std::string EncodeRectAttribute(Vexa::TRect<int> rect);
    // Reads the attributes of the current start tag; the parser is not advanced.
    virtual void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element);
    virtual void SaveXML(Vexa::XMLWriter* writer);
    virtual void SetName(std::string name);
    virtual std::string GetName();
    virtual std::string GetFoundText();
    // Stores the pointer only; the item takes it over.
    virtual void SetImage(Vexa::Image* image);
    virtual Vexa::Image* GetImage();
    virtual void SetImagePath(std::string path);
    virtual std::string GetImagePath();
    virtual void SetRect(Vexa::TRect<int> rect);
    virtual Vexa::TRect<int> GetRect();
    virtual void SetAlpha(int alpha);
    virtual int GetAlpha();
    virtual bool MakeGlow();
    virtual void SetBloom(int bloom);
    virtual int GetBloom();
    virtual void SetGlow(bool glow);
    virtual bool GetGlow();
    virtual void SetRotationRadians(float radians);
    virtual void SetRotationDegrees(float degrees);
    virtual float GetRotationRadians();
    virtual float GetRotationDegrees();
    virtual void SetPosition(Vexa::TPoint<int> position);
    virtual Vexa::TPoint<int> GetPosition();
    virtual float GetScale();
    virtual void SetScale(float scale);
    virtual int GetShade();
    virtual void SetShade(int shade);
    virtual void SetAdditive(bool additive);
    virtual bool GetAdditive();
    virtual void ToggleAdditive();
    virtual void SetDecoration(bool decoration);
    virtual bool IsDecoration();
    virtual void SetVisible(bool visible);
    virtual void Update();
    // Writes the whole record, its kind tag line first.
    virtual void Save(std::ostream& out);
    // Reads the record after its kind tag (which the caller has read as one word). False, with the item
    // left unfinished, at the first read that fails.
    virtual bool Load(std::istream& in);
    virtual bool ContainsClick(int x, int y);
    // Whether the item leaves the room's hidden list once found.
    virtual bool RemoveIfFound();
    // Point relative to the picture's top-left; true on a pixel with alpha above 31.
    virtual bool PerPixelHit(int x, int y);

protected:
    friend struct AnimPlayback;

    // Lines 2 to 12 of the record: additive, decoration, glow, name, path, rectangle, rotation, alpha,
    // position, shade, scale.
    void SaveRecordLines(std::ostream& out);
    // Releases both pictures.
    void ReleasePictures();
    // Draws the source rectangle of mImage grown by mBloom pixels on every side, additively, centred on
    // the position.
    void DrawBloomOf(Vexa::Graphics* g, const Vexa::TRect<int>& source);
    // Sets mAdditive's draw mode (unless found) and the tint of mShade and mAlpha on g.
    void ApplyTint(Vexa::Graphics* g, bool found);
};
} // namespace GameItems
