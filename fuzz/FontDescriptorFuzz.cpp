// Fuzz target of font descriptors: the input is loaded as a descriptor the way the resource manager
// loads one (an image font made from it), then measured and drawn at a few point sizes, with tags, and
// copied. The only picture a descriptor can name is "g.png", a small glyph sheet held in memory; every
// other name gives an empty picture, so no input reaches other files.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/ImageFont.h"

namespace
{
class FuzzApp : public gmtest::HeadlessApp
{
public:
    // Descriptor errors are reported through pop-ups; a fuzz run has nobody to show them to.
    void Popup(const std::string&) override {}

    Vexa::SharedImageRef GetSharedImage(const std::string& fileName, const std::string& variant,
                                        bool* isNew) override
    {
        bool created = false;
        const bool glyphs = Vexa::GetFileName(fileName) == "g.png";
        Vexa::SharedImageRef ref =
            HeadlessApp::GetSharedImage(glyphs ? "!fuzzglyphs" : "!missing", variant, &created);
        Vexa::DDImage* image = ref;
        if (created && glyphs && image != nullptr)
        {
            image->Create(32, 16);
            uint32_t* bits = image->GetBits();
            for (int i = 0; i < 32 * 16; i++)
                bits[i] = (i % 3 == 0) ? 0xFFFFFFFFu : 0x80FFFFFFu;
            image->BitsChanged();
        }
        if (isNew != nullptr)
            *isNew = created;
        return ref;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzApp* app = new FuzzApp();
    static Vexa::MemoryImage* canvas = []
    {
        auto* image = new Vexa::MemoryImage();
        image->Create(64, 32);
        return image;
    }();

    Vexa::ImageFont font(app, fuzzfile::Write(data, size));
    if (!font.mFontData->mLoaded)
        return 0;
    const std::string text = "AVo g\xE9\xFF";
    Vexa::Graphics g(canvas);
    for (int pointSize : {font.GetPointSize(), 8, 24})
    {
        font.SetPointSize(pointSize);
        int width = 0;
        std::list<Vexa::TRect<int>> areas;
        font.DrawStringEx(&g, 2, 20, text, Vexa::Color(200, 100, 50, 255), nullptr, &areas, &width);
        if (font.StringWidth(text) < INT32_MIN + 1 || areas.size() > text.size() * font.mActiveLayers.size())
            std::abort();
    }
    font.AddTag("bold");
    font.AddTag("Shadow");
    std::unique_ptr<Vexa::Font> copy(font.Duplicate());
    copy->DrawString(&g, 0, 10, text, Vexa::Color::White, Vexa::TRect<int>(0, 0, 64, 32));
    font.GetDefine("A");
    return 0;
}
