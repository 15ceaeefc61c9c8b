// GamePlay::CurrentGameState: the tutorial hints: what each hint id shows, and showing them.
#include "model/CurrentGameState.h"

#include "app/VexaAppBase.h"
#include "dialogs/OptionPane.h"
#include "model/HintDialog.h"
#include "model/Profile.h"

namespace GamePlay
{
namespace
{
// One part of a tutorial hint: a message box (no place), or a hint dialog at (x, y).
struct HintPart
{
    int mId;
    const char* mKey;
    bool mDialog;
    int mX;
    int mY;
    bool mTop;
    bool mMirrored;
};

// In showing order. Id 1 shows nothing itself: it stands for the first room's set 2 to 7.
const HintPart kHintParts[] = {
    {0, "IDS_CLICK_PENALTY", false, 0, 0, false, false},
    {2, "IDS_HINT_LIST", true, 270, 77, false, false},
    {3, "IDS_HINT_CLOCK", true, 264, 0, true, false},
    {4, "IDS_HINT_BONUS", true, 270, 299, false, false},
    {5, "IDS_HINT_MENU", true, 270, 429, false, false},
    {6, "IDS_HINT_HINT", true, 270, 40, true, false},
    {7, "IDS_HINT_TOTAL", true, 270, 268, false, false},
    {8, "IDS_ENTER_MINIGAMES", false, 0, 0, false, false},
    {9, "IDS_MINI_FUSE", true, 270, 176, true, false},
    {10, "IDS_MINI_BUTTON", true, 270, 299, false, false},
    {11, "IDS_FLY_GAME", false, 0, 0, false, false},
    {12, "IDS_FISH_GAME", false, 0, 0, false, false},
    {12, "IDS_FISH_CODEWORD", true, 270, 9, true, true},
    {12, "IDS_FISH_GRAPPLE", true, 404, 83, true, true},
    {12, "IDS_FISH_CLOCK", true, 322, 0, true, false},
    {13, "IDS_MATCH3_DIRECTIONS_1", false, 0, 0, false, false},
    {13, "IDS_MATCH3_DIRECTIONS_2", true, 238, 225, false, false},
    {14, "IDS_SIMON_DIRECTIONS_1", false, 0, 0, false, false},
    {14, "IDS_SIMON_DIRECTIONS_2", false, 0, 0, false, false},
    {15, "IDS_PUZZLE_DIRECTIONS_1", false, 0, 0, false, false},
    {15, "IDS_PUZZLE_DIRECTIONS_2", true, 65, 92, false, true},
    {15, "IDS_PUZZLE_DIRECTIONS_3", false, 0, 0, false, false},
    {15, "IDS_PUZZLE_DIRECTIONS_4", true, 112, 0, false, true},
    {16, "IDS_ROPES_DIRECTIONS_1", false, 0, 0, false, false},
    {16, "IDS_ROPES_DIRECTIONS_2", false, 0, 0, false, false},
};

// The tutorial hint of each mini-game, by game id.
constexpr int kGameHints[6] = {15, 11, 14, 16, 13, 12};
} // namespace

void CurrentGameState::ShowHintDialog(int hintId)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    // The modal dialogs keep the game updating underneath: the clock must not run while the player reads.
    const bool paused = mPaused;
    mPaused = true;
    for (const HintPart& part : kHintParts)
    {
        if (part.mId != hintId)
            continue;
        const std::string text = app->GetString(part.mKey);
        if (!part.mDialog)
        {
            Dialogs::OptionPane::showMessageDialog(text, nullptr);
            continue;
        }
        auto* dialog = new Dialogs::HintDialog(this, text, part.mX, part.mY, part.mTop, part.mMirrored);
        app->AddDialog(Dialogs::HintDialog::DIALOG_ID, dialog);
        dialog->WaitForResult(true);
    }
    mPaused = paused;
}

void CurrentGameState::OnEnterMiniGame(int gameId)
{
    if (gameId < 0 || gameId > 5)
        return;
    const int hint = kGameHints[gameId];
    if (mProfile->shouldPlayHint(hint))
        ShowHintDialog(hint);
    // Marked whether shown or not, so that turning hints on later does not bring it back.
    mProfile->removeHintID(hint);
}
} // namespace GamePlay
