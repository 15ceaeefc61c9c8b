// Fuzz target of the mini-games hall's saved-game record: any bytes read as the record. A record that
// reads leaves a hall that writes it back and reads again to the same state; one that does not leaves the
// hall as it was.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "minigames/minigameshall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    GameScreens::MiniGamesHall hall(nullptr);
    std::istringstream in(std::string(reinterpret_cast<const char*>(theData), theSize));
    in >> hall;
    if (in.fail())
    {
        if (hall.mGamesToWin != 0xFF || hall.mGameCount != 6)
            std::abort();
        return 0;
    }
    std::stringstream again;
    again << hall;
    GameScreens::MiniGamesHall copy(nullptr);
    again >> copy;
    if (again.fail() || copy.mGamesToWin != hall.mGamesToWin || copy.mGameCount != hall.mGameCount)
        std::abort();
    return 0;
}
