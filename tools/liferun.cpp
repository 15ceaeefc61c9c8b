// One run of the game's application object as the program runs it, printing at the end how many
// logical updates ran and for how long, counted from the first update in which the board is shown (the
// start before it loads and plays the logos), for checking the update rate from outside.
//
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
        }
    }

    uint32_t mStartTick = 0;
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
        std::printf("updates=%d ms=%u\n", app->mUpdateCount - app->mStartUpdate,
                    GetTickCount() - app->mStartTick);
    std::fflush(stdout);
    const int status = app->mExitStatus;
    delete app;
    return status;
}
