// A top-players row and its text form.
#include "screens/HighScore.h"

#include <istream>
#include <ostream>

namespace GameScreens
{
HighScore::HighScore(std::string name, int seconds) : mName(std::move(name)), mSeconds(seconds) {}

std::ostream& operator<<(std::ostream& out, const HighScore& row)
{
    // The name goes last and alone on its line, so it may contain spaces.
    return out << "0\n" << row.mSeconds << '\n' << row.mName << '\n';
}

std::istream& operator>>(std::istream& in, HighScore& row)
{
    row.mName.clear();
    row.mSeconds = 0;
    int marker = -1;
    if (!(in >> marker) || marker != 0)
        return in;
    int seconds = 0;
    if (!(in >> seconds))
        return in;
    row.mSeconds = seconds;
    std::string rest;
    // After the seconds, their line feed is still unread: for "0\n10500\nQ\n" this getline returns
    // an empty rest, and the next one returns Q.
    std::getline(in, rest);
    if (rest.empty())
        std::getline(in, rest);
    row.mName = rest;
    return in;
}
} // namespace GameScreens
