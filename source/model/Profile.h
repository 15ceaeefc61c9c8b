// GamePlay::Profile: the current player's name, level and play time.
#pragma once

#include <string>

namespace GamePlay
{
class Profile
{
public:
    Profile() = default;
    virtual ~Profile() = default;

    // 0-based level, 0 to 14; the setter takes the value as it comes.
    int GetCurrentLevel() { return mCurrentLevel; }
    void SetCurrentLevel(int level) { mCurrentLevel = level; }
    std::string GetUserName() { return mUserName; }
    // Total play time in seconds.
    int GetTotalTime() { return mTotalTime; }

    int mCurrentLevel = 0;
    std::string mUserName;
    int mTotalTime = 0;
};
} // namespace GamePlay
