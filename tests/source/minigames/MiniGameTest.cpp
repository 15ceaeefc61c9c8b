// The mini-game frame's centred texts: a title, subtitle or result line stands where its placement puts it
// while it fits between the margins; a wider one wraps between them into centred lines, a title's added
// lines going up and the others' down.
#include "minigames/minigame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawRecorder.h"
#include "MiniGameTestSupport.h"
#include "graphics/Graphics.h"
#include "resids/Res.h"

using minigametest::GameTestApp;
using minigametest::RecordingFont;

namespace
{
// A game that only writes the frame's centred texts.
class TextGame : public MiniGames::MiniGame
{
public:
    TextGame() : MiniGame(nullptr, 0, MiniGames::MINIGAME_SIMON, 0) {}
    using MiniGame::DrawCentredText;
    using MiniGame::DrawCentreSubtitle;
    using MiniGame::DrawCentreTitle;
    using MiniGame::DrawMiddleTitle;
};

struct Line
{
    std::string text;
    int x;
    int baseline;
    bool operator==(const Line& other) const
    {
        return text == other.text && x == other.x && baseline == other.baseline;
    }
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << '"' << line.text << "\" at " << line.x << "," << line.baseline;
}
} // namespace

TEST(MiniGameCentredText, StandsAtItsPlaceWhileItFitsAndWrapsBetweenTheMarginsWhenWider)
{
    GameTestApp app;
    // The recording font: 10 pixels a character, ascent 12, height and line spacing 16. The screen is
    // 800 x 600, and the lines may take 800 - 2 x 100 = 600 pixels.
    RecordingFont font;
    Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = &font;
    const std::string words = "Ninechars Ninechars Ninechars Ninechars Ninechars Ninechars Ninechars";
    const std::string sixWords = words.substr(0, 59);
    const std::string oneWord = std::string(70, 'x');
    enum Kind
    {
        CENTRE_TITLE,
        MIDDLE_TITLE,
        CENTRE_SUBTITLE,
        RESULT_LINE // a line placed across the whole screen below the fly game's paper, at y 450
    };
    struct Case
    {
        const char* what;
        Kind kind;
        std::string text;
        std::vector<Line> lines;
    } cases[] = {
        // The title's box (800 - 80) / 2 = 360, (600 - 16) / 2 = 292; the middle title's 400 - 40, 300 - 8;
        // the subtitle's y 600 / 2 + 16 / 2 + 16 / 2 = 316. Baselines are 12 below.
        {"a short centre title", CENTRE_TITLE, "You Win!", {{"You Win!", 360, 304}}},
        {"a short middle title", MIDDLE_TITLE, "You Win!", {{"You Win!", 360, 304}}},
        {"a short subtitle", CENTRE_SUBTITLE, "You Win!", {{"You Win!", 360, 328}}},
        {"a short result line", RESULT_LINE, "You Win!", {{"You Win!", 360, 462}}},
        // 690 pixels: six words (590 pixels) on the first line, centred from 100 + 5, the last (90) on the
        // second, from 100 + 255. A title keeps its last line at its place, the others their first.
        {"a long centre title", CENTRE_TITLE, words, {{sixWords, 105, 288}, {"Ninechars", 355, 304}}},
        {"a long middle title", MIDDLE_TITLE, words, {{sixWords, 105, 288}, {"Ninechars", 355, 304}}},
        {"a long subtitle", CENTRE_SUBTITLE, words, {{sixWords, 105, 328}, {"Ninechars", 355, 344}}},
        {"a long result line", RESULT_LINE, words, {{sixWords, 105, 462}, {"Ninechars", 355, 478}}},
        // A word longer than the room is cut after 60 characters.
        {"one long word",
         MIDDLE_TITLE,
         oneWord,
         {{std::string(60, 'x'), 100, 288}, {std::string(10, 'x'), 350, 304}}},
    };
    for (const Case& c : cases)
    {
        app.SetString("IDS_TEXT", std::wstring(c.text.begin(), c.text.end()));
        TextGame game;
        gmtest::DrawRecorder screen(800, 600);
        Vexa::Graphics g(&screen);
        font.mLog->clear();
        switch (c.kind)
        {
        case CENTRE_TITLE:
            game.DrawCentreTitle(&g, "IDS_TEXT", 164);
            break;
        case MIDDLE_TITLE:
            game.DrawMiddleTitle(&g, "IDS_TEXT", 164);
            break;
        case CENTRE_SUBTITLE:
            game.DrawCentreSubtitle(&g, "IDS_TEXT", 164);
            break;
        case RESULT_LINE:
            game.DrawCentredText(&g, &font, c.text, Vexa::TRect<int>(0, 450, 800, 16), 0, 164, false);
            break;
        }
        // The white lines; each shadow is the same line 2 pixels right and down. (Measuring the text draws
        // it too, in no picture and in neither colour.)
        std::vector<Line> lines;
        std::vector<Line> shadows;
        for (const RecordingFont::Text& text : *font.mLog)
        {
            if (text.colour == Vexa::Color::White)
                lines.push_back({text.text, text.x, text.y});
            else if (text.colour == Vexa::Color(0, 0, 0, 164))
                shadows.push_back({text.text, text.x, text.y});
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        ASSERT_EQ(shadows.size(), lines.size()) << c.what;
        for (size_t i = 0; i < lines.size(); i++)
            EXPECT_EQ(shadows[i], (Line{lines[i].text, lines[i].x + 2, lines[i].baseline + 2})) << c.what;
    }
    Vexa::FONT_CLOCK = Vexa::FONT_ITEMCOUNT = nullptr;
}
