// Pictures the menus, dialogs and screens load by name: the credits backdrop, the story screen's background,
// the five help pages and the volume scale of the options dialog, and the profile list's selection bar.
#include <cmath>
#include <string>
#include <vector>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "demodata/FontTable.h"
#include "demodata/ImageTable.h"
#include "demodata/Pictograms.h"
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
    // The clouds thin out toward the hills instead of ending on a straight line.
    c.Textured(TRect<int>(0, 0, 800, 200), Rgb(70, 76, 100, 120), Texture::Cloud, 811);
    for (int band = 0; band < 30; ++band)
        c.Textured(TRect<int>(0, 200 + band * 4, 800, 4), Rgb(70, 76, 100, 116 - band * 4), Texture::Cloud,
                   811);
    c.Glow(150, 90, 110, Rgb(200, 210, 255, 70));
    c.Ellipse(150, 90, 30, 30, Rgb(226, 228, 214));
    c.Polygon({0,   600, 0,   470, 120, 430, 180, 380, 240, 430, 400,
               400, 520, 440, 600, 360, 680, 430, 800, 410, 800, 600},
              Rgb(14, 16, 22));
    c.Vignette(TRect<int>(0, 0, 800, 600), 0.6f);
    return Write(out, c, "images/credits");
}

// Parchment with a frame on the left for the picture and ruled lines on the right where the story screen
// writes its text: in the story font, word-wrapped into the rectangle (400, 60, 330, ...), so the first
// baseline lies the font's ascent below y 60 and the others follow at its line spacing; the rules stop above
// the next arrow, whose top is at 522 minus half its height (the story font keeps every page above it).
bool WriteStoryBackground(Output& out)
{
    Canvas c(800, 600);
    c.Textured(TRect<int>(0, 0, 800, 600), Rgb(214, 196, 156), Texture::Paper, 912);
    c.Vignette(TRect<int>(0, 0, 800, 600), 0.5f);
    c.Frame(TRect<int>(10, 19, 374, 554), 4, Rgb(96, 70, 42));
    const FontLines lines = LinesOf(*FindFontRow("FONT_STORYSCREEN"));
    const ImageRow& arrow = *FindImageRow("IMAGE_ARROW");
    for (int baseline = 60 + lines.mAscent; baseline < 522 - arrow.mHeight / 2;
         baseline += lines.mLineSpacing)
        c.Line(400, static_cast<float>(baseline) + 0.5f, 730, static_cast<float>(baseline) + 0.5f, 1,
               Rgb(150, 124, 90, 110));
    return Write(out, c, "images/storyscreens/story_bg");
}

// ---- Help pages ----

// A circle's outline, width pixels thick.
void DrawRing(Canvas& c, float x, float y, float radius, float width, uint32_t color)
{
    constexpr int kSteps = 36;
    for (int i = 0; i < kSteps; i++)
    {
        const float a = 6.2831853f * static_cast<float>(i) / kSteps;
        const float b = 6.2831853f * static_cast<float>(i + 1) / kSteps;
        c.Line(x + radius * std::cos(a), y + radius * std::sin(a), x + radius * std::cos(b),
               y + radius * std::sin(b), width, color);
    }
}

// A key lying on its side with its bow at (x, y).
void DrawKey(Canvas& c, float x, float y, float size, uint32_t color)
{
    DrawRing(c, x, y, size * 0.33f, size * 0.24f, color);
    c.Line(x + size * 0.4f, y, x + size * 1.6f, y, size * 0.22f, color);
    c.Line(x + size * 1.3f, y, x + size * 1.3f, y + size * 0.4f, size * 0.2f, color);
    c.Line(x + size * 1.55f, y, x + size * 1.55f, y + size * 0.3f, size * 0.2f, color);
}

// Help page n (1 to 5): a small scene of what the page tells about, with its topic as caption.
bool WriteHelpPage(Output& out, int page)
{
    static const char* const kTopics[] = {"Find the listed items", "Silhouette: a bonus to find",
                                          "Items counter", "Charge the elevator", "Skipping a mini-game"};
    const uint32_t cream = Rgb(246, 220, 171);
    const uint32_t brass = Rgb(214, 170, 90);
    Canvas c(244, 170);
    c.Textured(TRect<int>(0, 0, 244, 170), Rgb(60 + 20 * page, 52, 40), Texture::Wallpaper,
               700 + static_cast<uint32_t>(page));
    c.RoundRect(TRect<int>(22, 24, 200, 100), 12, Rgb(20, 16, 12, 170));
    switch (page)
    {
    case 1: // a list of things to find, and a magnifying glass over one of them
        c.Textured(TRect<int>(38, 34, 78, 80), Rgb(226, 206, 160), Texture::Paper, 811);
        for (int line = 0; line < 3; line++)
            c.Text(46, 56 + line * 20, line == 0 ? "key" : line == 1 ? "ring" : "book", 13, Rgb(60, 40, 20));
        DrawKey(c, 140, 72, 18, brass);
        c.Ellipse(158, 70, 28, 28, Rgb(200, 220, 230, 50));
        DrawRing(c, 158, 70, 28, 4, Rgb(150, 150, 160));
        c.Line(158 + 21, 70 + 21, 200, 112, 8, Rgb(90, 60, 30));
        break;
    case 2: // the sidebar's bonus item heading over the dark silhouette, and the bonus item found
    {
        c.CaptionCentred(TRect<int>(26, 28, 96, 20), "Bonus Item", 12, Rgb(200, 240, 120), true);
        const PixelPicture& hourglass = Pictogram("hourglass", 54);
        // The pale glow the sidebar draws behind a silhouette.
        c.Glow(74, 86, 36, Rgb(221, 214, 159, 120));
        Placement dark;
        dark.mX = 74;
        dark.mY = 86;
        dark.mShade = 0;
        DrawPicture(c, hourglass, dark);
        c.Line(112, 80, 140, 80, 4, cream);
        c.Polygon({140, 72, 150, 80, 140, 88}, cream);
        c.Glow(182, 78, 34, Rgb(255, 220, 140, 110));
        Placement found = dark;
        found.mX = 182;
        found.mY = 78;
        found.mShade = 1;
        DrawPicture(c, hourglass, found);
        break;
    }
    case 3: // the sidebar's counter of the items still hidden
        c.Textured(TRect<int>(72, 32, 100, 84), Rgb(70, 46, 28), Texture::Wood, 812);
        c.Bevel(TRect<int>(72, 32, 100, 84), 3, 0.5f);
        c.CaptionCentred(TRect<int>(72, 40, 100, 20), "Hidden Items", 12, Rgb(200, 240, 120), true);
        c.CaptionCentred(TRect<int>(72, 64, 100, 44), "22", 30, cream, true);
        break;
    case 4: // the elevator's six fuses, three charged, and its lamp
        for (int k = 0; k < 6; k++)
        {
            const TRect<int> fuse(92, 104 - 13 * (k + 1), 36, 10);
            const bool charged = k < 3;
            if (charged)
                c.Glow(110, static_cast<float>(fuse.mY + 5), 22, Rgb(255, 170, 60, 90));
            c.RoundRect(fuse, 3, charged ? Rgb(255, 180, 70) : Rgb(70, 60, 56));
        }
        c.Ellipse(170, 74, 18, 18, Rgb(40, 34, 30));
        c.Ellipse(170, 74, 14, 14, Rgb(120, 40, 30));
        c.CaptionCentred(TRect<int>(150, 64, 40, 20), "GO", 12, cream, true);
        break;
    default: // the exit plate of a mini-game and the way out
        c.Textured(TRect<int>(86, 56, 110, 40), Rgb(110, 70, 40), Texture::Wood, 813);
        c.Bevel(TRect<int>(86, 56, 110, 40), 3, 0.5f);
        c.CaptionCentred(TRect<int>(86, 56, 110, 40), "Exit", 18, Rgb(255, 255, 255));
        c.Line(40, 76, 74, 76, 6, cream);
        c.Polygon({74, 64, 86, 76, 74, 88}, cream);
        break;
    }
    c.CaptionCentred(TRect<int>(0, 128, 244, 30), kTopics[page - 1], 14, cream);
    c.Bevel(TRect<int>(0, 0, 244, 170), 3, 0.5f);
    return Write(out, c, Vexa::StrFormat("images/Options/Help Pages/help_page_%d", page));
}

// The scale under a volume slider: eleven ticks, the ends marked 0 and 10, each mark clear of the slider's
// ends (the last tick stands under the track's right end).
bool WriteVolumeScale(Output& out)
{
    Canvas c(206, 20);
    for (int i = 0; i <= 10; i++)
    {
        const float x = 8.0f + static_cast<float>(i) * 18.0f;
        c.Line(x, 12, x, i % 5 == 0 ? 20.0f : 16.0f, 1.5f, Rgb(246, 220, 171, 200));
    }
    c.Text(0, 9, "0", 9, Rgb(246, 220, 171));
    c.Text(193, 9, "10", 9, Rgb(246, 220, 171));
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
    for (int page = 1; page <= 5; page++)
        if (!WriteHelpPage(out, page))
            return false;
    return true;
}
} // namespace

static const WriterRegistration kRegistration("menus", &WriteMenuPictures);
} // namespace demodata
