// Writes the jigsaw's files: one puzzle file and picture per level (3 x 4 cells of 130 pixels on levels 1
// to 5, 4 x 5 of 104 on levels 6 to 10, 5 x 6 of 88 on levels 11 to 15: square cells, so that turned pieces
// keep their shape, and room for the 20-pixel knobs), the aged paper behind the guide, the screen's
// background and the bar's thumbnail hover picture.
//
// The game draws the picture with its right edge 25 pixels from the screen's and writes "Puzzle Complete!"
// centred on x 400 over it once it is whole (272 to 530 with its shadow): pictures 520 pixels wide or more
// begin left of 255, so that the title lies on the picture, not across its frame, and they stay clear of
// the piece bar (110 pixels wide) at the left.
#include <algorithm>
#include <cmath>
#include <string>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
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
        return {3, 4, 130};
    if (level < 10)
        return {4, 5, 104};
    return {5, 6, 88};
}

// Shapes outlined in a dark edge: the sepia guide the game makes of the picture turns dark pixels nearly
// opaque and light ones clear, so the outlines are what a player sees of the picture on the guide.
constexpr uint32_t kEdge = 0xFF2A1C10;

void OutlinedEllipse(Canvas& c, float cx, float cy, float rx, float ry, uint32_t colour)
{
    c.Ellipse(cx, cy, rx + 2.0f, ry + 2.0f, kEdge);
    c.Ellipse(cx, cy, rx, ry, colour);
}

void OutlinedRect(Canvas& c, float x, float y, float w, float h, uint32_t colour)
{
    c.Fill(Vexa::TRect<int>(static_cast<int>(x) - 2, static_cast<int>(y) - 2, static_cast<int>(w) + 4,
                            static_cast<int>(h) + 4),
           kEdge);
    c.Fill(
        Vexa::TRect<int>(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)),
        colour);
}

// A landscape in colours that change with the level, with something of its own in every part of it, so
// that each piece can be told from the others and matched to its place on the guide: a sky darkening to
// one side, the sun with its rays, clouds, a flock of birds, three ranges of hills, a wood, a house, a
// tree, a fence, a pond, a path and flowers. No words: the game writes its own over the picture.
bool WritePicture(Output& out, int level, const Grid& grid)
{
    const int width = grid.cols * grid.cell;
    const int height = grid.rows * grid.cell;
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    const float hue = static_cast<float>(level) / 14.0f;
    Canvas c(width, height);
    const Vexa::TRect<int> all(0, 0, width, height);
    const uint32_t skyLeft = Mix(Rgb(90, 150, 220), Rgb(230, 140, 90), hue);
    const uint32_t skyRight = Mix(Rgb(30, 60, 130), Rgb(110, 50, 110), hue);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            c.Set(x, y,
                  Mix(Mix(skyLeft, skyRight, static_cast<float>(x) / W), Rgb(250, 235, 200),
                      static_cast<float>(y) / H * 0.8f));

    // The sun and its rays, wandering across the sky from level to level.
    const float sunX = W * (0.18f + 0.6f * static_cast<float>((level * 5) % 7) / 6.0f);
    const float sunY = H * 0.2f;
    for (int ray = 0; ray < 12; ray++)
    {
        const float a = static_cast<float>(ray) * 0.5235988f;
        c.Line(sunX + std::cos(a) * W * 0.07f, sunY + std::sin(a) * W * 0.07f, sunX + std::cos(a) * W * 0.11f,
               sunY + std::sin(a) * W * 0.11f, 3.0f, Rgb(200, 120, 20));
    }
    OutlinedEllipse(c, sunX, sunY, W * 0.055f, W * 0.055f, Rgb(255, 215, 70));
    // Clouds of three puffs, each in its own place.
    const float clouds[3][2] = {{0.14f, 0.12f}, {0.5f, 0.3f}, {0.82f, 0.1f}};
    for (int n = 0; n < 3; n++)
    {
        const float cx = W * std::fmod(clouds[n][0] + 0.23f * static_cast<float>(level % 3), 1.0f);
        const float cy = H * clouds[n][1];
        const float r = W * (0.035f + 0.01f * static_cast<float>(n));
        for (int puff = 0; puff < 3; puff++)
            c.Ellipse(cx + (static_cast<float>(puff) - 1.0f) * r * 1.1f, cy - (puff == 1 ? r * 0.4f : 0.0f),
                      r + 2.0f, r * 0.8f + 2.0f, Rgb(120, 120, 140));
        for (int puff = 0; puff < 3; puff++)
            c.Ellipse(cx + (static_cast<float>(puff) - 1.0f) * r * 1.1f, cy - (puff == 1 ? r * 0.4f : 0.0f),
                      r, r * 0.8f, Rgb(250, 250, 255));
    }
    // A flock of birds.
    for (int bird = 0; bird < 4; bird++)
    {
        const float bx = W * (0.62f - 0.4f * hue) + static_cast<float>(bird) * W * 0.04f;
        const float by = H * (0.18f + 0.03f * static_cast<float>(bird % 2));
        c.Line(bx - 7.0f, by - 4.0f, bx, by, 2.0f, kEdge);
        c.Line(bx, by, bx + 7.0f, by - 4.0f, 2.0f, kEdge);
    }

    // Three ranges of rolling hills, drawn column by column below a wavy ridge with a dark edge.
    for (int hill = 0; hill < 3; hill++)
    {
        const uint32_t colour =
            Mix(Rgb(60, 140, 60), Rgb(150, 120, 50), static_cast<float>((level + hill) % 4) / 3.0f);
        const float base = H * (0.5f + 0.1f * static_cast<float>(hill));
        for (int x = 0; x < width; x++)
        {
            const float phase = static_cast<float>(x) / W * (3.0f + static_cast<float>(hill)) +
                                static_cast<float>(level + 2 * hill);
            const int ridge = static_cast<int>(base + H * 0.05f * std::sin(phase * 2.1f));
            for (int y = std::max(0, ridge); y < height; y++)
                c.Set(x, y,
                      y < ridge + 3 ? kEdge
                                    : Shade(colour, 1.0f - 0.25f * static_cast<float>(y - ridge) / H));
        }
    }

    // A dark wood of firs over the left half of the middle, where the game writes "Puzzle Complete!" and
    // the line below it in white once the picture is whole (the picture's left half, 49 to 65 hundredths
    // of its height, on every grid).
    for (int fir = 0; fir < 9; fir++)
    {
        const float fx = W * (0.02f + 0.06f * static_cast<float>(fir));
        const float top = H * (0.4f + 0.03f * static_cast<float>((fir * 5) % 3));
        c.Polygon({fx - W * 0.05f, H * 0.7f, fx, top, fx + W * 0.05f, H * 0.7f}, Rgb(12, 40, 24));
    }
    c.Fill(Vexa::TRect<int>(0, static_cast<int>(H * 0.47f), static_cast<int>(W * 0.56f),
                            static_cast<int>(H * 0.23f)),
           Rgb(12, 40, 24));
    // A house with a red roof, a chimney, a door and two windows, on the right, its roof clear of the title.
    const float hx = W * (0.55f + 0.05f * static_cast<float>(level % 3));
    const float hy = H * 0.52f;
    const float hw = W * 0.22f;
    const float hh = H * 0.22f;
    OutlinedRect(c, hx + hw * 0.65f, hy - hh * 0.55f, hw * 0.12f, hh * 0.4f, Rgb(150, 70, 50));
    c.Polygon({hx - 10.0f, hy + 2.0f, hx + hw / 2.0f, hy - hh * 0.6f - 4.0f, hx + hw + 10.0f, hy + 2.0f},
              kEdge);
    c.Polygon({hx - 6.0f, hy, hx + hw / 2.0f, hy - hh * 0.6f, hx + hw + 6.0f, hy}, Rgb(190, 50, 35));
    OutlinedRect(c, hx, hy, hw, hh, Rgb(225, 205, 170));
    OutlinedRect(c, hx + hw * 0.1f, hy + hh * 0.2f, hw * 0.22f, hh * 0.28f, Rgb(255, 230, 120));
    OutlinedRect(c, hx + hw * 0.68f, hy + hh * 0.2f, hw * 0.22f, hh * 0.28f, Rgb(255, 230, 120));
    OutlinedRect(c, hx + hw * 0.4f, hy + hh * 0.45f, hw * 0.2f, hh * 0.55f, Rgb(120, 70, 40));
    // A path from the door to the bottom edge.
    const float doorX = hx + hw * 0.5f;
    c.Polygon({doorX - hw * 0.08f, hy + hh, doorX + hw * 0.08f, hy + hh, doorX + hw * 0.45f, H,
               doorX - hw * 0.1f, H},
              Rgb(215, 185, 130));
    // A tree.
    const float tx = W * (0.9f - 0.03f * static_cast<float>(level % 2));
    c.Line(tx, H * 0.86f, tx, H * 0.5f, 14.0f, kEdge);
    c.Line(tx, H * 0.86f, tx, H * 0.5f, 9.0f, Rgb(110, 70, 40));
    OutlinedEllipse(c, tx, H * 0.42f, W * 0.08f, H * 0.14f, Rgb(40, 150, 60));
    OutlinedEllipse(c, tx - W * 0.03f, H * 0.38f, W * 0.035f, H * 0.05f, Rgb(70, 180, 80));
    // A pond, a fence and flowers in the foreground.
    OutlinedEllipse(c, W * (0.62f - 0.3f * static_cast<float>(level % 2)), H * 0.9f, W * 0.1f, H * 0.045f,
                    Rgb(70, 140, 210));
    for (int post = 0; post < 6; post++)
    {
        const float px = W * (0.03f + 0.045f * static_cast<float>(post));
        OutlinedRect(c, px, H * 0.72f, 5.0f, H * 0.12f, Rgb(235, 225, 200));
    }
    OutlinedRect(c, W * 0.02f, H * 0.75f, W * 0.24f, 4.0f, Rgb(235, 225, 200));
    const uint32_t petals[4] = {Rgb(240, 60, 80), Rgb(250, 220, 60), Rgb(200, 90, 230), Rgb(255, 255, 255)};
    for (int flower = 0; flower < 9; flower++)
    {
        const float fx =
            W * (0.05f + 0.11f * static_cast<float>(flower)) + static_cast<float>((flower * 17) % 11);
        const float fy = H * (0.8f + 0.05f * static_cast<float>((flower * 7) % 3));
        OutlinedEllipse(c, fx, fy, 4.0f, 4.0f, petals[(flower + level) % 4]);
    }
    c.Frame(all, 3, kEdge);
    c.Commit();
    return out.WritePNG("images/puzzles/puzzle" + std::to_string(level + 1) + ".png", c.Image());
}

bool WriteScreenPictures(Output& out)
{
    // The game stretches the paper to the guide's size and 43 pixels more, from 20 pixels left of the guide
    // to 2 pixels short of the screen's right edge: a transparent margin of a fiftieth on every side keeps
    // it about 10 pixels clear of the edge and even around the guide. Its edge stays light against the
    // dark table, a sharp edge on both display paths (which blend the stretched edge's pixels differently).
    Canvas paper(300, 300);
    const Vexa::TRect<int> sheet(6, 6, 288, 288);
    paper.Textured(sheet, Rgb(220, 200, 160), Texture::Paper, 41);
    paper.Vignette(sheet, 0.35f);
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
