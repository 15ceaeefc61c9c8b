// GameItems::Door: the door's fields and its level-file element.
#include "hallway/Door.h"

#include "data/XMLParser.h"
#include "widgets/ButtonWidget.h"
#include "xmlwriter/XMLWriter.h"

namespace GameItems
{
// A new door is enabled and visible, with empty names until ParseXML or the setters fill them.
Door::Door(Vexa::ButtonWidget* button) : mButton(button), mEnabled(true), mVisible(true) {}

Door::~Door() = default;

std::string Door::GetDoorName()
{
    return mDoorName;
}

Vexa::ButtonWidget* Door::GetButtonWidget()
{
    return mButton;
}

std::string Door::GetRoomName()
{
    return mRoomName;
}

bool Door::GetEnabled()
{
    return mEnabled;
}

bool Door::GetVisible()
{
    return mVisible;
}

void Door::ActivateDoor(bool active)
{
    mVisible = active;
}

void Door::SetDoorName(std::string name)
{
    mDoorName = name;
}

void Door::SetButtonWidget(Vexa::ButtonWidget* button)
{
    mButton = button;
}

void Door::SetRoomName(std::string name)
{
    mRoomName = name;
}

void Door::SetVisible(bool visible)
{
    mVisible = visible;
}

void Door::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    if (parser == nullptr || element == nullptr)
        return;
    // Attributes that are missing leave the current values, so a partial element keeps what the
    // door already had.
    if (HasAttribute(element, "visible"))
    {
        mVisible = element->mAttributes["visible"] == "true";
        if (mButton != nullptr)
            mButton->mVisible = mVisible;
    }
    if (HasAttribute(element, "door_name"))
        mDoorName = element->mAttributes["door_name"];
    if (HasAttribute(element, "room_name"))
        mRoomName = element->mAttributes["room_name"];
}

// All three attributes are always written, empty names included, with the ID the caller passes.
// mEnabled is not written.
void Door::WriteXML(Vexa::XMLWriter* writer, int id)
{
    if (writer == nullptr)
        return;
    writer->StartElement("Door");
    writer->WriteAttribute("ID", id);
    writer->WriteAttribute("visible", std::string(mVisible ? "true" : "false"));
    writer->WriteAttribute("door_name", mDoorName);
    writer->WriteAttribute("room_name", mRoomName);
    writer->StopElement();
}

bool Door::HasAttribute(Vexa::XMLElement* element, std::string name)
{
    // Uses find, so a missing key reports false; ParseXML reads a value with [] only after this
    // check has passed.
    return element != nullptr && element->mAttributes.find(name) != element->mAttributes.end();
}
} // namespace GameItems
