// The tile animations: how long swaps, trades, pops and falls take, the shared pop sound, and what each
// state draws (where, which picture, which colour).
#include "match3/tileanim.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawRecorder.h"
#include "HeadlessApp.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "match3/recttile.h"
#include "match3/recttileslot.h"
#include "resids/Res.h"

using namespace GameMechanics;
using gmtest::BlankPicture;
using gmtest::DrawCall;
using gmtest::DrawRecorder;
using Vexa::TPoint;
using Vexa::TRect;

namespace
{
class SoundApp : public gmtest::HeadlessApp
{
public:
    using Vexa::VexaAppBase::PlaySample;
    void PlaySample(int soundId) override { mPlayed.push_back(soundId); }
    std::vector<int> mPlayed;
};

// A slot of the given size at the centre, with no board.
std::unique_ptr<CRectTileSlot> MakeSlot(TPoint<int> center, int width = 146, int height = 132)
{
    auto slot = std::make_unique<CRectTileSlot>(nullptr);
    slot->SetSlotPosition(center, width, height);
    return slot;
}

// A tile placed at the point and then given the slot.
std::unique_ptr<CRectTile> PlaceTile(CRectTileSlot* slot, TPoint<int> at, int piece = 0)
{
    auto tile = std::make_unique<CRectTile>(slot, piece);
    tile->SetPosition(at);
    tile->SetSlot(slot);
    return tile;
}

// Updates until the tile leaves the state; the number of updates, or -1.
int UpdatesInState(CRectTile* tile, int state)
{
    for (int n = 1; n <= 10000; n++)
    {
        tile->Update();
        if (tile->mState != state)
            return n;
    }
    return -1;
}
} // namespace

TEST(TileAnim, FallsAccelerate)
{
    // Distance of a tile's first fall and the updates it takes to land.
    struct Case
    {
        int distance;
        int updates;
    };
    for (Case c : {Case{132, 83}, Case{474, 126}, Case{2058, 204}})
    {
        auto slot = MakeSlot(TPoint<int>(73, c.distance));
        auto tile = PlaceTile(slot.get(), TPoint<int>(73, 0));
        ASSERT_EQ(tile->mState, TILE_DROPPING);
        EXPECT_EQ(UpdatesInState(tile.get(), TILE_DROPPING), c.updates) << c.distance;
        EXPECT_EQ(tile->GetPosition().mY, c.distance);
    }

    // The fall's tick counter keeps running: a second fall of 132 pixels is much quicker.
    auto upper = MakeSlot(TPoint<int>(73, 132));
    auto lower = MakeSlot(TPoint<int>(73, 264));
    auto tile = PlaceTile(upper.get(), TPoint<int>(73, 0));
    ASSERT_EQ(UpdatesInState(tile.get(), TILE_DROPPING), 83);
    upper->SetTile(nullptr);
    tile->SetSlot(lower.get());
    EXPECT_EQ(UpdatesInState(tile.get(), TILE_DROPPING), 27);
}

TEST(TileAnim, SwapMovesTwoPixelsATickAndTradeComesBack)
{
    auto left = MakeSlot(TPoint<int>(73, 66));
    auto right = MakeSlot(TPoint<int>(219, 66));
    auto a = PlaceTile(left.get(), TPoint<int>(73, 66));
    auto b = PlaceTile(right.get(), TPoint<int>(219, 66));
    a->OnSwap(b.get());
    b->OnSwap(a.get());
    auto* swap = static_cast<GameAnimations::CSwapAnim*>(a->mAnimStates[TILE_SWAPPING]);
    for (int n = 1; n <= 73; n++)
    {
        a->Update();
        ASSERT_EQ(swap->mCurrent.mX, 73 + 2 * n) << n;
    }
    EXPECT_EQ(a->mState, TILE_SWAPPING);
    a->Update(); // the 74th update ends it
    EXPECT_EQ(a->mState, TILE_IDLE);
    EXPECT_EQ(a->GetSlot(), right.get());

    // A rejected swap slides over in 74 updates and back in 74 more, and changes nothing.
    auto c = PlaceTile(left.get(), TPoint<int>(73, 66));
    c->mAnimStates[TILE_TRADING]->mTick = 0;
    c->OnTrade(a.get());
    EXPECT_EQ(UpdatesInState(c.get(), TILE_TRADING), 148);
    EXPECT_EQ(c->GetSlot(), left.get());
    EXPECT_EQ(left->GetTile(), c.get());
    EXPECT_EQ(c->GetPosition().mX, 73);
}

TEST(TileAnim, PopsLastFortyOneUpdatesAndShareOneSound)
{
    SoundApp app;
    Vexa::SOUND_MATCH3_POP = 7;
    GameAnimations::popsound = 0;
    std::vector<std::unique_ptr<CRectTileSlot>> slots;
    std::vector<std::unique_ptr<CRectTile>> tiles;
    for (int i = 0; i < 5; i++)
    {
        slots.push_back(MakeSlot(TPoint<int>(73 + 146 * i, 66)));
        tiles.push_back(PlaceTile(slots.back().get(), TPoint<int>(73 + 146 * i, 66)));
    }
    gParticleManager = new Kelv::kelvParticleManager(20.0f);
    gMatch3Explode = new Kelv::kelvParticleSystem("no such file.psi", nullptr, 20.0f, true);
    for (int i = 0; i < 4; i++)
        tiles[i]->OnPop();
    EXPECT_EQ(app.mPlayed, (std::vector<int>{7}));
    // One additive explosion per pop, at the tile.
    ASSERT_EQ(gParticleManager->mCount, 4);
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(gParticleManager->mSystems[i]->mAdditive, 1);
        EXPECT_EQ(gParticleManager->mSystems[i]->mLocation.x, 73.0f + 146 * i);
        EXPECT_EQ(gParticleManager->mSystems[i]->mLocation.y, 66.0f);
    }

    for (int n = 1; n <= 40; n++)
    {
        for (int i = 0; i < 4; i++)
            tiles[i]->Update();
        if (n == 20)
            tiles[3]->OnPop(); // popped again by another line: its 41 updates start anew, one more explosion
    }
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(tiles[i]->mState, TILE_POPPING);
    EXPECT_EQ(gParticleManager->mCount, 5);
    delete gParticleManager;
    gParticleManager = nullptr;
    delete gMatch3Explode;
    gMatch3Explode = nullptr;
    for (int i = 0; i < 3; i++)
        tiles[i]->Update();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(tiles[i]->mState, TILE_POPPED);
    EXPECT_EQ(GameAnimations::popsound, 0); // the first to finish re-armed the sound
    EXPECT_EQ(UpdatesInState(tiles[3].get(), TILE_POPPING), 21);

    tiles[4]->OnPop();
    EXPECT_EQ(app.mPlayed, (std::vector<int>{7, 7}));
    GameAnimations::popsound = 0;
}

TEST(TileAnim, StatesDrawThePieceAtNinetyPercentOfTheSlot)
{
    BlankPicture joker(40, 40), king(40, 40), queen(40, 40), jack(40, 40), custom(40, 40);
    Vexa::IMAGE_JOKER = &joker;
    Vexa::IMAGE_KING = &king;
    Vexa::IMAGE_QUEEN = &queen;
    Vexa::IMAGE_JACK = &jack;

    // Slot (27, 34, 146, 132): the resting piece goes to (27 + 7.3, 34 + 6.6, 131.4, 118.8), truncated.
    const TRect<int> inset(34, 40, 131, 118);
    auto slot = MakeSlot(TPoint<int>(100, 100));
    Vexa::Image* expected[] = {&joker, &king, &queen, &jack};
    for (int piece = 0; piece < 5; piece++)
    {
        auto tile = PlaceTile(slot.get(), TPoint<int>(100, 100), piece);
        DrawRecorder screen(800, 600);
        Vexa::Graphics g(&screen);
        tile->Draw(&g);
        if (piece == 4)
        {
            EXPECT_TRUE(screen.mCalls.empty()); // a kind without a picture draws nothing
            continue;
        }
        ASSERT_EQ(screen.mCalls.size(), 1u) << piece;
        EXPECT_EQ(screen.mCalls[0].mImage, expected[piece]);
        EXPECT_EQ(screen.mCalls[0].mDest, inset);
        EXPECT_EQ(screen.mCalls[0].mSource, TRect<int>(0, 0, 40, 40));
    }

    // A picture of the level replaces the resource image for tiles made after it is set.
    TileImages::gTileImage2 = &custom;
    auto tile = PlaceTile(slot.get(), TPoint<int>(100, 100), 1);
    TileImages::gTileImage2 = nullptr;

    DrawRecorder screen(800, 600);
    Vexa::Graphics g(&screen);
    tile->OnSelected();
    tile->Draw(&g);
    ASSERT_EQ(screen.mCalls.size(), 2u);
    EXPECT_EQ(screen.mCalls[0].mKind, DrawCall::FILL);
    EXPECT_EQ(screen.mCalls[0].mDest, TRect<int>(27, 34, 146, 132));
    EXPECT_EQ(screen.mCalls[0].mColor, Vexa::Color(200, 0, 256, 64));
    EXPECT_EQ(screen.mCalls[1].mImage, &custom);

    screen.mCalls.clear();
    tile->OnPop();
    for (int n = 0; n < 40; n++)
    {
        tile->Update();
        tile->Draw(&g);
    }
    EXPECT_TRUE(screen.mCalls.empty()); // invisible while popping

    // A fresh falling tile shows nothing before its first update, then the piece around its current
    // point at 90 percent of the slot size, half transparent while it swaps.
    auto falling = PlaceTile(slot.get(), TPoint<int>(100, 0), 2);
    falling->Draw(&g);
    for (const DrawCall& call : screen.mCalls)
        EXPECT_EQ(call.mDest.mWidth * call.mDest.mHeight, 0);
    screen.mCalls.clear();
    falling->Update();
    falling->Draw(&g);
    ASSERT_EQ(screen.mCalls.size(), 1u);
    auto* fall = static_cast<GameAnimations::CFallAnim*>(falling->mAnimStates[TILE_DROPPING]);
    EXPECT_EQ(screen.mCalls[0].mDest,
              TRect<int>(static_cast<int>(fall->mCurrent.mX + 146 * -0.45f),
                         static_cast<int>(fall->mCurrent.mY + 132 * -0.45f), 131, 118));

    auto other = MakeSlot(TPoint<int>(246, 100));
    auto partner = PlaceTile(other.get(), TPoint<int>(246, 100), 3);
    auto resting = PlaceTile(slot.get(), TPoint<int>(100, 100), 0);
    resting->OnSwap(partner.get());
    resting->Update();
    screen.mCalls.clear();
    resting->Draw(&g);
    ASSERT_EQ(screen.mCalls.size(), 1u);
    EXPECT_EQ(screen.mCalls[0].mColor, Vexa::Color(255, 255, 255, 128));
    // One update moved it 2 pixels: (102 - 65.7, 100 - 59.4), truncated.
    EXPECT_EQ(screen.mCalls[0].mDest, TRect<int>(36, 40, 131, 118));
    EXPECT_FALSE(g.GetColorizeImages());

    Vexa::IMAGE_JOKER = Vexa::IMAGE_KING = Vexa::IMAGE_QUEEN = Vexa::IMAGE_JACK = nullptr;
}
