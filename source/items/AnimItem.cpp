// Animated item: its phases, travel and cel drawing, its Item element and its saved-game record.
#include "items/AnimItem.h"

#include "items/AnimPlayback.h"

namespace GameItems
{
// All durations start at 0, so each phase lasts one update. From timer 0, the tick makes it 1, 1 >
// 0 moves to the next phase, and the timer goes back to 0.
AnimItem::AnimItem()
    : mTimingMap{0, 0, 0, 0}, mFrameDelay(1), mFrame(0), mState(ANIM_IDLE), mTimer(0), mStart(0, 0),
      mDestination(0, 0)
{
}

AnimItem::~AnimItem() = default;

void AnimItem::Draw(Vexa::Graphics* g, bool found)
{
    AnimPlayback::Draw(*this, g, found);
}

void AnimItem::DrawBloom(Vexa::Graphics* g)
{
    AnimPlayback::DrawBloom(*this, g);
}

void AnimItem::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    Item::ParseXML(parser, element);
    AnimPlayback::ParseAttributes(*this, element);
    // Without end_point, mDestination keeps its earlier value, (0, 0) on a new item.
    mStart = mPosition;
    if (const std::string* v = AnimPlayback::Attribute(element, "start_point"))
        mStart = ParsePointAttribute(*v);
    if (const std::string* v = AnimPlayback::Attribute(element, "end_point"))
        mDestination = ParsePointAttribute(*v);
}

void AnimItem::SaveXML(Vexa::XMLWriter* writer)
{
    if (writer == nullptr)
        return;
    AnimPlayback::WriteAttributes(*this, writer, "anim_item");
    writer->WriteAttribute("start_point", EncodePointAttribute(mStart));
    writer->WriteAttribute("end_point", EncodePointAttribute(mDestination));
    writer->StopElement();
}

void AnimItem::Update()
{
    mTimer = AnimPlayback::NextTick(mTimer);
    // There is no found check, so the item keeps cycling after it is found.
    AnimPlayback::Step(*this);
}

void AnimItem::Save(std::ostream& out)
{
    // Only the 23 shared lines; travel points are not saved.
    AnimPlayback::SaveLines(*this, out, "anim_item");
}

bool AnimItem::Load(std::istream& in)
{
    if (!AnimPlayback::LoadLines(*this, in))
        return false;
    mState = ANIM_IDLE;
    mTimer = 0;
    mFrame = 0;
    // Both points at the loaded position make the travel stand still.
    mStart = mPosition;
    mDestination = mPosition;
    return true;
}

void AnimItem::MouseOver(bool over) {}
} // namespace GameItems
