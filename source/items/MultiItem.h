// MultiItem: one entry of a room's list of items to find made of several separate pictures, its parts.
#pragma once

#include <vector>

#include "items/Item.h"

namespace GameItems
{
// Each part is a plain Item, found on its own; the entry is found when its last part has gone. The room's
// calls on the entry go to its current part, the part hit by the last successful ContainsClick.
//
// The multi-part item owns every part it created, found or not, and releases them in its destructor: a
// found part has left mParts but may still be mCurrentPart. Its own picture and rectangle are never drawn
// and never hit.
class MultiItem : public Item
{
public:
    std::vector<Item*> mParts; // the parts not yet found, in file order
    Item* mCurrentPart;        // null after a click that hit no part

    MultiItem();
    ~MultiItem() override;

    void Draw(Vexa::Graphics* g, bool found) override;
    void DrawBoundingRect(Vexa::Graphics* g, Vexa::Color color) override;
    void DrawBloom(Vexa::Graphics* g) override;
    // Reads the entry's own attributes, then its nested Item elements up to its end tag; every part is a
    // plain item, whatever its item_type says.
    void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element) override;
    void SaveXML(Vexa::XMLWriter* writer) override;
    // "3 keys" while two or more parts are left, else the name.
    std::string GetName() override;
    void SetAlpha(int alpha) override;
    int GetAlpha() override;
    void SetBloom(int bloom) override;
    int GetBloom() override;
    void SetRotationRadians(float radians) override;
    void SetRotationDegrees(float degrees) override;
    float GetRotationRadians() override;
    float GetRotationDegrees() override;
    void SetPosition(Vexa::TPoint<int> position) override;
    // A part still to be found (the current one first), or the entry's own position when none shows.
    Vexa::TPoint<int> GetPosition() override;
    float GetScale() override;
    void SetScale(float scale) override;
    int GetShade() override;
    void SetShade(int shade) override;
    void SetAdditive(bool additive) override;
    bool GetAdditive() override;
    void ToggleAdditive() override;
    // The record holds the parts still to find: those left, and the current part while its found sequence
    // runs, so that a game saved during a last part's celebration still has that part to find.
    void Save(std::ostream& out) override;
    bool Load(std::istream& in) override;
    bool ContainsClick(int x, int y) override;
    // Takes the current part off the list; true once no part is left.
    bool RemoveIfFound() override;

private:
    // A new plain part, owned by this item.
    Item* NewPart();
    bool IsLeft(Item* part) const;
    // Left, or the current part while its found sequence runs; the saved-game record holds these parts.
    bool IsToFind(Item* part) const;

    std::vector<Item*> mCreatedParts; // every part made, found or not; owned
};
} // namespace GameItems
