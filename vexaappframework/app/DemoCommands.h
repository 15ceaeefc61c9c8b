// Command codes of the recorded-input demo stream: long commands (5-bit code) and short ones (1-bit
// code), as the recorder writes them and playback reads them.
#pragma once

namespace Vexa
{
enum DemoCommand
{
    DEMO_MOUSE_POSITION = 0,
    DEMO_ACTIVATE_APP = 1,
    DEMO_SIZE = 2,
    DEMO_KEY_DOWN = 3,
    DEMO_KEY_UP = 4,
    DEMO_KEY_CHAR = 5,
    DEMO_CLOSE = 6,
    DEMO_MOUSE_ENTER = 7,
    DEMO_MOUSE_EXIT = 8,
    DEMO_LOADING_COMPLETE = 9,
    DEMO_REGISTRY_READ = 11,
    DEMO_REGISTRY_WRITE = 12,
    DEMO_FILE_READ = 15,
    DEMO_SYNC = 18,
    DEMO_MOUSE_WHEEL = 21,
    DEMO_VIDEO_DATA = 23,
    DEMO_IDLE = 31,
};

enum DemoShortCommand
{
    DEMO_SHORT_MOUSE_MOVE = 0,
    DEMO_SHORT_MOUSE_BUTTON = 1,
};
} // namespace Vexa
