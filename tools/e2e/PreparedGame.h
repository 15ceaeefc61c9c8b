// A saved game for the end-to-end player, written by the game's own model and writers: the player's
// profile as the game left it, moved on to the level chosen, and that level with all its rooms done, so that
// the next start goes from Play straight on to the mini-games hall with the games chosen.
#pragma once

#include <string>

namespace e2e
{
struct PreparedHall
{
    std::string mDataFolder;  // the game's "Resources" folder
    std::string mUserFolder;  // the game's per-user folder, ending in a separator (Session::UserFolder())
    std::string mPlayer;      // a profile already written there by the game
    int mLevel = 2;           // 1 to 15
    unsigned char mGames = 0; // bit n: mini-game n waits in the hall
    bool mLevelGames = false; // the games the level's own file asks for instead of mGames
};

// Writes "users/<player>.sav" and the profile through a headless game model: the profile loaded and put on
// the level, the level loaded from its file, no items left (the hallway offers the hall), the hall's games
// as given.
// False, with the reason on stderr, when the profile or the level cannot be read or nothing was written.
bool WritePreparedHall(const PreparedHall& hall);
} // namespace e2e
