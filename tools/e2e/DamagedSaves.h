// The saved game damaged between two starts of the real game, played through its window: a folder in its
// place, random bytes, and a level name that names no level.
#pragma once

#include <cstddef>
#include <string>

#include "e2e/Session.h"

namespace e2e
{
// What the game writes on its output when it keeps a damaged saved game aside.
extern const char* const kKeptLine;

// How many times the piece stands in the text.
size_t Count(const std::string& text, const std::string& piece);

// The bytes a saved game's file holds for its plain text, and the plain text of its bytes (one and the
// same byte-wise scrambling both ways).
std::string Scrambled(std::string bytes);

// Plays a fresh player's game several times from its start, each time to the first room, where an item is
// found before the game is ended (which saves the game in play): the first start with a folder in the
// saved game's place, which must offer no game; then once with random bytes and once with a level that
// names no level in the saved game, which must keep the file aside whole, take it away and tell the player
// once; each of these starts plays the profile's level, and a start after each offers the game saved then,
// which plays on. Every start ends cleanly, with no sanitizer report. A Failure when a step does not happen.
void PlayDamagedSaves(Session& session);
} // namespace e2e
