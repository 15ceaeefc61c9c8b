// Message, question and text-prompt dialogs: their sizes, what each call returns for each way of closing,
// the prompt's refused characters and limit, and a question that replaces a message still waiting.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "dialogs/OptionPane.h"
#include "graphics/Font.h"
#include "resids/Res.h"
#include "widgets/DialogButton.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

using Dialogs::OptionPane;

namespace
{
// Id under which the tests look up the message and question dialogs; both kinds share it, which is
// how a question can replace a waiting message.
constexpr int kMessageId = 237;
// Id under which the tests look up the text prompt dialogs.
constexpr int kInputId = 987;

// A text of W's at least the given number of pixels wide in the font.
std::string WideText(Vexa::Font* font, int pixels)
{
    // Starts from one W so the result is never empty. It grows one W at a time, so the result is
    // the shortest run of W's that reaches the width; at 20 pixels a W, 600 pixels gives 30 W's.
    std::string text = "W";
    while (font->StringWidth(text) < pixels)
        text += 'W';
    return text;
}
} // namespace

TEST(OptionPane, MessageAndQuestionGrowOneFontHeightPerWhole254PixelsOfText)
{
    gmtest::ScriptedApp app;
    gmtest::MenuResources resources;
    Vexa::Font* font = Vexa::FONT_DEFAULT;
    const int h = font->GetHeight();
    const std::string wide = WideText(font, 600);
    // The width lies in [600, 762). That holds two whole steps of 254 (508) but not three, so the
    // wide cases expect exactly 2 * h of extra height.
    ASSERT_LT(font->StringWidth(wide), 762) << "two whole steps of 254";
    Vexa::Widget parent;
    parent.Resize(0, 0, 400, 300);
    struct Case
    {
        std::string text;
        Vexa::Widget* parent;
        Vexa::TRect<int> rect;
    };
    // The short text gets 300 x 150 centred on the 800 x 600 screen, at (250, 225). The wide text
    // is 150 + 2h tall, so y = (600 - 150 - 2h) / 2 = 225 - h. Over the 400 x 300 parent it is x =
    // (400 - 300) / 2 = 50 and y = 75 - h.
    const Case cases[] = {
        {"Short", nullptr, {250, 225, 300, 150}},
        {wide, nullptr, {250, 300 - h - 75, 300, 150 + 2 * h}},
        {wide, &parent, {50, 150 - h - 75, 300, 150 + 2 * h}},
    };
    for (const Case& c : cases)
        for (bool question : {false, true})
        {
            Vexa::TRect<int> seen;
            // The script runs while the dialog is modal. It records the rect first, then presses
            // 1000 so the show call can return.
            app.mScript = [&](int)
            {
                seen = app.Dialog(kMessageId)->GetRect();
                app.Click(kMessageId, 1000);
            };
            if (question)
                OptionPane::showConfirmDialog(c.text, c.parent);
            else
                OptionPane::showMessageDialog(c.text, c.parent);
            // Message and question must come out with the same rect for the same text and parent.
            EXPECT_EQ(seen, c.rect) << c.text.size() << " characters, question " << question;
        }
}

TEST(OptionPane, EachCallAnswersByHowItsDialogClosed)
{
    gmtest::ScriptedApp app;
    gmtest::MenuResources resources;
    // Closed by id from elsewhere: no button counts as not confirmed.
    auto killed = [&](int id) { return [&app, id](int) { app.KillDialog(id); }; };
    auto click = [&](int id, int button, std::string typed = "")
    {
        // id, button and typed are captured by value because the parameters of click end when it
        // returns, while the script runs later.
        return [&app, id, button, typed](int)
        {
            app.Type(typed);
            app.Click(id, button);
        };
    };

    app.mScript = click(kMessageId, 1000);
    // Only button 1000 makes the question answer true; button 1001 and a kill both give false.
    EXPECT_TRUE(OptionPane::showConfirmDialog("Sure?", nullptr));
    app.mScript = click(kMessageId, 1001);
    EXPECT_FALSE(OptionPane::showConfirmDialog("Sure?", nullptr));
    app.mScript = killed(kMessageId);
    EXPECT_FALSE(OptionPane::showConfirmDialog("Sure?", nullptr));

    // The prompt returns the typed text only when closed with 1000. Button 1001 and a kill return
    // an empty string even after typing.
    app.mScript = click(kInputId, 1000, "Bob");
    EXPECT_EQ(OptionPane::showInputDialog("Name?", nullptr), "Bob");
    app.mScript = click(kInputId, 1000);
    EXPECT_EQ(OptionPane::showInputDialog("Name?", nullptr), "") << "OK on an empty field";
    app.mScript = click(kInputId, 1001, "Bob");
    EXPECT_EQ(OptionPane::showInputDialog("Name?", nullptr), "");
    app.mScript = killed(kInputId);
    EXPECT_EQ(OptionPane::showInputDialog("Name?", nullptr), "");
    // Every way of closing removes its dialog.
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST(OptionPane, PromptRefusesItsCharactersKeepsItsLimitAndIgnoresReturn)
{
    gmtest::ScriptedApp app;
    gmtest::MenuResources resources;
    // Step 0 types and presses Return. The next step checks the prompt is still open and closes it
    // with 1000.
    app.mScript = [&](int step)
    {
        if (step == 0)
        {
            // With " ." refused, the spaces and dots are dropped, leaving the 16 letters a to p.
            // The limit of 12 then keeps "abcdefghijkl".
            app.Type("a b.cdefghijklmnop");
            app.mWidgetManager->KeyDown(Vexa::KEYCODE_RETURN);
            return;
        }
        EXPECT_NE(app.Dialog(kInputId), nullptr) << "Return does not close the prompt";
        app.Click(kInputId, 1000);
    };
    EXPECT_EQ(OptionPane::showInputDialogMCF("Name?", 12, " .", nullptr), "abcdefghijkl");

    app.mScript = [&](int)
    {
        app.Type("a b.c");
        app.Click(kInputId, 1000);
    };
    EXPECT_EQ(OptionPane::showInputDialog("Name?", nullptr), "a b.c") << "the plain prompt refuses nothing";
}

TEST(OptionPane, PromptFieldSitsAboveTheOkButtonAndHasTheFocus)
{
    gmtest::ScriptedApp app;
    gmtest::MenuResources resources;
    app.mScript = [&](int)
    {
        // The cast relies on the dialog under the prompt id being an InputDialog.
        auto* dialog = static_cast<OptionPane::InputDialog*>(app.Dialog(kInputId));
        EXPECT_EQ(dialog->GetRect(), Vexa::TRect<int>(250, 225, 300, 150));
        Vexa::EditWidget* field = dialog->mEditWidget;
        Vexa::DialogButton* ok = dialog->mYesButton;
        EXPECT_EQ(field->mWidth, 254);
        EXPECT_EQ(field->mHeight, 25);
        EXPECT_EQ(field->mX, ok->mX);
        // The field is 25 pixels tall and ends 18 pixels above the OK button, in the same column.
        EXPECT_EQ(field->mY + 25 + 18, ok->mY);
        EXPECT_EQ(app.mWidgetManager->mFocusWidget, field);
        app.Click(kInputId, 1001);
    };
    OptionPane::showInputDialog("Name?", nullptr);
}

// The question takes the message's id while the message waits: the message is closed, its call returns
// once the question has been answered, and nothing of it is touched after its deletion.
TEST(OptionPane, QuestionOpenedOverAMessageClosesIt)
{
    gmtest::ScriptedApp app;
    gmtest::MenuResources resources;
    bool asked = false;
    bool answer = false;
    Vexa::Dialog* message = nullptr;
    app.mScript = [&](int)
    {
        // On the first run the message is waiting. Calling showConfirmDialog from inside its
        // script opens the question in a nested modal loop.
        if (!asked)
        {
            asked = true;
            message = app.Dialog(kMessageId);
            answer = OptionPane::showConfirmDialog("And now?", nullptr);
            return;
        }
        // Only the address is compared. It differs once the question holds the id, and only then
        // is the question answered.
        if (app.Dialog(kMessageId) != message)
            app.Click(kMessageId, 1000);
    };
    OptionPane::showMessageDialog("Hello", nullptr);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(answer);
    EXPECT_EQ(app.GetDialogCount(), 0);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(message));
}

TEST(OptionPane, WithoutAnApplicationNothingIsShown)
{
    // This test needs no ScriptedApp, so no application may exist.
    ASSERT_EQ(Vexa::gVexaAppBase, nullptr);
    OptionPane::showMessageDialog("Hello", nullptr);
    EXPECT_FALSE(OptionPane::showConfirmDialog("Sure?", nullptr));
    // Both prompt calls return this fixed text rather than an empty string when there is no
    // application.
    EXPECT_EQ(OptionPane::showInputDialog("Name?", nullptr), "OPTION PANE ERROR! PASS in a valid VexaApp!");
    EXPECT_EQ(OptionPane::showInputDialogMCF("Name?", 3, "", nullptr),
              "OPTION PANE ERROR! PASS in a valid VexaApp!");
}
