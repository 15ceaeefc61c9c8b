// Writes the ropes game's files: one ropes file per level, the pegs' and rope's pictures, the background
// and the tuning file. Each level is a planar figure (a ring of pegs with chords fanning out from the first
// peg, so it can always be untangled) whose pegs stand on a circle in a shuffled order that makes ropes
// cross: 5 pegs on the first level, one more every second level, more chords on later levels.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
struct Point
{
    int x;
    int y;
};

using Rope = std::pair<int, int>;

constexpr int kPegSize = 36;

int64_t Cross(Point o, Point a, Point b)
{
    return static_cast<int64_t>(a.x - o.x) * (b.y - o.y) - static_cast<int64_t>(a.y - o.y) * (b.x - o.x);
}

// Ropes that cross at a point inside both (ropes sharing a peg never count).
int CountCrossings(const std::vector<Point>& pegs, const std::vector<Rope>& ropes)
{
    int count = 0;
    for (size_t i = 0; i < ropes.size(); i++)
    {
        for (size_t j = i + 1; j < ropes.size(); j++)
        {
            const Rope& s = ropes[i];
            const Rope& t = ropes[j];
            if (s.first == t.first || s.first == t.second || s.second == t.first || s.second == t.second)
                continue;
            const Point a = pegs[s.first], b = pegs[s.second], c = pegs[t.first], d = pegs[t.second];
            const int64_t d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                count++;
        }
    }
    return count;
}

std::string Level(int level)
{
    const int count = 5 + level / 2;
    std::vector<Rope> ropes;
    for (int i = 0; i < count; i++)
        ropes.push_back({i, (i + 1) % count});
    const int chords = std::min(count - 3, 1 + level / 3);
    for (int k = 0; k < chords; k++)
        ropes.push_back({0, 2 + k});

    // Shuffles of the circle's places until the figure is tangled enough.
    std::vector<Point> pegs(count);
    uint32_t state = 2654435761u * static_cast<uint32_t>(level + 1);
    for (int attempt = 0; attempt < 500; attempt++)
    {
        std::vector<int> place(count);
        for (int i = 0; i < count; i++)
            place[i] = i;
        for (int i = count - 1; i > 0; i--)
        {
            state = state * 1664525u + 1013904223u;
            std::swap(place[i], place[(state >> 8) % static_cast<uint32_t>(i + 1)]);
        }
        for (int i = 0; i < count; i++)
        {
            const double angle = 6.283185307179586 * place[i] / count;
            pegs[i] = {static_cast<int>(std::lround(330.0 + 190.0 * std::cos(angle))),
                       static_cast<int>(std::lround(290.0 + 190.0 * std::sin(angle)))};
        }
        if (CountCrossings(pegs, ropes) >= 2 + level / 3)
            break;
    }

    std::string text = "<Ropes>\n";
    for (int i = 0; i < count; i++)
    {
        std::string joined;
        for (const Rope& rope : ropes)
        {
            if (rope.first == i)
            {
                if (!joined.empty())
                    joined += ',';
                joined += std::to_string(rope.second);
            }
        }
        text += "\t<Vertex id=\"" + std::to_string(i) + "\"";
        if (!joined.empty())
            text += " connected_list=\"" + joined + "\"";
        text += " position=\"" + std::to_string(pegs[i].x) + "," + std::to_string(pegs[i].y) + "\"/>\n";
    }
    return text + "</Ropes>\n";
}

bool WritePictures(Output& out)
{
    bool ok = true;
    // A peg is grabbed by a press closer to its centre than half its picture's width: 36 pixels across
    // gives an 18-pixel reach, and the brass knob with its dark rim shows on the wood.
    for (bool active : {false, true})
    {
        constexpr float kMiddle = kPegSize / 2.0f;
        Canvas peg(kPegSize, kPegSize);
        const uint32_t colour = active ? Rgb(255, 225, 110) : Rgb(200, 160, 80);
        peg.Ellipse(kMiddle, kMiddle, kMiddle - 1.0f, kMiddle - 1.0f, Rgb(30, 20, 10));
        peg.Ellipse(kMiddle, kMiddle, kMiddle - 4.0f, kMiddle - 4.0f, colour);
        peg.Ellipse(kMiddle, kMiddle, kMiddle - 9.0f, kMiddle - 9.0f, Shade(colour, 0.8f));
        peg.Ellipse(kMiddle - 4.0f, kMiddle - 4.0f, 4.0f, 4.0f, Rgb(255, 255, 230, 200));
        peg.Commit();
        ok = out.WritePNG(active ? "images/Ropes/peg_active.png" : "images/Ropes/peg.png", peg.Image()) && ok;
    }

    // A twisted rope along the picture's width, as long as the longest rope the pegs' bounds allow, so that
    // every rope shows whole.
    Canvas rope(800, 8);
    for (int x = 0; x < 800; x++)
        for (int y = 1; y < 7; y++)
            rope.Set(x, y, (x + 2 * y) % 6 < 2 ? Rgb(130, 100, 60) : Rgb(190, 160, 110));
    rope.Commit();
    ok = out.WritePNG("images/Ropes/rope.png", rope.Image()) && ok;

    Canvas background(800, 600);
    background.Textured(Vexa::TRect<int>(0, 0, 800, 600), Rgb(110, 80, 50), Texture::Wood, 31);
    background.Vignette(Vexa::TRect<int>(0, 0, 800, 600), 0.4f);
    background.Commit();
    return out.WritePNG("images/Ropes/background.png", background.Image()) && ok;
}

bool WriteRopes(Output& out)
{
    bool ok = WritePictures(out);
    ok = out.WriteText("data/GameTuning/ropes.xml", "<Ropes>\n\t<Level>1</Level>\n"
                                                    "\t<Background>images/Ropes/background</Background>\n"
                                                    "</Ropes>\n") &&
         ok;
    for (int level = 0; level < 15; level++)
        ok = out.WriteText("data/Ropes/RopesLevel" + std::to_string(level + 1) + ".xml", Level(level)) && ok;
    return ok;
}
} // namespace

static const WriterRegistration kRegistration("ropes", &WriteRopes);
} // namespace demodata
