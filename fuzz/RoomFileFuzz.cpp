// Fuzz target of the room file: the input is read as a room file by a room scene (items of every kind,
// silhouettes, particles), which then chooses its items to find, runs a few ticks and takes clicks.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "room/RoomViewer.h"
#include "RoomFuzzModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* sApp = new gmtest::HeadlessApp();
    (void)sApp;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Paths of device files would be read without end; a room file names pictures and effects only.
    if (text.find("/dev/") != std::string::npos || text.find("/proc/") != std::string::npos)
        return 0;
    static roomfuzz::Model& model = *new roomfuzz::Model();
    GameScreens::RoomViewer room(&model);
    room.ParseXML(fuzzfile::Write(data, size));
    roomfuzz::Exercise(room);
    return 0;
}
