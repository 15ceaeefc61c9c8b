// One start of the game as the program runs it, watched from inside: it reports the loading counters
// when loading completes, what the frame shows at half a second and in the middle of each logo, and the
// update at which the board comes; then it ends the run. Frames are kept as PNG files in the folder
// given (none without one). The exit status is the game's.
//
// Usage: shellrun [FRAME-FOLDER]
#include <cstdio>
#include <string>

#include "ImageLib.h"
#include "display/DDImage.h"
#include "screens/Board.h"
#include "screens/FadeTransition.h"
#include "shell/GameApp.h"
#include "widgets/WidgetManager.h"

namespace
{
class WatchedGame : public Vexa::GameApp
{
public:
    explicit WatchedGame(std::string folder) : mFolder(std::move(folder)) {}

    void LoadingThreadCompleted() override
    {
        std::printf("loaded completed=%d total=%d\n", mCompletedLoadingThreadTasks.load(),
                    mNumLoadingThreadTasks.load());
        mLoadedAt = mUpdateCount;
        Vexa::GameApp::LoadingThreadCompleted();
    }

    void UpdateFrames() override
    {
        Vexa::GameApp::UpdateFrames();
        if (!mSawPreloader && GetTickCount() - mStartTick >= 500)
        {
            mSawPreloader = true;
            Report("preloader");
        }
        if (mLoadedAt >= 0 && mUpdateCount == mLoadedAt + 220)
            Report("logo1");
        if (mLoadedAt >= 0 && mUpdateCount == mLoadedAt + 660)
            Report("logo2");
        if (mBoard != nullptr && mBoardAt < 0 && mWidgetManager->HasWidget(mBoard))
        {
            mBoardAt = mUpdateCount;
            std::printf("board after=%d\n", mBoardAt - mLoadedAt);
        }
        if (mBoardAt >= 0 && mUpdateCount == mBoardAt + 20)
        {
            Report("board");
            Shutdown();
        }
        std::fflush(stdout);
    }

    uint32_t mStartTick = 0;

private:
    // Prints the colour of the frame last shown at its centre and corner (and, for the preloader, the
    // loading progress), and keeps the frame as a PNG file.
    void Report(const char* name)
    {
        Transitions::FadeTransition capture;
        Vexa::DDImage* frame = capture.mSnapshot;
        if (frame == nullptr)
        {
            std::printf("%s no-frame\n", name);
            return;
        }
        const uint32_t* bits = frame->GetBits();
        std::printf("%s centre=%08x corner=%08x progress=%.3f\n", name, bits[300 * frame->mWidth + 400],
                    bits[5 * frame->mWidth + 5], GetLoadingThreadProgress());
        if (mFolder.empty())
            return;
        ImageLib::Image picture;
        picture.mWidth = frame->mWidth;
        picture.mHeight = frame->mHeight;
        picture.mBits = new uint32_t[static_cast<size_t>(picture.mWidth) * picture.mHeight];
        std::copy(bits, bits + static_cast<size_t>(picture.mWidth) * picture.mHeight, picture.mBits);
        ImageLib::WritePNGImage(mFolder + "/" + name + ".png", &picture);
    }

    std::string mFolder;
    int mLoadedAt = -1;
    int mBoardAt = -1;
    bool mSawPreloader = false;
};
} // namespace

int main(int argc, char** argv)
{
    auto* app = new WatchedGame(argc > 1 ? argv[1] : "");
    app->Init();
    app->mStartTick = GetTickCount();
    app->Start();
    const int status = app->mExitStatus;
    delete app;
    return status;
}
