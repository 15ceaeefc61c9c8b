// A dialog of stock widgets in the game window: a list with its scroll bar, an edit field, a check box, a
// slider and OK / CANCEL. What the listeners hear is printed on standard output, one line per event; OK or
// CANCEL prints the final state and ends the program.
//
// Usage: widgetdemo   (windowed, 800x600)
#include <cstdio>
#include <string>

#include "widgets/Checkbox.h"
#include "widgets/CheckboxListener.h"
#include "display/DDImage.h"
#include "widgets/Dialog.h"
#include "widgets/EditListener.h"
#include "widgets/EditWidget.h"
#include "widgets/ListListener.h"
#include "widgets/ListWidget.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/Slider.h"
#include "widgets/SliderListener.h"
#include "resources/SysFont.h"
#include "app/VexaAppBase.h"
#include "widgets/WidgetManager.h"

namespace
{
using namespace Vexa;

// The app is its own listener for the list, the edit field, the check box and the slider. Each
// callback prints one line through Print, and ButtonDepress ends the run once OK or CANCEL is
// pressed.
class DemoApp : public VexaAppBase,
                public EditListener,
                public ListListener,
                public CheckboxListener,
                public SliderListener
{
public:
    // The dialog's id. ButtonDepress works out the ids of its OK and CANCEL buttons from it:
    // kDialogId + 2000 is OK and kDialogId + 3000 is CANCEL, so 2001 and 3001 here.
    static constexpr int kDialogId = 1;

    DemoApp()
    {
        mProdName = "WidgetDemo";
        mProductVersion = "1.0";
        mCompanyName = "Quarnel Games";
        mTitle = "Widget demo";
        mRegKey = mCompanyName + "\\WidgetDemo";
        mWidth = 800;
        mHeight = 600;
        mIsWindowed = true;
    }

    // Each child widget is first taken out of the widget that holds it and only then deleted, so
    // no parent keeps a pointer to a freed widget. A widget that was never created is still
    // nullptr and is skipped.
    ~DemoApp() override
    {
        for (Widget* widget :
             {static_cast<Widget*>(mList), static_cast<Widget*>(mScrollbar), static_cast<Widget*>(mEdit),
              static_cast<Widget*>(mCheckbox), static_cast<Widget*>(mSlider)})
        {
            if (widget != nullptr && widget->mParent != nullptr)
                widget->mParent->RemoveWidget(widget);
            delete widget;
        }
        delete mFont;
        delete mTrack;
        delete mThumb;
    }

    void Init() override
    {
        // The base Init runs first. The font and the two images are made only after it, because
        // they are built from the app and its display interface.
        VexaAppBase::Init();
        mFont = new SysFont(this, "Arial Unicode MS", 12, 0, false, false, false);
        mTrack = MakeImage(30, 8, 0xFF808080u);
        mThumb = MakeImage(12, 18, 0xFF3060C0u);

        Dialog* dialog = new Dialog(nullptr, nullptr, kDialogId, true, "Widget demo",
                                    "Type a name, pick a line and press OK.", "", BUTTONS_OK_CANCEL);
        // The child widgets are placed and sized only after they are added to the dialog.
        dialog->Resize(150, 80, 500, 440);

        mList = new ListWidget(10, mFont, this);
        mScrollbar = new ScrollbarWidget(11, mList);
        // The list is given its scroll bar and the scroll bar is given the list, so the two stay
        // linked while the list scrolls.
        mList->mScrollbar = mScrollbar;
        dialog->AddWidget(mList);
        dialog->AddWidget(mScrollbar);
        mList->Resize(30, 100, 200, 150);
        mScrollbar->ResizeScrollbar(230, 100, 16, 150);
        for (int i = 1; i <= 12; i++)
            mList->AddLine("Line " + std::to_string(i), false);

        mEdit = new EditWidget(20, this);
        dialog->AddWidget(mEdit);
        mEdit->Resize(260, 100, 210, 24);

        mCheckbox = new Checkbox(nullptr, nullptr, 30, this);
        dialog->AddWidget(mCheckbox);
        mCheckbox->Resize(260, 140, 20, 20);

        mSlider = new Slider(mTrack, mThumb, 40, this);
        dialog->AddWidget(mSlider);
        mSlider->Resize(260, 180, 200, 20);

        AddDialog(kDialogId, dialog);
    }

    // The id arguments go unused, since each kind of widget appears only once in the dialog.
    void EditWidgetText(int id, const std::string& text) override { Print("edit " + text); }
    void ListClicked(int id, int index, int clickCount) override
    {
        // The clicked line is selected by hand, so mSelectIdx follows the click and the final
        // "list=" value reports it.
        mList->SetSelect(index);
        Print("list " + std::to_string(index));
    }
    void CheckboxChecked(int id, bool checked) override
    {
        Print(std::string("checkbox ") + (checked ? "1" : "0"));
    }
    void SliderVal(int id, double value) override { Print("slider " + std::to_string(value)); }

    void ButtonDepress(int id) override
    {
        // Presses of any other button are ignored. Only 2001 (OK) and 3001 (CANCEL) print the
        // final state and shut the app down.
        if (id != kDialogId + 2000 && id != kDialogId + 3000)
            return;
        Print(std::string(id == kDialogId + 2000 ? "ok" : "cancel") + " text=" + mEdit->mText +
              " checked=" + (mCheckbox->IsChecked() ? "1" : "0") +
              " slider=" + std::to_string(mSlider->mValue) + " list=" + std::to_string(mList->mSelectIdx));
        Shutdown();
    }

private:
    // Makes a plain image of one colour, used as the slider's track and thumb. The pixels are
    // written straight into the image's bits, and BitsChanged is called after the writing is done.
    DDImage* MakeImage(int width, int height, uint32_t color)
    {
        DDImage* image = new DDImage(mDDInterface);
        image->Create(width, height);
        uint32_t* bits = image->GetBits();
        for (int i = 0; i < width * height; i++)
            bits[i] = color;
        image->BitsChanged();
        return image;
    }

    // The output is flushed after every line, so a process reading standard output sees each event
    // as soon as it happens.
    static void Print(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    SysFont* mFont = nullptr;
    DDImage* mTrack = nullptr;
    DDImage* mThumb = nullptr;
    ListWidget* mList = nullptr;
    ScrollbarWidget* mScrollbar = nullptr;
    EditWidget* mEdit = nullptr;
    Checkbox* mCheckbox = nullptr;
    Slider* mSlider = nullptr;
};
} // namespace

int main()
{
    DemoApp* app = new DemoApp();
    app->Init();
    app->Start();
    delete app;
    return 0;
}
