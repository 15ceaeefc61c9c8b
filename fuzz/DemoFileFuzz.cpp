// Fuzz target of the recorded-input demo file: VexaAppBase::ReadDemoBuffer reads the input as a demo file
// (product version "1.0"), and a successful read is played back update by update as the main loop does,
// each recorded value handed to the read that asks for it (a setting, a file, a synchronised text).
#include "app/DemoCommands.h"
#include "app/VexaAppBase.h"
#include "FuzzFile.h"

#include <cstdint>
#include <cstdlib>

namespace
{
class DemoApp : public Vexa::VexaAppBase
{
public:
    void Popup(const std::string&) override {}
    void Popup(const std::wstring&) override {}
};

// Updates played at most, so that a long idle stream stays quick.
constexpr int kMaxUpdates = 20000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DemoApp app;
    app.mProductVersion = "1.0";
    app.mRegKey = "Quarnel Games\\Gravemont";
    app.mDemoFileName = fuzzfile::Write(data, size);
    std::string error;
    if (!app.ReadDemoBuffer(&error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    app.mPlayingDemoBuffer = true;
    for (int update = 0; update < kMaxUpdates && app.mPlayingDemoBuffer && !app.mShutdown; ++update)
    {
        // Playback reads nothing once the stream is used up, not even a command it has prepared.
        if (app.mDemoBuffer.AtEnd())
            break;
        app.ProcessDemo();
        if (!app.mDemoNeedsCommand && !app.mDemoIsShortCmd && app.mUpdateCount == app.mLastDemoUpdateCnt)
        {
            Vexa::Buffer buffer;
            std::string text;
            int32_t value = 0;
            switch (app.mDemoCmdNum)
            {
            case Vexa::DEMO_REGISTRY_READ:
                app.RegistryReadInteger("MusicVolume", &value);
                break;
            case Vexa::DEMO_REGISTRY_WRITE:
                app.RegistryWriteInteger("MusicVolume", 50);
                break;
            case Vexa::DEMO_FILE_READ:
                app.ReadBufferFromFile("properties/default.xml", &buffer, false);
                break;
            case Vexa::DEMO_SYNC:
                app.DemoSyncString(&text);
                break;
            default:
                break;
            }
            continue;
        }
        if (app.mUpdateCount != app.mLastDemoUpdateCnt)
            ++app.mUpdateCount;
    }
    return 0;
}
