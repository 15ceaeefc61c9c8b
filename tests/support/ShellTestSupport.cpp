// Helpers of the shell screen tests.
#include "ShellTestSupport.h"

#include <algorithm>

#include "dialogs/OptionPane.h"
#include "display/DDInterface.h"
#include "widgets/Dialog.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

namespace gmtest
{
ShellTestApp::ShellTestApp()
{
    mNoSoundNeeded = true;
    mDDInterface = new Vexa::DDInterface(this);
    // The screen takes the application's size, and the widget manager is resized to it and draws
    // into it.
    mScreen = std::make_unique<MirrorRecordingImage>();
    mScreen->Create(mWidth, mHeight);
    mWidgetManager->Resize(Vexa::TRect<int>(0, 0, mWidth, mHeight), Vexa::TRect<int>(0, 0, mWidth, mHeight));
    mWidgetManager->mImage = mScreen.get();
    for (const char* id :
         {"IDS_CLICK_TO_CONTINUE", "IDS_PAUSED", "IDS_GAME_OVER", "IDS_TRY_AGAIN", "IDS_OK", "IDS_CONTINUE"})
        SetString(id, std::wstring(id, id + std::char_traits<char>::length(id)));
}

ShellTestApp::~ShellTestApp()
{
    // The destructor body runs before mScreen is released, so clearing the pointer keeps the
    // widget manager from holding the freed image.
    mWidgetManager->mImage = nullptr;
    ProcessSafeDeleteList();
}

bool ShellTestApp::UpdateAppStep(bool* updated)
{
    // Only the newest dialog, when modal and still without a result, is answered, and at most once
    // per step.
    Vexa::Dialog* dialog = mDialogList.empty() ? nullptr : mDialogList.back();
    if (dialog != nullptr && dialog->IsModal() && dialog->mResult == Vexa::Dialog::NO_RESULT)
    {
        mAsked.push_back(dialog->mHeaderText + " | " + dialog->mLinesText);
        std::string answer = dialog->mNoButton != nullptr ? "1001" : "1000";
        if (!mAnswers.empty())
        {
            answer = mAnswers.front();
            mAnswers.pop_front();
        }
        if (answer == "1000" || answer == "1001")
        {
            // As a click does: the press, then the release.
            dialog->ButtonPress(std::stoi(answer));
            dialog->ButtonDepress(std::stoi(answer));
        }
        else if (auto* prompt = dynamic_cast<Dialogs::OptionPane::InputDialog*>(dialog))
        {
            prompt->mEditWidget->SetText(answer);
            prompt->ButtonDepress(Vexa::Dialog::ID_OK);
        }
    }
    return Vexa::GameApp::UpdateAppStep(updated);
}

void ShellTestApp::Tick()
{
    DoUpdateFrames();
    DoUpdateFramesF(1.0f);
    ProcessSafeDeleteList();
}

void ShellTestApp::DrawScreen()
{
    // Clearing the records leaves only this frame's mirrored draws; marking every widget dirty
    // makes all of them redraw.
    mScreen->mMirrorDraws.clear();
    mWidgetManager->MarkAllDirty();
    mWidgetManager->DrawScreen();
}

uint32_t ShellTestApp::ScreenPixel(int x, int y)
{
    return mScreen->GetBits()[y * mScreen->mWidth + x];
}

int RecordingModel::Count(const std::string& call) const
{
    return static_cast<int>(std::count(mCalls.begin(), mCalls.end(), call));
}

bool NearColor(uint32_t actual, uint32_t expected)
{
    const int tolerance = 2;
    // All four channels are checked, alpha included. 0xFF808080 is near 0xFF828080, but 0xFF838080
    // is not.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

std::unique_ptr<Vexa::MemoryImage> SolidImage(int width, int height, uint32_t argb, int columns, int rows)
{
    auto image = std::make_unique<Vexa::MemoryImage>();
    image->Create(width, height);
    // Every pixel is filled and committed before the cel counts are set.
    std::fill_n(image->GetBits(), width * height, argb);
    image->CommitBits();
    image->mNumCols = columns;
    image->mNumRows = rows;
    return image;
}
} // namespace gmtest
