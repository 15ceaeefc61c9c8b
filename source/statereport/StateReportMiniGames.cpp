// The state report's lines about the mini-games: the common state of every game, then what a player sees
// and needs to win each one (positions in screen coordinates).
#include <ostream>

#include "graphics/Image.h"
#include "items/AnimBonusItem.h"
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
// The phase of an animated item (-1 for other items): 2 while a fly or a fish crosses the screen.
int PhaseOf(GameItems::Item* item)
{
    auto* animated = dynamic_cast<GameItems::AnimBonusItem*>(item);
    return animated != nullptr ? animated->GetState() : -1;
}

// fly STATE TIME_LEFT NEEDED CAUGHT HITS MISSES END_PHASE, then per fly on its way across (what the player
// sees of it, its trail): flyitem INDEX X Y W H (its centre and its hit rectangle's size).
void ReportFly(std::ostream& out, MiniGames::FlyGame* game, Vexa::TPoint<int> origin)
{
    out << "fly " << game->mGameState << ' ' << game->mTimeLeft << ' ' << game->GetNeeded() << ' '
        << game->mStats.mEnergyCaught << ' ' << game->mStats.mTotalHits << ' ' << game->mStats.mTotalMisses
        << ' ' << game->mEndPhase << '\n';
    for (size_t i = 0; i < game->mFlies.size(); ++i)
    {
        GameItems::Item* fly = game->mFlies[i];
        if (PhaseOf(fly) != 2)
            continue;
        const Vexa::TPoint<int> centre = fly->GetPosition();
        const Vexa::TRect<int> rect = fly->GetRect();
        out << "flyitem " << i << ' ' << origin.mX + centre.mX << ' ' << origin.mY + centre.mY << ' '
            << rect.mWidth << ' ' << rect.mHeight << '\n';
    }
}

// fish STATE HOOK_STATE CLOCK LETTERS_NEEDED TIP_X TIP_Y WORD_LEFT (the code word's letters still shown:
// the end pages burst them one by one, so 0 once a won or lost page has settled),
// then per fish: fishitem INDEX X Y W H PHASE LETTER (its centre, its cel's size, and the plaque's letter,
// "-" for a blank plaque).
void ReportFish(std::ostream& out, MiniGames::FishGame* game, Vexa::TPoint<int> origin)
{
    const Vexa::TPoint<int> tip = game->HookTip();
    out << "fish " << game->mGameState << ' ' << game->mHookState << ' ' << game->mClock << ' '
        << Field(game->mLettersNeeded) << ' ' << origin.mX + tip.mX << ' ' << origin.mY + tip.mY << ' '
        << game->mCodeWord.size() << '\n';
    for (size_t i = 0; i < game->mFish.size(); ++i)
    {
        GameItems::Item* fish = game->mFish[i];
        const Vexa::TPoint<int> centre = fish->GetPosition();
        const Vexa::TRect<int> rect = fish->GetRect();
        const char letter = i < game->mFishLetters.size() ? game->mFishLetters[i] : ' ';
        out << "fishitem " << i << ' ' << origin.mX + centre.mX << ' ' << origin.mY + centre.mY << ' '
            << rect.mWidth << ' ' << rect.mHeight << ' ' << PhaseOf(fish) << ' '
            << Field(letter == ' ' ? std::string() : std::string(1, letter)) << '\n';
    }
}

// simon STATE PHASE TRIES SHOW_INDEX LIT STEPS_LEFT (LIT: the button lit by the show, -1 while none is),
// then per button: simonbutton INDEX X Y W H.
void ReportSimon(std::ostream& out, MiniGames::SimonSays* game, Vexa::TPoint<int> origin)
{
    int lit = -1;
    if (game->mGameState == 4 && game->mPhase == 0 && game->mAlpha == 255 && game->mShowIndex >= 0 &&
        game->mShowIndex < static_cast<int>(game->mSequence.size()))
        lit = game->mSequence[static_cast<size_t>(game->mShowIndex)];
    out << "simon " << game->mGameState << ' ' << game->mPhase << ' ' << game->mTries << ' '
        << game->mShowIndex << ' ' << lit << ' ' << game->mSequence.size() << '\n';
    for (size_t i = 0; i < game->mButtonRects.size(); ++i)
    {
        const Vexa::TRect<int>& rect = game->mButtonRects[i];
        out << "simonbutton " << i << ' ' << origin.mX + rect.mX << ' ' << origin.mY + rect.mY << ' '
            << rect.mWidth << ' ' << rect.mHeight << '\n';
    }
}

// ropes STATE GRABBED_ID PEG_RADIUS, then per peg: peg ID X Y, and per rope: rope FIRST_ID SECOND_ID
// CROSSING.
void ReportRopes(std::ostream& out, MiniGames::RopesGame* game, Vexa::TPoint<int> origin)
{
    out << "ropes " << game->mGameState << ' ' << (game->mGrabbedPeg != nullptr ? game->mGrabbedPeg->mId : -1)
        << ' ' << game->mPegRadius << '\n';
    for (MiniGames::SegmentVertex* peg : game->mPegs)
        out << "peg " << peg->mId << ' ' << origin.mX + peg->mPosition.mX << ' '
            << origin.mY + peg->mPosition.mY << '\n';
    for (MiniGames::LineSegment* rope : game->mRopes)
        out << "rope " << (rope->mFirst != nullptr ? rope->mFirst->mId : -1) << ' '
            << (rope->mSecond != nullptr ? rope->mSecond->mId : -1) << ' ' << rope->mCrossing << '\n';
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
    else if (auto* fish = dynamic_cast<MiniGames::FishGame*>(game))
        ReportFish(out, fish, origin);
    else if (auto* simon = dynamic_cast<MiniGames::SimonSays*>(game))
        ReportSimon(out, simon, origin);
    else if (auto* ropes = dynamic_cast<MiniGames::RopesGame*>(game))
        ReportRopes(out, ropes, origin);
}
} // namespace StateReport
