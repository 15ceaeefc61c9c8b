// One run of the game's application object as the program runs it, printing once a second and at the end
// how many logical updates ran and for how long, counted from the first update in which the board is
// shown (the start before it loads and plays the logos), and whether the application has the focus, for
// checking the update rate from outside: the difference of two lines gives the rate over a stretch of the
// run.
//
// Output: lines "updates=N ms=M focus=0|1".
// Usage: liferun   (ends on the window's close, SIGINT or SIGTERM)
#include <cstdio>

#include "screens/Board.h"
#include "shell/GameApp.h"
#include "widgets/WidgetManager.h"

namespace
{
class CountingGame : public Vexa::GameApp
{
public:
    void UpdateFrames() override
    {
        Vexa::GameApp::UpdateFrames();
        if (mStartTick == 0 && mBoard != nullptr && mWidgetManager->HasWidget(mBoard))
        {
            mStartTick = GetTickCount();
            mStartUpdate = mUpdateCount;
            mPrintTick = mStartTick;
        }
        if (mStartTick != 0 && GetTickCount() - mPrintTick >= 1000)
        {
            mPrintTick = GetTickCount();
            PrintCount();
        }
    }

    void PrintCount() const
    {
        std::printf("updates=%d ms=%u focus=%d\n", mUpdateCount - mStartUpdate, GetTickCount() - mStartTick,
                    mWidgetManager->mAppHasFocus ? 1 : 0);
        std::fflush(stdout);
    }

    uint32_t mStartTick = 0;
    uint32_t mPrintTick = 0;
    int mStartUpdate = 0;
};
} // namespace

int main()
{
    auto* app = new CountingGame();
    app->Init();
    app->mStartTick = 0;
    app->Start();
    if (app->mStartTick == 0)
        std::printf("the board never came\n");
    else
        app->PrintCount();
    std::fflush(stdout);
    const int status = app->mExitStatus;
    delete app;
    return status;
}
