// Writes the pictures the room editor offers in "images/rooms": a few object pictures for new items and two
// bare room backgrounds, with one separate alpha picture ("teapot_.png") that the editor's picker leaves out.
#include <string>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kObjectSize = 64;

bool WriteObject(Output& out, const std::string& name, uint32_t color, bool round)
{
    Canvas c(kObjectSize, kObjectSize);
    c.Clear();
    if (round)
        c.Ellipse(32.0f, 34.0f, 24.0f, 22.0f, color);
    else
        c.RoundRect(Vexa::TRect<int>(10, 12, 44, 44), 8, color);
    c.Glow(24.0f, 24.0f, 10.0f, 0x60FFFFFF);
    c.Commit();
    return out.WritePNG("images/rooms/" + name + ".png", c.Image());
}

bool WriteBackground(Output& out, const std::string& name, uint32_t base, Texture texture, uint32_t seed)
{
    Canvas c(650, 600);
    c.Textured(Vexa::TRect<int>(0, 0, 650, 420), base, texture, seed);
    c.Textured(Vexa::TRect<int>(0, 420, 650, 180), 0xFF5A4030, Texture::Wood, seed + 1);
    c.Vignette(Vexa::TRect<int>(0, 0, 650, 600), 0.5f);
    c.Commit();
    return out.WritePNG("images/rooms/" + name + ".png", c.Image());
}

bool WriteEditorPictures(Output& out)
{
    return WriteObject(out, "globe", 0xFF3A70B0, true) && WriteObject(out, "teapot", 0xFFB08040, true) &&
           WriteObject(out, "teapot_", 0xFFFFFFFF, true) && WriteObject(out, "chest", 0xFF704020, false) &&
           WriteBackground(out, "bare_study", 0xFF6A5A48, Texture::Wallpaper, 71) &&
           WriteBackground(out, "bare_cellar", 0xFF505050, Texture::Stone, 72);
}
} // namespace

static const WriterRegistration kRegistration("editorpictures", &WriteEditorPictures);
} // namespace demodata
