// Options dialog: the two tabs, the volumes, the screen mode on closing, the help pages and the drawing.
#include "dialogs/OptionsDialog.h"

#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "core/Common.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Checkbox.h"
#include "widgets/Slider.h"
#include "widgets/WidgetManager.h"

namespace Dialogs
{
// Set by SetAsOptions and cleared by SafeRemoveAllWidgets before its box is deleted.
Vexa::Checkbox* g_Checkbox = nullptr;
Vexa::Image* gSliderNum = nullptr;

namespace
{
// Entry i is the text for help_page_(i + 1).
const char* const kHelpTexts[OptionsDialog::PAGE_COUNT] = {
    "You have 20 minutes to complete each level. Find the items listed for each room.",
    "Search for silhouette items from Bonus section to receive some additional time or hints.",
    ("Hidden Items counter shows the number of items to find. The hallway nameplates count what is left "
     "behind each door."),
    "You have to play Mini-games in order to charge the elevator and advance to next level.",
    "If you do not want to play Mini-game press Exit button and Mini-game would be skipped.",
};

Vexa::VexaAppBase* App()
{
    return Vexa::gVexaAppBase;
}

int WidthOf(Vexa::Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int HeightOf(Vexa::Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}
} // namespace

OptionsDialog::OptionsDialog(GamePlay::CurrentGameState* state)
    : Vexa::Dialog(Vexa::IMAGE_OPT_DIALOG_BOX, nullptr, DIALOG_ID, true, "", "", "", Vexa::BUTTONS_NONE),
      mGameState(state)
{
    // Loaded by the first dialog only; later dialogs share it, and no dialog deletes it.
    if (gSliderNum == nullptr)
        gSliderNum = App()->GetImage("images/Options/opt_scale_num", true);
    // Pages run from 1 to 5 for the file names, and indexes from 0 to 4 for the texts. A picture
    // that fails to load is still pushed as null, so both vectors stay in step with mPage.
    for (int page = 1; page <= PAGE_COUNT; page++)
    {
        mHelpImages.push_back(
            App()->GetImage(Vexa::StrFormat("images/Options/Help Pages/help_page_%d", page), true));
        mHelpTexts.push_back(kHelpTexts[page - 1]);
    }
    // Each dialog opens on the options tab.
    SetAsOptions();
}

OptionsDialog::~OptionsDialog()
{
    // Never shown: the controls are still children.
    SafeRemoveAllWidgets();
    // Only the help pictures are owned here. The IMAGE_OPT_ pictures and gSliderNum are not
    // deleted.
    for (Vexa::Image* image : mHelpImages)
        delete image;
}

// ---- Showing ----

void OptionsDialog::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    Vexa::VexaAppBase* app = App();
    Vexa::Image* box = Vexa::IMAGE_OPT_DIALOG_BOX;
    const int width = WidthOf(box);
    const int height = HeightOf(box);
    // A missing frame picture gives a size of 0 x 0, placed at the centre of the app area.
    Resize(app->mWidth / 2 - width / 2, app->mHeight / 2 - height / 2, width, height);
    // mWantsFocus is set before SetFocus is called.
    mWantsFocus = true;
    manager->SetFocus(this);
}

void OptionsDialog::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::RemovedFromManager(manager);
    // Leaving the manager hands the current tab's controls to the deferred deletion.
    SafeRemoveAllWidgets();
}

void OptionsDialog::Resize(int x, int y, int width, int height)
{
    Vexa::Dialog::Resize(x, y, width, height);
}

void OptionsDialog::LostFocus() {}

void OptionsDialog::KeyChar(char) {}

void OptionsDialog::MouseDrag(int, int) {}

// ---- Tabs ----

void OptionsDialog::SafeRemoveAllWidgets()
{
    Vexa::VexaAppBase* app = App();
    for (Vexa::Widget* child : mWidgets)
    {
        // The global is cleared before its box is handed over, so it never points at a deleted
        // box.
        if (child == g_Checkbox)
            g_Checkbox = nullptr;
        // Without an application, each child is deleted at once instead.
        if (app != nullptr)
            app->SafeDeleteWidget(child);
        else
            delete child;
    }
    RemoveAllWidgets(false, false);
}

void OptionsDialog::AddButton(int id, Vexa::Image* normal, Vexa::Image* over, Vexa::Image* sizeOf, int x,
                              int y)
{
    auto* button = new Vexa::ButtonWidget(id, this);
    button->mImageNormal = normal;
    button->mImageHover = over;
    // The size comes from the sizeOf picture, not from the normal picture. On the options tab, the
    // active tab button takes the plain tab picture's size.
    button->Resize(x, y, WidthOf(sizeOf), HeightOf(sizeOf));
    AddWidget(button);
}

void OptionsDialog::SetAsOptions()
{
    // The previous tab's controls are removed first, including the pointer to the global check
    // box.
    SafeRemoveAllWidgets();
    mTab = 0;
    AddButton(BUTTON_OPTIONS_TAB, Vexa::IMAGE_OPT_OPTIONS_ACTIVE, Vexa::IMAGE_OPT_OPTIONS_ACTIVE_OVER,
              Vexa::IMAGE_OPT_OPTIONS, 56, 18);
    AddButton(BUTTON_HELP_TAB, Vexa::IMAGE_OPT_HELP, Vexa::IMAGE_OPT_HELP_OVER, Vexa::IMAGE_OPT_HELP, 205,
              19);
    AddButton(BUTTON_MAIN_MENU, Vexa::IMAGE_OPT_MAIN_MENU, Vexa::IMAGE_OPT_MAIN_MENU_OVER,
              Vexa::IMAGE_OPT_MAIN_MENU, 52, 390);
    AddButton(BUTTON_CLOSE, Vexa::IMAGE_OPT_CLOSE, Vexa::IMAGE_OPT_CLOSE_OVER, Vexa::IMAGE_OPT_CLOSE, 208,
              390);

    Vexa::VexaAppBase* app = App();
    Vexa::Image* track = Vexa::IMAGE_OPT_SLIDER_TRACK;
    // Slider i gets id SLIDER_MUSIC + i: music (5) at y 133 and sound (6) at y 201, each as wide
    // as the track less 20.
    const double volumes[2] = {app->GetMusicVolume(), app->GetSfxVolume()};
    const int sliderY[2] = {133, 201};
    for (int i = 0; i < 2; i++)
    {
        auto* slider = new Vexa::Slider(track, Vexa::IMAGE_OPT_SLIDER_THUMB, SLIDER_MUSIC + i, this);
        slider->Resize(81, sliderY[i], WidthOf(track) - 20, HeightOf(track));
        slider->SetValue(volumes[i]);
        AddWidget(slider);
    }

    Vexa::Image* unchecked = Vexa::IMAGE_OPT_CHECK_BOX_UNCHECKED;
    auto* box = new Vexa::Checkbox(unchecked, Vexa::IMAGE_OPT_CHECK_BOX_CHECKED, CHECKBOX_FULL_SCREEN, this);
    box->Resize(235, 265, WidthOf(unchecked), HeightOf(unchecked));
    // The box starts checked when the app is not windowed, and mFullScreenChecked starts the same
    // way.
    box->mChecked = !app->mIsWindowed;
    mFullScreenChecked = box->mChecked;
    AddWidget(box);
    g_Checkbox = box;
}

void OptionsDialog::SetAsHelp()
{
    // This must be read before SafeRemoveAllWidgets runs, because that clears g_Checkbox and the
    // box's state would otherwise be lost.
    mFullScreenChecked = FullScreenWanted();
    SafeRemoveAllWidgets();
    mTab = 1;
    // The help tab always opens on the first page.
    mPage = 0;
    AddButton(BUTTON_OPTIONS_TAB, Vexa::IMAGE_OPT_OPTIONS, Vexa::IMAGE_OPT_OPTIONS_OVER,
              Vexa::IMAGE_OPT_OPTIONS, 56, 18);
    AddButton(BUTTON_HELP_TAB, Vexa::IMAGE_OPT_HELP_ACTIVE, Vexa::IMAGE_OPT_HELP_ACTIVE_OVER,
              Vexa::IMAGE_OPT_HELP_ACTIVE, 205, 19);
    AddButton(BUTTON_MAIN_MENU, Vexa::IMAGE_OPT_MAIN_MENU, Vexa::IMAGE_OPT_MAIN_MENU_OVER,
              Vexa::IMAGE_OPT_MAIN_MENU, 52, 394);
    AddButton(BUTTON_CLOSE, Vexa::IMAGE_OPT_CLOSE, Vexa::IMAGE_OPT_CLOSE_OVER, Vexa::IMAGE_OPT_CLOSE, 208,
              394);
    AddButton(BUTTON_PREV_PAGE, Vexa::IMAGE_OPT_LEFT_ARROW, Vexa::IMAGE_OPT_LEFT_ARROW_OVER,
              Vexa::IMAGE_OPT_LEFT_ARROW, 221, 268);
    AddButton(BUTTON_NEXT_PAGE, Vexa::IMAGE_OPT_RIGHT_ARROW, Vexa::IMAGE_OPT_RIGHT_ARROW_OVER,
              Vexa::IMAGE_OPT_RIGHT_ARROW, 245, 268);
}

bool OptionsDialog::FullScreenWanted()
{
    // The mParent check keeps a box that belongs to another dialog from being read.
    if (mTab == 0 && g_Checkbox != nullptr && g_Checkbox->mParent == this)
        return g_Checkbox->mChecked;
    return mFullScreenChecked;
}

Vexa::Checkbox* OptionsDialog::FindCheckbox(int id)
{
    for (Vexa::Widget* child : mWidgets)
    {
        // Only check boxes are matched; other children with the same id are skipped.
        auto* box = dynamic_cast<Vexa::Checkbox*>(child);
        if (box != nullptr && box->mId == id)
            return box;
    }
    return nullptr;
}

// ---- Controls ----

void OptionsDialog::ButtonMouseEnter(int)
{
    App()->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

void OptionsDialog::ButtonDepress(int id)
{
    Vexa::VexaAppBase* app = App();
    app->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    switch (id)
    {
    case BUTTON_PREV_PAGE:
        // The page index wraps around: going back from page 0 gives (0 - 1 + 5) % 5 = 4.
        mPage = (mPage - 1 + PAGE_COUNT) % PAGE_COUNT;
        break;
    case BUTTON_NEXT_PAGE:
        mPage = (mPage + 1) % PAGE_COUNT;
        break;
    case BUTTON_OPTIONS_TAB:
        // Clicking the tab that is already shown does nothing.
        if (mTab == 1)
            SetAsOptions();
        break;
    case BUTTON_HELP_TAB:
        if (mTab == 0)
            SetAsHelp();
        break;
    case BUTTON_MAIN_MENU:
    case BUTTON_CLOSE:
    {
        // Example: the app is windowed and the box is checked. Then mIsWindowed (true) equals
        // fullScreen (true), so the app is switched to full screen.
        const bool fullScreen = FullScreenWanted();
        // The box and the actual mode disagree: the mode follows the box.
        if (app->mIsWindowed == fullScreen)
            app->SwitchScreenMode(!fullScreen, true, false);
        if (mGameState != nullptr)
            mGameState->OptionsDialogDone(id == BUTTON_MAIN_MENU ? 0 : -1);
        // Nothing after this line touches the dialog's members.
        app->KillDialog(this);
        break;
    }
    default:
        break;
    }
}

void OptionsDialog::SliderVal(int id, double value)
{
    // Volumes are applied as soon as a slider moves.
    if (id == SLIDER_MUSIC)
        App()->SetMusicVolume(value);
    else if (id == SLIDER_SOUND)
        App()->SetSfxVolume(value);
}

void OptionsDialog::CheckboxChecked(int id, bool checked)
{
    Vexa::VexaAppBase* app = App();
    if (id == CHECKBOX_FULL_SCREEN)
    {
        mFullScreenChecked = checked;
        // When full screen is forced, unchecking the box shows a warning, then checks the box
        // again and restores mFullScreenChecked.
        if (app->mForceFullscreen && !checked)
        {
            app->DoDialog(WARNING_DIALOG_ID, true, app->GetString("IDS_NO_WINDOW_MODE"),
                          Vexa::XMLDecodeString(app->GetString("IDS_NO_WINDOW_MODE_MESSAGE")),
                          app->GetString("IDS_OK"), Vexa::BUTTONS_FOOTER);
            // The box is looked up among the children by id, not through g_Checkbox.
            Vexa::Checkbox* box = FindCheckbox(CHECKBOX_FULL_SCREEN);
            if (box != nullptr)
                box->SetChecked(true, true);
            mFullScreenChecked = true;
        }
    }
    else if (id == CHECKBOX_3D && checked)
    {
        // When 3D is not supported, the box is unchecked again before the warning is shown. When
        // it is supported but not recommended, a warning is shown and the box stays checked.
        if (!app->Is3DAccelerationSupported())
        {
            Vexa::Checkbox* box = FindCheckbox(CHECKBOX_3D);
            if (box != nullptr)
                box->SetChecked(false, true);
            app->DoDialog(WARNING_DIALOG_ID, true, app->GetString("IDS_3D_NOT_SUPPORTED"),
                          Vexa::XMLDecodeString(app->GetString("IDS_3D_NOT_SUPPORTED_MESSAGE")),
                          app->GetString("IDS_OK"), Vexa::BUTTONS_FOOTER);
        }
        else if (!app->Is3DAccelerationRecommended())
            app->DoDialog(WARNING_DIALOG_ID, true, app->GetString("IDS_3D_NOT_RECOMMENDED"),
                          Vexa::XMLDecodeString(app->GetString("IDS_3D_NOT_RECOMMENDED_MESSAGE")),
                          app->GetString("IDS_OK"), Vexa::BUTTONS_FOOTER);
    }
}

// ---- Drawing ----

void OptionsDialog::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                         Vexa::Color mainColor, Vexa::Color shadowColor, int)
{
    const bool colored = g->mWriteColoredString;
    // The caller's coloured-text setting is saved here and restored before the main text is drawn.
    g->mWriteColoredString = false;
    g->SetColor(shadowColor);
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1, 0);
    g->mWriteColoredString = colored;
    g->SetColor(mainColor);
    g->WriteWordWrapped(rect, text, -1, 0);
}

void OptionsDialog::Draw(Vexa::Graphics* g)
{
    Vexa::VexaAppBase* app = App();
    // The state is pushed, and the clip and translation cleared, so that the translucent black
    // fill covers the whole app area. PopState restores them before the dialog itself is drawn.
    g->PushState();
    g->ClearClipRect();
    g->mTransX = 0.0f;
    g->mTransY = 0.0f;
    g->SetColor(Vexa::Color(0, 0, 0, 164));
    g->FillRect(0, 0, app->mWidth, app->mHeight);
    g->PopState();

    // The frame and the controls are drawn first, and the tab's pictures and text are drawn over
    // them.
    Vexa::Dialog::Draw(g);

    if (mTab == 0)
    {
        // The scale picture is drawn at x 73 for each slider, at the slider's own y (133 and 201).
        const std::pair<Vexa::Image*, Vexa::TPoint<int>> pictures[] = {
            {Vexa::IMAGE_OPT_CHAINS, {42, 299}},
            {Vexa::IMAGE_OPT_FULLSCREEN, {107, 244}},
            {Vexa::IMAGE_OPT_SOUND_VOL, {96, 178}},
            {Vexa::IMAGE_OPT_MUSIC_VOL, {99, 108}},
            {gSliderNum, {73, 133}},
            {gSliderNum, {73, 201}}};
        for (const auto& [image, at] : pictures)
            if (image != nullptr)
                g->DrawImage(image, at.mX, at.mY);
        return;
    }
    // mPage indexes both help vectors. When a page's picture is missing, its text is not drawn
    // either.
    Vexa::Image* page = mHelpImages[static_cast<size_t>(mPage)];
    if (page == nullptr)
        return;
    g->DrawImage(page, 48, 90);
    g->SetFont(Vexa::FONT_STORYSCREEN);
    // The text box sits under the page picture and is drawn white with a black shadow.
    RenderTextWithShadow(g, Vexa::TRect<int>(50, 315, 235, 65), mHelpTexts[static_cast<size_t>(mPage)],
                         Vexa::Color(255, 255, 255), Vexa::Color(0, 0, 0), 0);
}
} // namespace Dialogs
