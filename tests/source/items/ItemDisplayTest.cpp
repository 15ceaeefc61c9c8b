// Items drawn through the display's 3D path in a real window agree with the same items drawn into a memory
// image: tint, glow, rotation, additive mode and cels. (The bloom is left out: matrix draws in memory have
// no additive mode.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DDrawGLMachSurfaceTex.h"
#include "DisplayTestSupport.h"
#include "ItemFixtures.h"
#include "SceneSupport.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "items/AnimItem.h"
#include "items/Item.h"

namespace
{
using GameItems::AnimItem;
using GameItems::Item;

// 64 x 48 with smooth colours under an oval translucent falloff.
uint32_t Oval(int x, int y)
{
    const double dx = (x + 0.5 - 32.0) / 32.0;
    const double dy = (y + 0.5 - 24.0) / 24.0;
    const double falloff = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
    const uint32_t a = static_cast<uint32_t>(std::min(1.0, falloff * 2.0) * 255.0);
    return a << 24 | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x60u;
}

// 160 x 40: four cels of 40 x 40, each a square of its own colour, far from the background's greens.
uint32_t Cels(int x, int y)
{
    const int cel = x / 40;
    const double dx = std::abs(x % 40 + 0.5 - 20.0);
    const double dy = std::abs(y + 0.5 - 20.0);
    if (std::max(dx, dy) > 16.0)
        return 0;
    return 0xFF002000u | static_cast<uint32_t>(255 - 60 * cel) << 16 | static_cast<uint32_t>(40 + 60 * cel);
}

class ItemDisplayTest : public itemtest::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        mApp.mWidth = 800;
        mApp.mHeight = 600;
        mWindow = gmtest::MakeGameWindow(800, 600);
        if (mWindow == nullptr)
            GTEST_SKIP() << "no display to make a window on";
        mDisplay = mApp.mDDInterface;
        mDisplay->mIs3D = true;
        ASSERT_EQ(mDisplay->Init(mWindow, true), Vexa::DDInterface::RESULT_OK) << mDisplay->mErrorString;
        ASSERT_TRUE(mDisplay->mIs3D);
    }

    void TearDown() override
    {
        if (mDisplay != nullptr)
            mDisplay->Cleanup();
        gmtest::DestroyGameWindow(mWindow);
    }

    void Parse(Item& item, const std::string& attributes)
    {
        Vexa::XMLParser parser;
        Vexa::XMLElement element;
        ASSERT_TRUE(itemtest::FirstStartTag(parser, element, "<Item " + attributes + "/>"));
        item.ParseXML(&parser, &element);
    }

    WindowRef mWindow = nullptr;
    Vexa::DDInterface* mDisplay = nullptr;
};

TEST_F(ItemDisplayTest, ItemsLookTheSameOnThe3DPathAndInMemory)
{
    const std::string oval = itemtest::WritePicture(mFolder, "oval.png", 64, 48, Oval);
    const std::string cels = itemtest::WritePicture(mFolder, "cels.png", 160, 40, Cels);
    gmtest::SceneImages scene(&mApp);

    Item plain;
    Parse(plain, "path=\"" + oval + "\" position=\"100,100\"");
    Item tinted;
    Parse(tinted, "path=\"" + oval + "\" position=\"250,100\" glow=\"true\" alpha=\"180\" shade=\"200\"");
    Item rotated;
    Parse(rotated, "path=\"" + oval + "\" position=\"400,100\" shade=\"160\" rotation=\"0.6\"");
    Item additive;
    Parse(additive, "path=\"" + oval + "\" position=\"550,100\" additive=\"true\" scale=\"0.75\"");
    Item found;
    Parse(found, "path=\"" + oval + "\" position=\"100,300\" alpha=\"200\" additive=\"true\"");
    AnimItem cel;
    Parse(cel, "item_type=\"anim_item\" path=\"" + cels + "\" cols=\"4\" position=\"250,300\" glow=\"true\"");
    cel.mFrame = 2;
    AnimItem turnedCel;
    Parse(turnedCel,
          "item_type=\"anim_item\" path=\"" + cels + "\" cols=\"4\" position=\"400,300\" rotation=\"-0.8\"");
    turnedCel.mFrame = 1;

    auto draw = [&](Vexa::Image* target)
    {
        Vexa::Graphics g(target);
        g.DrawImage(scene.mBackground, 0, 0);
        for (Item* item : std::vector<Item*>{&plain, &tinted, &rotated, &additive, &cel, &turnedCel})
            item->Draw(&g, false);
        found.Draw(&g, true);
    };

    Vexa::MemoryImage memory;
    memory.Create(800, 600);
    draw(&memory);
    std::vector<uint32_t> inMemory(memory.GetBits(), memory.GetBits() + 800 * 600);
    for (uint32_t& pixel : inMemory)
        pixel |= 0xFF000000u;

    draw(mDisplay->GetScreenImage());
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    std::vector<uint32_t> shown(800 * 600);
    ASSERT_TRUE(DDReadShownPixels(0, 0, 800, 600, shown.data()));

    const std::string folder = gmtest::ArtefactFolder();
    gmtest::WritePng(folder + "items_3d.png", shown.data(), 800, 600);
    gmtest::WritePng(folder + "items_memory.png", inMemory.data(), 800, 600);

    // Rotated pictures sample their sources on grids of their own. (The two paths place a rotated picture up
    // to a fraction of a pixel apart, which the glow's steep outer steps would magnify: the glow is compared
    // unrotated.)
    const std::vector<std::vector<int>> turned = {{350, 40, 100, 120}, {340, 240, 120, 120}};
    const gmtest::FrameDifference difference = gmtest::CompareFrames(shown, inMemory, 800, 600, turned);
    EXPECT_LT(difference.mMean, 2.0);
    EXPECT_LE(difference.mMaxAwayFromEdges, 8)
        << "at (" << difference.mWorstX << ", " << difference.mWorstY << ")";
    EXPECT_LE(difference.mMaxInBoxes, 16)
        << "at (" << difference.mWorstX << ", " << difference.mWorstY << ")";

    // The items are there: the glow brightens the background beside the tinted item, the cel shows its
    // colour.
    const uint32_t besideGlow = inMemory[100 * 800 + 250 - 34];
    const uint32_t background = scene.mBackground->GetBits()[100 * 800 + 250 - 34];
    EXPECT_GT(besideGlow >> 16 & 0xFF, background >> 16 & 0xFF);
    EXPECT_NEAR(static_cast<int>(shown[300 * 800 + 250] >> 16 & 0xFF), 255 - 120, 3);
}
} // namespace
