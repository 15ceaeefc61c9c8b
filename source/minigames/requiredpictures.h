// MiniGames::RequiredPictures: the pictures a mini-game cannot play without. The game notes each one it
// loads; when one is missing the game, once shown, reports it in a message box and leaves through its exit
// link instead of drawing through a missing picture.
#pragma once

#include <string>

namespace Vexa
{
class Image;
}

namespace MiniGames
{
class MiniGame;

class RequiredPictures
{
public:
    // Remembers the path of the first picture that did not load.
    void Note(const Vexa::Image* picture, const std::string& path);
    bool AnyMissing() const { return !mMissingPath.empty(); }
    const std::string& MissingPath() const { return mMissingPath; }
    // With a picture missing: the first call shows "Warning: File Not Found: <path>" and presses the game's
    // exit link; later calls do nothing more. True whenever a picture is missing (the game must not play).
    bool LeaveIfMissing(MiniGame* game);

private:
    std::string mMissingPath;
    bool mReported = false;
};
} // namespace MiniGames
