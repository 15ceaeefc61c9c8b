// The game model's costs on a level of six rooms of 60 items each:
//   - saving the game (profile and scrambled saved game, each written safely), and restoring it into a second
//     model, beside writing and reading back the same bytes as plain files with the same flushes; the
//     restore's goal: at most three times the time of its bytes plus the picture loads that rebuilding its
//     scenes requires (each picture file the rooms show loaded once, each item's own copy rebuilt at its
//     scale, the hallway's door pictures made once), measured in the same run;
//   - one frame of the hallway with the six rooms not yet entered (their nameplates show counts read once
//     per room file, never per frame), drawn and presented on both display paths in a window, beside the
//     bare SDL2 program's frame (the floor; run under a display).
// Runs on the demo data's resources (fonts, hallway pictures) with room files of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchWindow.h"
#include "FloorFrame.h"
#include "HeadlessApp.h"
#include "MillisecondReporter.h"
#include "PixmanComparison.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "hallway/Map.h"
#include "display/DDImage.h"
#include "items/Item.h"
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
                        "\" path=\"images/house/items/teapot_54\" position=\"" +
                        std::to_string(40 + (i % 10) * 60) + "," + std::to_string(40 + (i / 10) * 90) +
                        "\"/>\n";
            room += "</Room>\n";
            const std::string path = "data/rooms/bench" + std::to_string(r) + ".xml";
            gmtest::WriteFile(mData + "/" + path, room);
            mRoomPaths.push_back(path);
            level += "<Door ID=\"" + std::to_string(r) + "\" visible=\"true\" door_name=\"Room" +
                     std::to_string(r) + "\" room_name=\"" + path + "\"/>";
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

// The three sides of the restore's comparison, each a function timed on the thread's processor clock.

// Writes the saved game's and the profile's bytes as plain files with a flush each and reads them back.
struct SavedBytes
{
    std::string mGame, mProfile, mFolder = gmtest::MakeTempDir("benchfiles");

    bool WriteAndRead() const
    {
        for (const std::string* bytes : {&mGame, &mProfile})
        {
            const std::string path = mFolder + (bytes == &mGame ? "/game" : "/profile");
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const bool written =
                fd >= 0 && write(fd, bytes->data(), bytes->size()) == static_cast<ssize_t>(bytes->size()) &&
                fsync(fd) == 0;
            if (fd >= 0)
                close(fd);
            if (!written)
                return false;
            benchmark::DoNotOptimize(gmtest::ReadFile(path));
        }
        return true;
    }
};

// The picture loads that rebuilding the saved scenes requires: every picture file the rooms show (item,
// silhouette and background pictures) loaded once, every item and silhouette's own copy of its picture
// rebuilt at its scale as the item does it, and the hallway's door pictures made once (as the map's reset
// makes them).
struct PictureLoads
{
    std::vector<std::pair<std::string, float>> mItems;
    std::set<std::string> mFiles;

    explicit PictureLoads(GamePlay::CurrentGameState& saved)
    {
        for (const auto& [path, room] : saved.mRooms)
        {
            mFiles.insert(room->mBackgroundPath);
            for (const auto* list : {&room->mItems, &room->mSilhouettes})
                for (GameItems::Item* item : *list)
                {
                    mItems.emplace_back(item->mImagePath, item->mScale);
                    mFiles.insert(item->mImagePath);
                }
        }
    }

    void Run(GamePlay::CurrentGameState& model) const
    {
        model.mMap->ResetMap();
        std::map<std::string, std::unique_ptr<Vexa::DDImage>> loaded;
        for (const std::string& file : mFiles)
            loaded[file].reset(Vexa::gVexaAppBase->GetImage(file, true));
        for (const auto& [path, scale] : mItems)
        {
            Vexa::DDImage* picture = loaded[path].get();
            if (picture == nullptr)
                continue;
            const int width = static_cast<int>(static_cast<float>(picture->GetWidth()) * scale);
            const int height = static_cast<int>(static_cast<float>(picture->GetHeight()) * scale);
            Vexa::DDImage scaled;
            scaled.Create(width, height);
            Vexa::Graphics g(&scaled);
            g.SetFastStretch(false);
            g.SetLinearBlend(true);
            g.DrawImage(picture, 0, 0, width, height);
            scaled.CommitBits();
        }
    }
};

// Medians of the restore's comparison, for the summary.
struct RestoreTimes
{
    double mRestore = 0, mLoads = 0, mBytes = 0;
};
std::vector<RestoreTimes> gRestoreTimes;

// Restoring builds every room again, each item rebuilding its picture; in each iteration, in turns, the
// restore, the picture loads it requires and its bytes written and read, so that all three meet the same
// load of the machine. The reset of the game restored before (its rooms deleted, its hallway emptied) is not
// timed: a player's first restore has none.
void BM_Restore(benchmark::State& state)
{
    if (!TheSetup().mReady)
    {
        state.SkipWithError("the demo data's resources did not load");
        return;
    }
    auto saved = Model(true);
    saved->SaveUser();
    SavedBytes bytes;
    bytes.mGame = gmtest::ReadFile(saved->SavePath());
    bytes.mProfile = gmtest::ReadFile(GamePlay::Profile::PathOf("Bench"));
    const PictureLoads loads(*saved);
    auto restoring = Model(false);
    RestoreTimes times;
    for (auto _ : state)
    {
        restoring->mMap->ResetMap();
        restoring->ClearRooms();
        double start = gmbench::ThreadSeconds();
        restoring->RestoreGame();
        times.mRestore += gmbench::ThreadSeconds() - start;
        if (restoring->mRooms.size() != kRooms)
        {
            state.SkipWithError("the restore lost rooms");
            return;
        }
        start = gmbench::ThreadSeconds();
        loads.Run(*saved);
        times.mLoads += gmbench::ThreadSeconds() - start;
        start = gmbench::ThreadSeconds();
        if (!bytes.WriteAndRead())
        {
            state.SkipWithError("write failed");
            return;
        }
        times.mBytes += gmbench::ThreadSeconds() - start;
    }
    const double n = static_cast<double>(state.iterations()) / 1000.0;
    times.mRestore /= n;
    times.mLoads /= n;
    times.mBytes /= n;
    state.counters["restore_ms"] = times.mRestore;
    state.counters["loads_ms"] = times.mLoads;
    state.counters["bytes_ms"] = times.mBytes;
    state.counters["pictures"] = static_cast<double>(loads.mFiles.size());
    state.counters["items"] = static_cast<double>(loads.mItems.size());
    gRestoreTimes.push_back(times);
}

// The saved game's and the profile's bytes written and read back alone.
void BM_SaveRestoreFiles(benchmark::State& state)
{
    auto saving = Model(true);
    saving->SaveUser();
    SavedBytes bytes;
    bytes.mGame = gmtest::ReadFile(saving->SavePath());
    bytes.mProfile = gmtest::ReadFile(GamePlay::Profile::PathOf("Bench"));
    for (auto _ : state)
        if (!bytes.WriteAndRead())
            state.SkipWithError("write failed");
}

// ---- One hallway frame ----

// The hallway of the benchmark level drawn and presented on the asked path, in a window made for the
// benchmark's application (run under a display).
void HallwayFrames(benchmark::State& state, bool is3D)
{
    if (!TheSetup().mReady)
    {
        state.SkipWithError("the demo data's resources did not load");
        return;
    }
    gmbench::BenchWindow window(state, *TheSetup().mApp, is3D);
    Vexa::DDInterface* display = window.Display();
    if (display == nullptr)
        return;
    auto model = Model(false);
    GameScreens::Map* map = model->mMap;
    map->Resize(0, 0, 800, 600);
    gmbench::TimeFrames(state, display, true,
                        [&]
                        {
                            Vexa::Graphics g(display->GetScreenImage());
                            map->Draw(&g);
                            map->DrawOverlay(&g);
                        });
    if (model->mHiddenItemCounts.size() != kRooms)
        state.SkipWithError("the nameplates did not read each room once");
}

void BM_HallwayFrame3D(benchmark::State& state)
{
    HallwayFrames(state, true);
}

void BM_HallwayFrameSoftware(benchmark::State& state)
{
    HallwayFrames(state, false);
}
} // namespace

BENCHMARK(BM_SaveOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRestoreFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HallwayFrame3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HallwayFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

// The restore's comparison and the save's cost.
void ModelLines(const gmbench::MillisecondReporter& reporter)
{
    if (!gRestoreTimes.empty())
    {
        // The repetition with the median ratio.
        std::sort(gRestoreTimes.begin(), gRestoreTimes.end(),
                  [](const RestoreTimes& a, const RestoreTimes& b) {
                      return a.mRestore / (3 * a.mBytes + a.mLoads) < b.mRestore / (3 * b.mBytes + b.mLoads);
                  });
        const RestoreTimes& t = gRestoreTimes[gRestoreTimes.size() / 2];
        const double ratio = t.mRestore / (3.0 * t.mBytes + t.mLoads);
        std::printf(
            "\nrestore %.2f ms; its bytes %.2f ms, its picture loads %.2f ms: %.2f of 3 x bytes + loads\n",
            t.mRestore, t.mBytes, t.mLoads, ratio);
        gmbench::WriteSummaryLine({"Restore / (3 x bytes + loads)", gmbench::Format("%.2f ms", t.mRestore),
                                   gmbench::Format("loads %.2f ms", t.mLoads),
                                   gmbench::Format("bytes %.2f ms", t.mBytes), gmbench::Format("%.2f", ratio),
                                   "<= 1.00", ratio > 1.0 ? "MISSES GOAL" : ""});
    }
    const double save = reporter.CpuMs("BM_SaveOurs"), bytes = reporter.CpuMs("BM_SaveRestoreFiles");
    if (save > 0 && bytes > 0)
        gmbench::WriteSummaryLine({"Save / its bytes (processor time)", gmbench::Format("%.2f ms", save), "-",
                                   gmbench::Format("bytes %.2f ms", bytes),
                                   gmbench::Format("%.2f", save / bytes), "-", ""});
}

int main(int argc, char** argv)
{
    return gmbench::RunFrameBenchmarks(
        argc, argv,
        {{"BM_HallwayFrame3D", "Hallway frame, model (3D path)", 2.0},
         {"BM_HallwayFrameSoftware", "Hallway frame, model (software path)", 2.0}},
        ModelLines);
}
