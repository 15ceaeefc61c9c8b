// Writes the image fonts: for every FONT_ id a glyph picture rendered from a free system font (white
// glyphs, their coverage as alpha) and a descriptor file that maps the characters onto it; one font is
// written in the older form of a picture and a width file instead.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "demodata/FontTable.h"
#include "display/DDImage.h"
#include "resources/SysFont.h"

namespace demodata
{
namespace
{
// The clock font also writes the credits' names, as burning letters: every letter burns as a picture of
// its own, centred on the right end of the letter's place in the name, so the gap after a letter grows by
// half the width the next letter has over it. With one advance for every character the gaps stay even
// (in a face of varied widths a narrow letter before a wide one leaves a hole: "Ansel m Greave").
// The story screen cuts its pages by the height they take in the item-count font (920 pixels) and draws
// them in the story font: the story font is the item-count face and weight at 13/20 of its size, with
// lines one pixel closer (kLineSpacings), so that a page measured in the one fills the paper's ruled lines
// in the other.
// clang-format off
const FontRow kFonts[] = {
    {"FONT_CLOCK", "clock", "DejaVu Sans Mono", 26, 26, true, false, FontStyle::Outline, "", ""},
    {"FONT_DEFAULT", "default", "DejaVu Sans", 15, 15, false, false, FontStyle::Plain, "", ""},
    {"FONT_DOOR", "door", "DejaVu Serif", 14, 14, true, false, FontStyle::Shadow, "", ""},
    {"FONT_DOOR_65", "door_65", "DejaVu Serif", 14, 9, true, false, FontStyle::Plain, "", ""},
    {"FONT_DOOR_80", "door_80", "DejaVu Serif", 14, 11, true, false, FontStyle::Outline, "", ""},
    {"FONT_FISHGAME", "fishgame", "DejaVu Sans", 24, 24, true, false, FontStyle::Plain, "", ""},
    {"FONT_FISHGAME_OVER", "fishgame_over", "DejaVu Sans", 24, 24, true, false, FontStyle::Glow, "", ""},
    {"FONT_FISHGAME_OVER_UNDER", "fishgame_over_under", "DejaVu Sans", 24, 24, true, false, FontStyle::Grown, "", ""},
    {"FONT_FISHGAME_UNDER", "fishgame_under", "DejaVu Sans", 24, 24, true, false, FontStyle::Grown, "", ""},
    {"FONT_ITEMCOUNT", "itemcount", "DejaVu Sans", 20, 20, true, false, FontStyle::Shadow, "", ""},
    {"FONT_MORVEL", "morvel", "DejaVu Serif", 26, 26, true, true, FontStyle::Outline, "", ""},
    {"FONT_SIDEBAR", "sidebar", "DejaVu Serif", 14, 14, true, false, FontStyle::Shadow, "", "shadow"},
    {"FONT_STORYSCREEN", "storyscreen", "DejaVu Sans", 13, 13, true, false, FontStyle::Shadow, "", ""},
    {"FONT_TNR12I", "tnr12i", "DejaVu Serif", 12, 12, false, true, FontStyle::Legacy, "", ""},
};
// clang-format on

// Pixels added to a font's line height between two baselines, for the fonts that have any.
struct LineSpacing
{
    const char* mId;
    int mOffset;
};
const LineSpacing kLineSpacings[] = {{"FONT_STORYSCREEN", -1}};

int LineSpacingOffset(const FontRow& row)
{
    for (const LineSpacing& spacing : kLineSpacings)
        if (std::string(spacing.mId) == row.mId)
            return spacing.mOffset;
    return 0;
}

// Kerning pairs given to the serif faces, in pixels at the glyphs' own size.
const char* const kKerningPairs[] = {"AV", "VA", "AW", "WA", "To", "Te", "Ta", "Yo", "LT", "P."};

struct Glyphs
{
    std::vector<int> mCodes;    // character codes, in picture order
    std::vector<int> mAdvances; // advance of each
    std::vector<int> mCells;    // width of each one's cell in the picture
    int mPad = 0;
    int mAscent = 0;
    int mHeight = 0; // ascent + descent
    int mCellHeight = 0;
    int mWidth = 0; // whole picture
};

bool Serif(const FontRow& row)
{
    return std::string(row.mFace).find("Serif") != std::string::npos;
}

// Lays the glyphs out in one row of cells and draws them white on black; the red channel is the coverage.
Glyphs Layout(const FontRow& row, bool legacy, int pad)
{
    Glyphs glyphs;
    Vexa::SysFont font(row.mFace, row.mSize, row.mBold, row.mItalic, false);
    glyphs.mPad = pad;
    glyphs.mAscent = font.GetAscent();
    glyphs.mHeight = font.GetHeight();
    glyphs.mCellHeight = glyphs.mHeight + 2 * pad;
    for (int code = legacy ? 33 : 32; code < 256; code++)
    {
        if ((code >= 127 && code < 160) || (legacy && code > 126))
            continue;
        const int advance = font.StringWidth(std::string(1, static_cast<char>(code)));
        glyphs.mCodes.push_back(code);
        glyphs.mAdvances.push_back(advance);
        // An italic glyph leans past its advance; the legacy form has no room for it beyond one pixel.
        const int cell = legacy ? advance + 1 : advance + 2 * pad + (row.mItalic ? row.mSize / 5 : 0);
        glyphs.mCells.push_back(std::max(cell, 1));
        glyphs.mWidth += glyphs.mCells.back();
    }
    return glyphs;
}

std::vector<uint8_t> RenderCoverage(const FontRow& row, const Glyphs& glyphs)
{
    Canvas canvas(glyphs.mWidth, glyphs.mCellHeight);
    canvas.Fill(Vexa::TRect<int>(0, 0, glyphs.mWidth, glyphs.mCellHeight), 0xFF000000);
    int x = 0;
    for (size_t i = 0; i < glyphs.mCodes.size(); i++)
    {
        canvas.Text(x + glyphs.mPad, glyphs.mPad + glyphs.mAscent,
                    std::string(1, static_cast<char>(glyphs.mCodes[i])), row.mFace, row.mSize, 0xFFFFFFFF,
                    row.mBold, row.mItalic);
        x += glyphs.mCells[i];
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(glyphs.mWidth) *
                                  static_cast<size_t>(glyphs.mCellHeight));
    for (int y = 0; y < glyphs.mCellHeight; y++)
        for (int px = 0; px < glyphs.mWidth; px++)
            coverage[static_cast<size_t>(y) * static_cast<size_t>(glyphs.mWidth) + static_cast<size_t>(px)] =
                static_cast<uint8_t>((canvas.Get(px, y) >> 16) & 0xFF);
    return coverage;
}

// Grows the coverage by the radius (the largest value within a disc).
std::vector<uint8_t> Grow(const std::vector<uint8_t>& coverage, int width, int height, int radius)
{
    std::vector<uint8_t> out(coverage.size(), 0);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            int best = 0;
            for (int dy = -radius; dy <= radius; dy++)
                for (int dx = -radius; dx <= radius; dx++)
                {
                    const int sx = x + dx, sy = y + dy;
                    if (dx * dx + dy * dy > radius * radius + radius || sx < 0 || sy < 0 || sx >= width ||
                        sy >= height)
                        continue;
                    best = std::max(best, static_cast<int>(coverage[static_cast<size_t>(sy * width + sx)]));
                }
            out[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(best);
        }
    return out;
}

std::vector<uint8_t> Blur(const std::vector<uint8_t>& coverage, int width, int height, int radius)
{
    std::vector<uint8_t> out(coverage.size(), 0);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            int sum = 0, count = 0;
            for (int dy = -radius; dy <= radius; dy++)
                for (int dx = -radius; dx <= radius; dx++)
                {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                        continue;
                    sum += coverage[static_cast<size_t>(sy * width + sx)];
                    count++;
                }
            out[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(sum / std::max(count, 1));
        }
    return out;
}

bool WriteGlyphPicture(Output& out, const std::string& path, const std::vector<uint8_t>& coverage, int width,
                       int height)
{
    Canvas canvas(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            canvas.Set(x, y,
                       (static_cast<uint32_t>(coverage[static_cast<size_t>(y * width + x)]) << 24) |
                           0x00FFFFFFu);
    canvas.Commit();
    return out.WritePNG(path, canvas.Image());
}

// A character as a descriptor string: quoted, with the two characters that quoting cannot carry plainly
// written the other way.
std::string Quoted(int code)
{
    if (code == '\'')
        return "\"'\"";
    if (code == '\\')
        return "'\\\\'";
    return std::string("'") + static_cast<char>(code) + "'";
}

// Items joined with blanks, a line feed every so many, inside parentheses.
template <typename Item> std::string List(const std::vector<Item>& items, int perLine)
{
    std::string text = "(";
    for (size_t i = 0; i < items.size(); i++)
    {
        if (i > 0)
            text += (perLine > 0 && i % static_cast<size_t>(perLine) == 0) ? "\n    " : " ";
        if constexpr (std::is_same_v<Item, int>)
            text += std::to_string(items[i]);
        else
            text += items[i];
    }
    return text + ")";
}

std::string Descriptor(const FontRow& row, const Glyphs& glyphs)
{
    std::vector<std::string> chars;
    for (int code : glyphs.mCodes)
        chars.push_back(Quoted(code));
    const std::string file = row.mFile;
    const int pad = glyphs.mPad;
    std::string text;
    text += "# " + std::string(row.mId) + ": " + row.mFace + (row.mBold ? " bold" : "") +
            (row.mItalic ? " italic" : "") + ", glyphs drawn at " + std::to_string(row.mSize) + " pixels.\n";
    text += "# The glyphs lie side by side in " + file + ".png, each in a cell " + std::to_string(pad) +
            " pixels wider than its ink on every side.\n# Every command ends with a semicolon.\n\n";
    text += "Define Chars " + List(chars, 24) + ";\n\n";
    text += "CreateHorzSpanRectList Rects (0 0 0 " + std::to_string(glyphs.mCellHeight) + ")\n    " +
            List(glyphs.mCells, 24) + ";\n\n";
    text += "Define Widths " + List(glyphs.mAdvances, 24) + ";\n\n";
    text += "SetDefaultPointSize " + std::to_string(row.mPointSize) + ";\n";
    const auto layer =
        [&](const std::string& name, const std::string& picture, const std::string& mult, int order)
    {
        text += "\nCreateLayer " + name + ";\n";
        text += "LayerSetImage " + name + " '" + picture + "';\n";
        text += "LayerSetImageMap " + name + " Chars Rects;\n";
        text += "LayerSetCharWidths " + name + " Chars Widths;\n";
        text += "LayerSetAscent " + name + " " + std::to_string(glyphs.mAscent) + ";\n";
        text += "LayerSetHeight " + name + " " + std::to_string(glyphs.mHeight) + ";\n";
        text += "LayerSetOffset " + name + " (" + std::to_string(-pad) + " " + std::to_string(-pad) + ");\n";
        if (LineSpacingOffset(row) != 0)
            text +=
                "LayerSetLineSpacingOffset " + name + " " + std::to_string(LineSpacingOffset(row)) + ";\n";
        if (row.mPointSize != row.mSize)
            text += "LayerSetPointSize " + name + " " + std::to_string(row.mSize) + ";\n";
        if (!mult.empty())
            text += "LayerSetColorMult " + name + " " + mult + ";\n";
        if (order != 0)
            text += "LayerSetBaseOrder " + name + " " + std::to_string(order) + ";\n";
    };
    switch (row.mStyle)
    {
    case FontStyle::Outline:
        // Opaque, so that the face stands on its own dark rim over any art, and both fade together.
        layer("Outline", file + "_outline.png", "(0 0 0 1)", -1);
        break;
    case FontStyle::Glow:
        layer("Glow", file + "_glow.png", "(1 0.85 0.4 0.9)", -1);
        text += "LayerSetDrawMode Glow 1;\n";
        break;
    default:
        break;
    }
    layer("Main", file + ".png", row.mTint, 0);
    if (Serif(row))
    {
        std::vector<std::string> pairs;
        std::vector<int> offsets;
        for (const char* pair : kKerningPairs)
        {
            pairs.push_back(std::string("'") + pair + "'");
            offsets.push_back(-std::max(1, row.mSize / 12));
        }
        text += "LayerSetKerningPairs Main " + List(pairs, 0) + " " + List(offsets, 0) + ";\n";
    }
    if (row.mStyle == FontStyle::Shadow)
    {
        const int drop = std::max(1, row.mSize / 12);
        text += "\nCreateLayerFrom Shadow Main;\n";
        text += "LayerSetOffset Shadow (" + std::to_string(drop - pad) + " " + std::to_string(drop - pad) +
                ");\n";
        text += "LayerSetColorMult Shadow (0 0 0 0.7);\n";
        text += "LayerSetBaseOrder Shadow -1;\n";
        if (row.mTags[0] != '\0')
            text += "LayerRequireTags Shadow ('" + std::string(row.mTags) + "');\n";
    }
    return text;
}

bool WriteLegacyFont(Output& out, const FontRow& row)
{
    const Glyphs glyphs = Layout(row, true, 0);
    const std::vector<uint8_t> coverage = RenderCoverage(row, glyphs);
    Vexa::SysFont font(row.mFace, row.mSize, row.mBold, row.mItalic, false);
    std::string widths = std::to_string(font.StringWidth(" ")) + " " + std::to_string(glyphs.mAscent) + "\n";
    for (size_t i = 0; i < glyphs.mCodes.size(); i++)
        widths += std::string(1, static_cast<char>(glyphs.mCodes[i])) + " " +
                  std::to_string(glyphs.mCells[i]) + (i % 8 == 7 ? "\n" : "  ");
    widths += "\n";
    return WriteGlyphPicture(out, std::string("fonts/") + row.mFile + ".png", coverage, glyphs.mWidth,
                             glyphs.mCellHeight) &&
           out.WriteText(std::string("fonts/") + row.mFile + ".txt", widths);
}

bool WriteFont(Output& out, const FontRow& row)
{
    if (row.mStyle == FontStyle::Legacy)
        return WriteLegacyFont(out, row);
    const int pad = row.mStyle == FontStyle::Plain || row.mStyle == FontStyle::Shadow ? 2 : 4;
    const Glyphs glyphs = Layout(row, false, pad);
    const std::vector<uint8_t> coverage = RenderCoverage(row, glyphs);
    const std::string base = std::string("fonts/") + row.mFile;
    bool ok = WriteGlyphPicture(
        out, base + ".png",
        row.mStyle == FontStyle::Grown ? Grow(coverage, glyphs.mWidth, glyphs.mCellHeight, 2) : coverage,
        glyphs.mWidth, glyphs.mCellHeight);
    if (row.mStyle == FontStyle::Outline)
        ok = ok && WriteGlyphPicture(out, base + "_outline.png",
                                     Grow(coverage, glyphs.mWidth, glyphs.mCellHeight, 2), glyphs.mWidth,
                                     glyphs.mCellHeight);
    if (row.mStyle == FontStyle::Glow)
        ok = ok && WriteGlyphPicture(out, base + "_glow.png",
                                     Blur(Grow(coverage, glyphs.mWidth, glyphs.mCellHeight, 2), glyphs.mWidth,
                                          glyphs.mCellHeight, 2),
                                     glyphs.mWidth, glyphs.mCellHeight);
    return ok && out.WriteText(base + ".txt", Descriptor(row, glyphs));
}

bool WriteFonts(Output& out)
{
    bool ok = true;
    for (const ResourceIdRow& id : ResourceIdRows())
    {
        if (std::string(id.mKind) != "FONT")
            continue;
        const FontRow* row = FindFontRow(id.mId);
        if (row == nullptr)
        {
            std::fprintf(stderr, "demodata: no font row for %s\n", id.mId);
            ok = false;
            continue;
        }
        ok = WriteFont(out, *row) && ok;
    }
    return ok;
}

const WriterRegistration kRegistration("fonts", &WriteFonts);
} // namespace

const FontRow* FindFontRow(const std::string& id)
{
    for (const FontRow& row : kFonts)
        if (id == row.mId)
            return &row;
    return nullptr;
}

FontLines LinesOf(const FontRow& row)
{
    // The layers' ascent, height and line-spacing offset are the face's at its pixel size, scaled by the
    // point size the font starts with.
    Vexa::SysFont font(row.mFace, row.mSize, row.mBold, row.mItalic, false);
    const double factor = static_cast<double>(row.mPointSize) / static_cast<double>(row.mSize);
    return FontLines{static_cast<int>(font.GetAscent() * factor),
                     static_cast<int>(font.GetHeight() * factor) +
                         static_cast<int>(LineSpacingOffset(row) * factor)};
}
} // namespace demodata
