// The game model's costs on a level of six rooms of 60 items each:
//   - saving the game (profile and scrambled saved game, each written safely), and restoring it into a second
//     model, beside writing and reading back the same bytes as plain files with the same flushes;
//   - one frame of the hallway with the six rooms not yet entered (their nameplates show counts read once
//     per room file, never per frame), drawn in software into a memory picture, beside a memcpy of the
//     frame's bytes.
// Runs on the demo data's resources (fonts, hallway pictures) with room files of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "hallway/Map.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "room/RoomViewer.h"
#include "sound/DSoundManager.h"

namespace
{
constexpr int kRooms = 6;
constexpr int kItemsPerRoom = 60;

// The application on the demo data, a data folder of the benchmark's own for levels and rooms, and a
// per-user folder; made once.
struct Setup
{
    Setup()
    {
        gmtest::UseTemporaryHome();
        mData = gmtest::MakeTempDir("benchdata");
        const std::string demo = std::string(GM_BINARY_DIR) + "/Resources";
        setenv("GRAVEMONT_DATA", demo.c_str(), 1);
        mApp = std::make_unique<gmtest::HeadlessApp>();
        mApp->mWidth = 800;
        mApp->mHeight = 600;
        mApp->mDDInterface->mIs3D = true;
        mApp->mSoundManager = new Vexa::DSoundManager(nullptr, false);
        mApp->LoadProperties();
        Vexa::ResourceManager* manager = mApp->mResourceManager;
        mReady = manager->ParseResourcesFile("properties\\resources.xml") && manager->LoadResources("Init") &&
                 manager->LoadResources("Game") && Vexa::ExtractInitResources(manager) &&
                 Vexa::ExtractGameResources(manager);
        Vexa::SetAppDataFolder(gmtest::MakeTempDir("benchuser") + "/");

        // Six rooms of 60 items spread over the play area, all on one small picture; a level opening them.
        std::string level = "<Level total_items=\"" + std::to_string(kRooms * 10) + "\"><Map>";
        Vexa::MkDir(mData + "/data/rooms");
        Vexa::MkDir(mData + "/data/levels");
        for (int r = 0; r < kRooms; ++r)
        {
            std::string room = "<Room background_path=\"\" music_path=\"\" items_needed=\"10\">\n";
            for (int i = 0; i < kItemsPerRoom; ++i)
                room += "<Item name=\"item" + std::to_string(i) +
                        "\" path=\"images/house/items/teapot_54\" position=\"" + std::to_string(40 + (i % 10) * 60) +
                        "," + std::to_string(40 + (i / 10) * 90) + "\"/>\n";
            room += "</Room>\n";
            const std::string path = "data/rooms/bench" + std::to_string(r) + ".xml";
            gmtest::WriteFile(mData + "/" + path, room);
            mRoomPaths.push_back(path);
            level += "<Door ID=\"" + std::to_string(r) + "\" visible=\"true\" door_name=\"Room" + std::to_string(r) +
                     "\" room_name=\"" + path + "\"/>";
        }
        level += "</Map></Level>";
        gmtest::WriteFile(mData + "/data/levels/Bench.xml", level);
        // Item pictures come from the demo data, the level and room files from the benchmark's folder.
        for (const char* folder : {"/images"})
            symlink((demo + folder).c_str(), (mData + folder).c_str());
        setenv("GRAVEMONT_DATA", mData.c_str(), 1);
    }

    std::unique_ptr<gmtest::HeadlessApp> mApp;
    std::string mData;
    std::vector<std::string> mRoomPaths;
    bool mReady = false;
};

Setup& TheSetup()
{
    static Setup* setup = new Setup();
    return *setup;
}

// A model with the benchmark level loaded and, when asked, every room entered.
std::unique_ptr<GamePlay::CurrentGameState> Model(bool enterRooms)
{
    Setup& setup = TheSetup();
    auto model = std::make_unique<GamePlay::CurrentGameState>(nullptr, false);
    model->GetProfile()->NewUser("Bench");
    model->LoadLevel("Bench");
    if (enterRooms)
        for (const std::string& path : setup.mRoomPaths)
        {
            auto* room = new GameScreens::RoomViewer(model.get());
            room->ParseXML(path);
            model->mRooms[path] = room;
        }
    return model;
}

// ---- Save and restore ----

void BM_SaveOurs(benchmark::State& state)
{
    if (!TheSetup().mReady)
    {
        state.SkipWithError("the demo data's resources did not load");
        return;
    }
    auto saving = Model(true);
    for (auto _ : state)
        if (!saving->SaveUser())
        {
            state.SkipWithError("the save failed");
            return;
        }
    state.counters["saved bytes"] = static_cast<double>(gmtest::ReadFile(saving->SavePath()).size());
}

// Restoring builds every room again, each item loading its picture.
void BM_RestoreOurs(benchmark::State& state)
{
    if (!TheSetup().mReady)
    {
        state.SkipWithError("the demo data's resources did not load");
        return;
    }
    Model(true)->SaveUser();
    auto restoring = Model(false);
    for (auto _ : state)
    {
        restoring->mMap->ResetMap();
        restoring->ClearRooms();
        restoring->RestoreGame();
        if (restoring->mRooms.size() != kRooms)
        {
            state.SkipWithError("the restore lost rooms");
            return;
        }
    }
}

// The same bytes as the saved game and the profile, written with a flush each and read back.
void BM_SaveRestoreFiles(benchmark::State& state)
{
    auto saving = Model(true);
    saving->SaveUser();
    const std::string game = gmtest::ReadFile(saving->SavePath());
    const std::string profile = gmtest::ReadFile(GamePlay::Profile::PathOf("Bench"));
    const std::string folder = gmtest::MakeTempDir("benchfiles");
    for (auto _ : state)
    {
        for (const std::string* bytes : {&game, &profile})
        {
            const std::string path = folder + (bytes == &game ? "/game" : "/profile");
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || write(fd, bytes->data(), bytes->size()) != static_cast<ssize_t>(bytes->size()) ||
                fsync(fd) != 0)
                state.SkipWithError("write failed");
            close(fd);
            benchmark::DoNotOptimize(gmtest::ReadFile(path));
        }
    }
}

// ---- One hallway frame ----

void BM_HallwayFrameOurs(benchmark::State& state)
{
    if (!TheSetup().mReady)
    {
        state.SkipWithError("the demo data's resources did not load");
        return;
    }
    auto model = Model(false);
    GameScreens::Map* map = model->mMap;
    map->Resize(0, 0, 800, 600);
    Vexa::MemoryImage frame;
    frame.Create(800, 600);
    for (auto _ : state)
    {
        Vexa::Graphics g(&frame);
        map->Draw(&g);
        map->DrawOverlay(&g);
    }
    if (model->mHiddenItemCounts.size() != kRooms)
        state.SkipWithError("the nameplates did not read each room once");
}

void BM_HallwayFrameMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> from(800 * 600, 0xFF808080);
    std::vector<uint32_t> to(800 * 600);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_SaveOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRestoreFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HallwayFrameOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallwayFrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
