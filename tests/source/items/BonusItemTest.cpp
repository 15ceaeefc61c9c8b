// The still bonus item: its numeric bonus type, the report when found, and both round trips.
#include "items/BonusItem.h"

#include "ItemFixtures.h"
#include "xmlwriter/XMLWriter.h"

namespace
{
using GameItems::BonusItem;

class BonusItemTest : public itemtest::ItemTest
{
protected:
    // No item_type is added. A bonus item reads the same Item element attributes as any other.
    void Parse(BonusItem& item, const std::string& attributes)
    {
        Vexa::XMLParser parser;
        Vexa::XMLElement element;
        ASSERT_TRUE(itemtest::FirstStartTag(parser, element, "<Item " + attributes + "/>"));
        item.ParseXML(&parser, &element);
    }

    // Collects every bonus type that the items report to the game model, in order.
    itemtest::RecordingGameState mModel;
};

TEST_F(BonusItemTest, BonusTypeIsANumberReadOnlyWithAPicture)
{
    const std::string ramp = Ramp();
    struct Case
    {
        std::string attributes;
        int type;
    };
    // bonus_type is read whichever side of path it stands, and only when the picture loads. A
    // non-numeric value and a missing attribute both leave 0.
    const Case cases[] = {
        {"bonus_type=\"2\" path=\"" + ramp + "\"", 2},
        {"path=\"" + ramp + "\" bonus_type=\"8\"", 8},
        {"bonus_type=\"2\" path=\"" + mFolder + "/missing.png\"", 0},
        {"bonus_type=\"TimeBonus\" path=\"" + ramp + "\"", 0},
        {"path=\"" + ramp + "\"", 0},
    };
    for (const Case& c : cases)
    {
        BonusItem item(&mModel);
        Parse(item, c.attributes);
        EXPECT_EQ(item.mBonusType, c.type) << c.attributes;
        EXPECT_EQ(item.GetFoundText(), "Bonus Item");
    }
}

TEST_F(BonusItemTest, FindingReportsTheBonusOnce)
{
    BonusItem item(&mModel);
    Parse(item, "bonus_type=\"5\" name=\"cup\" path=\"" + Ramp() + "\" position=\"100,100\"");
    // (100, 110) is local (20, 30) of the 40 x 40 ramp at (80, 80). From row 7 on the ramp is
    // opaque.
    EXPECT_TRUE(item.ContainsClick(100, 110)) << "the plain item's hit test";
    // A hit test alone reports nothing to the model.
    EXPECT_TRUE(mModel.mBonuses.empty()) << "nothing is reported before the fade ends";
    // Removal is what reports the bonus: 5 is recorded and true comes back.
    EXPECT_TRUE(item.RemoveIfFound());
    EXPECT_EQ(mModel.mBonuses, std::vector<int>{5});

    BonusItem decoration(&mModel);
    Parse(decoration, "bonus_type=\"2\" decoration=\"true\" path=\"" + Ramp() + "\"");
    // A decoration is kept (false), yet its bonus 2 is still reported.
    EXPECT_FALSE(decoration.RemoveIfFound());
    EXPECT_EQ(mModel.mBonuses, (std::vector<int>{5, 2}));

    // With no model the item is still removed, and nothing is recorded anywhere.
    BonusItem alone(nullptr);
    Parse(alone, "bonus_type=\"2\" path=\"" + Ramp() + "\"");
    EXPECT_TRUE(alone.RemoveIfFound());
    EXPECT_EQ(mModel.mBonuses.size(), 2u);
}

TEST_F(BonusItemTest, ItemElementRoundTripLeavesOutGlowAndRect)
{
    const std::string ramp = Ramp();
    BonusItem item(&mModel);
    Parse(item,
          "name=\"gold  coin\" path=\"" + ramp +
              "\" position=\"60,70\" bonus_type=\"6\" glow=\"true\" additive=\"true\" decoration=\"true\" "
              "alpha=\"128\" shade=\"64\" scale=\"0.5\" rotation=\"0.25\"");
    const std::string path = mFolder + "/room.xml";
    {
        Vexa::XMLWriter writer;
        ASSERT_TRUE(writer.OpenFile(path));
        item.SaveXML(&writer);
        ASSERT_TRUE(writer.CloseFile());
    }
    // The exact text shows the order of attributes. glow and rect are left out, the second space
    // of the name is written as &nbsp;, and floats carry six decimals.
    EXPECT_EQ(gmtest::ReadFile(path), "<Item item_type=\"bonus_item\" additive=\"true\" decoration=\"true\" "
                                      "name=\"gold &nbsp;coin\" path=\"" +
                                          ramp +
                                          "\" rotation=\"0.250000\" alpha=\"128\" position=\"60,70\" "
                                          "shade=\"64\" scale=\"0.500000\" bonus_type=\"6\"/>\n");

    Vexa::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path));
    Vexa::XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element));
    BonusItem read(&mModel);
    read.ParseXML(&parser, &element);
    EXPECT_EQ(read.mBonusType, 6);
    EXPECT_EQ(read.GetName(), "gold  coin");
    EXPECT_FALSE(read.GetGlow());
    EXPECT_TRUE(read.GetAdditive());
    EXPECT_TRUE(read.IsDecoration());
    EXPECT_EQ(read.GetAlpha(), 128);
    EXPECT_EQ(read.GetShade(), 64);
    EXPECT_EQ(read.GetScale(), 0.5f);
    EXPECT_EQ(read.GetRotationRadians(), 0.25f);
    // Scale 0.5 makes the 40 x 40 ramp 20 x 20, centred on (60, 70): x = 60 - 10 = 50 and y = 70 -
    // 10 = 60.
    EXPECT_EQ(read.GetRect().mX, 50) << "re-centred on the position: 20 x 20 at (60, 70)";
    EXPECT_EQ(read.GetRect().mY, 60);
}

TEST_F(BonusItemTest, RecordAddsTheBonusTypeLine)
{
    const std::string ramp = Ramp();
    BonusItem item(&mModel);
    Parse(item, "name=\"gold coin\" path=\"" + ramp + "\" position=\"60,70\" bonus_type=\"7\" glow=\"true\"");
    std::ostringstream out;
    item.Save(out);
    EXPECT_EQ(out.str(),
              "bonus_item\n0\n0\n1\ngold coin\n" + ramp + "\n40,50,40,40\n0\n255\n60,70\n255\n1\n7\n");

    std::istringstream in(out.str());
    std::string tag;
    in >> tag;
    BonusItem read(&mModel);
    ASSERT_TRUE(read.Load(in));
    EXPECT_EQ(read.mBonusType, 7);
    EXPECT_TRUE(read.GetGlow());
    EXPECT_EQ(read.GetName(), "gold coin");
    EXPECT_EQ(read.GetPosition().mX, 60);
    EXPECT_EQ(read.GetRect().mWidth, 40);

    // Cutting the last 2 characters drops the bonus type line "7\n", and the load must fail.
    std::istringstream cut(out.str().substr(0, out.str().size() - 2));
    cut >> tag;
    BonusItem partial(&mModel);
    EXPECT_FALSE(partial.Load(cut));
}
} // namespace
