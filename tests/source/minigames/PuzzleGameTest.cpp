// The jigsaw: the cutting (pieces that tile the picture exactly, knobs on every seam that has room for
// them), the sepia guide, a scripted game through the piece bar, turning, the drop distance, the bar's
// scrolling and picking, the puzzle file, and the levels that cannot be played.
#include "minigames/puzzlegame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "DrawRecorder.h"
#include "MiniGameFiles.h"
#include "MiniGameTestSupport.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "minigames/puzzlepiecebar.h"
#include "resids/Res.h"

using MiniGames::PuzzleGame;
using MiniGames::PuzzlePiece;
using MiniGames::PuzzlePieceBar;
using Vexa::TRect;

namespace
{
enum Sound
{
    SELECT = 91,
    GOOD,
    BAD,
    COMPLETE
};

constexpr int kMargin = 20;

// A picture in which neighbouring pixels differ, so that a misplaced pixel shows.
uint32_t PicturePixel(int x, int y)
{
    return 0xFF000000u | static_cast<uint32_t>((x * 7 + y * 3) & 0xFF) << 16 |
           static_cast<uint32_t>((x * 13) & 0xFF) << 8 | static_cast<uint32_t>((y * 5 + x) & 0xFF);
}

// A picture pixel as the pieces hold it: cut by drawing the opaque picture over transparent black, where
// the over blend keeps (c * 255) >> 8 of each channel (weights 255 and 1).
uint32_t CutPixel(int x, int y)
{
    const uint32_t pixel = PicturePixel(x, y);
    uint32_t cut = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        cut |= ((((pixel >> shift) & 0xFF) * 255) >> 8) << shift;
    return cut;
}

// The knob sheet: 20 x 20 cels in two columns and two rows, light squares with a black knob: a neck from
// the left (column 0) or top (column 1) edge and a round head.
Vexa::DDImage* MakeKnobSheet()
{
    Vexa::DDImage* sheet = new Vexa::DDImage();
    sheet->Create(2 * kMargin, 2 * kMargin);
    uint32_t* bits = sheet->GetBits();
    for (int y = 0; y < 2 * kMargin; y++)
    {
        for (int x = 0; x < 2 * kMargin; x++)
        {
            const int column = x / kMargin, row = y / kMargin;
            const int u = column == 0 ? x % kMargin : y % kMargin; // out from the neck edge
            const int v = column == 0 ? y % kMargin : x % kMargin; // across
            const int radius = 5 + row;
            const bool knob =
                (u < 10 && v >= 8 && v < 12) || (u - 13) * (u - 13) + (v - 10) * (v - 10) <= radius * radius;
            bits[y * 2 * kMargin + x] = knob ? 0xFF000000u : 0xFFF0F0F0u;
        }
    }
    sheet->CommitBits();
    sheet->mNumCols = 2;
    sheet->mNumRows = 2;
    return sheet;
}

class PuzzleTest : public minigametest::MiniGameTest<PuzzleGame>
{
protected:
    PuzzleTest() : MiniGameTest("puzzle") {}

    void SetUp() override
    {
        Vexa::SOUND_PUZZLE_PIECE_SELECT = SELECT;
        Vexa::SOUND_PUZZLE_PIECE_GOOD = GOOD;
        Vexa::SOUND_PUZZLE_PIECE_BAD = BAD;
        Vexa::SOUND_PUZZLE_COMPLETE = COMPLETE;
        mSheet = MakeKnobSheet();
        Vexa::IMAGE_JIGS = mSheet;
        app.SetKeyStrings({"IDS_PUZZLE_COMPLETE"});
    }
    void TearDown() override
    {
        Vexa::IMAGE_JIGS = nullptr;
        delete mSheet;
    }

    void WritePuzzle(int width, int height, const std::string& cuts, int level = 0)
    {
        minigametest::WritePicture("images/puzzles/p.png", width, height, PicturePixel);
        minigametest::WriteText("data/puzzles/puzzle_" + std::to_string(level + 1) + ".xml",
                                "<Puzzle><Image path=\"images/puzzles/p\"/>" + cuts +
                                    "</Puzzle><Cuts rows=\"1\"/>");
    }

    // Where a piece's home lies on the screen: the guide picture's top-left is (800 - pw - 25, (600 - ph) / 2
    // - 10).
    static Vexa::TPoint<int> HomeOnScreen(PuzzleGame* game, const PuzzlePiece& piece)
    {
        return Vexa::TPoint<int>(800 - game->mPicture->GetWidth() - 25 + piece.mHome.mX,
                                 (600 - game->mPicture->GetHeight()) / 2 - 10 + piece.mHome.mY);
    }

    Vexa::DDImage* mSheet = nullptr;
};

uint32_t* BitsOf(Vexa::Image* image)
{
    return static_cast<Vexa::MemoryImage*>(image)->GetBits();
}
} // namespace

TEST_F(PuzzleTest, PiecesTileThePictureWithKnobsOnEverySeamThatHasRoom)
{
    struct Case
    {
        int width, height;
        const char* cuts;
        int rows, cols;
        int horizontalKnobs, verticalKnobs;
    };
    const Case cases[] = {
        {500, 400, "<Cuts rows=\"4\" cols=\"5\"/>", 4, 5, 16, 15},
        // Cells 20 high: no room for knobs between columns; rows still get theirs.
        {500, 40, "<Cuts rows=\"2\" cols=\"5\"/>", 2, 5, 0, 5},
        // Cells 60 wide: no room between rows.
        {300, 400, "<Cuts rows=\"4\" cols=\"5\"/>", 4, 5, 16, 0},
        // Only "rows" given: 5 columns stay; the last 3 columns and 1 row of the picture belong to no piece.
        {303, 201, "<Cuts rows=\"2\"/>", 2, 5, 8, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Vexa::SRand(7);
        WritePuzzle(c.width, c.height, c.cuts);
        PuzzleGame game(&model, 0);
        ASSERT_EQ(game.mRows, c.rows);
        ASSERT_EQ(game.mCols, c.cols);
        const int cw = c.width / c.cols, ch = c.height / c.rows;
        const int w = cw + 2 * kMargin, h = ch + 2 * kMargin;
        EXPECT_EQ(game.mPieceWidth, cw);
        EXPECT_EQ(game.mPieceHeight, ch);
        ASSERT_EQ(game.mPieces.size(), static_cast<size_t>(c.rows * c.cols));
        EXPECT_EQ(game.mSelected, game.mPieces.size());

        std::vector<int> cover(static_cast<size_t>(c.width * c.height));
        std::vector<const PuzzlePiece*> byCell(game.mPieces.size());
        for (const PuzzlePiece& piece : game.mPieces)
        {
            ASSERT_EQ(piece.mImages[0]->GetWidth(), w);
            ASSERT_EQ(piece.mImages[0]->GetHeight(), h);
            const int i = piece.mHome.mX / cw, j = piece.mHome.mY / ch;
            ASSERT_EQ(piece.mHome.mX, cw * i + cw / 2);
            ASSERT_EQ(piece.mHome.mY, ch * j + ch / 2);
            byCell[i * c.rows + j] = &piece;
            const uint32_t* bits = BitsOf(piece.mImages[0]);
            const uint32_t* shadow = BitsOf(piece.mShadows[0]);
            // Drawn at home minus half its size, a piece lands where it was cut from.
            const int left = piece.mHome.mX - w / 2, top = piece.mHome.mY - h / 2;
            ASSERT_EQ(left, cw * i - kMargin);
            ASSERT_EQ(top, ch * j - kMargin);
            int wrongShadows = 0, outside = 0, wrongColours = 0;
            for (int y = 0; y < h; y++)
            {
                for (int x = 0; x < w; x++)
                {
                    const uint32_t pixel = bits[y * w + x];
                    wrongShadows += shadow[y * w + x] != ((pixel >> 24) != 0 ? 0xC8000000u : 0u);
                    const int px = left + x, py = top + y;
                    if ((pixel >> 24) == 0)
                        continue;
                    if (px < 0 || py < 0 || px >= c.width || py >= c.height)
                    {
                        outside++;
                        continue;
                    }
                    wrongColours += pixel != CutPixel(px, py);
                    cover[py * c.width + px]++;
                }
            }
            EXPECT_EQ(wrongShadows, 0);
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(wrongColours, 0);
        }
        int wrongCover = 0;
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++)
                wrongCover += cover[y * c.width + x] != (x < cw * c.cols && y < ch * c.rows ? 1 : 0);
        EXPECT_EQ(wrongCover, 0);

        // A knob is a tab in exactly one of the two margins along its seam.
        auto opaqueIn = [&](const PuzzlePiece* piece, int x0, int y0, int x1, int y1)
        {
            const uint32_t* bits = BitsOf(piece->mImages[0]);
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                    if ((bits[y * w + x] >> 24) != 0)
                        return true;
            return false;
        };
        int horizontal = 0, vertical = 0;
        for (int i = 0; i < c.cols; i++)
        {
            for (int j = 0; j < c.rows; j++)
            {
                const PuzzlePiece* a = byCell[i * c.rows + j];
                if (i + 1 < c.cols)
                {
                    const PuzzlePiece* b = byCell[(i + 1) * c.rows + j];
                    const bool tabA = opaqueIn(a, w - kMargin, 0, w, h), tabB = opaqueIn(b, 0, 0, kMargin, h);
                    EXPECT_FALSE(tabA && tabB);
                    horizontal += tabA || tabB;
                }
                if (j + 1 < c.rows)
                {
                    const PuzzlePiece* b = byCell[i * c.rows + j + 1];
                    const bool tabA = opaqueIn(a, 0, h - kMargin, w, h), tabB = opaqueIn(b, 0, 0, w, kMargin);
                    EXPECT_FALSE(tabA && tabB);
                    vertical += tabA || tabB;
                }
            }
        }
        EXPECT_EQ(horizontal, c.horizontalKnobs);
        EXPECT_EQ(vertical, c.verticalKnobs);
    }
}

TEST_F(PuzzleTest, SepiaGuide)
{
    struct Case
    {
        uint32_t in, out;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0x00FFFFEE}, // white: alpha 0, (255, 255, 238)
        {0xFF000000, 0xC8000000}, // black: alpha 200
        {0xFF646464, 0x6487785D}, // grey 100: alpha 100, (135, 120, 93)
        {0x80C8C8C8, 0x00FFF0BB}, // grey 200: alpha 0; the picture's own alpha is dropped
    };
    Vexa::DDImage image;
    image.Create(4, 1);
    for (int n = 0; n < 4; n++)
        image.GetBits()[n] = cases[n].in;
    image.CommitBits();
    PuzzleGame::ToneSepia(&image);
    for (int n = 0; n < 4; n++)
        EXPECT_EQ(image.GetBits()[n], cases[n].out) << std::hex << cases[n].in;
}

TEST_F(PuzzleTest, ScriptedGameIsPlacedThroughTheBarAndWon)
{
    Vexa::SRand(30);
    WritePuzzle(500, 400, "<Cuts rows=\"4\" cols=\"5\"/>");
    PuzzleGame* game = Show();
    ASSERT_NE(game->mBar, nullptr);
    EXPECT_EQ(model.mEvents, std::vector<std::string>{"enter 0"});
    PuzzlePieceBar* bar = game->mBar;
    const int total = static_cast<int>(game->mPieces.size());
    ASSERT_EQ(total, 20);
    bool droppedOff = false;

    while (!game->mPieces.empty())
    {
        // The last piece of the bar: rest the mouse on the bar's bottom or top end until its slot shows.
        const int index = static_cast<int>(game->mPieces.size()) - 1;
        for (int n = 0; n < 2000; n++)
        {
            const TRect<int> slot = bar->GetSlot(index);
            if (slot.mY + 67 > 578)
                app.mWidgetManager->MouseMove(50, 590);
            else if (slot.mY < 21)
                app.mWidgetManager->MouseMove(50, 5);
            else
                break;
            Tick();
        }
        const TRect<int> slot = bar->GetSlot(index);
        ASSERT_LE(slot.mY + 67, 578);
        ASSERT_GE(slot.mY, 21);
        size_t sounds = app.mPlayed.size();
        Click(slot.mX + 33, slot.mY + 33);
        ASSERT_EQ(game->mSelected, static_cast<unsigned>(index));
        EXPECT_EQ(SoundsSince(sounds), std::vector<int>{SELECT});

        PuzzlePiece& piece = game->mPieces[index];
        const Vexa::TPoint<int> home = HomeOnScreen(game, piece);
        if (piece.mRotation != 0)
        {
            // Not upright: a drop on its home does nothing at all.
            sounds = app.mPlayed.size();
            Click(home.mX, home.mY);
            EXPECT_EQ(game->mPieces.size(), static_cast<size_t>(index + 1));
            EXPECT_TRUE(SoundsSince(sounds).empty());
        }
        for (int turns = 0; piece.mRotation != 0 && turns < 4; turns++)
            Click(700, 40, -1);
        ASSERT_EQ(piece.mRotation, 0);

        if (!droppedOff)
        {
            // 15 pixels off, or 9 and 12: refused, still carried.
            sounds = app.mPlayed.size();
            Click(home.mX + 15, home.mY);
            Click(home.mX - 9, home.mY + 12);
            EXPECT_EQ(SoundsSince(sounds), (std::vector<int>{BAD, BAD}));
            EXPECT_EQ(game->mSelected, static_cast<unsigned>(index));
            droppedOff = true;
        }
        const uint32_t colour = CutPixel(piece.mHome.mX, piece.mHome.mY);
        const int homeX = piece.mHome.mX, homeY = piece.mHome.mY;
        sounds = app.mPlayed.size();
        Click(home.mX, home.mY + (index == 10 ? 14 : 0));
        EXPECT_EQ(game->mPieces.size(), static_cast<size_t>(index));
        EXPECT_EQ(game->mSelected, static_cast<unsigned>(index));
        if (index > 0)
        {
            EXPECT_EQ(SoundsSince(sounds), std::vector<int>{GOOD});
            // The piece is painted opaque, in colour, into the sepia guide (blended over the guide's
            // translucent pixel, each channel may lose 1).
            const uint32_t guide = BitsOf(game->mPicture)[homeY * 500 + homeX];
            EXPECT_EQ(guide >> 24, 0xFFu);
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_LE(((colour >> shift) & 0xFF) - ((guide >> shift) & 0xFF), 1u) << std::hex << guide;
            EXPECT_EQ(game->mWidgets.size(), 2u);
        }
        else
            EXPECT_EQ(SoundsSince(sounds), (std::vector<int>{GOOD, COMPLETE}));
    }

    // Complete: the colour picture, no bar, no exit link; only a left release ends the game.
    EXPECT_EQ(game->mBar, nullptr);
    EXPECT_TRUE(game->mWidgets.empty());
    EXPECT_EQ(BitsOf(game->mPicture)[123 * 500 + 321], PicturePixel(321, 123));
    Tick();
    Click(400, 300, -1);
    EXPECT_EQ(model.mEvents, std::vector<std::string>{"enter 0"});
    Click(400, 300);
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 0", "finished 0 won"}));
}

TEST_F(PuzzleTest, TurningAndTheCarriedPiece)
{
    WritePuzzle(500, 400, "<Cuts rows=\"4\" cols=\"5\"/>");
    PuzzleGame* game = Show();
    // Nothing carried: turning does nothing.
    app.mWidgetManager->MouseWheel(1);
    Click(400, 300, -1);
    game->mSelected = 3;
    PuzzlePiece& piece = game->mPieces[3];
    struct Case
    {
        int from;
        int wheel; // 0 with right: a right-button release
        bool right;
        int to;
    };
    const Case cases[] = {{0, 0, true, 3},  {0, -1, false, 3}, {0, 1, false, 1},   {0, 0, false, 1},
                          {3, 1, false, 0}, {2, 0, true, 1},   {1, -120, false, 0}};
    for (const Case& c : cases)
    {
        piece.mRotation = c.from;
        if (c.right)
            Click(700, 40, -1);
        else
            app.mWidgetManager->MouseWheel(c.wheel);
        EXPECT_EQ(piece.mRotation, c.to) << c.from << " " << c.wheel << " " << c.right;
    }

    // The carried piece is drawn at the mouse by the game (with its shadow) and again over the bar.
    piece.mRotation = 2;
    app.mWidgetManager->MouseMove(200, 300);
    gmtest::DrawRecorder screen(800, 600);
    Vexa::Graphics g(&screen);
    game->Draw(&g);
    game->mBar->Draw(&g);
    const int w = piece.mImages[2]->GetWidth(), h = piece.mImages[2]->GetHeight();
    std::vector<gmtest::DrawCall> shadows = screen.DrawsOf(piece.mShadows[2]);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].mDest.mX, 200 - w / 2 + 2);
    EXPECT_EQ(shadows[0].mDest.mY, 300 - h / 2 + 2);
    std::vector<gmtest::DrawCall> images = screen.DrawsOf(piece.mImages[2]);
    ASSERT_EQ(images.size(), 3u); // at the mouse, its thumbnail, and over the bar
    EXPECT_EQ(images[0].mDest, TRect<int>(200 - w / 2, 300 - h / 2, w, h));
    EXPECT_EQ(images[1].mDest, game->mBar->GetSlot(3));
    EXPECT_EQ(images[2].mDest, TRect<int>(200 - w / 2, 300 - h / 2, w, h));
}

TEST_F(PuzzleTest, BarScrollsWithinItsLimitsAndPicks)
{
    EXPECT_EQ(PuzzlePieceBar::ScrollLimit(7), 0);
    EXPECT_EQ(PuzzlePieceBar::ScrollLimit(8), 24);
    EXPECT_EQ(PuzzlePieceBar::ScrollLimit(20), 888);

    WritePuzzle(500, 400, "<Cuts rows=\"4\" cols=\"5\"/>");
    PuzzleGame* game = Show();
    PuzzlePieceBar* bar = game->mBar;
    EXPECT_EQ(bar->GetSlot(2), TRect<int>(16, 26 + 144, 67, 67));
    // Resting at the bottom end: 5 pixels every fifth update, up to the limit.
    app.mWidgetManager->MouseMove(50, 590);
    EXPECT_EQ(bar->mState, 2);
    Tick(10);
    EXPECT_EQ(bar->mState, 1);
    const int afterTen = bar->mScroll;
    EXPECT_TRUE(afterTen == 5 || afterTen == 0) << afterTen;
    Tick(20);
    EXPECT_EQ(bar->mScroll, afterTen + 20);
    Tick(2000);
    EXPECT_EQ(bar->mScroll, 888);
    // Leaving the bar stops the scrolling until the mouse enters it again.
    app.mWidgetManager->MouseMove(400, 300);
    EXPECT_EQ(bar->mState, 4);
    app.mWidgetManager->MouseMove(50, 5);
    Tick(5 * 200);
    EXPECT_EQ(bar->mScroll, 0);

    // A thumbnail partly scrolled out of the slot area still picks inside its slot; picking another one
    // replaces the carried piece, which stays in the bar.
    bar->mScroll = 30;
    Click(50, 2);
    EXPECT_EQ(game->mSelected, 0u);
    Click(50, 26 - 30 + 72 * 3 + 10, -1);
    EXPECT_EQ(game->mSelected, 3u);
    EXPECT_EQ(game->mPieces.size(), 20u);
    // Between two slots nothing is picked.
    Click(50, 26 - 30 + 72 * 4 - 2);
    EXPECT_EQ(game->mSelected, 3u);
}

TEST_F(PuzzleTest, UnplayableLevelsLeaveWithoutAWin)
{
    struct Case
    {
        const char* what;
        const char* file; // null: no puzzle file
        const char* message;
    };
    const std::string file = "ERROR: Problem Loading data/puzzles/puzzle_1.xml";
    const Case cases[] = {
        {"no file", nullptr, file.c_str()},
        {"no picture", "<Puzzle><Cuts rows=\"2\" cols=\"2\"/></Puzzle>", file.c_str()},
        {"a picture that does not load", "<Puzzle><Image path=\"images/none\"/></Puzzle>",
         "ERROR: Problem Loading images/none"},
        {"no rows", "<Puzzle><Image path=\"images/puzzles/p\"/><Cuts rows=\"0\"/></Puzzle>", file.c_str()},
        {"negative columns", "<Puzzle><Image path=\"images/puzzles/p\"/><Cuts cols=\"-2\"/></Puzzle>",
         file.c_str()},
        {"too many rows", "<Puzzle><Image path=\"images/puzzles/p\"/><Cuts rows=\"21\"/></Puzzle>",
         file.c_str()},
        {"cells under a pixel", "<Puzzle><Image path=\"images/puzzles/p\"/><Cuts cols=\"20\"/></Puzzle>",
         file.c_str()},
    };
    minigametest::WritePicture("images/puzzles/p.png", 10, 10, PicturePixel);
    for (const Case& c : cases)
    {
        std::filesystem::remove("data/puzzles/puzzle_1.xml");
        if (c.file != nullptr)
            minigametest::WriteText("data/puzzles/puzzle_1.xml", c.file);
        gmtest::MessageBoxAnswer answer(IDOK);
        model.mEvents.clear();
        PuzzleGame* game = Show();
        EXPECT_EQ(answer.sCount, 1) << c.what;
        EXPECT_EQ(answer.sLastText, c.message) << c.what;
        EXPECT_TRUE(game->mPieces.empty()) << c.what;
        EXPECT_EQ(game->mBar, nullptr) << c.what;
        gmtest::DrawRecorder screen(800, 600);
        Vexa::Graphics g(&screen);
        game->Draw(&g);
        Click(400, 300);
        Tick();
        Click(400, 300);
        EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 0", "finished 0 left"})) << c.what;
        app.mWidgetManager->RemoveWidget(game);
        app.ProcessSafeDeleteList();
    }
}

TEST_F(PuzzleTest, LevelsReadTheirOwnFiles)
{
    WritePuzzle(200, 200, "<Cuts rows=\"2\" cols=\"2\"/>", 14);
    PuzzleGame game(&model, 14);
    EXPECT_EQ(game.mPuzzleFiles.front(), "data/puzzles/puzzle_1.xml");
    EXPECT_EQ(game.mPuzzleFiles.back(), "data/puzzles/puzzle_15.xml");
    EXPECT_EQ(game.mPieces.size(), 4u);
}

TEST_F(PuzzleTest, DemoDataPuzzlesHaveRoomForKnobs)
{
    ASSERT_EQ(chdir(GM_BINARY_DIR "/Resources"), 0);
    setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
    gmtest::MessageBoxAnswer answer(IDOK);
    // The knob sheet as the manifest gives it: two columns, four rows.
    Vexa::DDImage* sheet = app.GetImage("images/Game/MiniGames/jigs", true);
    ASSERT_NE(sheet, nullptr);
    sheet->mNumCols = 2;
    sheet->mNumRows = 4;
    Vexa::IMAGE_JIGS = sheet;
    const int m = sheet->GetCelWidth();
    PuzzleGame game(&model, 0);
    EXPECT_NE(game.mPaper, nullptr);
    EXPECT_NE(game.mBackground, nullptr);
    EXPECT_NE(MiniGames::gPuzzBarBG, nullptr);
    ASSERT_FALSE(game.mPieces.empty());
    // The sheet's knobs are stamped: some piece has an opaque pixel in a margin.
    int tabs = 0;
    for (const PuzzlePiece& piece : game.mPieces)
    {
        const int w = piece.mImages[0]->GetWidth();
        const uint32_t* bits = BitsOf(piece.mImages[0]);
        for (int y = m; y < w - m; y++)
            tabs += (bits[y * w + m / 2] >> 24) != 0 || (bits[y * w + w - 1 - m / 2] >> 24) != 0;
    }
    EXPECT_GT(tabs, 0);
    for (int level = 0; level < 15; level++)
    {
        delete game.mPicture;
        game.mPicture = nullptr;
        game.ParseXMLFile(game.mPuzzleFiles[level]);
        ASSERT_NE(game.mPicture, nullptr) << level;
        const int cw = game.mPicture->GetWidth() / game.mCols, ch = game.mPicture->GetHeight() / game.mRows;
        EXPECT_EQ(cw, ch) << level;
        EXPECT_GE(cw - 3 * m, 1) << level;
        EXPECT_LE(game.mPicture->GetWidth(), 800 - 100 - 45) << level;
    }
    EXPECT_EQ(answer.sCount, 0);
    Vexa::IMAGE_JIGS = mSheet;
    delete sheet;
}
