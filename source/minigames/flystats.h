// MiniGames::FlyStats: the counters of one play of the fly swatting game, the value column of its
// statistics page, and the pacing that reveals that column one line every 101 updates with a sound.
#pragma once

#include <string>

namespace MiniGames
{
// Held by value by the fly game, which raises the counters during play and resets them on a replay by
// assigning a fresh object. Main thread only.
class FlyStats
{
public:
    int mLinesShown;    // value lines visible: 0 to 10 while revealing, 11 or more once complete
    int mRevealCounter; // updates since the last line was revealed
    int mTotalEnergy;   // fly flights begun since the reset
    int mEnergyCaught;  // flies swatted
    int mDoubleSwats;   // clicks that swatted exactly 2 flies
    int mTripleSwats;   // exactly 3
    int mQuadSwats;     // exactly 4
    int mSuperSwats;    // 5 or more
    int mTotalMisses;   // clicks during play that swatted nothing
    int mTotalHits;     // clicks during play that swatted at least one fly

    FlyStats();
    virtual ~FlyStats() = default;
    FlyStats(const FlyStats&) = default;
    FlyStats& operator=(const FlyStats&) = default;

    // One update of the reveal: after every 101st call a line more shows, with the statistics sound.
    // True on the reveal that takes the lines shown past 10, which ends the reveal.
    virtual bool Update();
    // The ten values, one per line, right-aligned in four characters; a line not yet revealed is empty,
    // and so is a percentage whose divisor is 0.
    virtual std::string GetStatsString();
    virtual std::string GetHitsString();
    // Shows every value at once; the reveal still ends at the next pass of its counter.
    virtual void Finish();

    // The label column drawn beside the values.
    static const char* const kLabels;
};
} // namespace MiniGames
