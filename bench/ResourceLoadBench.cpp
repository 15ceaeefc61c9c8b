// Loading the demo data folder through the resource manager: the time of each group, and of each kind of
// resource over all groups beside a reference that reads the same files directly (images and font glyph
// pictures: libpng decoding the PNG files; sounds: reading the WAV files' bytes). The kind runs report
// "overhead" = our time / reference time - 1: what the manager, the picture loader and the display
// images add on top of the bare decoding.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include <png.h>

#include "app/VexaAppBase.h"
#include "audio/AudioMixer.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "resources/ResourceManager.h"
#include "sound/DSoundManager.h"
#include "SomeWindow.h"

namespace
{
const std::string kData = std::string(GM_BINARY_DIR) + "/Resources";
const char* const kGroups[] = {"Init", "Game", "OptionsDlg", "User_TopPlayers", "MainMenu"};

class BenchApp : public Vexa::VexaAppBase
{
public:
    BenchApp()
    {
        mNoSoundNeeded = true;
        mDDInterface = new Vexa::DDInterface(this);
        Platform::AudioMixer::Get().SetOffline(true);
        // Sounds really load, on the offline mixer (no audio device needed).
        mSoundManager = new Vexa::DSoundManager(gmtest::SomeWindow(), false);
    }
};

BenchApp& App()
{
    static BenchApp* app = []
    {
        setenv("GRAVEMONT_DATA", kData.c_str(), 1);
        // Decoded sounds are cached in the per-user folder: one of the benchmark's own.
        char pattern[] = "/tmp/resourcebenchXXXXXX";
        if (mkdtemp(pattern) != nullptr)
            Vexa::SetAppDataFolder(std::string(pattern) + "/");
        return new BenchApp();
    }();
    return *app;
}

std::string ReadText(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// The demo manifest keeping only the elements of one kind ("<Image", "<Sound" or "<Font"), written beside
// the real one's folder so that its paths still resolve.
std::string KindManifest(const std::string& element)
{
    const std::string manifest = ReadText(kData + "/properties/resources.xml");
    std::string kept;
    size_t start = 0;
    while (start < manifest.size())
    {
        size_t end = manifest.find('\n', start);
        end = end == std::string::npos ? manifest.size() : end + 1;
        const std::string line = manifest.substr(start, end - start);
        const bool resource = line.find("<Image") != std::string::npos ||
                              line.find("<Sound") != std::string::npos ||
                              line.find("<Font") != std::string::npos;
        if (!resource || line.find(element) != std::string::npos)
            kept += line;
        start = end;
    }
    const std::string path = "/tmp/resourcebench_" + element.substr(1) + ".xml";
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(kept.data(), 1, kept.size(), file);
        std::fclose(file);
    }
    return path;
}

std::vector<std::string> FilesOf(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> files;
    std::vector<std::string> pending{folder};
    while (!pending.empty())
    {
        const std::string dir = pending.back();
        pending.pop_back();
        DIR* handle = opendir(dir.c_str());
        if (handle == nullptr)
            continue;
        while (dirent* entry = readdir(handle))
        {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (entry->d_type == DT_DIR)
                pending.push_back(dir + "/" + name);
            else if (name.size() > extension.size() &&
                     name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
                files.push_back(dir + "/" + name);
        }
        closedir(handle);
    }
    return files;
}

void DecodePNG(const std::string& path, std::vector<uint32_t>& out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_bgr(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    out.resize(static_cast<size_t>(width) * height);
    for (png_uint_32 y = 0; y < height; ++y)
    {
        png_bytep row = reinterpret_cast<png_bytep>(&out[static_cast<size_t>(y) * width]);
        png_read_rows(png, &row, nullptr, 1);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
}

// Loads the groups of the manifest and unloads them again (the unloading is not timed); the seconds spent.
double LoadGroups(const std::string& manifest, const std::vector<std::string>& groups)
{
    BenchApp& app = App();
    Vexa::ResourceManager manager(&app);
    if (!manager.ParseResourcesFile(manifest))
    {
        std::fprintf(stderr, "%s\n", manager.GetErrorText().c_str());
        std::abort();
    }
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& group : groups)
        if (!manager.LoadResources(group))
        {
            std::fprintf(stderr, "%s\n", manager.GetErrorText().c_str());
            std::abort();
        }
    const auto end = std::chrono::steady_clock::now();
    manager.DeleteResources("");
    app.CleanSharedImages();
    return std::chrono::duration<double>(end - start).count();
}

void BM_Group(benchmark::State& state, const char* group)
{
    double total = 0;
    for (auto _ : state)
    {
        const double seconds = LoadGroups(kData + "/properties/resources.xml", {group});
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ms"] = total * 1000.0 / static_cast<double>(state.iterations());
}

// One kind over all groups beside its reference, alternately in each iteration.
void BM_Kind(benchmark::State& state, const char* element)
{
    const std::string manifest = KindManifest(element);
    const std::string kind = element;
    const std::vector<std::string> files = kind == "<Sound"  ? FilesOf(kData + "/sounds", ".wav")
                                           : kind == "<Font" ? FilesOf(kData + "/fonts", ".png")
                                                             : FilesOf(kData + "/images", ".png");
    const std::vector<std::string> groups(std::begin(kGroups), std::end(kGroups));
    double ours = 0, reference = 0;
    std::vector<uint32_t> pixels;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files)
        {
            if (kind == "<Sound")
                benchmark::DoNotOptimize(ReadText(file).size());
            else
                DecodePNG(file, pixels);
        }
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double seconds = LoadGroups(manifest, groups);
        ours += seconds;
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours * 1000.0 / n;
    state.counters["reference_ms"] = reference * 1000.0 / n;
    state.counters["overhead"] = ours / reference - 1.0;
    state.counters["files"] = static_cast<double>(files.size());
}
} // namespace

BENCHMARK_CAPTURE(BM_Group, Init, "Init")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, Game, "Game")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, OptionsDlg, "OptionsDlg")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, User_TopPlayers, "User_TopPlayers")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, MainMenu, "MainMenu")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kind, Images, "<Image")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kind, Sounds, "<Sound")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kind, Fonts, "<Font")->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
