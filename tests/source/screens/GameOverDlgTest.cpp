// Game-over dialog: its size from the message's width, and its button ending the game before the
// dialog goes.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "resids/Res.h"
#include "resources/SysFont.h"
#include "screens/Board.h"
#include "screens/GameOverDlg.h"
#include "widgets/WidgetManager.h"

namespace
{
// Records whether the dialog was still registered when the game was ended.
struct EndingModel : gmtest::RecordingModel
{
    explicit EndingModel(Vexa::Board* board) : gmtest::RecordingModel(board) {}
    // Reads whether dialog 6548 is still registered at the moment the game is ended.
    void OnGameOver() override
    {
        gmtest::RecordingModel::OnGameOver();
        mDialogShown = Vexa::gVexaAppBase->GetDialog(6548) != nullptr;
    }
    bool mDialogShown = false;
};
} // namespace

TEST(GameOverDlg, HeightGrowsByWholeLinesOf254Pixels)
{
    gmtest::ShellTestApp app;
    // The dialog measures its message with the default font. The pointer is reset at the end so no
    // later test uses this local font.
    Vexa::SysFont font("DejaVu Sans", 16, false, false, false);
    Vexa::FONT_DEFAULT = &font;
    const int height = font.GetHeight();
    const std::string longText(40, 'W');
    // Extra lines are the message width divided by 254, truncated. The short case expects 0, so
    // only messages of at least 254 pixels add height.
    const int lines = font.StringWidth(longText) / 254;
    ASSERT_GE(lines, 1);
    struct Case
    {
        std::string message;
        int linesHeight;
    };
    const Case cases[] = {{"Time is up.", 0}, {longText, lines * height}};
    for (const Case& c : cases)
    {
        // The string is widened character by character, which is only right for these plain ASCII
        // messages.
        app.SetString("IDS_TRY_AGAIN", std::wstring(c.message.begin(), c.message.end()));
        Dialogs::GameOverDlg dialog(nullptr);
        // The width of 300 is centred at x 250. The height is 150 plus the lines, centred on y
        // 300. For example, with 40 pixels of lines the rectangle is y 205, height 190.
        EXPECT_EQ(dialog.GetRect(),
                  Vexa::TRect<int>(250, 300 - c.linesHeight / 2 - 75, 300, c.linesHeight + 150))
            << c.message;
        EXPECT_EQ(dialog.mId, 6548);
        EXPECT_TRUE(dialog.mIsModal);
        EXPECT_EQ(dialog.mButtonMode, 3);
        EXPECT_EQ(dialog.mContentInsets.mLeft, 23);
        EXPECT_EQ(dialog.mContentInsets.mTop, 20);
        EXPECT_EQ(dialog.GetColor(Vexa::DIALOG_COLOR_LINES), Vexa::Color(246, 220, 171));
        EXPECT_EQ(dialog.GetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT_HOVER), Vexa::Color(0, 255, 0));
    }
    Vexa::FONT_DEFAULT = nullptr;
}

TEST(GameOverDlg, ButtonEndsTheGameThenClosesTheDialog)
{
    gmtest::ShellTestApp app;
    Vexa::Board board(&app, false);
    auto* model = new EndingModel(&board);
    // The board's own model is deleted first so that the recording model is the only one it holds.
    delete board.mGameState;
    board.mGameState = model;

    auto* dialog = new Dialogs::GameOverDlg(model);
    app.AddDialog(dialog);
    ASSERT_TRUE(app.mWidgetManager->HasWidget(dialog));
    // Button 1000 is expected to end the game once, while the dialog is still registered, and then
    // to remove dialog 6548 with result 1000.
    dialog->ButtonDepress(1000);
    EXPECT_EQ(model->Count("OnGameOver"), 1);
    EXPECT_TRUE(model->mDialogShown) << "the game ends while the dialog still shows";
    EXPECT_EQ(dialog->mResult, 1000);
    EXPECT_EQ(app.GetDialog(6548), nullptr);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(dialog));
    // Runs the pending deferred deletions before the app goes out of scope.
    app.ProcessSafeDeleteList();
}
