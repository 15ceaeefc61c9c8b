// Writes the story pictures the level files name: "images/story/levelN_a" for the first page of level N's
// story and "images/story/levelN_b" for the pages after it.
#include <string>

#include "Art.h"
#include "DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
using Vexa::TRect;

bool WriteStoryPicture(Output& out, const std::string& path, const std::string& caption, uint32_t color,
                       uint32_t seed)
{
    Canvas canvas(360, 270);
    const TRect<int> all(0, 0, canvas.Width(), canvas.Height());
    canvas.VerticalGradient(all, Shade(color, 1.3f), Shade(color, 0.6f));
    canvas.Glow(180, 110 + static_cast<float>(seed % 40), 110, Rgb(255, 230, 180, 90));
    canvas.Frame(all, 4, Shade(color, 0.4f));
    canvas.CaptionCentred(TRect<int>(0, 100, 360, 60), caption, 26, 0xFFF8F0E0, true);
    canvas.Commit();
    return out.WritePNG(path + ".png", canvas.Image());
}

bool WriteStoryPictures(Output& out)
{
    for (int level = 1; level <= 15; ++level)
    {
        const uint32_t color = Mix(0xFF8A7050, 0xFF506080, static_cast<float>(level) / 15.0f);
        const std::string base = "images/story/level" + std::to_string(level);
        if (!WriteStoryPicture(out, base + "_a", "Floor " + std::to_string(level), color,
                               static_cast<uint32_t>(level * 31)) ||
            !WriteStoryPicture(out, base + "_b", "The elevator waits", Shade(color, 0.8f),
                               static_cast<uint32_t>(level * 37)))
            return false;
    }
    return true;
}
} // namespace

static const WriterRegistration kRegistration("storypictures", &WriteStoryPictures);
} // namespace demodata
