// GameScreens::HighScore: one row of the top-players table (a name and a total play time in seconds) with
// its text form in "users/highscores.dat", and GameScreens::HighScoreSort, which puts the fastest first.
//
// A row's text form, each line ended by a line feed: "0" (a marker, always 0); the seconds in decimal,
// with a minus sign when negative; the name, stored unchanged.
#pragma once

#include <iosfwd>
#include <string>

namespace GameScreens
{
class HighScore
{
public:
    std::string mName;
    int mSeconds = 0;

    HighScore() = default;
    HighScore(std::string name, int seconds);
    HighScore(const HighScore& other) = default;
    HighScore& operator=(const HighScore& other) = default;
    virtual ~HighScore() = default;
};

// Writes the row's three lines.
std::ostream& operator<<(std::ostream& out, const HighScore& row);
// Reads the marker; only a marker of 0 is followed by the seconds and then the name: the rest of the
// seconds' line, or the whole next line when that rest is empty. A row not read keeps an empty name and 0
// seconds.
std::istream& operator>>(std::istream& in, HighScore& row);

// Orders rows by time, smallest first.
class HighScoreSort
{
public:
    bool operator()(const HighScore& a, const HighScore& b) const { return a.mSeconds < b.mSeconds; }
};
} // namespace GameScreens
