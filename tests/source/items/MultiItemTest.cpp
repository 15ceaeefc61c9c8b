// The multi-part item: its count in the name, routing to the current part, finding parts one by one, and
// both round trips.
#include "items/MultiItem.h"

#include <typeinfo>

#include "ItemFixtures.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "xmlwriter/XMLWriter.h"

namespace
{
using GameItems::Item;
using GameItems::MultiItem;
using Vexa::TPoint;

class MultiItemTest : public itemtest::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // Every pixel of the 20 x 20 picture gets the same colour with alpha FF, so a part drawn
        // at its position lights the pixel the draw test samples there.
        mSquare = itemtest::WritePicture(mFolder, "sq.png", 20, 20, [](int, int) { return 0xFF3060C0u; });
    }

    // Three keys at (50, 50), (150, 50) and (250, 50); the second says it is a bonus item.
    std::string KeysElement()
    {
        // The trailing After element lets ParseKeys check that reading the entry stops at the
        // outer Item's end tag and leaves the next element to the parser.
        return "<Item name=\"key\" item_type=\"multi_item\">\n"
               "\t<Item name=\"a\" path=\"" +
               mSquare +
               "\" position=\"50,50\"/>\n"
               "\t<Item name=\"b\" item_type=\"bonus_item\" bonus_type=\"2\" path=\"" +
               mSquare +
               "\" position=\"150,50\"></Item>\n"
               "\t<Item name=\"c\" path=\"" +
               mSquare + "\" position=\"250,50\"/>\n</Item>\n<After/>";
    }

    // The checks here are ASSERTs inside a helper, so a failure returns from this helper only; the
    // calling test goes on, and its own checks then fail on the partly read entry.
    void ParseKeys(MultiItem& keys)
    {
        Vexa::XMLParser parser;
        Vexa::XMLElement element;
        // FirstStartTag leaves element on the outer Item start tag, which ParseXML takes along
        // with the parser positioned just after it.
        ASSERT_TRUE(itemtest::FirstStartTag(parser, element, KeysElement()));
        keys.ParseXML(&parser, &element);
        // The reader stops at the entry's own end tag.
        ASSERT_EQ(element.mType, Vexa::XMLElement::TYPE_END);
        ASSERT_TRUE(parser.NextElement(&element));
        EXPECT_EQ(element.mValue, "After");
        ASSERT_EQ(keys.mParts.size(), 3u);
    }

    std::string mSquare;
};

TEST_F(MultiItemTest, PartsAreFoundOneByOne)
{
    MultiItem keys;
    ParseKeys(keys);
    const Item& nested = *keys.mParts[1];
    // Part b carries item_type bonus_item, yet the entry keeps it as a part whose dynamic type is
    // exactly Item.
    EXPECT_EQ(typeid(nested), typeid(Item)) << "a nested bonus item is read as a plain part";
    // The name is the part count followed by the entry's name with an s; the found text uses the
    // bare name and never changes.
    EXPECT_EQ(keys.GetName(), "3 keys");
    EXPECT_EQ(keys.GetFoundText(), "Found: key");
    EXPECT_FALSE(keys.RemoveIfFound()) << "no current part: nothing removed";
    EXPECT_EQ(keys.mParts.size(), 3u);

    struct Step
    {
        int x;
        bool removed;
        const char* nameAfter;
    };
    // Each step clicks one part: the name goes from 3 keys to 2 keys to key, one part dropping the
    // number, and RemoveIfFound reports true only when the last part is taken, at x 250; the found
    // part leaves mParts at once, so the list ends empty.
    for (const Step& step : {Step{150, false, "2 keys"}, Step{50, false, "key"}, Step{250, true, "key"}})
    {
        ASSERT_TRUE(keys.ContainsClick(step.x, 50));
        EXPECT_EQ(keys.RemoveIfFound(), step.removed);
        EXPECT_EQ(keys.RemoveIfFound(), step.removed) << "asking again changes nothing";
        EXPECT_EQ(keys.GetName(), step.nameAfter);
        EXPECT_EQ(keys.GetFoundText(), "Found: key");
    }
    EXPECT_TRUE(keys.mParts.empty());
}

TEST_F(MultiItemTest, AFoundPartIsNotHitAgain)
{
    MultiItem keys;
    ParseKeys(keys);
    Item* first = keys.mParts[0];
    ASSERT_TRUE(keys.ContainsClick(50, 50));
    // Bringing the clicked part to alpha 0, as its fade does, makes RemoveIfFound take it off the
    // list while still answering false.
    first->SetAlpha(0);
    ASSERT_FALSE(keys.RemoveIfFound());
    EXPECT_EQ(keys.mCurrentPart, first) << "the current part stays for the routed setters";

    // Part a is no longer in mParts, so a click on its spot hits nothing and clears the current
    // part.
    EXPECT_FALSE(keys.ContainsClick(50, 50));
    EXPECT_EQ(keys.mCurrentPart, nullptr);
    EXPECT_FALSE(keys.RemoveIfFound());
    EXPECT_EQ(keys.GetName(), "2 keys");
}

TEST_F(MultiItemTest, CallsGoToTheCurrentPartOnly)
{
    MultiItem keys;
    ParseKeys(keys);
    Item* second = keys.mParts[1];

    // The parts are 20 wide at x 50, 150 and 250, so x 100 falls between a and b.
    EXPECT_FALSE(keys.ContainsClick(100, 50)) << "between the parts";
    EXPECT_EQ(keys.mCurrentPart, nullptr);
    keys.SetAlpha(10);
    keys.SetShade(0);
    keys.SetPosition(TPoint<int>(1, 1));
    // With no current part the setters above reach no part: every part keeps alpha and shade 255.
    for (Item* part : keys.mParts)
    {
        EXPECT_EQ(part->GetAlpha(), 255);
        EXPECT_EQ(part->GetShade(), 255);
    }
    keys.mAlpha = 77;
    EXPECT_EQ(keys.GetAlpha(), 77) << "the entry's own value without a current part";

    // The click at (155, 45) lies inside part b's square, so b becomes the current part.
    ASSERT_TRUE(keys.ContainsClick(155, 45));
    EXPECT_EQ(keys.mCurrentPart, second);
    keys.SetAlpha(100);
    keys.SetShade(0);
    keys.SetBloom(3);
    keys.ToggleAdditive();
    keys.SetRotationDegrees(90.0f);
    keys.SetScale(0.5f);
    keys.SetPosition(TPoint<int>(160, 70));
    EXPECT_EQ(second->GetAlpha(), 100);
    EXPECT_EQ(keys.GetAlpha(), 100);
    EXPECT_EQ(keys.GetShade(), 0);
    EXPECT_EQ(keys.GetBloom(), 3);
    EXPECT_TRUE(keys.GetAdditive());
    EXPECT_NEAR(keys.GetRotationDegrees(), 90.0f, 1e-4f);
    EXPECT_EQ(keys.GetScale(), 0.5f);
    // A scale of 0.5 on the 20-pixel picture gives b a rect 10 wide.
    EXPECT_EQ(second->GetRect().mWidth, 10);
    EXPECT_EQ(keys.GetPosition().mX, 160);
    // The routed setters change only b: the entry's own mAlpha and part a keep their values.
    EXPECT_EQ(keys.mAlpha, 77);
    EXPECT_EQ(keys.mParts[0]->GetAlpha(), 255);
}

TEST_F(MultiItemTest, PositionPointsAtAPartStillShowing)
{
    MultiItem keys;
    ParseKeys(keys);
    // The entry's own position is the fallback once no part is showing.
    keys.mPosition = TPoint<int>(7, 8);
    ASSERT_TRUE(keys.ContainsClick(50, 50));
    EXPECT_EQ(keys.GetPosition().mX, 50);

    keys.SetAlpha(0); // the current part has faded: another part is pointed at
    // Either of the parts still showing may be pointed at, so the position is asked for 20 times
    // and every answer must be b's x or c's x.
    for (int i = 0; i < 20; ++i)
    {
        const int x = keys.GetPosition().mX;
        EXPECT_TRUE(x == 150 || x == 250) << x;
    }
    keys.mParts[1]->SetAlpha(0);
    keys.mParts[2]->SetAlpha(0);
    // With all three parts at alpha 0, the entry's own (7, 8) is returned.
    EXPECT_EQ(keys.GetPosition().mX, 7);
    EXPECT_EQ(keys.GetPosition().mY, 8);
}

TEST_F(MultiItemTest, DrawsEveryPartOrTheCurrentOneOnTop)
{
    MultiItem keys;
    ParseKeys(keys);
    // Draws onto a fresh 300 x 100 canvas and samples row 50 at each part's x; found true draws
    // only the current part, found false draws all.
    auto drawn = [&](bool found)
    {
        Vexa::MemoryImage canvas;
        canvas.Create(300, 100);
        Vexa::Graphics g(&canvas);
        keys.Draw(&g, found);
        keys.DrawBloom(&g);
        std::vector<bool> shown;
        for (int x : {50, 150, 250})
            shown.push_back(canvas.GetBits()[50 * 300 + x] != 0);
        return shown;
    };
    EXPECT_EQ(drawn(false), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(drawn(true), (std::vector<bool>{false, false, false})) << "no current part";
    ASSERT_TRUE(keys.ContainsClick(250, 50));
    EXPECT_EQ(drawn(true), (std::vector<bool>{false, false, true}));
    keys.SetVisible(false);
    // Once the entry is hidden neither mode draws anything, not even the current part.
    EXPECT_EQ(drawn(false), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(drawn(true), (std::vector<bool>{false, false, false}));
}

TEST_F(MultiItemTest, ItemElementRoundTrip)
{
    MultiItem keys;
    ParseKeys(keys);
    ASSERT_TRUE(keys.ContainsClick(150, 50));
    // The rotation goes to the current part b alone; the new name goes to the entry.
    keys.SetRotationDegrees(45.0f);
    keys.mName = "brass key";
    const std::string path = mFolder + "/room.xml";
    {
        Vexa::XMLWriter writer;
        ASSERT_TRUE(writer.OpenFile(path));
        keys.SaveXML(&writer);
        ASSERT_TRUE(writer.CloseFile());
    }
    const std::string text = gmtest::ReadFile(path);
    // rfind from position 0 checks only that the text starts this way: the entry tag, then the
    // first part's tag with additive as its first attribute.
    EXPECT_EQ(text.rfind("<Item name=\"brass key\" item_type=\"multi_item\">\n\t<Item additive=", 0), 0u)
        << text;

    Vexa::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Vexa::XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    MultiItem read;
    read.ParseXML(&parser, &element);
    // Reading back rebuilds the counted name from the saved base name, here 3 brass keys.
    EXPECT_EQ(read.GetName(), "3 brass keys");
    ASSERT_EQ(read.mParts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(read.mParts[i]->GetPosition().mX, keys.mParts[i]->GetPosition().mX);
        EXPECT_EQ(read.mParts[i]->GetName(), keys.mParts[i]->GetName());
        // Only b was turned, by 45 degrees; the loop checks every part keeps its own rotation in
        // radians.
        EXPECT_NEAR(read.mParts[i]->GetRotationRadians(), keys.mParts[i]->GetRotationRadians(), 1e-6f);
    }
}

TEST_F(MultiItemTest, RecordHoldsThePartsLeft)
{
    MultiItem keys;
    ParseKeys(keys);
    keys.mName = "old key";
    ASSERT_TRUE(keys.ContainsClick(50, 50));
    // The room's fade leaves a found part at alpha 0 before it asks.
    keys.SetAlpha(0);
    // RemoveIfFound takes part a off the list, so the record holds b and c.
    ASSERT_FALSE(keys.RemoveIfFound());

    std::ostringstream out;
    keys.Save(out);
    const std::string record = out.str();
    // The record starts with the entry's tag, its name and the count of parts left, 2; part b's
    // name follows the first part fields.
    EXPECT_EQ(record.rfind("multi_item\nold key\n2\nitem\n0\n0\n0\nb\n", 0), 0u) << record;

    std::istringstream in(record);
    std::string tag;
    in >> tag;
    MultiItem read;
    ASSERT_TRUE(read.Load(in));
    EXPECT_EQ(read.GetName(), "2 old keys");
    ASSERT_EQ(read.mParts.size(), 2u);
    EXPECT_EQ(read.mParts[0]->GetPosition().mX, 150);
    EXPECT_EQ(read.mParts[1]->GetPosition().mX, 250);
    // The loaded part gets its picture back from the saved path.
    EXPECT_NE(read.mParts[1]->GetImage(), nullptr);

    // A record cut inside its second part is refused.
    std::istringstream cut(record.substr(0, record.size() - 10));
    cut >> tag;
    MultiItem partial;
    EXPECT_FALSE(partial.Load(cut));
}

TEST_F(MultiItemTest, RecordHoldsAPartTakenOffWhileItsFadeRuns)
{
    // The room's last-item test takes the clicked part off the list as its found sequence starts; the
    // sequence ends when the fade has brought the part to alpha 0.
    const struct
    {
        int mAlpha;
        size_t mParts;
    } cases[] = {{255, 3}, {5, 3}, {0, 2}};
    for (const auto& c : cases)
    {
        MultiItem keys;
        ParseKeys(keys);
        ASSERT_TRUE(keys.ContainsClick(50, 50));
        ASSERT_FALSE(keys.RemoveIfFound());
        keys.SetAlpha(c.mAlpha);
        std::ostringstream out;
        keys.Save(out);
        std::istringstream in(out.str());
        std::string tag;
        in >> tag;
        MultiItem read;
        ASSERT_TRUE(read.Load(in));
        ASSERT_EQ(read.mParts.size(), c.mParts) << "alpha " << c.mAlpha;
        // A part still fading is written back in its file place, so a at x 50 comes first; once it
        // is at alpha 0 it is left out and b at 150 leads.
        EXPECT_EQ(read.mParts[0]->GetPosition().mX, c.mParts == 3 ? 50 : 150) << "in file order";
    }
}
} // namespace
