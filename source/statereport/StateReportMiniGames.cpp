// The state report's lines about the mini-games: the common state of every game, then what a player needs
// to win each one (positions in screen coordinates).
#include <ostream>

#include "graphics/Image.h"
#include "match3/gametile.h"
#include "match3/gametileslot.h"
#include "match3/rectgameboard.h"
#include "minigames/match3game.h"
#include "minigames/minigame.h"
#include "minigames/puzzlegame.h"
#include "minigames/puzzlepiecebar.h"
#include "statereport/StateReport.h"

namespace StateReport
{
namespace
{
// puzzle GUIDE_X GUIDE_Y CARRIED PIECES, then per piece in bar order: piece ROTATION HOME_X HOME_Y SLOT_X
// SLOT_Y (the home on screen, the centre of its thumbnail).
void ReportPuzzle(std::ostream& out, MiniGames::PuzzleGame* game, Vexa::TPoint<int> origin)
{
    if (game->mPicture == nullptr)
    {
        out << "puzzle -1 -1 -1 0\n";
        return;
    }
    const int guideX = origin.mX + game->mWidth - game->mPicture->GetWidth() - 25;
    const int guideY = origin.mY + (game->mHeight - game->mPicture->GetHeight()) / 2 - 10;
    const bool carrying = game->mSelected < game->mPieces.size();
    out << "puzzle " << guideX << ' ' << guideY << ' ' << (carrying ? static_cast<int>(game->mSelected) : -1)
        << ' ' << game->mPieces.size() << '\n';
    for (size_t i = 0; i < game->mPieces.size(); ++i)
    {
        const MiniGames::PuzzlePiece& piece = game->mPieces[i];
        Vexa::TRect<int> slot(-1, -1, 0, 0);
        if (game->mBar != nullptr)
        {
            slot = game->mBar->GetSlot(static_cast<int>(i));
            slot.mX += origin.mX + game->mBar->mX;
            slot.mY += origin.mY + game->mBar->mY;
        }
        out << "piece " << piece.mRotation << ' ' << guideX + piece.mHome.mX << ' ' << guideY + piece.mHome.mY
            << ' ' << slot.mX + slot.mWidth / 2 << ' ' << slot.mY + slot.mHeight / 2 << '\n';
    }
}

// match3 STATE NOT_WON METER BUSY COLUMNS ROWS, then per slot: tile COLUMN ROW X Y PIECE STATE (PIECE -1 for
// an empty slot).
void ReportMatch3(std::ostream& out, MiniGames::Match3Game* game, Vexa::TPoint<int> origin)
{
    GameMechanics::CRectGameBoard* board = game->mBoard;
    const size_t columns = board != nullptr ? board->mSlots.size() : 0;
    const size_t rows = columns > 0 ? board->mSlots[0].size() : 0;
    out << "match3 " << game->mGameState << ' ' << game->mNotWon << ' ' << game->mMeter << ' '
        << (board != nullptr && board->isBusy() ? 1 : 0) << ' ' << columns << ' ' << rows << '\n';
    for (size_t c = 0; c < columns; ++c)
        for (size_t r = 0; r < board->mSlots[c].size(); ++r)
        {
            GameMechanics::CGameTileSlot* slot = board->mSlots[c][r];
            if (slot == nullptr)
                continue;
            GameMechanics::CGameTile* tile = slot->mTile;
            out << "tile " << c << ' ' << r << ' ' << origin.mX + slot->mCenter.mX << ' '
                << origin.mY + slot->mCenter.mY << ' ' << (tile != nullptr ? tile->mPiece : -1) << ' '
                << (tile != nullptr ? tile->mState : -1) << '\n';
        }
}
} // namespace

void ReportMiniGame(std::ostream& out, MiniGames::MiniGame* game)
{
    out << "minigame " << game->GetGameId() << ' ' << game->mGameState << ' ' << game->mLevel << '\n';
    const Vexa::TPoint<int> origin = game->GetAbsPos();
    if (auto* puzzle = dynamic_cast<MiniGames::PuzzleGame*>(game))
        ReportPuzzle(out, puzzle, origin);
    else if (auto* match3 = dynamic_cast<MiniGames::Match3Game*>(game))
        ReportMatch3(out, match3, origin);
}
} // namespace StateReport
