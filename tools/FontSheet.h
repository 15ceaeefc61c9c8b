// The font sheet: one line of sample text per font resource of the data folder's "Init" group, drawn
// through the resource manager into a memory image, with the box each line's text occupies. Shared by the
// fontsheet tool and its test.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/ResourceManager.h"

namespace fontsheet
{
constexpr uint32_t kBackground = 0xFF202838;
constexpr int kMargin = 10;
constexpr int kGap = 16; // empty rows between two lines' boxes

struct Line
{
    std::string mId;
    Vexa::TRect<int> mBox; // x, top of the ascent, text width, font height
};

// The sample of every line: the alphabet's awkward pairs, digits and a few Latin-1 letters.
inline std::string SampleText(const std::string& id)
{
    return id + ": AVo Ta WAVE quick fox 0123456789 \xC4\xD6\xDC\xE9";
}

// Reads the manifest of the data folder (found as the game finds it), loads "Init" and draws the sheet.
// False with the manager's error text when the fonts cannot be loaded.
inline bool Render(Vexa::ResourceManager& manager, Vexa::MemoryImage& image, std::vector<Line>* lines,
                   std::string* error)
{
    if (!manager.ParseResourcesFile("properties\\resources.xml") || !manager.LoadResources("Init"))
    {
        *error = manager.GetErrorText();
        return false;
    }
    std::vector<std::pair<std::string, Vexa::Font*>> fonts;
    for (const auto& [id, res] : manager.mFontMap)
        if (res->mGroup == "Init" && manager.GetFont(id) != nullptr)
            fonts.push_back({id, manager.GetFont(id)});
    int height = kMargin;
    int width = 0;
    for (const auto& [id, font] : fonts)
    {
        height += font->GetHeight() + kGap;
        width = std::max(width, font->StringWidth(SampleText(id)));
    }
    // Room on the right for what leans or glows past the last advance.
    width += 2 * kMargin + 40;
    image.Create(width, height + kMargin);
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < width * (height + kMargin); i++)
        bits[i] = kBackground;
    image.BitsChanged();

    Vexa::Graphics g(&image);
    g.SetColor(Vexa::Color(250, 240, 220));
    int top = kMargin;
    for (const auto& [id, font] : fonts)
    {
        const std::string text = SampleText(id);
        g.SetFont(font);
        g.DrawString(text, kMargin, top + font->GetAscent());
        lines->push_back({id, Vexa::TRect<int>(kMargin, top, font->StringWidth(text), font->GetHeight())});
        top += font->GetHeight() + kGap;
    }
    return true;
}
} // namespace fontsheet
