// Fuzz target of the room record of saved games: the input is read into a new room scene, which then runs a
// few ticks, takes clicks and writes its record again.
#include <cstdint>
#include <sstream>
#include <string>

#include "HeadlessApp.h"
#include "room/RoomViewer.h"
#include "RoomFuzzModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* sApp = new gmtest::HeadlessApp();
    (void)sApp;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Paths of device files would be read without end; a record names pictures and effects only.
    if (text.find("/dev/") != std::string::npos || text.find("/proc/") != std::string::npos)
        return 0;
    static roomfuzz::Model& model = *new roomfuzz::Model();
    GameScreens::RoomViewer room(&model);
    std::istringstream in(text);
    in >> room;
    roomfuzz::Exercise(room);
    std::ostringstream out;
    out << room;
    return 0;
}
