// The hallway door: its level-file element, read and written.
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "data/XMLParser.h"
#include "hallway/Door.h"
#include "widgets/ButtonWidget.h"
#include "xmlwriter/XMLWriter.h"

namespace
{
// The first start tag of the text.
Vexa::XMLElement FirstTag(Vexa::XMLParser& parser, const std::string& text)
{
    // Each call to NextElement replaces the element, so the loop ends holding the first start tag,
    // or ends when the parser reports no more elements.
    parser.SetStringSource(text);
    Vexa::XMLElement element;
    while (parser.NextElement(&element) && element.mType != Vexa::XMLElement::TYPE_START)
    {
    }
    return element;
}
} // namespace

// Only the exact value "true" makes a door visible. "TRUE", "1" and an empty value all hide a door
// that started visible, and an element with no visible attribute keeps whichever value the door
// already had.
TEST(DoorTest, OnlyTheExactTextTrueMakesADoorVisible)
{
    struct Case
    {
        const char* element;
        bool startVisible;
        bool visible;
    };
    const Case cases[] = {
        {"<Door visible=\"true\"/>", false, true}, {"<Door visible=\"TRUE\"/>", true, false},
        {"<Door visible=\"1\"/>", true, false},    {"<Door visible=\"\"/>", true, false},
        {"<Door door_name=\"x\"/>", true, true},   {"<Door door_name=\"x\"/>", false, false},
    };
    for (const Case& c : cases)
    {
        // Each case builds its own button and door, so no case inherits the visibility left behind
        // by an earlier one.
        Vexa::ButtonWidget button(0, nullptr);
        GameItems::Door door(&button);
        // The door and its button both start at the case's value, so the second check shows that
        // ParseXML sets the button's visibility too and does not just leave it as it was.
        door.SetVisible(c.startVisible);
        button.mVisible = c.startVisible;
        Vexa::XMLParser parser;
        Vexa::XMLElement element = FirstTag(parser, c.element);
        door.ParseXML(&parser, &element);
        EXPECT_EQ(door.GetVisible(), c.visible) << c.element;
        EXPECT_EQ(button.mVisible, c.visible) << c.element;
    }
}

TEST(DoorTest, WrittenDoorReadsBackWithTheIdItWasGiven)
{
    Vexa::ButtonWidget button(0, nullptr);
    GameItems::Door door(&button);
    door.SetDoorName("Study & Hall");
    door.SetRoomName("data/rooms/study.xml");
    // Deactivating the door is what writes visible="false"; the read-back below shows that the
    // enabled state is not carried in the element.
    door.ActivateDoor(false);
    const std::string path = gmtest::MakeTempDir("door") + "/door.xml";
    Vexa::XMLWriter writer;
    ASSERT_TRUE(writer.OpenFile(path));
    // The ID comes from the argument, not from the button's id of 0. The ampersand in the name is
    // written escaped as &amp;.
    door.WriteXML(&writer, 4);
    ASSERT_TRUE(writer.CloseFile());
    EXPECT_EQ(gmtest::ReadFile(path), "<Door ID=\"4\" visible=\"false\" door_name=\"Study &amp; Hall\" "
                                      "room_name=\"data/rooms/study.xml\"/>\n");

    // This door sits on a button with a different id, and the element is handed straight to
    // Door::ParseXML, so its names and visibility come only from the element's attributes.
    Vexa::ButtonWidget otherButton(1, nullptr);
    GameItems::Door other(&otherButton);
    Vexa::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Vexa::XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    other.ParseXML(&parser, &element);
    EXPECT_EQ(other.GetDoorName(), "Study & Hall");
    EXPECT_EQ(other.GetRoomName(), "data/rooms/study.xml");
    EXPECT_FALSE(other.GetVisible());
    EXPECT_TRUE(other.GetEnabled());
}
