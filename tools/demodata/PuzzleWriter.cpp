// Writes the jigsaw's files: one puzzle file and picture per level (3 x 4 cells of 120 pixels on levels 1
// to 5, 4 x 5 of 100 on levels 6 to 10, 5 x 6 of 80 on levels 11 to 15: square cells, so that turned pieces
// keep their shape, and room for the 20-pixel knobs), the aged paper behind the guide, the screen's
// background and the bar's thumbnail hover picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
struct Grid
{
    int rows;
    int cols;
    int cell;
};

Grid GridOf(int level)
{
    if (level < 5)
        return {3, 4, 120};
    if (level < 10)
        return {4, 5, 100};
    return {5, 6, 80};
}

// Opaque rectangles written straight into the pixels (quicker than blending).
void SetRect(Canvas& c, const Vexa::TRect<int>& rect, uint32_t colour)
{
    for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
        for (int x = rect.mX; x < rect.mX + rect.mWidth; x++)
            c.Set(x, y, colour);
}

// A landscape with a sky, a sun, hills, a house and a tree, in colours that change with the level, and the
// level's number; busy enough that each piece shows something of its own.
bool WritePicture(Output& out, int level, const Grid& grid)
{
    const int width = grid.cols * grid.cell;
    const int height = grid.rows * grid.cell;
    const float hue = static_cast<float>(level) / 15.0f;
    Canvas c(width, height);
    const Vexa::TRect<int> all(0, 0, width, height);
    const uint32_t sky = Mix(Rgb(70, 120, 200), Rgb(200, 90, 60), hue);
    for (int y = 0; y < height; y++)
        SetRect(c, Vexa::TRect<int>(0, y, width, 1),
                Mix(sky, Rgb(240, 220, 180), static_cast<float>(y) / static_cast<float>(height)));
    c.Glow(static_cast<float>(width) * (0.2f + 0.6f * hue), static_cast<float>(height) * 0.25f, 60.0f,
           Rgb(255, 240, 160));
    c.Ellipse(static_cast<float>(width) * (0.2f + 0.6f * hue), static_cast<float>(height) * 0.25f, 24.0f,
              24.0f, Rgb(255, 220, 90));
    // Three ranges of rolling hills, drawn column by column below a wavy ridge.
    for (int hill = 0; hill < 3; hill++)
    {
        const uint32_t colour =
            Mix(Rgb(40, 110, 50), Rgb(110, 90, 40), static_cast<float>((level + hill) % 4) / 3.0f);
        const float base = static_cast<float>(height) * (0.55f + 0.08f * static_cast<float>(hill));
        for (int x = 0; x < width; x++)
        {
            const float phase =
                static_cast<float>(x) / static_cast<float>(width) * (3.0f + static_cast<float>(hill)) +
                static_cast<float>(level + 2 * hill);
            const int ridge = static_cast<int>(base + 18.0f * std::sin(phase * 2.1f));
            for (int y = std::max(0, ridge); y < height; y++)
                c.Set(x, y, colour);
        }
    }
    const Vexa::TRect<int> ground(0, height * 4 / 5, width, height - height * 4 / 5);
    SetRect(c, ground, Mix(Rgb(90, 130, 60), Rgb(150, 120, 70), hue));
    // A house with a red roof and two windows.
    const int hx = width * (level % 3 + 1) / 5;
    const int hy = height * 11 / 20;
    SetRect(c, Vexa::TRect<int>(hx, hy, width / 5, height / 4), Rgb(200, 180, 150));
    for (int row = 0; row < width / 10; row++)
        SetRect(c, Vexa::TRect<int>(hx - 10 + row, hy - row, width / 5 + 20 - 2 * row, 1), Rgb(170, 40, 30));
    SetRect(c, Vexa::TRect<int>(hx + width / 30, hy + height / 16, width / 25, height / 16),
            Rgb(250, 230, 120));
    SetRect(c, Vexa::TRect<int>(hx + width / 8, hy + height / 16, width / 25, height / 16),
            Rgb(250, 230, 120));
    // A tree.
    const float tx = static_cast<float>(width) * (0.85f - 0.5f * hue);
    c.Line(tx, static_cast<float>(height) * 0.85f, tx, static_cast<float>(height) * 0.55f, 10.0f,
           Rgb(100, 70, 40));
    c.Ellipse(tx, static_cast<float>(height) * 0.5f, 40.0f, 50.0f, Rgb(40, 140, 60));
    c.CaptionCentred(Vexa::TRect<int>(0, height / 10, width, height / 8),
                     "Level " + std::to_string(level + 1), 30, Rgb(255, 255, 255), true);
    c.Frame(all, 2, Rgb(60, 40, 20));
    c.Commit();
    return out.WritePNG("images/puzzles/puzzle" + std::to_string(level + 1) + ".png", c.Image());
}

bool WriteScreenPictures(Output& out)
{
    Canvas paper(300, 300);
    paper.Textured(Vexa::TRect<int>(0, 0, 300, 300), Rgb(220, 200, 160), Texture::Paper, 41);
    paper.Vignette(Vexa::TRect<int>(0, 0, 300, 300), 0.6f);
    paper.Commit();
    bool ok = out.WritePNG("images/aged_paper_puzzle.png", paper.Image());

    // The spelling of the background's name is the data's own.
    Canvas background(800, 600);
    background.Textured(Vexa::TRect<int>(0, 0, 800, 600), Rgb(90, 60, 40), Texture::Wood, 43);
    background.Vignette(Vexa::TRect<int>(0, 0, 800, 600), 0.5f);
    background.Commit();
    ok = out.WritePNG("images/puzzles/Puzzle_bakground.png", background.Image()) && ok;

    Canvas hover(67, 67);
    hover.Glow(33.5f, 33.5f, 40.0f, Rgb(255, 230, 150));
    hover.Commit();
    return out.WritePNG("images/puzzles/puzz_bar_bg.png", hover.Image()) && ok;
}

bool WritePuzzles(Output& out)
{
    bool ok = WriteScreenPictures(out);
    for (int level = 0; level < 15; level++)
    {
        const Grid grid = GridOf(level);
        ok = WritePicture(out, level, grid) && ok;
        const std::string n = std::to_string(level + 1);
        ok = out.WriteText("data/puzzles/puzzle_" + n + ".xml",
                           "<Puzzle>\n\t<Image path=\"images/puzzles/puzzle" + n + "\"/>\n\t<Cuts rows=\"" +
                               std::to_string(grid.rows) + "\" cols=\"" + std::to_string(grid.cols) +
                               "\"/>\n</Puzzle>\n") &&
             ok;
    }
    return ok;
}
} // namespace

static const WriterRegistration kRegistration("puzzles", &WritePuzzles);
} // namespace demodata
