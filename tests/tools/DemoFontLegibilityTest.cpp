// The demo fonts that write over whatever the screen shows are legible anywhere: the clock font of the texts
// that rise and fade over rooms and the match-3 board ("+60 seconds", "+1 hint", "-30 seconds", the combo
// words), from fully opaque to the alpha at which the screen check stops judging them, and the door font at
// 80 % of the welcome line under the main menu's lightning. Drawn over light grey, the kitchen's light
// wall, mid grey and black art, each face stands at least 3:1 from what lies right around it, measured as
// the screen check measures floating texts. (Over art of the face's own colour the face cannot be told from
// the art by any measure; light grey stands for the lightest art.)
#include <gtest/gtest.h>

#include <cstdlib>

#include "HeadlessApp.h"
#include "e2e/ScreenCheck.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/ResourceManager.h"

namespace
{
constexpr int kWidth = 260;
constexpr int kHeight = 60;

// The text drawn on one colour of art: the frame with it, the frame without it and the text's line box.
struct Drawn
{
    e2e::Frame mFrame;
    e2e::Frame mArt;
    e2e::Box mBox;
};

Drawn Draw(Vexa::Font* font, const std::string& text, uint32_t rgb, int alpha, uint32_t art)
{
    Vexa::MemoryImage image;
    image.Create(kWidth, kHeight);
    std::fill(image.GetBits(), image.GetBits() + kWidth * kHeight, 0xFF000000u | art);
    image.BitsChanged();
    const int baseline = 10 + font->GetAscent();
    {
        Vexa::Graphics g(&image);
        g.SetFont(font);
        g.SetColor(Vexa::Color(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                               static_cast<int>(rgb & 0xFF), alpha));
        g.DrawString(text, 10, baseline);
    }
    Drawn drawn;
    drawn.mArt.mWidth = drawn.mFrame.mWidth = kWidth;
    drawn.mArt.mHeight = drawn.mFrame.mHeight = kHeight;
    drawn.mArt.mPixels.assign(kWidth * kHeight, 0xFF000000u | art);
    const uint32_t* bits = image.GetBits();
    for (int i = 0; i < kWidth * kHeight; i++)
        drawn.mFrame.mPixels.push_back(0xFF000000u | bits[i]);
    drawn.mBox = e2e::Box{10, 10, font->StringWidth(text), font->GetHeight()};
    return drawn;
}
} // namespace

TEST(DemoFontLegibility, FloatingAndWelcomeTextsStandOutFromAnyArt)
{
    setenv("GRAVEMONT_DATA", (std::string(GM_BINARY_DIR) + "/Resources").c_str(), 1);
    gmtest::HeadlessApp app;
    Vexa::ResourceManager manager(&app);
    ASSERT_TRUE(manager.ParseResourcesFile("properties\\resources.xml")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadResources("Init")) << manager.GetErrorText();
    unsetenv("GRAVEMONT_DATA");

    struct Case
    {
        const char* font;
        const char* text;
        uint32_t rgb;
        int alpha;
    } cases[] = {
        // White, as the room and the match-3 board write them, new and at the screen check's last alpha.
        {"FONT_CLOCK", "+60 seconds", 0xFFFFFF, 255},
        {"FONT_CLOCK", "+1 hint", 0xFFFFFF, 160},
        {"FONT_CLOCK", "-30 seconds", 0xFFFFFF, 160},
        {"FONT_CLOCK", "Nice!", 0xFFFFFF, 255},
        // The main menu's cream.
        {"FONT_DOOR_80", "Welcome, Alice.", 0xF6DCAB, 255},
    };
    for (const Case& c : cases)
    {
        Vexa::Font* font = manager.GetFont(c.font);
        ASSERT_NE(font, nullptr) << c.font;
        for (const uint32_t art : {0xD8D8D8u, 0xAC9D75u, 0x767676u, 0x000000u})
        {
            const Drawn drawn = Draw(font, c.text, c.rgb, c.alpha, art);
            EXPECT_GE(e2e::FaceContrast(drawn.mFrame, drawn.mArt, drawn.mBox, c.rgb, c.alpha), 3.0)
                << c.font << " \"" << c.text << "\" at alpha " << c.alpha << " over " << std::hex << art;
        }
    }
}
