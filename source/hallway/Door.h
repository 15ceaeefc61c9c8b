// GameItems::Door: one of the hallway's six doors: the name on its nameplate, the room file it opens and
// whether the level uses it.
//
// Level-file element (inside the hallway's Map element):
//   <Door ID="n" visible="true|false" door_name="..." room_name="data/rooms/....xml"/>
// "ID" (0 to 5) is read by the map; only the exact text "true" makes a door visible.
#pragma once

#include <string>

namespace Vexa
{
class ButtonWidget;
class XMLElement;
class XMLParser;
class XMLWriter;
} // namespace Vexa

namespace GameItems
{
// Made and owned by the hallway map, one per door button. Main thread only.
class Door
{
public:
    std::string mDoorName;
    std::string mRoomName;       // path of the room file, passed unchanged to the map's listener
    Vexa::ButtonWidget* mButton; // not owned: a child of the map
    bool mEnabled;
    bool mVisible; // the level uses the door: its button is shown and its nameplate drawn

    explicit Door(Vexa::ButtonWidget* button);
    virtual ~Door();

    virtual std::string GetDoorName();
    virtual Vexa::ButtonWidget* GetButtonWidget();
    virtual std::string GetRoomName();
    virtual bool GetEnabled();
    virtual bool GetVisible();
    // Both set only mVisible; the map copies it onto the button when it is shown.
    virtual void ActivateDoor(bool active);
    virtual void SetDoorName(std::string name);
    virtual void SetButtonWidget(Vexa::ButtonWidget* button);
    virtual void SetRoomName(std::string name);
    virtual void SetVisible(bool visible);
    // Takes the attributes present (not "ID"); "visible" also sets the button's visible flag. The parser
    // is not advanced.
    virtual void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element);
    virtual void WriteXML(Vexa::XMLWriter* writer, int id);
    virtual bool HasAttribute(Vexa::XMLElement* element, std::string name);
};
} // namespace GameItems
