// Dialogs::OptionsDialog: the options dialog with its two tabs: music and sound volumes (applied as the
// sliders move) and full screen or window (applied when the dialog closes); and five help pages, each a
// picture with a sentence or two under it. Its two closing buttons tell the game model whether to go back
// to the main menu or to resume.
#pragma once

#include <string>
#include <vector>

#include "widgets/CheckboxListener.h"
#include "widgets/Dialog.h"
#include "widgets/SliderListener.h"

namespace GamePlay
{
class CurrentGameState;
}

namespace Vexa
{
class Checkbox;
class Image;
} // namespace Vexa

namespace Dialogs
{
// The full-screen check box of the latest options tab; null once that tab has gone.
extern Vexa::Checkbox* g_Checkbox;
// The volume scale drawn under both sliders ("images/Options/opt_scale_num"); loaded once, kept for the
// program's life.
extern Vexa::Image* gSliderNum;

// Made by the game model for each opening and registered as dialog 12; it does not wait. Closing it by
// one of its buttons kills it through the application; its removal hands its controls to the deferred
// deletion. Main thread only.
class OptionsDialog : public Vexa::Dialog, public Vexa::SliderListener, public Vexa::CheckboxListener
{
public:
    enum
    {
        DIALOG_ID = 12,
        WARNING_DIALOG_ID = 11,
        BUTTON_PREV_PAGE = 0,
        BUTTON_NEXT_PAGE = 1,
        BUTTON_OPTIONS_TAB = 2,
        BUTTON_HELP_TAB = 3,
        BUTTON_MAIN_MENU = 4,
        SLIDER_MUSIC = 5,
        SLIDER_SOUND = 6,
        BUTTON_CLOSE = 7,
        CHECKBOX_FULL_SCREEN = 8,
        CHECKBOX_3D = 9,
        PAGE_COUNT = 5,
    };

    GamePlay::CurrentGameState* mGameState; // not owned; may be null
    std::vector<Vexa::Image*> mHelpImages;  // five; owned; null where a picture did not load
    std::vector<std::string> mHelpTexts;
    int mPage = 0; // help page shown, 0 to 4
    int mTab = 0;  // 0 options, 1 help
    // The full-screen box's state as last seen on the options tab: what closing the dialog applies while
    // the help tab shows.
    bool mFullScreenChecked = false;

    explicit OptionsDialog(GamePlay::CurrentGameState* state);
    ~OptionsDialog() override;

    // Takes the size of its frame picture, centred on the app area, and the keyboard focus.
    void AddedToManager(Vexa::WidgetManager* manager) override;
    void RemovedFromManager(Vexa::WidgetManager* manager) override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Dialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void LostFocus() override;
    // Typed characters are swallowed.
    void KeyChar(char c) override;
    // The dialog cannot be dragged.
    void MouseDrag(int x, int y) override;
    void ButtonDepress(int id) override;

    virtual void SetAsOptions();
    virtual void SetAsHelp();
    // Hands every control to the deferred deletion, then detaches them all.
    virtual void SafeRemoveAllWidgets();
    void ButtonMouseEnter(int id) override;
    void SliderVal(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;
    // The text word-wrapped and centred, first in the shadow colour 2 pixels right and down with the
    // coloured-text switch off, then in the main colour; the last argument has no effect.
    virtual void RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color mainColor, Vexa::Color shadowColor, int unused);

private:
    void AddButton(int id, Vexa::Image* normal, Vexa::Image* over, Vexa::Image* sizeOf, int x, int y);
    Vexa::Checkbox* FindCheckbox(int id);
    // The full-screen box's state: the box itself on the options tab, else the state last seen there.
    bool FullScreenWanted();
};
} // namespace Dialogs
