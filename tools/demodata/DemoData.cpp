// The demo data generator: writes a complete placeholder data folder for the game.
// Usage: demodata <data folder> [writer name ...]
// With names, only those writers run; the folder is otherwise written whole, and a stamp file
// ".demodata" is written last so that the build can tell a finished folder from an interrupted one.
#include "demodata/DemoData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "ImageLib.h"
#include "app/VexaAppBase.h"
#include "graphics/MemoryImage.h"
#include "resids/ResourceIds.h"

namespace demodata
{
namespace
{
std::vector<RegisteredWriter>& Registry()
{
    // Function-local static, built on first use, so writers registering from other files' static
    // initialisers find it ready whatever the initialisation order.
    static std::vector<RegisteredWriter> writers;
    return writers;
}
} // namespace

// The application object every image registers with: no window, no sound, and no display, so that display
// images keep their pixels in memory and draw there.
class GeneratorApp : public Vexa::VexaAppBase
{
public:
    GeneratorApp() { mNoSoundNeeded = true; }
};

const std::vector<ResourceIdRow>& ResourceIdRows()
{
// Each entry of the GM_RESOURCE_IDS list becomes a row of its three arguments as strings; the
// table is built once.
#define GM_ID_ROW(group, kind, id) {#group, #kind, #id},
    static const std::vector<ResourceIdRow> rows = {GM_RESOURCE_IDS(GM_ID_ROW)};
#undef GM_ID_ROW
    return rows;
}

WriterRegistration::WriterRegistration(const char* name, Writer writer)
{
    // No check for duplicate names: a name registered twice gives two entries and both run.
    Registry().push_back({name, writer});
}

std::vector<RegisteredWriter> RegisteredWriters()
{
    // A sorted copy, so writers run by name whatever the link order.
    std::vector<RegisteredWriter> writers = Registry();
    std::sort(writers.begin(), writers.end(),
              [](const RegisteredWriter& a, const RegisteredWriter& b) { return a.mName < b.mName; });
    return writers;
}

Output::Output(const std::string& root) : mRoot(root)
{
    // Strips trailing slashes but keeps a lone "/": "data//" becomes "data".
    while (mRoot.size() > 1 && mRoot.back() == '/')
        mRoot.pop_back();
}

std::string Output::Path(const std::string& relative) const
{
    return mRoot + "/" + relative;
}

bool Output::MakeParent(const std::string& path)
{
    // Starting at index 1 skips the leading slash of an absolute path; each folder up to the last
    // slash is made in turn, existing ones accepted, so "out/sounds/random/a.wav" makes out,
    // out/sounds and out/sounds/random.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        {
            std::fprintf(stderr, "demodata: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool Output::WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    const std::string path = Path(relative);
    if (!MakeParent(path))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok)
    {
        // An empty vector skips fwrite; fclose's result counts too, so a failed final flush is
        // reported; a partial file stays on disk.
        ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok)
        std::fprintf(stderr, "demodata: cannot write %s\n", path.c_str());
    return ok;
}

bool Output::WriteText(const std::string& relative, const std::string& text)
{
    return WriteBytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Output::WritePNG(const std::string& relative, Vexa::MemoryImage* image)
{
    const std::string path = Path(relative);
    if (!MakeParent(path))
        return false;
    ImageLib::Image picture;
    picture.mWidth = image->GetWidth();
    picture.mHeight = image->GetHeight();
    const size_t count = static_cast<size_t>(picture.mWidth) * static_cast<size_t>(picture.mHeight);
    picture.mBits = new uint32_t[count];
    std::memcpy(picture.mBits, image->GetBits(), count * sizeof(uint32_t));
    if (!ImageLib::WritePNGImage(path, &picture))
    {
        std::fprintf(stderr, "demodata: cannot write %s\n", path.c_str());
        return false;
    }
    // The small copy: each of its pixels the average of the block of the picture it covers.
    Thumbnail thumb;
    thumb.mPath = relative;
    thumb.mWidth = picture.mWidth;
    thumb.mHeight = picture.mHeight;
    // Scale never exceeds 1, so thumbnails are never enlarged; max(1, ...) guards empty pictures.
    const double scale = std::min({1.0, static_cast<double>(kThumbWidth) / std::max(1, picture.mWidth),
                                   static_cast<double>(kThumbHeight) / std::max(1, picture.mHeight)});
    thumb.mThumbWidth = std::max(1, static_cast<int>(picture.mWidth * scale));
    thumb.mThumbHeight = std::max(1, static_cast<int>(picture.mHeight * scale));
    for (int ty = 0; ty < thumb.mThumbHeight; ++ty)
        for (int tx = 0; tx < thumb.mThumbWidth; ++tx)
        {
            // Block edges come from integer division: an 800-wide picture at an 80-wide thumbnail
            // gives 10-pixel blocks; max(x0 + 1, ...) keeps each block at least one pixel wide.
            const int x0 = tx * picture.mWidth / thumb.mThumbWidth;
            const int x1 = std::max(x0 + 1, (tx + 1) * picture.mWidth / thumb.mThumbWidth);
            const int y0 = ty * picture.mHeight / thumb.mThumbHeight;
            const int y1 = std::max(y0 + 1, (ty + 1) * picture.mHeight / thumb.mThumbHeight);
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    const uint32_t p = picture.mBits[static_cast<size_t>(y) * picture.mWidth + x];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (p >> (8 * c)) & 0xFF;
                }
            const uint64_t count = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
            uint32_t average = 0;
            for (int c = 0; c < 4; ++c)
                average |= static_cast<uint32_t>(sum[c] / count) << (8 * c);
            thumb.mPixels.push_back(average);
        }
    // Kept only after the PNG was written, so a failed write leaves no thumbnail.
    mThumbnails.push_back(std::move(thumb));
    return true;
}
} // namespace demodata

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: demodata <data folder> [writer ...]\n");
        // Exit code 2 for wrong usage, 1 for a failed writer or final file.
        return 2;
    }
    // Created before any writer runs, since the images they draw register with it.
    demodata::GeneratorApp app;
    demodata::Output out(argv[1]);
    // Every argument after the folder names a writer to run.
    const std::vector<std::string> only(argv + 2, argv + argc);
    for (const demodata::RegisteredWriter& writer : demodata::RegisteredWriters())
    {
        if (!only.empty() && std::find(only.begin(), only.end(), writer.mName) == only.end())
            continue;
        if (!writer.mWriter(out))
        {
            std::fprintf(stderr, "demodata: the %s writer failed\n", writer.mName.c_str());
            return 1;
        }
    }
    // The index sheet and the stamp are written only in a full run, the stamp last; the sheet goes
    // beside the folder, "data" giving "data-index.png".
    if (only.empty() && !demodata::WriteIndexSheet(out, out.Root() + "-index.png"))
        return 1;
    if (only.empty() && !out.WriteText(".demodata", "complete\n"))
        return 1;
    return 0;
}
