// The state report's lines about the mini-games: the common state of every game, then what a player needs
// to win each one (positions in screen coordinates).
#include <ostream>
#include <string>

#include "graphics/Image.h"
#include "items/AnimBonusItem.h"
#include "items/AnimPlayback.h"
#include "match3/gametile.h"
#include "match3/gametileslot.h"
#include "match3/rectgameboard.h"
#include "minigames/fishgame.h"
#include "minigames/flygame.h"
#include "minigames/match3game.h"
#include "minigames/minigame.h"
#include "minigames/puzzlegame.h"
#include "minigames/puzzlepiecebar.h"
#include "minigames/ropesgame.h"
#include "minigames/simonsays.h"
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
// A moving sprite (a fly, a fish): KIND... X Y W H PHASE TIMER PLAY START_X START_Y END_X END_Y, its centre
// and size on screen, its phase (0 waiting, 1 starting, 2 moving, 3 stopped) with the ticks spent in it,
// the ticks its move lasts and the two ends of its straight path, so that a player can tell where it will
// be.
void ReportSprite(std::ostream& out, const std::string& kind, GameItems::Item* item, Vexa::TPoint<int> origin)
{
    const Vexa::TPoint<int> centre = item->GetPosition();
    const Vexa::TRect<int> rect = item->GetRect();
    out << kind << ' ' << origin.mX + centre.mX << ' ' << origin.mY + centre.mY << ' ' << rect.mWidth << ' '
        << rect.mHeight;
    if (auto* sprite = dynamic_cast<GameItems::AnimBonusItem*>(item))
        out << ' ' << sprite->mState << ' ' << sprite->mTimer << ' '
            << sprite->mTimingMap[GameItems::ANIM_PLAY] << ' ' << origin.mX + sprite->mStart.mX << ' '
            << origin.mY + sprite->mStart.mY << ' ' << origin.mX + sprite->mDestination.mX << ' '
            << origin.mY + sprite->mDestination.mY;
    out << '\n';
}

// fly END_PHASE TICKS_LEFT NEEDED CAUGHT, then per fly: flyer (ReportSprite).
void ReportFly(std::ostream& out, MiniGames::FlyGame* game, Vexa::TPoint<int> origin)
{
    out << "fly " << game->mEndPhase << ' ' << game->mTimeLeft << ' ' << game->GetNeeded() << ' '
        << game->mStats.mEnergyCaught << '\n';
    for (GameItems::Item* fly : game->mFlies)
        ReportSprite(out, "flyer", fly, origin);
}

// simon PHASE TRIES NEXT (the button to click next during input, -1 at other times), then per button:
// simon-button INDEX X Y W H.
void ReportSimon(std::ostream& out, MiniGames::SimonSays* game, Vexa::TPoint<int> origin)
{
    const bool input = game->mGameState == 4 && game->mPhase == 1 && !game->mSequence.empty();
    out << "simon " << game->mPhase << ' ' << game->mTries << ' ' << (input ? game->mSequence.front() : -1)
        << '\n';
    for (size_t i = 0; i < game->mButtonRects.size(); ++i)
    {
        const Vexa::TRect<int>& rect = game->mButtonRects[i];
        out << "simon-button " << i << ' ' << origin.mX + rect.mX << ' ' << origin.mY + rect.mY << ' '
            << rect.mWidth << ' ' << rect.mHeight << '\n';
    }
}

// ropes GRABBED (1 while a peg is held), then per peg in id order: peg X Y, and per rope: rope FIRST SECOND
// CROSSING with its pegs' places in that order.
void ReportRopes(std::ostream& out, MiniGames::RopesGame* game, Vexa::TPoint<int> origin)
{
    out << "ropes " << (game->mGrabbedPeg != nullptr ? 1 : 0) << '\n';
    auto place = [&](const MiniGames::SegmentVertex* peg)
    {
        for (size_t i = 0; i < game->mPegs.size(); ++i)
            if (game->mPegs[i] == peg)
                return static_cast<int>(i);
        return -1;
    };
    for (const MiniGames::SegmentVertex* peg : game->mPegs)
        out << "peg " << origin.mX + peg->mPosition.mX << ' ' << origin.mY + peg->mPosition.mY << '\n';
    for (const MiniGames::LineSegment* rope : game->mRopes)
        out << "rope " << place(rope->mFirst) << ' ' << place(rope->mSecond) << ' ' << rope->mCrossing
            << '\n';
}

// fish HOOK_STATE TICKS_LEFT LETTERS_NEEDED WORD_SHOWN WORD_GONE REACH: the letters still to bring in ("-"
// for none), how many letters of the word the end animations have left, and the distance from the reel's
// centre (the screen's top middle) to the resting hook's tip, along the line the hook is cast on at 5 pixels
// a tick; then per fish: swimmer LETTER (ReportSprite), "-" for no letter.
void ReportFish(std::ostream& out, MiniGames::FishGame* game, Vexa::TPoint<int> origin)
{
    const int hookHeight = game->mHookImage != nullptr ? game->mHookImage->GetCelHeight() : 0;
    out << "fish " << game->mHookState << ' ' << game->mClock << ' ' << Field(game->mLettersNeeded) << ' '
        << game->mCodeWord.size() << ' ' << game->mWordGone << ' '
        << game->ReelRadius() + 0.75f * static_cast<float>(hookHeight) << '\n';
    for (size_t i = 0; i < game->mFish.size(); ++i)
    {
        const char letter = i < game->mFishLetters.size() ? game->mFishLetters[i] : ' ';
        ReportSprite(out, "swimmer " + (letter == ' ' ? std::string("-") : Field(std::string(1, letter))),
                     game->mFish[i], origin);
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
    else if (auto* fly = dynamic_cast<MiniGames::FlyGame*>(game))
        ReportFly(out, fly, origin);
    else if (auto* simon = dynamic_cast<MiniGames::SimonSays*>(game))
        ReportSimon(out, simon, origin);
    else if (auto* ropes = dynamic_cast<MiniGames::RopesGame*>(game))
        ReportRopes(out, ropes, origin);
    else if (auto* fish = dynamic_cast<MiniGames::FishGame*>(game))
        ReportFish(out, fish, origin);
}
} // namespace StateReport
