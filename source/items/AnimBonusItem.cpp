// Animated bonus item: the found state, the bonus by name, the calls that steer it, its Item element and
// its saved-game record.
#include "items/AnimBonusItem.h"

#include "core/Common.h"
#include "items/AnimPlayback.h"
#include "model/CurrentGameState.h"

namespace GameItems
{
namespace
{
// One entry of the name table that the bonus_type attribute and BonusTypeName share.
struct BonusName
{
    const char* mName;
    int mType;
};

// Type 4 (a hint) has no name.
constexpr BonusName BONUS_NAMES[] = {{"PuzzleGame", 1}, {"TimeBonus", 2}, {"FlyGame", 3},   {"MatchBonus", 5},
                                     {"FishBonus", 6},  {"RopeBonus", 7}, {"SimonBonus", 8}};
} // namespace

int AnimBonusItem::BonusTypeOfName(const std::string& name)
{
    // Linear search with exact case: "timebonus" gives 0.
    for (const BonusName& entry : BONUS_NAMES)
        if (name == entry.mName)
            return entry.mType;
    return 0;
}

std::string AnimBonusItem::BonusTypeName(int bonusType)
{
    for (const BonusName& entry : BONUS_NAMES)
        if (bonusType == entry.mType)
            return entry.mName;
    // Type 4 becomes "4" and type 0 becomes "0".
    return Vexa::StrFormat("%d", bonusType);
}

// Starts idle on cel 0 with a delay of one tick, and no bonus type (0).
AnimBonusItem::AnimBonusItem(GamePlay::CurrentGameState* gameState)
    : mTimingMap{0, 0, 0, 0}, mFrameDelay(1), mFrame(0), mState(ANIM_IDLE), mTimer(0), mStart(0, 0),
      mDestination(0, 0), mGameState(gameState), mBonusType(0), mMouseOver(false)
{
}

AnimBonusItem::~AnimBonusItem() = default;

void AnimBonusItem::Draw(Vexa::Graphics* g, bool found)
{
    AnimPlayback::Draw(*this, g, found);
}

void AnimBonusItem::DrawBloom(Vexa::Graphics* g)
{
    AnimPlayback::DrawBloom(*this, g);
}

// ---- Item element ----

void AnimBonusItem::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    // Resets timer and phase so a reread item starts idle.
    mTimer = 0;
    mState = ANIM_IDLE;
    // Item::ParseXML runs first so mImage and mPosition exist before the animation attributes use
    // them.
    Item::ParseXML(parser, element);
    AnimPlayback::ParseAttributes(*this, element);
    // Without start_point or end_point, both points are the position, so the travel offsets are 0
    // and the item stays put.
    mDestination = mPosition;
    mStart = mPosition;
    // Without a loaded picture, mBonusType keeps its earlier value (0 on a new item).
    if (const std::string* v = AnimPlayback::Attribute(element, "bonus_type"))
        if (mImage != nullptr)
            mBonusType = BonusTypeOfName(*v);
    if (const std::string* v = AnimPlayback::Attribute(element, "start_point"))
        mStart = ParsePointAttribute(*v);
    if (const std::string* v = AnimPlayback::Attribute(element, "end_point"))
        mDestination = ParsePointAttribute(*v);
}

void AnimBonusItem::SaveXML(Vexa::XMLWriter* writer)
{
    if (writer == nullptr)
        return;
    // WriteAttributes opens the Item element; the StopElement below closes it after this kind's
    // three attributes.
    AnimPlayback::WriteAttributes(*this, writer, "anim_bonus_item");
    writer->WriteAttribute("bonus_type", BonusTypeName(mBonusType));
    writer->WriteAttribute("start_point", EncodePointAttribute(mStart));
    writer->WriteAttribute("end_point", EncodePointAttribute(mDestination));
    writer->StopElement();
}

std::string AnimBonusItem::GetFoundText()
{
    return "Bonus Item";
}

void AnimBonusItem::Update()
{
    // The timer counts even when the item is found; only Step is skipped, so cel and position
    // freeze.
    mTimer = AnimPlayback::NextTick(mTimer);
    if (mState == STATE_FOUND)
        return;
    AnimPlayback::Step(*this);
}

// ---- Saved-game record ----

void AnimBonusItem::Save(std::ostream& out)
{
    // 23 shared lines, then bonus type, start and destination: 26 lines in all.
    AnimPlayback::SaveLines(*this, out, "anim_bonus_item");
    out << mBonusType << "\n"
        << EncodePointAttribute(mStart) << "\n"
        << EncodePointAttribute(mDestination) << "\n";
}

bool AnimBonusItem::Load(std::istream& in)
{
    if (!AnimPlayback::LoadLines(*this, in))
        return false;
    int bonusType = 0;
    std::string start;
    std::string destination;
    // On failure the shared fields are already loaded, but these three keep their old values.
    if (!(in >> bonusType >> start >> destination))
        return false;
    mBonusType = bonusType;
    mStart = ParsePointAttribute(start);
    mDestination = ParsePointAttribute(destination);
    // The found state is not restored; a found item comes back idle on cel 0.
    mState = ANIM_IDLE;
    mTimer = 0;
    mFrame = 0;
    return true;
}

// ---- Finding ----

bool AnimBonusItem::ContainsClick(int x, int y)
{
    const bool hit = Item::ContainsClick(x, y);
    // A hit marks the item found before the room removes it.
    if (hit)
        mState = STATE_FOUND;
    return hit;
}

bool AnimBonusItem::RemoveIfFound()
{
    // A null game model reports nothing, yet the item still becomes found.
    if (mGameState != nullptr)
        mGameState->OnBonusItem(mBonusType);
    mState = STATE_FOUND;
    return Item::RemoveIfFound();
}

bool AnimBonusItem::PerPixelHit(int x, int y)
{
    // Every point counts as a hit.
    return true;
}

// ---- Steering ----

void AnimBonusItem::MouseOver(bool over)
{
    mMouseOver = over;
}

Vexa::TPoint<int> AnimBonusItem::GetDestination()
{
    return mDestination;
}

void AnimBonusItem::SetDestination(Vexa::TPoint<int> destination)
{
    mDestination = destination;
}

Vexa::TPoint<int> AnimBonusItem::GetStart()
{
    return mStart;
}

void AnimBonusItem::SetStart(Vexa::TPoint<int> start)
{
    mStart = start;
    // Moves the item now, so it is drawn at the start before the first travel step.
    SetPosition(start);
}

void AnimBonusItem::SetState(int state)
{
    // No range check; a state outside 0 to 3 makes Step stand still.
    mState = state;
}

int AnimBonusItem::GetState()
{
    return mState;
}

void AnimBonusItem::ResetState()
{
    mState = ANIM_IDLE;
}

void AnimBonusItem::SetTimingMapItem(int index, int ticks)
{
    // An index such as 4 or -1 changes nothing.
    if (index >= 0 && index < 4)
        mTimingMap[index] = ticks;
}
} // namespace GameItems
