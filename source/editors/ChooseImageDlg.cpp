// Dialogs::ChooseImageDlg: layout, listing a folder, the clicked line and the modal run.
#include "editors/ChooseImageDlg.h"

#include <cstring>

#include "PakInterface.h"
#include "app/VexaAppBase.h"
#include "core/Color.h"
#include "resids/Res.h"
#include "widgets/ListWidget.h"
#include "widgets/ScrollbarWidget.h"

namespace Dialogs
{
namespace
{
constexpr const char* kDefaultFolder = "images/rooms";
// The longest search pattern the listing builds; a longer folder lists nothing.
constexpr size_t kMaxPattern = 1024;
constexpr int kListX = 23;
constexpr int kListY = 60;
constexpr int kListWidth = 254;
constexpr int kListHeight = 335;
constexpr int kScrollbarWidth = 15;

// Whether a found file name is offered: hidden files, folder entries and the separate alpha pictures
// (names beginning with "_" or ending in "_" before a four-character extension) are not.
bool Listed(const std::string& name)
{
    if (!name.empty() && (name[0] == '.' || name[0] == '_'))
        return false;
    return !(name.size() > 4 && name[name.size() - 5] == '_');
}

// The name without its last four characters; a shorter name stays whole.
std::string WithoutExtension(const std::string& name)
{
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
}
} // namespace

// ---- Construction ----

ChooseImageDlg::ChooseImageDlg()
    : Vexa::Dialog(Vexa::IMAGE_DIALOG_BOX, Vexa::IMAGE_DIALOG_BUTTON, DIALOG_ID, true,
                   Vexa::gVexaAppBase->GetString("IDS_SELECT_IMAGE"), "", "", Vexa::BUTTONS_OK_CANCEL),
      mList(nullptr), mFolder(kDefaultFolder), mScrollbar(nullptr)
{
    mContentInsets = Vexa::Insets(23, 20, 23, 20);
    mHeaderGap = 30;
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT, Vexa::Color::White);
    SetColor(Vexa::DIALOG_COLOR_BUTTON_TEXT_HOVER, Vexa::Color::Black);
    SetColor(Vexa::DIALOG_COLOR_HEADER, Vexa::Color::Black);
    if (Vexa::FONT_DEFAULT != nullptr)
    {
        SetHeaderFont(Vexa::FONT_DEFAULT);
        SetButtonFont(Vexa::FONT_DEFAULT);
    }
    Resize(170, 15, 300, 450);

    mList = new Vexa::ListWidget(0, Vexa::FONT_DEFAULT, this);
    mList->Resize(kListX, kListY, kListWidth, kListHeight);
    mScrollbar = new Vexa::ScrollbarWidget(0, mList);
    mScrollbar->SetInvisIfNoScroll(false);
    mScrollbar->ResizeScrollbar(kListWidth - kScrollbarWidth, 0, kScrollbarWidth, kListHeight);
    mList->mScrollbar = mScrollbar;
    mList->AddWidget(mScrollbar);
    AddWidget(mList);
}

ChooseImageDlg::~ChooseImageDlg()
{
    // The scrollbar owns its arrow buttons, so the two are taken out and deleted one by one.
    if (mList != nullptr)
    {
        mList->RemoveWidget(mScrollbar);
        mList->mScrollbar = nullptr;
        RemoveWidget(mList);
    }
    delete mScrollbar;
    delete mList;
}

// ---- Showing ----

void ChooseImageDlg::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    FillList(mFolder, "*");
}

void ChooseImageDlg::FillList(const std::string& folder, const std::string& extension)
{
    ListFiles(mList, folder, extension);
    mScrollbar->SetMaxValue(static_cast<double>(mList->GetLineCount()));
}

void ChooseImageDlg::ListFiles(Vexa::ListWidget* list, std::string folder, std::string extension)
{
    const std::string pattern = folder + "\\*." + extension;
    if (list == nullptr || pattern.size() > kMaxPattern)
        return;
    _WIN32_FIND_DATA findData;
    std::memset(&findData, 0, sizeof(findData));
    void* search = p_FindFirstFile(pattern.c_str(), &findData);
    if (search == nullptr)
        return;
    do
    {
        findData.cFileName[sizeof(findData.cFileName) - 1] = '\0';
        const std::string name(findData.cFileName);
        if (Listed(name))
            list->AddLine(WithoutExtension(name), true);
    } while (p_FindNextFile(search, &findData));
    p_FindClose(search);
}

// ---- Choosing ----

void ChooseImageDlg::ListClicked(int id, int index, int clickCount)
{
    if (index < 0 || index >= mList->GetLineCount())
        return;
    mList->SetSelect(index);
    mChosenName = mList->GetStringAt(index);
}

std::string ChooseImageDlg::DoModal()
{
    Vexa::gVexaAppBase->AddDialog(DIALOG_ID, this);
    // After the wait the dialog waits for its deferred deletion: its fields can still be read.
    return WaitForResult(true) == ID_OK ? mChosenName : std::string();
}

std::string ChooseImageDlg::GetImageName(std::string folder)
{
    auto* dialog = new ChooseImageDlg();
    dialog->mFolder = folder.empty() ? std::string(kDefaultFolder) : folder;
    return dialog->DoModal();
}
} // namespace Dialogs
