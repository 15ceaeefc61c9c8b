// AnimBonusItem: an animated scene item that grants a bonus when found and stands still from then on; the
// fish and fly mini-games steer it as their moving sprites.
#pragma once

#include "items/Item.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace GameItems
{
// The animation is AnimItem's (phases, cels, travel), but the class derives from Item alone so that the
// room can tell the two kinds apart. mState is a phase 0 to 3 or 5 (found: the item stands on its cel while
// the timer goes on counting). Bonus types are those of BonusItem; the game model is not owned and may be
// null (the mini-games' sprites), then nothing is reported.
//
// A trip of a mini-game sprite: ResetState, SetStart, SetDestination, SetTimingMapItem for the idle (0) and
// play (2) durations, Update every tick; state 3 (stop) ends the trip.
class AnimBonusItem : public Item
{
public:
    enum
    {
        STATE_FOUND = 5
    };

    int mTimingMap[4];
    Vexa::TPoint<int> mFrameRanges[4];
    int mFrameDelay;
    int mFrame;
    int mState;
    int mTimer;
    Vexa::TPoint<int> mStart;
    Vexa::TPoint<int> mDestination;
    GamePlay::CurrentGameState* mGameState;
    int mBonusType;
    bool mMouseOver;

    explicit AnimBonusItem(GamePlay::CurrentGameState* gameState);
    ~AnimBonusItem() override;

    void Draw(Vexa::Graphics* g, bool found) override;
    void DrawBloom(Vexa::Graphics* g) override;
    // Starts idle; without start_point and end_point the item stays at its position. bonus_type is a name
    // ("TimeBonus"), read only when the picture loaded.
    void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element) override;
    void SaveXML(Vexa::XMLWriter* writer) override;
    std::string GetFoundText() override;
    void Update() override;
    void Save(std::ostream& out) override;
    // A restored item starts idle from cel 0, also when it had been found.
    bool Load(std::istream& in) override;
    // A hit anywhere in the rectangle (no pixel test) puts the item in the found state at once.
    bool ContainsClick(int x, int y) override;
    // Reports the bonus to the game model and keeps the item found.
    bool RemoveIfFound() override;
    bool PerPixelHit(int x, int y) override;

    virtual void MouseOver(bool over);
    virtual Vexa::TPoint<int> GetDestination();
    virtual void SetDestination(Vexa::TPoint<int> destination);
    virtual Vexa::TPoint<int> GetStart();
    // Also moves the item there at once.
    virtual void SetStart(Vexa::TPoint<int> start);
    // 0 to 3 or 5; any other state stands still like a found item.
    virtual void SetState(int state);
    virtual int GetState();
    // Back to idle; the timer is left as it is.
    virtual void ResetState();
    // Duration of phase 0 to 3; another index changes nothing.
    virtual void SetTimingMapItem(int index, int ticks);

    // The bonus type of a name of the bonus_type attribute; 0 for any other text (case matters).
    static int BonusTypeOfName(const std::string& name);
    // The name of a bonus type, or its number as text for a type without a name.
    static std::string BonusTypeName(int bonusType);
};
} // namespace GameItems
