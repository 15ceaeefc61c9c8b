// Profile selection: the list of profile files, new and deleted profiles, and the modal wait.
#include "dialogs/SelectUserDlg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CFileFind.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/ListWidgetEx.h"
#include "dialogs/OptionPane.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "model/SelectUserDlgListener.h"
#include "resids/Res.h"
#include "widgets/ButtonWidget.h"
#include "widgets/ScrollbarWidget.h"

namespace Dialogs
{
namespace
{
// The characters the name prompt refuses first, by byte value: punctuation and the space.
const char kRefusedPunctuation[] = {96, 126, 33, 64, 35, 36, 37,  94,  38,  42, 40, 41, 43, 61, 92, 93,
                                    91, 39,  59, 47, 46, 44, 124, 125, 123, 34, 58, 63, 62, 60, 32};

Vexa::VexaAppBase* App()
{
    return Vexa::gVexaAppBase;
}

// Builds "<app data folder>users/<name><extension>", where the extension carries its own dot:
// "Ann" with ".sav" names users/Ann.sav under that folder.
std::string ProfilePath(const std::string& name, const char* extension)
{
    return Vexa::GetAppDataFolder() + "users/" + name + extension;
}

// A missing image counts as 0 wide, so the button layout can still be computed without it.
int WidthOf(Vexa::Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

// Only ASCII letters count, whatever the locale (unlike isalpha); both the name check and the
// refused set rest on this test.
bool IsLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
} // namespace

// Builds a fixed layout: the dialog centred on its background, a transparent list with a scrollbar
// inside it, and four picture buttons in two columns and two rows.
SelectUserDlg::SelectUserDlg(SelectUserDlgListener* listener)
    : Vexa::Dialog(Vexa::IMAGE_USER_DLG_BACKGROUND, nullptr, DIALOG_ID, true, "", "", "", Vexa::BUTTONS_NONE),
      mList(new ListWidgetEx(LIST_ID, Vexa::FONT_DEFAULT, this)), mListener(listener)
{
    mContentInsets = Vexa::Insets(23, 20, 23, 20);
    if (Vexa::FONT_DEFAULT != nullptr)
    {
        SetHeaderFont(Vexa::FONT_DEFAULT);
        SetButtonFont(Vexa::FONT_DEFAULT);
    }
    Vexa::Image* background = Vexa::IMAGE_USER_DLG_BACKGROUND;
    const int width = background != nullptr ? background->GetCelWidth() : 0;
    const int height = background != nullptr ? background->GetCelHeight() : 0;
    // Centres the dialog on an 800 by 600 screen: a 400 by 300 background lands at (200, 150). A
    // missing background gives a 0 by 0 dialog at (400, 300).
    Resize(400 - width / 2, 300 - height / 2, width, height);

    const Vexa::Color pale(251, 226, 209);
    // The fully transparent list background lets the dialog's picture show through; the text and
    // the selection share one pale colour.
    mList->SetColor(Vexa::LIST_COLOR_BKG, Vexa::Color(0, 0, 0, 0));
    mList->SetColor(Vexa::LIST_COLOR_TEXT, pale);
    mList->SetColor(Vexa::LIST_COLOR_SELECT, pale);
    mList->mDrawOutline = false;
    auto* scrollbar = new Vexa::ScrollbarWidget(LIST_ID, mList);
    mList->mScrollbar = scrollbar;
    mList->Resize(51, 81, 290, 196);
    // The scrollbar takes the list's rightmost 15 pixels, so it has to be sized after the list's
    // Resize above.
    scrollbar->ResizeScrollbar(mList->mWidth - 15, 0, 15, mList->mHeight);
    scrollbar->SetInvisIfNoScroll(true);
    mList->AddWidget(scrollbar);
    AddWidget(mList);

    // Each button is half the background's width less 60. With a 400-wide background that is 140,
    // and the right column starts 63 or 64 pixels further right than the left one.
    const int buttonWidth = width / 2 - 60;
    struct ButtonPlace
    {
        int mId;
        Vexa::Image* mNormal;
        Vexa::Image* mOver;
        int mLeft; // added to the centring offset inside the button's column
        int mY;
    };
    // New and Delete form the upper row at y 310; OK and Cancel form the lower row at 337 and 336.
    const ButtonPlace buttons[] = {
        {BUTTON_NEW, Vexa::IMAGE_USER_NEW, Vexa::IMAGE_USER_NEW_MOUSE_OVER, 52, 310},
        {BUTTON_DELETE, Vexa::IMAGE_USER_DELETE, Vexa::IMAGE_USER_DELETE_MOUSE_OVER, buttonWidth + 63, 310},
        {ID_OK, Vexa::IMAGE_USER_OK, Vexa::IMAGE_USER_OK_MOUSE_OVER, 51, 337},
        {ID_CANCEL, Vexa::IMAGE_USER_CANCEL, Vexa::IMAGE_USER_CANCEL_MOUSE_OVER, buttonWidth + 64, 336},
    };
    for (const ButtonPlace& place : buttons)
    {
        auto* button = new Vexa::ButtonWidget(place.mId, this);
        button->mImageNormal = place.mNormal;
        button->mImageHover = place.mOver;
        // The picture is centred in the button's width: a 100-wide picture in a 140-wide button
        // gives (140 - 100) / 2 + 52 = 72 for New.
        button->Resize((buttonWidth - WidthOf(place.mNormal)) / 2 + place.mLeft, place.mY, buttonWidth, 30);
        AddWidget(button);
    }
}

SelectUserDlg::~SelectUserDlg()
{
    RemoveAllWidgets(true, true);
}

// ---- Showing and waiting ----

void SelectUserDlg::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    ListFiles(mList, Vexa::StrFormat("%susers", Vexa::GetAppDataFolder().c_str()), "xml");
    if (mList->mScrollbar != nullptr)
        mList->mScrollbar->SetMaxValue(static_cast<double>(mList->GetLineCount()));
    // With no profile on disk, the name prompt opens at once, as if New had been pressed.
    if (mList->GetLineCount() == 0)
        ButtonPress(BUTTON_NEW);
}

std::string SelectUserDlg::WaitForName()
{
    // Only an OK result hands out the name; any other id gives "". OK with nothing selected also
    // gives "".
    const int result = WaitForResult(true);
    return result == ID_OK ? mSelectedName : std::string();
}

std::string SelectUserDlg::DoModal()
{
    App()->AddDialog(DIALOG_ID, this);
    return WaitForName();
}

std::string SelectUserDlg::DoNewUser()
{
    App()->AddDialog(DIALOG_ID, this);
    // The prompt runs before the wait, so a profile created here is already selected when the wait
    // begins, and OK returns it.
    ButtonPress(BUTTON_NEW);
    return WaitForName();
}

void SelectUserDlg::ListFiles(Vexa::ListWidget* list, std::string folder, std::string extension)
{
    const std::string pattern = folder + "/*." + extension;
    WIN32_FIND_DATA found;
    void* search = FindFirstFile(pattern.c_str(), &found);
    if (search == nullptr)
        return;
    do
    {
        const std::string name = found.cFileName;
        const size_t length = name.size();
        // Inside the do-while, continue still reaches FindNextFile, so a skipped name does not end
        // the listing.
        if (name.empty() || name[0] == '.' || name[0] == '_')
            continue;
        // A "_" just before the four-character extension hides the name: "bob_.xml" (length 8,
        // index 3) is skipped, while "alice.xml" becomes "alice".
        if (length > 4 && name[length - 5] == '_')
            continue;
        if (length < 4)
            continue;
        // Cuts off the last four characters, which is ".xml" in the profile listing.
        list->AddLine(name.substr(0, length - 4), true);
    } while (FindNextFile(search, &found));
    FindClose(search);
}

// ---- Buttons and list ----

void SelectUserDlg::ListClicked(int, int index, int)
{
    // A click outside the lines leaves both the selection and the kept name as they were.
    if (index < 0 || index >= mList->GetLineCount())
        return;
    mList->SetSelect(index);
    mSelectedName = mList->GetStringAt(index);
}

void SelectUserDlg::ButtonPress(int id)
{
    switch (id)
    {
    case BUTTON_NEW:
        NewProfile();
        break;
    case BUTTON_DELETE:
        DeleteProfile();
        break;
    default:
        // Ids below ID_OK, other than New and Delete, are ignored.
        if (id < ID_OK)
            break;
        // The listener hears of the choice only for OK with a name, and before the result is
        // stored.
        if (id == ID_OK && !mSelectedName.empty() && mListener != nullptr)
            mListener->OnSelectUser(mSelectedName);
        // Every id from ID_OK up is stored as the dialog's result.
        mResult = id;
        break;
    }
}

std::string SelectUserDlg::RefusedNameChars()
{
    // The table comes first and keeps its order at the front of the string.
    std::string refused(kRefusedPunctuation, sizeof(kRefusedPunctuation));
    // Every other byte from 1 to 255 that is not an ASCII letter is then appended. Byte 0 is left
    // out, and the find keeps bytes already in the table from appearing twice.
    for (int c = 1; c < 256; c++)
    {
        const char byte = static_cast<char>(c);
        if (!IsLetter(c) && refused.find(byte) == std::string::npos)
            refused += byte;
    }
    return refused;
}

std::string SelectUserDlg::FillName(const std::string& text, const std::string& name)
{
    std::string filled;
    int filledCount = 0;
    // Only "%s" pairs are replaced, at most two; a third "%s", a lone "%" or a "%d" is copied as
    // it stands. "Delete %s? %s's save too" with "Ann" gives "Delete Ann? Ann's save too".
    for (size_t i = 0; i < text.size(); i++)
    {
        if (filledCount < 2 && text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's')
        {
            filled += name;
            filledCount++;
            // Steps past the 's' of the pair just replaced.
            i++;
        }
        else
            filled += text[i];
    }
    return filled;
}

void SelectUserDlg::NewProfile()
{
    Vexa::VexaAppBase* app = App();
    // The prompt takes at most 12 characters and refuses every non-letter as it is typed. An empty
    // answer ends the creation with nothing changed.
    const std::string name = OptionPane::showInputDialogMCF(app->GetString("IDS_PROFILE_NEW_NAME"),
                                                            MAX_NAME_CHARS, RefusedNameChars(), nullptr);
    if (name.empty())
        return;
    // Typing keeps to letters; a name arriving otherwise must not reach a file either.
    for (char c : name)
        if (!IsLetter(static_cast<unsigned char>(c)))
            return;
    // An existing "users/<name>.xml" is never overwritten; the player is told, and nothing
    // changes.
    if (Vexa::FileExists(ProfilePath(name, ".xml")))
    {
        OptionPane::showMessageDialog(app->GetString("IDS_PROFILE_EXISTS"), nullptr);
        return;
    }
    if (mListener != nullptr)
    {
        // The listener creates the profile; the line is added only when HasUserFile then confirms
        // the file.
        mListener->OnNewUser(name);
        // A profile that could not be written is no player (the listener has told the player): the list
        // shows what is on disk.
        if (!mListener->HasUserFile(name))
            return;
    }
    // The new line is selected and its name kept, so an OK straight afterwards returns it.
    const int index = mList->AddLine(name, false);
    mList->SetSelect(index);
    mSelectedName = name;
}

void SelectUserDlg::DeleteProfile()
{
    Vexa::VexaAppBase* app = App();
    // An index below 0 means no selection. In any out-of-range case the player is told, and
    // nothing is deleted.
    if (mList->mSelectIdx < 0 || mList->mSelectIdx >= mList->GetLineCount())
    {
        OptionPane::showMessageDialog(app->GetString("IDS_PROFILE_NO_USER_SELECTED"), nullptr);
        return;
    }
    const std::string name = mList->GetStringAt(mList->mSelectIdx);
    // Declining the question deletes nothing.
    if (!OptionPane::showConfirmDialog(FillName(app->GetString("IDS_PROFILE_CONFIRM_DELETE"), name), nullptr))
        return;
    // The saved game goes first: a profile left without it is still a whole player, while a saved game left
    // without its profile would be offered to the next player of that name.
    for (const char* extension : {".sav", ".xml"})
    {
        const std::string path = ProfilePath(name, extension);
        // A file that is already missing (ENOENT) counts as removed, so a profile without a saved
        // game can still be deleted. Any other failure stops before the listener and the list are
        // touched.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
        {
            std::fprintf(stderr, "Gravemont: the player %s could not be deleted: %s (%s)\n", name.c_str(),
                         path.c_str(), std::strerror(errno));
            OptionPane::showMessageDialog(app->GetString("IDS_PROFILE_NOT_DELETED",
                                                         "The player could not be deleted: the game's folder "
                                                         "cannot be written to."),
                                          nullptr);
            return;
        }
    }
    if (mListener != nullptr)
        mListener->OnDeleteUser(name);
    // The list may have changed during the question.
    const int index = mList->GetLineIdx(name);
    // GetLineIdx gives -1 once the name is no longer listed; in that case only the selection is
    // cleared.
    if (index != -1)
        mList->RemoveLine(index);
    // Selection and name are cleared even when no line was removed, so a later OK returns "".
    mList->SetSelect(-1);
    mSelectedName.clear();
}

// ---- Drawing ----

void SelectUserDlg::MouseDrag(int, int) {}

void SelectUserDlg::Draw(Vexa::Graphics* g)
{
    g->PushState();
    // Zeroing the translation makes the fill cover the whole 800 by 600 screen rather than start
    // at the dialog's corner. PopState then restores the dialog's translation and clip.
    g->mTransX = 0.0f;
    g->mTransY = 0.0f;
    g->SetClipRect(0, 0, 800, 600);
    // Black at alpha 164 of 255 dims the game behind the dialog.
    g->SetColor(Vexa::Color(0, 0, 0, 164));
    g->FillRect(0, 0, 800, 600);
    g->PopState();
    Vexa::Dialog::Draw(g);
    // The title picture is drawn after the dialog, on top of its background.
    if (Vexa::IMAGE_USER_SELECT_USER != nullptr)
        g->DrawImage(Vexa::IMAGE_USER_SELECT_USER, 125, 15);
}

void SelectUserDlg::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                         Vexa::Color color, int justification, Vexa::Color shadowColor, int)
{
    const bool colored = g->mWriteColoredString;
    // Coloured-string codes are switched off for the shadow so that it is drawn wholly in
    // shadowColor. The caller's setting is restored for the text itself.
    g->mWriteColoredString = false;
    g->SetColor(shadowColor);
    // The shadow sits 2 pixels right and 2 pixels down and is drawn first, so the text covers it.
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1,
                        justification);
    g->mWriteColoredString = colored;
    g->SetColor(color);
    g->WriteWordWrapped(rect, text, -1, justification);
}
} // namespace Dialogs
