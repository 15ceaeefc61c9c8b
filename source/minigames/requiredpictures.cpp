// The pictures a mini-game cannot play without.
#include "minigames/requiredpictures.h"

#include "app/VexaAppBase.h"
#include "minigames/minigame.h"

namespace MiniGames
{
void RequiredPictures::Note(const Vexa::Image* picture, const std::string& path)
{
    // Only the first missing path is kept; later misses and loaded pictures change nothing.
    if (picture == nullptr && mMissingPath.empty())
        mMissingPath = path;
}

bool RequiredPictures::LeaveIfMissing(MiniGame* game)
{
    if (mMissingPath.empty())
        return false;
    if (!mReported)
    {
        // Flagged before pressing the exit link, so later calls only return true.
        mReported = true;
        Vexa::gVexaAppBase->Popup("Warning: File Not Found: " + mMissingPath);
        game->ButtonPress(0);
    }
    return true;
}
} // namespace MiniGames
