// A saved game for the end-to-end player, written by the game's own model and writers: the player's
// profile as the game left it, and a level whose rooms are all done, so that the next start goes from Play
// straight on to the mini-games hall with the games chosen.
#pragma once

#include <string>

namespace e2e
{
struct PreparedHall
{
    std::string mDataFolder;  // the game's "Resources" folder
    std::string mUserFolder;  // the game's per-user folder, ending in a separator (Session::UserFolder())
    std::string mPlayer;      // a profile already written there by the game
    std::string mLevel;       // "Level2"
    unsigned char mGames = 0; // bit n: mini-game n waits in the hall
};

// Writes "users/<player>.sav" (and the profile again) through a headless game model: the profile loaded,
// the level loaded from its file, no items left (the hallway offers the hall), the hall's games as given.
// False, with the reason on stderr, when the profile or the level cannot be read or nothing was written.
bool WritePreparedHall(const PreparedHall& hall);
} // namespace e2e
