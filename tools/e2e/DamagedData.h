// The real game started on damaged copies of its data folder and played through its window to Play: each
// damage of the first level's data is reported once, naming its file, and the game ends by itself.
#pragma once

#include <string>

#include "e2e/Session.h"

namespace e2e
{
// For each damage (a room file cut in the middle of an element, random bytes in the level file, a missing
// background picture, an empty item picture, a count of items the rooms cannot give, an animation grid
// wider than its picture, a door's room outside the data folder): a fresh copy of the game's data folder
// (gameData) at the session's data folder, the damage made, the game started and played to Play. The game
// must show one fatal error naming the damaged file, never show the level's story, and end by itself with a
// failure status and no sanitizer report. Then the one change that is no damage: the attic's spider resting
// off the room's picture and running in over it; the game must start the level. A Failure when a step does
// not happen.
void PlayDamagedData(Session& session, const std::string& gameData);
} // namespace e2e
