// GameScreens::Map: the hallway between the rooms of a level: the hallway picture with its six doors and
// their nameplates (door name, items still hidden in the room), decoration items and a particle effect,
// the sidebar with the level clock and the level's items left, and a menu button. A door or its nameplate
// opens the room; a complete room's door is greyed; once the level is complete every door is greyed, the
// nameplates give way to two level-complete texts and any click leads on to the mini-games hall.
//
// Level-file element (read after the model has read its start tag, up to its end tag):
//   <Map>
//     <Door ID="0..5" visible="true" door_name="..." room_name="data/rooms/x.xml"/>
//     <Item .../>                             a decoration item (always of the plain kind)
//     <Particle path="....psi" animated=""/>  replaces the effect; "animated" (present) plays its path
//   </Map>
// Saved-game record: six lines, the disabled flag of door buttons 0 to 5, each "0" or "1".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Vexa
{
class ButtonWidget;
class DialogButton;
class Image;
class XMLElement;
class XMLParser;
class XMLWriter;
} // namespace Vexa

namespace GameItems
{
class Door;
class Item;
} // namespace GameItems

namespace Kelv
{
class kelvParticleSystem;
}

namespace GameScreens
{
class MapListener;

// Made once by the game model, which keeps it for the program's life and adds it to the board whenever
// the hallway is shown. Owns its doors, buttons, items, made images and particle system. The sidebar's
// clock and count come from the game model when the listener is the model. Main thread only.
class Map : public Vexa::Widget, public Vexa::ButtonListener
{
public:
    enum
    {
        BUTTON_MENU = 6,
        BUTTON_DECOR = 8,
        BUTTON_NEXT = 11,
        NUM_DOORS = 6
    };

    MapListener* mListener;                // not owned
    std::vector<Vexa::Image*> mMadeImages; // highlight and disabled pictures of the doors; owned
    std::vector<GameItems::Door*> mDoors;  // index = door number = button id; owned; always six
    std::vector<GameItems::Item*> mItems;  // decoration, in drawing order; owned
    GameItems::Item* mSelectedItem;        // editor selection
    GameItems::Door* mSelectedDoor;        // editor selection
    bool mCreationMode;                    // editor mode
    int mLastMouseX;                       // drag anchor
    int mLastMouseY;
    Vexa::DialogButton* mDecorButton;     // owned; a child only in creation mode
    Vexa::DialogButton* mNextButton;      // made by LevelUp; set while the level is complete
    Kelv::kelvParticleSystem* mParticles; // owned

    explicit Map(MapListener* listener);
    ~Map() override;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // ---- Widget ----
    // Takes the focus, starts the hallway song unless it plays, fills the window, shows the doors the
    // level uses and makes the doors' pictures anew.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    // In creation mode the decor button goes and the door buttons show the level's doors again.
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    // The map, its buttons, then the overlay once more, so decoration and nameplates lie over the doors.
    void DrawAll(Vexa::ModalFlags* flags, Vexa::Graphics* g) override;
    using Vexa::Widget::DrawOverlay;
    void DrawOverlay(Vexa::Graphics* g) override;
    void MouseMove(int x, int y) override;
    using Vexa::Widget::MouseUp;
    // Any button: a nameplate opens its room; once the level is complete, any click leads to the hall.
    void MouseUp(int x, int y, int button, int clickCount) override;
    // In creation mode moves the selected item while the pointer stays over it; records the drag anchor.
    void MouseDrag(int x, int y) override;
    // ---- Creation mode (the hallway editor; only the game model's debug mode turns it on) ----
    using Vexa::Widget::MouseDown;
    // Records the drag anchor.
    void MouseDown(int x, int y, int button, int clickCount) override;
    // Turns the selected item, or with Control held scales it.
    void MouseWheel(int delta) override;
    // The editor keys on the selected item or door; Escape shuts the program down.
    void KeyDown(Vexa::KeyCode key) override;

    // ---- Buttons ----
    // The click sound, then: doors 0 to 5 open their room, 6 leaves for the menu, 11 leads to the hall.
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;

    // ---- Hallway ----
    // Sets the hover flag of the door whose right- or left-side nameplate contains (x, y).
    virtual bool MouseOverRightDoorText(int x, int y, int door, int yOffset, float scale);
    virtual bool MouseOverLeftDoorText(int x, int y, int door, int yOffset, float scale);
    virtual void SetCurrentLevel();
    virtual void SetCreationMode(bool on);
    // Empties the hallway before a level is read into it: no items, doors named 100 to 105 with no room,
    // all shown and enabled, no next button. The particle effect stays.
    virtual void ResetMap();
    // Greys the door of every door leading to that room.
    virtual void DisableRoom(std::string roomName);
    // A new picture of the source drawn normally and then additively; kept in mMadeImages. Null for null.
    virtual Vexa::Image* CreateHighlightImage(Vexa::Image* source);
    // A new picture of the door with the overlay over it; kept in mMadeImages. Null for a null door.
    virtual Vexa::Image* CreateDisabledImage(Vexa::Image* door, Vexa::Image* overlay);
    virtual void WriteRightDoorText(Vexa::Graphics* g, int door, float scale, int yOffset);
    virtual void WriteLeftDoorText(Vexa::Graphics* g, int door, float scale, int yOffset);
    // The questions that activate the selected door, tie it to a room file and name it.
    virtual void DoDoorDialog();
    // Reads the level file's Map element whose start tag was just read, up to its end tag.
    virtual void ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element);
    virtual void ParseParticle(Vexa::XMLParser* parser, Vexa::XMLElement* element);
    // Writes the Map element: the doors and the items (no particle line).
    virtual void WriteXML(Vexa::XMLWriter* writer);
    virtual bool HasAttribute(Vexa::XMLElement* element, std::string name);
    // The text word-wrapped in rect in the graphics' font: in the shadow colour 2 pixels right and down with
    // the colour codes off, then in the text colour. Justification -1 left, 0 centred, 1 right.
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color textColor, Vexa::Color shadowColor, int justification);
    // The level is complete: the next button appears, every door is greyed. Nothing when already done.
    virtual void LevelUp();

    // The nameplate of a door: where it is drawn, and where it answers the mouse (the texture's cel
    // width, from the same corner).
    Vexa::TRect<int> PlateRect(int door);
    Vexa::TRect<int> PlateHitRect(int door);

private:
    Vexa::TRect<int> PlateRect(int door, float scale, int yOffset, bool rightSide);
    Vexa::TRect<int> PlateHitRect(int door, float scale, int yOffset, bool rightSide);
    // The plate texture stretched into plate, the door's name and its room's count of items left.
    void WritePlate(Vexa::Graphics* g, int door, const Vexa::TRect<int>& plate);
    // Sets the door's hover flag when the door is active and hitRect contains (x, y).
    bool HoverPlate(int door, const Vexa::TRect<int>& hitRect, int x, int y);
    // The door's normal picture, and its highlight and disabled pictures made anew.
    void MakeDoorImages(int door);
    void DeleteMadeImages();
    void NewParticles(const std::string& path);
    bool PlateContains(int door, int x, int y);

    // ---- Creation mode ----
    // Selection of a decoration item by a click; clears the selected door.
    void EditorMouseUp(int x, int y);
    // A new decoration item from a picture of "images", selected and appended.
    void AddDecorItem();
    // The selected item's frame or the selected door's outline, and the directions.
    void DrawEditorOverlay(Vexa::Graphics* g);
    void TakeFocus();
};

std::ostream& operator<<(std::ostream& out, const Map& map);
// Six flags into the door buttons' disabled flags; a flag that cannot be read sets the stream's fail state
// and leaves that button and the ones after it as they were.
std::istream& operator>>(std::istream& in, Map& map);
} // namespace GameScreens
