// Seeded play on real random boards: legal moves fed as presses at slot centres, and after every settle
// the board is whole: one tile per slot, no tile lost or held twice, and no line of three left.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "BoardHarness.h"
#include "core/Common.h"

using namespace GameMechanics;
using match3test::BoardHarness;

namespace
{
// Checks three things: every slot holds a tile that points back to it, is idle, sits at the slot's
// centre and is held by no other slot; the board's tile list is exactly those held tiles; and no
// three equal pieces stand in a row or column.
void ExpectWhole(BoardHarness& h, const std::string& where)
{
    SCOPED_TRACE(where);
    std::set<CGameTile*> held;
    for (int c = 0; c < h.mColumns; c++)
    {
        for (int r = 0; r < h.mRows; r++)
        {
            CGameTile* tile = h.Slot(c, r)->GetTile();
            ASSERT_NE(tile, nullptr) << c << "," << r;
            EXPECT_EQ(tile->GetSlot(), h.Slot(c, r));
            EXPECT_EQ(tile->mState, TILE_IDLE);
            EXPECT_FALSE(tile->GetPosition() != h.Center(c, r));
            EXPECT_TRUE(held.insert(tile).second) << "held twice";
        }
    }
    // Building a set drops duplicates, so a size mismatch means a tile is listed twice, and
    // equality with the held set means no listed tile is left without a slot.
    std::set<CGameTile*> live(h.mBoard->mTiles.begin(), h.mBoard->mTiles.end());
    EXPECT_EQ(live.size(), h.mBoard->mTiles.size()) << "listed twice";
    EXPECT_EQ(live, held);

    for (int c = 0; c < h.mColumns; c++)
    {
        for (int r = 0; r < h.mRows; r++)
        {
            int p = h.Piece(c, r);
            // Each line is checked only from its first cell rightwards or downwards, so the bounds
            // guards suffice: on four columns only columns 0 and 1 can start a row line.
            bool rowLine = c + 2 < h.mColumns && h.Piece(c + 1, r) == p && h.Piece(c + 2, r) == p;
            bool columnLine = r + 2 < h.mRows && h.Piece(c, r + 1) == p && h.Piece(c, r + 2) == p;
            EXPECT_FALSE(rowLine || columnLine) << "line at " << c << "," << r;
        }
    }
}

struct Pair
{
    int c1, r1, c2, r2;
};

std::vector<Pair> LegalMoves(BoardHarness& h)
{
    std::vector<Pair> moves;
    for (int c = 0; c < h.mColumns; c++)
    {
        for (int r = 0; r < h.mRows; r++)
        {
            // Pairing each slot with only its right and lower neighbours considers every adjacent
            // pair once.
            for (Pair p : {Pair{c, r, c + 1, r}, Pair{c, r, c, r + 1}})
            {
                if (p.c2 >= h.mColumns || p.r2 >= h.mRows)
                    continue;
                CGameTile* a = h.Tile(p.c1, p.r1);
                CGameTile* b = h.Tile(p.c2, p.r2);
                // Both directions are asked, so the pair counts if moving either tile into the
                // other's place is legal.
                if (a->isSwappable(b) || b->isSwappable(a))
                    moves.push_back(p);
            }
        }
    }
    return moves;
}

void PlaySeeds(int columns, int rows)
{
    for (uint32_t seed = 1; seed <= 200; seed++)
    {
        SCOPED_TRACE(testing::Message() << columns << "x" << rows << " seed " << seed);
        // SRand seeds the board's own pieces and a separate generator chooses the moves, so each
        // seed replays the same game.
        Vexa::SRand(seed);
        std::mt19937 choose(seed);
        BoardHarness h(columns, rows);
        h.mUniqueRefills = false;
        ASSERT_GT(h.Settle(), 0);
        ExpectWhole(h, "first filling");
        for (int move = 0; move < 4; move++)
        {
            std::vector<Pair> moves = LegalMoves(h);
            if (moves.empty())
            {
                ASSERT_FALSE(h.mListener.mEvents.empty());
                EXPECT_EQ(h.mListener.mEvents.back(), "no more matches");
                break;
            }
            Pair p = moves[choose() % moves.size()];
            h.Move(p.c1, p.r1, p.c2, p.r2);
            // Counted before settling, so the first report the move caused can be checked.
            size_t before = h.mListener.mEvents.size();
            ASSERT_GT(h.Settle(), 0);
            ExpectWhole(h, "after move " + std::to_string(move));
            ASSERT_GT(h.mListener.mEvents.size(), before) << "a legal move cleared nothing";
            EXPECT_EQ(h.mListener.mEvents[before].substr(0, 6), "score ");
            // Stops after the first failure so that one fault does not repeat across the remaining
            // seeds.
            if (testing::Test::HasFailure())
                return;
        }
    }
}
} // namespace

TEST(BoardProperty, RandomLegalMovesOnFourByFour)
{
    PlaySeeds(4, 4);
}

TEST(BoardProperty, RandomLegalMovesOnSixByFive)
{
    PlaySeeds(6, 5);
}
