// Pictures the menus, dialogs and screens load by name: the credits backdrop, the story screen's background
// and story pictures, the five help pages and the volume scale of the options dialog, and the profile
// list's selection bar.
#include <string>

#include "Art.h"
#include "DemoData.h"
#include "core/Common.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
using Vexa::TRect;

bool Write(Output& out, Canvas& c, const std::string& name)
{
    c.Commit();
    return out.WritePNG(name + ".png", c.Image());
}

// A stormy night over the house's roofs; the credits brighten it for the lightning.
bool WriteCredits(Output& out)
{
    Canvas c(800, 600);
    c.VerticalGradient(TRect<int>(0, 0, 800, 600), Rgb(10, 12, 26), Rgb(40, 44, 70));
    c.Textured(TRect<int>(0, 0, 800, 260), Rgb(70, 76, 100, 120), Texture::Cloud, 811);
    c.Glow(150, 90, 110, Rgb(200, 210, 255, 70));
    c.Ellipse(150, 90, 30, 30, Rgb(226, 228, 214));
    c.Polygon({0,   600, 0,   470, 120, 430, 180, 380, 240, 430, 400,
               400, 520, 440, 600, 360, 680, 430, 800, 410, 800, 600},
              Rgb(14, 16, 22));
    c.Vignette(TRect<int>(0, 0, 800, 600), 0.6f);
    return Write(out, c, "images/credits");
}

// Parchment with a frame on the left for the picture and ruled space on the right for the text.
bool WriteStoryBackground(Output& out)
{
    Canvas c(800, 600);
    c.Textured(TRect<int>(0, 0, 800, 600), Rgb(214, 196, 156), Texture::Paper, 912);
    c.Vignette(TRect<int>(0, 0, 800, 600), 0.5f);
    c.Frame(TRect<int>(10, 19, 374, 554), 4, Rgb(96, 70, 42));
    for (int y = 84; y < 540; y += 28)
        c.Line(400, static_cast<float>(y), 730, static_cast<float>(y), 1, Rgb(150, 124, 90, 90));
    return Write(out, c, "images/storyscreens/story_bg");
}

// A story picture: a lit window of the house at night, in a tone of its own.
bool WriteStoryPicture(Output& out, const std::string& name, uint32_t tone, uint32_t seed)
{
    Canvas c(360, 540);
    c.VerticalGradient(TRect<int>(0, 0, 360, 540), Shade(tone, 0.4f), tone);
    c.Textured(TRect<int>(0, 0, 360, 540), WithAlpha(tone, 90), Texture::Cloud, seed);
    c.Fill(TRect<int>(90, 150, 180, 300), Rgb(20, 22, 30));
    c.Fill(TRect<int>(110, 170, 140, 260), Rgb(232, 184, 96));
    c.Glow(180, 300, 160, Rgb(255, 200, 110, 80));
    c.Fill(TRect<int>(176, 170, 8, 260), Rgb(20, 22, 30));
    c.Fill(TRect<int>(110, 296, 140, 8), Rgb(20, 22, 30));
    c.Bevel(TRect<int>(0, 0, 360, 540), 4, 0.4f);
    return Write(out, c, name);
}

// Help page n (1 to 5): a small scene of what the page tells about, with its topic as caption.
bool WriteHelpPage(Output& out, int page)
{
    static const char* const kTopics[] = {"Find the listed items", "Bonus silhouettes", "Items counter",
                                          "Charge the elevator", "Skipping a mini-game"};
    Canvas c(244, 170);
    c.Textured(TRect<int>(0, 0, 244, 170), Rgb(60 + 20 * page, 52, 40), Texture::Wallpaper,
               700 + static_cast<uint32_t>(page));
    c.RoundRect(TRect<int>(22, 24, 200, 100), 12, Rgb(20, 16, 12, 150));
    for (int i = 0; i < page; i++)
        c.Ellipse(static_cast<float>(52 + i * 35), 74, 12, 12, Rgb(236, 200, 120));
    c.CaptionCentred(TRect<int>(0, 128, 244, 30), kTopics[page - 1], 14, Rgb(246, 220, 171));
    c.Bevel(TRect<int>(0, 0, 244, 170), 3, 0.5f);
    return Write(out, c, Vexa::StrFormat("images/Options/Help Pages/help_page_%d", page));
}

// The scale under a volume slider: eleven ticks, the ends marked 0 and 10.
bool WriteVolumeScale(Output& out)
{
    Canvas c(196, 20);
    for (int i = 0; i <= 10; i++)
    {
        const float x = 8.0f + static_cast<float>(i) * 18.0f;
        c.Line(x, 12, x, i % 5 == 0 ? 20.0f : 16.0f, 1.5f, Rgb(246, 220, 171, 200));
    }
    c.Text(0, 9, "0", 9, Rgb(246, 220, 171));
    c.Text(183, 9, "10", 9, Rgb(246, 220, 171));
    c.Commit();
    return out.WritePNG("images/Options/opt_scale_num.png", c.Image());
}

// A soft warm bar stretched behind the selected profile.
bool WriteSelectionBar(Output& out)
{
    Canvas c(290, 20);
    c.RoundRect(TRect<int>(0, 0, 290, 20), 8, Rgb(160, 110, 50, 150));
    c.Glow(145, 10, 120, Rgb(255, 220, 150, 60));
    c.Commit();
    return out.WritePNG("images/User_TopPlayers/selected_user_bg.png", c.Image());
}

bool WriteMenuPictures(Output& out)
{
    if (!WriteCredits(out) || !WriteStoryBackground(out) || !WriteVolumeScale(out) || !WriteSelectionBar(out))
        return false;
    // The level's default story picture and a second one for the pages after the first.
    if (!WriteStoryPicture(out, "images/story", Rgb(50, 60, 96), 31) ||
        !WriteStoryPicture(out, "images/story_2", Rgb(90, 60, 50), 32))
        return false;
    for (int page = 1; page <= 5; page++)
        if (!WriteHelpPage(out, page))
            return false;
    return true;
}
} // namespace

static const WriterRegistration kRegistration("menus", &WriteMenuPictures);
} // namespace demodata
