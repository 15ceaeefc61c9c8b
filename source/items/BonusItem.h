// BonusItem: a still scene item that grants a bonus (time, a hint or a mini-game offer) when found.
#pragma once

#include "items/Item.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace GameItems
{
// Bonus types: 0 none, 1 jigsaw puzzle, 2 time, 3 fly game, 4 one hint, 5 match-3, 6 fishing, 7 ropes,
// 8 Simon says; the game model applies them. The game model is not owned and may be null (then finding
// the item reports nothing).
class BonusItem : public Item
{
public:
    GamePlay::CurrentGameState* mGameState;
    int mBonusType;

    explicit BonusItem(GamePlay::CurrentGameState* gameState);
    ~BonusItem() override;

    // The bonus_type attribute is a number, read only when the picture loaded.
    void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element) override;
    // Writes neither glow nor rect.
    void SaveXML(Vexa::XMLWriter* writer) override;
    std::string GetFoundText() override;
    void Save(std::ostream& out) override;
    bool Load(std::istream& in) override;
    // Reports the bonus to the game model, then answers as a plain item.
    bool RemoveIfFound() override;
};
} // namespace GameItems
