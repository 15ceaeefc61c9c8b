// The ropes game: the crossing test, the ropes file's attributes, a scripted untangling with the win spin,
// grabbing and bounds, the red crossing ropes, the tuning file and the files that cannot be played.
#include "minigames/ropesgame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MiniGameFiles.h"
#include "MiniGameTestSupport.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resids/Res.h"
#include "widgets/HyperlinkWidget.h"

using MiniGames::LineSegment;
using MiniGames::RopesGame;
using MiniGames::SegmentVertex;
using Vexa::TPoint;

namespace
{
enum Sound
{
    GRAB = 71,
    DROP
};

// Four pegs joined in a cycle 0-1-2-3-0 whose ropes 0-1 and 2-3 cross, listed out of id order. Centred on
// (400, 300) they stand at (300, 200), (500, 400), (500, 200) and (300, 400).
const char* const kCrossedCycle = "<Ropes>"
                                  "<Vertex id=\"2\" connected_list=\"3\" position=\"300,100\"/>"
                                  "<Vertex id=\"0\" connected_list=\"1\" position=\"100,100\"/>"
                                  "<Vertex id=\"3\" connected_list=\"0\" position=\"100,300\"/>"
                                  "<Vertex id=\"1\" connected_list=\"2\" position=\"300,300\"/>"
                                  "</Ropes>";

class RopesTest : public minigametest::MiniGameTest<RopesGame>
{
protected:
    RopesTest() : MiniGameTest("ropes") {}

    void SetUp() override
    {
        Vexa::SOUND_ROPES_GRAB = GRAB;
        Vexa::SOUND_ROPES_DROP = DROP;
        ROPESLEVEL = 1;
        app.SetKeyStrings({"IDS_UNCROSS_ROPES"});
        minigametest::WriteSolidPicture("images/Ropes/peg.png", 20, 20, 0xFF804020);
        minigametest::WriteSolidPicture("images/Ropes/peg_active.png", 20, 20, 0xFF20A040);
        minigametest::WriteSolidPicture("images/Ropes/rope.png", 60, 6, 0xFFC0C0C0);
    }

    // The level's ropes file written, then the game shown.
    RopesGame* Show(const std::string& level, int number = 0)
    {
        minigametest::WriteText("data/Ropes/RopesLevel" + std::to_string(number + 1) + ".xml", level);
        return MiniGameTest::Show(number);
    }

    void Press(int x, int y, int clickCount = 1) { app.mWidgetManager->MouseDown(x, y, clickCount); }
    void Drag(int x, int y) { app.mWidgetManager->MouseMove(x, y); }
    void Release(int x, int y, int clickCount = 1) { app.mWidgetManager->MouseUp(x, y, clickCount); }

    static TPoint<int> At(RopesGame* game, int peg) { return game->mPegs[peg]->mPosition; }
};

bool Crosses(RopesGame* game, TPoint<int> a, TPoint<int> b, TPoint<int> c, TPoint<int> d)
{
    SegmentVertex pa, pb, pc, pd;
    pa.mPosition = a;
    pb.mPosition = b;
    pc.mPosition = c;
    pd.mPosition = d;
    LineSegment s(&pa, &pb);
    LineSegment t(&pc, &pd);
    game->TestSegmentsForIntersection(&s, &t);
    EXPECT_EQ(s.mCrossing, t.mCrossing);
    return s.mCrossing != 0;
}
} // namespace

TEST_F(RopesTest, CrossingTable)
{
    RopesGame* game = Show(kCrossedCycle);
    struct Case
    {
        const char* what;
        TPoint<int> a, b, c, d;
        bool crossing;
    };
    const Case cases[] = {
        {"an X", {0, 0}, {100, 100}, {0, 100}, {100, 0}, true},
        {"a shared peg", {0, 0}, {100, 100}, {100, 100}, {200, 0}, false},
        {"a straight chain through a shared peg", {0, 0}, {100, 0}, {100, 0}, {200, 0}, true},
        {"the chain bent at the shared peg", {0, 0}, {100, 0}, {100, 0}, {200, 10}, false},
        {"one line, apart", {0, 0}, {10, 10}, {50, 50}, {60, 60}, true},
        {"parallel on two lines", {0, 0}, {100, 0}, {0, 10}, {100, 10}, false},
        {"an end on the other rope's inside", {0, 0}, {100, 0}, {50, 0}, {50, 80}, false},
        {"meeting short of the other rope", {0, 0}, {100, 0}, {50, 5}, {50, 80}, false},
        {"crossing near an end", {0, 0}, {1000, 0}, {2, -10}, {2, 10}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crosses(game, c.a, c.b, c.c, c.d), c.crossing) << c.what;

    // A pair already flagged on both sides is not tested again.
    SegmentVertex a, b;
    a.mPosition = TPoint<int>(0, 0);
    b.mPosition = TPoint<int>(0, 100);
    LineSegment s(&a, &b), t(&a, &b);
    s.mCrossing = t.mCrossing = 1;
    game->TestSegmentsForIntersection(&s, &t);
    EXPECT_EQ(s.mCrossing + t.mCrossing, 2);
}

TEST_F(RopesTest, AttributesAndJoints)
{
    RopesGame* game = Show(kCrossedCycle);
    struct ListCase
    {
        const char* text;
        std::vector<int> entries;
    };
    for (const ListCase& c : {ListCase{"1,4,5", {1, 4, 5}}, ListCase{"", {0}}, ListCase{"3,,5", {3, 0, 5}},
                              ListCase{"7,", {7, 0}}})
        EXPECT_EQ(game->ParseConnectionList(c.text), c.entries) << c.text;
    struct PointCase
    {
        const char* text;
        int x, y;
    };
    for (const PointCase& c : {PointCase{"10,20", 10, 20}, PointCase{"7", 7, 0}, PointCase{"1,2,3", 1, 2},
                               PointCase{"a,-4x", 0, -4}, PointCase{"99999999999,5", 1000000, 5}})
    {
        TPoint<int> p = game->ParsePointAttribute(c.text);
        EXPECT_EQ(p.mX, c.x) << c.text;
        EXPECT_EQ(p.mY, c.y) << c.text;
    }

    // Joints name pegs by their place in id order; a joint listed on both pegs makes one rope; the peg
    // itself and places outside the pegs are skipped; an empty list joins the peg to the first peg.
    RopesGame* joints = Show("<x><Vertex id=\"0\" connected_list=\"1,0,9,-1\"/>"
                             "<Vertex id=\"1\" connected_list=\"0,2\"/><Vertex id=\"2\" connected_list=\"\"/>"
                             "<Vertex id=\"3\"/></x>",
                             1);
    ASSERT_EQ(joints->mPegs.size(), 4u);
    std::vector<std::pair<int, int>> ropes;
    for (LineSegment* rope : joints->mRopes)
        ropes.push_back({rope->mFirst->mId, rope->mSecond->mId});
    EXPECT_EQ(ropes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}));
}

TEST_F(RopesTest, ScriptedGameIsUntangledAndWon)
{
    RopesGame* game = Show(kCrossedCycle);
    ASSERT_EQ(game->mPegs.size(), 4u);
    const TPoint<int> centred[4] = {{300, 200}, {500, 400}, {500, 200}, {300, 400}};
    for (int peg = 0; peg < 4; peg++)
    {
        EXPECT_EQ(game->mPegs[peg]->mId, peg);
        EXPECT_EQ(At(game, peg).mX, centred[peg].mX) << peg;
        EXPECT_EQ(At(game, peg).mY, centred[peg].mY) << peg;
    }
    ASSERT_EQ(game->mRopes.size(), 4u);
    std::vector<int> flags;
    for (LineSegment* rope : game->mRopes)
        flags.push_back(rope->mCrossing);
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(game->mPegRadius, 10.0f);
    EXPECT_EQ(model.mEvents, std::vector<std::string>{"enter 3"});

    // Get ready: for 200 updates nothing can be grabbed and a release does nothing.
    Tick(200);
    Press(503, 404);
    Release(503, 404);
    EXPECT_EQ(game->mGameState, 0);
    EXPECT_EQ(game->mGrabbedPeg, nullptr);
    Tick();
    EXPECT_EQ(game->mGameState, 1);

    // A drag leaves the bounds: the peg stays at its last place inside; released outside, no drop sound,
    // and the ropes still cross.
    Press(503, 404);
    EXPECT_EQ(game->mGrabbedPeg, game->mPegs[1]);
    Drag(450, 300);
    Drag(700, 300);
    Release(620, 100);
    EXPECT_EQ(At(game, 1).mX, 450);
    EXPECT_EQ(At(game, 1).mY, 300);
    EXPECT_EQ(game->mRopes[0]->mFirstEnd.mX, 300);
    EXPECT_EQ(game->mRopes[0]->mSecondEnd.mX, 450);
    EXPECT_EQ(game->mGrabbedPeg, nullptr);
    EXPECT_EQ(game->mGameState, 1);
    EXPECT_EQ(SoundsSince(0), std::vector<int>{GRAB});

    // Dropped at (400, 100) nothing crosses any more: won.
    Press(450, 300);
    Drag(420, 200);
    Release(400, 100);
    EXPECT_EQ(SoundsSince(0), (std::vector<int>{GRAB, GRAB, DROP}));
    EXPECT_EQ(game->mGameState, 2);
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_TRUE(game->mWidgets.empty()); // the exit link is gone
    EXPECT_EQ(game->mSpinCenterX, 400);
    EXPECT_EQ(game->mSpinCenterY, 250);

    // The figure turns 2 degrees counter-clockwise about the spin centre every 10 updates, coordinates
    // truncated toward zero.
    const TPoint<int> before[4] = {At(game, 0), At(game, 1), At(game, 2), At(game, 3)};
    while ((game->mUpdateCount + 1) % 10 != 0)
        Tick();
    EXPECT_EQ(At(game, 0).mX, before[0].mX);
    Tick();
    const double angle = 2.0 * 3.14159265358979 / 180.0;
    for (int peg = 0; peg < 4; peg++)
    {
        const double dx = before[peg].mX - 400, dy = before[peg].mY - 250;
        EXPECT_EQ(At(game, peg).mX, static_cast<int>(400 + dx * std::cos(angle) + dy * std::sin(angle)))
            << peg;
        EXPECT_EQ(At(game, peg).mY, static_cast<int>(250 - dx * std::sin(angle) + dy * std::cos(angle)))
            << peg;
    }
    EXPECT_EQ(game->mRopes[1]->mFirstEnd.mX, At(game, 1).mX);

    // Only a left release ends the game.
    Press(100, 100, -1);
    Release(100, 100, -1);
    EXPECT_EQ(model.mEvents.size(), 1u);
    Press(100, 100);
    Release(100, 100);
    EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 3", "finished 3 won"}));
}

TEST_F(RopesTest, GrabbingAndTheExitLink)
{
    RopesGame* game = Show(kCrossedCycle);
    Tick(201);
    // Overlapping pegs: the lower id is taken; the press must be closer than the radius.
    game->mPegs[0]->mPosition = TPoint<int>(200, 200);
    game->mPegs[1]->mPosition = TPoint<int>(205, 200);
    Press(210, 200);
    EXPECT_EQ(game->mGrabbedPeg, game->mPegs[1]);
    Release(210, 200);
    Press(203, 200);
    EXPECT_EQ(game->mGrabbedPeg, game->mPegs[0]);
    Release(203, 200);
    Press(230, 200);
    EXPECT_EQ(game->mGrabbedPeg, nullptr);
    Release(230, 200);
    // A release with no crossing left wins even when nothing was moved.
    game->mPegs[0]->mPosition = TPoint<int>(300, 200);
    game->mPegs[1]->mPosition = TPoint<int>(400, 100);
    game->mPegs[0]->UpdateEndPoints();
    game->mPegs[1]->UpdateEndPoints();
    Press(100, 500);
    Release(100, 500);
    EXPECT_EQ(game->mGameState, 2);

    RopesGame* other = Show(kCrossedCycle);
    Press(660, 570);
    EXPECT_EQ(model.mEvents.back(), "finished 3 left");
    Release(660, 570);
    EXPECT_EQ(other->mGameState, 0);
}

TEST_F(RopesTest, CrossingRopesAreDrawnRed)
{
    RopesGame* game = Show(kCrossedCycle);
    Vexa::MemoryImage screen;
    screen.Create(800, 600);
    Vexa::Graphics g(&screen);
    game->Draw(&g);
    const uint32_t* bits = screen.GetBits();
    // Colours within a few steps: the ropes are turned and the pegs placed at float positions, both sampled.
    auto near = [bits](int x, int y, uint32_t colour)
    {
        const uint32_t pixel = bits[y * 800 + x];
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = static_cast<int>((pixel >> shift) & 0xFF),
                      b = static_cast<int>((colour >> shift) & 0xFF);
            if (a - b > 3 || b - a > 3)
                return false;
        }
        return true;
    };
    // Ropes 0-1 and 2-3 cross in (400, 300) and are tinted red; the straight ropes at x 300 and 500 do not
    // cross.
    EXPECT_TRUE(near(400, 300, 0xFFC00000)) << std::hex << bits[300 * 800 + 400];
    EXPECT_TRUE(near(500, 300, 0xFFC0C0C0));
    EXPECT_TRUE(near(300, 300, 0xFFC0C0C0));
    // Pegs over the ropes, centred on their positions; the background is white.
    EXPECT_TRUE(near(500, 400, 0xFF804020));
    EXPECT_TRUE(near(492, 392, 0xFF804020));
    EXPECT_TRUE(near(507, 407, 0xFF804020));
    EXPECT_TRUE(near(485, 400, 0xFFFFFFFF));
    EXPECT_TRUE(near(100, 100, 0xFFFFFFFF));
}

TEST_F(RopesTest, TuningFileChangesOnlyItsKeys)
{
    minigametest::WriteSolidPicture("images/Ropes/bg.png", 8, 8, 0xFF112233);
    minigametest::WriteText("data/GameTuning/ropes.xml",
                            "<Ropes><Level>7</Level><Background></Background><Other>3</Other></Ropes>");
    RopesGame::LoadRopesGlobals();
    EXPECT_EQ(ROPESLEVEL, 7);
    EXPECT_EQ(bgImageRopes, nullptr);
    minigametest::WriteText("data/GameTuning/ropes.xml",
                            "<Ropes><Background>images/Ropes/bg</Background></Ropes>");
    RopesGame* game = Show(kCrossedCycle);
    ASSERT_NE(bgImageRopes, nullptr);
    EXPECT_EQ(bgImageRopes->GetWidth(), 8);
    EXPECT_EQ(ROPESLEVEL, 7);
    app.mWidgetManager->RemoveWidget(game);
    app.ProcessSafeDeleteList();
    EXPECT_EQ(bgImageRopes, nullptr);
}

TEST_F(RopesTest, UnplayableLevelsLeaveWithoutAWin)
{
    struct Case
    {
        const char* what;
        const char* level; // null: no file
        const char* missingPicture;
        const char* message;
    };
    const Case cases[] = {
        {"no file", nullptr, nullptr, "ERROR: Problem Loading data/Ropes/RopesLevel3.xml"},
        {"no rope", "<Ropes><Vertex id=\"0\"/></Ropes>", nullptr,
         "ERROR: Problem Loading data/Ropes/RopesLevel3.xml"},
        {"no peg picture", kCrossedCycle, "images/Ropes/peg.png", "ERROR: Problem Loading images/Ropes/peg"},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove("data/Ropes/RopesLevel3.xml");
        if (c.missingPicture != nullptr)
            std::filesystem::remove(c.missingPicture);
        gmtest::MessageBoxAnswer answer(IDOK);
        model.mEvents.clear();
        RopesGame* game = c.level != nullptr ? Show(c.level, 2) : new RopesGame(&model, 2);
        if (c.level == nullptr)
            app.mWidgetManager->AddWidget(game);
        EXPECT_EQ(answer.sCount, 1) << c.what;
        EXPECT_EQ(answer.sLastText, c.message) << c.what;
        Press(100, 100);
        Release(100, 100);
        Tick(300);
        Press(100, 100);
        Release(100, 100);
        EXPECT_EQ(model.mEvents, (std::vector<std::string>{"enter 3", "finished 3 left"})) << c.what;
        app.mWidgetManager->RemoveWidget(game);
        app.ProcessSafeDeleteList();
    }
}

TEST_F(RopesTest, DemoDataLevelsAreTangledAndFitTheBounds)
{
    ASSERT_EQ(chdir(GM_BINARY_DIR "/Resources"), 0);
    setenv("GRAVEMONT_DATA", GM_BINARY_DIR "/Resources", 1);
    gmtest::MessageBoxAnswer answer(IDOK);
    for (int level = 0; level < 15; level++)
    {
        RopesGame game(&model, level);
        EXPECT_NE(bgImageRopes, nullptr);
        EXPECT_FALSE(game.mRopes.empty()) << level;
        EXPECT_FALSE(game.IsGameOver()) << level;
        for (SegmentVertex* peg : game.mPegs)
            EXPECT_TRUE(game.mPegBounds.Contains(peg->mPosition)) << level;
    }
    EXPECT_EQ(answer.sCount, 0);
}
