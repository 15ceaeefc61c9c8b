// ImageFont: the Font that draws text from glyph pictures described by shared FontData, at a point size,
// a scale and with tags of its own; ActiveFontLayer and RenderCommand, its working records.
//
// The active layers are the data's layers that apply to the font's point size and tags, with glyph
// pictures scaled to the point size (a layer drawn at its own size shares the layer's picture). Changing
// the size, scale or tags marks them for rebuilding before the next measuring or drawing. Drawing sorts
// one command per glyph and layer into 256 order buckets and draws them bucket by bucket, under
// gRenderCritSec, from one program-wide pool of 4096 commands: a longer text is cut there.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/CritSect.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "graphics/Font.h"
#include "resources/FontData.h"

namespace Vexa
{
class Graphics;
class Image;
class VexaAppBase;

class ActiveFontLayer
{
public:
    FontLayer* mBaseLayer = nullptr;
    Image* mGlyphImage = nullptr; // the layer's picture, or a scaled copy owned here
    bool mOwnsImage = false;
    TRect<int> mGlyphRects[256]; // by mapped character code, in mGlyphImage

    ActiveFontLayer() = default;
    // Copies an owned picture.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();
};

typedef std::list<ActiveFontLayer> ActiveFontLayerList;

class RenderCommand
{
public:
    Image* mImage;
    TPoint<int> mDest;
    TRect<int> mSrc;
    int mMode; // -1: the context's own
    Color mColor;
    RenderCommand* mNext;
};

extern CritSect gRenderCritSec;
constexpr int kRenderCommandPoolSize = 4096;
extern RenderCommand gRenderCommandPool[kRenderCommandPoolSize];
extern RenderCommand* gRenderHead[256];
extern RenderCommand* gRenderTail[256];

class ImageFont : public Font
{
public:
    FontData* mFontData;
    int mPointSize;
    std::vector<std::string> mTags; // upper case, in the order added
    bool mActiveListValid;
    ActiveFontLayerList mActiveLayers;
    double mScale;
    bool mWhiteGlyphImages; // scaled glyph pictures get white colour channels

    // A font from a descriptor file; usable when mFontData->mLoaded.
    ImageFont(VexaAppBase* app, const std::string& descriptorPath);
    // A font from a glyph picture (not owned) and a legacy width file.
    ImageFont(Image* image, const std::string& widthFile);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(const std::string& text) override;
    int CharWidth(char c) override;
    // Advance of c after prev (0 for none), kerning and spacing included.
    int CharWidthKern(char c, char prev) override;
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    const TRect<int>& clipRect) override;
    Font* Duplicate() override;

    virtual void GenerateActiveFontLayers();
    // y is the baseline. The clip rectangle plays no part (the context clips); drawnAreas receives each
    // glyph's rectangle, width the pen's advance.
    virtual void DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color,
                              const TRect<int>* clipRect, std::list<TRect<int>>* drawnAreas, int* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    // The define of that name as text, or "".
    virtual std::string GetDefine(const std::string& name);
    virtual void Prepare();
    // The descriptor line that gives the font its height, that of its tallest active layer: where a height
    // the program cannot show is reported. 0 when no command of the descriptor set it.
    int HeightLine();

private:
    int mHeightLine;

    // Folds one active layer's metrics, scaled by the factor, into the font's.
    void AddMetrics(const FontLayer& layer, double factor, bool first);
};
} // namespace Vexa
