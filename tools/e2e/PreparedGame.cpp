// The prepared saved game (PreparedGame.h).
#include "e2e/PreparedGame.h"

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeadlessApp.h"
#include "core/Common.h"
#include "minigames/minigameshall.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"

namespace e2e
{
namespace
{
bool WriteWithModel(const PreparedHall& hall)
{
    // The app data folder is set before the headless app and the model are made, so the profile is
    // loaded from and saved into the prepared user folder.
    Vexa::SetAppDataFolder(hall.mUserFolder);
    gmtest::HeadlessApp app;
    GamePlay::CurrentGameState model(nullptr, false);
    if (!model.LoadUser(hall.mPlayer))
    {
        std::fprintf(stderr, "the profile of %s cannot be read in %s\n", hall.mPlayer.c_str(),
                     hall.mUserFolder.c_str());
        return false;
    }
    const std::string level = "Level" + std::to_string(hall.mLevel);
    if (!model.LoadLevel(level))
    {
        std::fprintf(stderr, "the level %s cannot be read from %s\n", level.c_str(),
                     hall.mDataFolder.c_str());
        return false;
    }
    // The profile counts levels from zero: level 2 is stored as 1.
    model.GetProfile()->SetCurrentLevel(hall.mLevel - 1);
    // With no items left the hallway counts as completed and offers the hall.
    model.mItemsLeft = 0;
    if (!hall.mLevelGames)
    {
        model.mMiniGamesHall->mGamesToWin = hall.mGames;
        // The game count is the number of set bits among the mask's low six, e.g. 0b000101 gives
        // 2.
        model.mMiniGamesHall->mGameCount = static_cast<int>(std::bitset<6>(hall.mGames).count());
    }
    if (!model.SaveUser())
    {
        std::fprintf(stderr, "the saved game of %s cannot be written\n", hall.mPlayer.c_str());
        return false;
    }
    return true;
}
} // namespace

bool WritePreparedHall(const PreparedHall& hall)
{
    // The model reads the data folder named by the environment; the games started later read their own.
    const char* before = std::getenv("GRAVEMONT_DATA");
    // The old value is copied before setenv, which may invalidate the buffer getenv returned.
    const std::string saved = before != nullptr ? before : "";
    setenv("GRAVEMONT_DATA", hall.mDataFolder.c_str(), 1);
    const bool written = WriteWithModel(hall);
    // The variable is restored when it was set before and removed when it was not.
    if (before != nullptr)
        setenv("GRAVEMONT_DATA", saved.c_str(), 1);
    else
        unsetenv("GRAVEMONT_DATA");
    return written;
}
} // namespace e2e
