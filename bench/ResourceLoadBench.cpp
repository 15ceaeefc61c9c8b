// Loading the demo data folder through the resource manager: the time of each group, and of each kind of
// resource over all groups beside a reference that reads exactly the files ours reads (images and font
// glyph pictures: libpng decoding the picture files the loaded images came from; sounds: reading the WAV
// files' bytes). The kind runs report "overhead" = our time / reference time - 1: what the manager, the
// picture loader and the display images add on top of the bare decoding.
//
// The manifest's images are timed three ways in each iteration, beside libpng on their files: decoded and
// copied into display images with the palettising of the manifest switched off; the palettising alone (each
// image the manifest palettises, palettised as the load does it); and loaded as the game loads them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <png.h>

#include "app/VexaAppBase.h"
#include "audio/AudioMixer.h"
#include "core/Common.h"
#include "display/DDInterface.h"
#include "MacFile.h"
#include "PixmanComparison.h"
#include "display/DDImage.h"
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

// The picture file GetImage reads for a name: the name itself when it has an extension, else the first
// of the reader order's extensions that names a file of the data folder; empty when none does.
std::string PictureFile(const std::string& name)
{
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    std::vector<std::string> candidates;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        candidates.push_back(name);
    else
        for (const char* extension : {".tga", ".jpg", ".png", ".gif", ".j2k", ".jp2"})
            candidates.push_back(name + extension);
    for (std::string candidate : candidates)
    {
        for (char& c : candidate)
            c = c == '\\' ? '/' : c;
        const std::string path = ResolvePathCase(kData + "/" + candidate);
        if (FILE* file = std::fopen(path.c_str(), "rb"))
        {
            std::fclose(file);
            return path;
        }
    }
    return std::string();
}

// The files the loader decodes for a picture name: the picture and the separate alpha picture it finds.
void AddPictureFiles(const std::string& name, std::vector<std::string>& files)
{
    const std::string picture = PictureFile(name);
    if (!picture.empty())
        files.push_back(picture);
    const size_t split = name.find_last_of("/\\") + 1;
    std::string alpha = PictureFile(name.substr(0, split) + "_" + name.substr(split));
    if (alpha.empty())
        alpha = PictureFile(name + "_");
    if (!alpha.empty())
        files.push_back(alpha);
}

// A manager on a manifest with every record parsed; aborts when the manifest does not parse.
std::unique_ptr<Vexa::ResourceManager> Manager(const std::string& manifest)
{
    auto manager = std::make_unique<Vexa::ResourceManager>(&App());
    if (!manager->ParseResourcesFile(manifest))
    {
        std::fprintf(stderr, "%s\n", manager->GetErrorText().c_str());
        std::abort();
    }
    return manager;
}

// Loads the groups (timed) and returns the seconds spent; aborts on a failure.
double TimeLoad(Vexa::ResourceManager& manager, const std::vector<std::string>& groups)
{
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& group : groups)
        if (!manager.LoadResources(group))
        {
            std::fprintf(stderr, "%s\n", manager.GetErrorText().c_str());
            std::abort();
        }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Unloads everything the manager loaded (not timed).
void Unload(Vexa::ResourceManager& manager)
{
    manager.DeleteResources("");
    App().CleanSharedImages();
}

// Loads the groups of the manifest and unloads them again (the unloading is not timed); the seconds spent.
double LoadGroups(const std::string& manifest, const std::vector<std::string>& groups)
{
    std::unique_ptr<Vexa::ResourceManager> manager = Manager(manifest);
    const double seconds = TimeLoad(*manager, groups);
    Unload(*manager);
    return seconds;
}

// The picture files whose images a load made: the file names of the images that joined the application's
// set of live images, resolved as the loader resolves them.
std::vector<std::string> FilesLoadedBy(const std::string& manifest, const std::vector<std::string>& groups)
{
    const std::set<Vexa::MemoryImage*> before = App().mMemoryImageSet;
    std::unique_ptr<Vexa::ResourceManager> manager = Manager(manifest);
    TimeLoad(*manager, groups);
    std::vector<std::string> files;
    for (Vexa::MemoryImage* image : App().mMemoryImageSet)
        if (before.count(image) == 0 && !image->mFilePath.empty())
            AddPictureFiles(image->mFilePath, files);
    Unload(*manager);
    return files;
}

double DecodeAll(const std::vector<std::string>& files)
{
    std::vector<uint32_t> pixels;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : files)
        DecodePNG(file, pixels);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

const std::vector<std::string>& AllGroups()
{
    static const std::vector<std::string> groups(std::begin(kGroups), std::end(kGroups));
    return groups;
}

// One kind over all groups beside its reference on the same files, alternately in each iteration.
void BM_Kind(benchmark::State& state, const char* element)
{
    const std::string manifest = KindManifest(element);
    const std::string kind = element;
    const std::vector<std::string> files =
        kind == "<Sound" ? FilesOf(kData + "/sounds", ".wav") : FilesLoadedBy(manifest, AllGroups());
    double ours = 0, reference = 0;
    for (auto _ : state)
    {
        if (kind == "<Sound")
        {
            const auto start = std::chrono::steady_clock::now();
            for (const std::string& file : files)
                benchmark::DoNotOptimize(ReadText(file).size());
            reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        else
            reference += DecodeAll(files);
        const double seconds = LoadGroups(manifest, AllGroups());
        ours += seconds;
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours * 1000.0 / n;
    state.counters["reference_ms"] = reference * 1000.0 / n;
    state.counters["overhead"] = ours / reference - 1.0;
    state.counters["files"] = static_cast<double>(files.size());
}

// The manifest's images, three ways beside libpng on their files (see the top of the file).
struct ImageTimes
{
    double reference = 0, decodeCopy = 0, palettise = 0, asLoaded = 0;
    double files = 0;
    int iterations = 0;
};
ImageTimes gImageTimes;

void BM_Images(benchmark::State& state)
{
    const std::string manifest = KindManifest("<Image");
    const std::vector<std::string> files = FilesLoadedBy(manifest, AllGroups());
    ImageTimes times;
    for (auto _ : state)
    {
        times.reference += DecodeAll(files);

        // Decoded and copied: the same load with the manifest's palettising switched off.
        std::unique_ptr<Vexa::ResourceManager> manager = Manager(manifest);
        std::vector<Vexa::ResourceManager::ImageRes*> palettised;
        for (auto& [id, record] : manager->mImageMap)
        {
            auto* image = static_cast<Vexa::ResourceManager::ImageRes*>(record);
            if (image->mPalletize)
                palettised.push_back(image);
            image->mPalletize = false;
        }
        const double decodeCopy = TimeLoad(*manager, AllGroups());
        times.decodeCopy += decodeCopy;
        // The palettising of the load, on the same images: those without a display surface now, the
        // others when they take their palettised form.
        const auto start = std::chrono::steady_clock::now();
        for (Vexa::ResourceManager::ImageRes* record : palettised)
            if (Vexa::DDImage* image = record->mImage; image != nullptr && image->mSurface == nullptr)
                image->Palletize();
        times.palettise += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Unload(*manager);

        const double asLoaded = LoadGroups(manifest, AllGroups());
        times.asLoaded += asLoaded;
        state.SetIterationTime(decodeCopy);
        ++times.iterations;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["reference_ms"] = times.reference * 1000.0 / n;
    state.counters["decode_copy_ms"] = times.decodeCopy * 1000.0 / n;
    state.counters["palettise_ms"] = times.palettise * 1000.0 / n;
    state.counters["as_loaded_ms"] = times.asLoaded * 1000.0 / n;
    state.counters["files"] = static_cast<double>(files.size());
    times.files = static_cast<double>(files.size());
    // The last run (of the repetitions) is the one summarised.
    gImageTimes = times;
}

// The summary lines of the image comparison.
void WriteImageSummary()
{
    const ImageTimes& t = gImageTimes;
    if (t.iterations == 0 || t.reference <= 0)
        return;
    auto ms = [&](double seconds) { return gmbench::Format("%.1f ms", seconds * 1000.0 / t.iterations); };
    const std::string reference = ms(t.reference);
    const std::string files = gmbench::Format("%.0f files", t.files);
    const double decodeRatio = t.decodeCopy / t.reference;
    std::printf("\n%-36s %12s %12s %7s %8s\n", "images (all groups)", "ours", "libpng", "ratio", "goal");
    std::printf("%-36s %12s %12s %7.2f %8s%s\n", "decoded and copied", ms(t.decodeCopy).c_str(),
                reference.c_str(), decodeRatio, "<= 1.50", decodeRatio > 1.5 ? "  <- MISSES GOAL" : "");
    std::printf("%-36s %12s %12s %7.2f %8s\n", "palettising (load step 10)", ms(t.palettise).c_str(),
                reference.c_str(), t.palettise / t.reference, "-");
    std::printf("%-36s %12s %12s %7.2f %8s\n", "as the game loads them", ms(t.asLoaded).c_str(),
                reference.c_str(), t.asLoaded / t.reference, "-");
    gmbench::WriteSummaryLine({"Images decode+copy / libpng", ms(t.decodeCopy), "libpng " + reference, files,
                               gmbench::Format("%.2f", decodeRatio), "<= 1.50",
                               decodeRatio > 1.5 ? "MISSES GOAL" : ""});
    gmbench::WriteSummaryLine({"Images palettising (step 10)", ms(t.palettise), "libpng " + reference, files,
                               gmbench::Format("%.2f", t.palettise / t.reference), "-", ""});
    gmbench::WriteSummaryLine({"Images as loaded / libpng", ms(t.asLoaded), "libpng " + reference, files,
                               gmbench::Format("%.2f", t.asLoaded / t.reference), "-", ""});
}
} // namespace

BENCHMARK_CAPTURE(BM_Group, Init, "Init")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, Game, "Game")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, OptionsDlg, "OptionsDlg")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, User_TopPlayers, "User_TopPlayers")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Group, MainMenu, "MainMenu")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Images)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kind, Sounds, "<Sound")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kind, Fonts, "<Font")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    WriteImageSummary();
    benchmark::Shutdown();
    return 0;
}
