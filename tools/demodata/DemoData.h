// The demo data generator's shared parts: the output folder every writer writes into, and the registry
// of writers, one per kind of file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vexa
{
class MemoryImage;
}

namespace demodata
{
// The data folder being written. Paths handed to it are relative to the folder, with '/' separators;
// missing folders are made on the way. Every write reports its own failure on stderr.
class Output
{
public:
    explicit Output(const std::string& root);

    std::string Path(const std::string& relative) const;
    bool WriteText(const std::string& relative, const std::string& text);
    bool WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes);
    // A PNG file of the image's pixels (0xAARRGGBB, alpha kept).
    bool WritePNG(const std::string& relative, Vexa::MemoryImage* image);

    const std::string& Root() const { return mRoot; }

    // A small copy of every picture written, for the index sheet: at most kThumbWidth x kThumbHeight,
    // 0xAARRGGBB, with the picture's path and full size.
    static constexpr int kThumbWidth = 150;
    static constexpr int kThumbHeight = 100;
    struct Thumbnail
    {
        std::string mPath;
        int mWidth = 0;
        int mHeight = 0;
        int mThumbWidth = 0;
        int mThumbHeight = 0;
        std::vector<uint32_t> mPixels;
    };
    const std::vector<Thumbnail>& Thumbnails() const { return mThumbnails; }

private:
    bool MakeParent(const std::string& path);

    std::string mRoot;
    std::vector<Thumbnail> mThumbnails;
};

// The English text the properties file gives the key (PropertiesWriter.cpp), "" for a key it does not hold.
const char* PropertyText(const std::string& key);

// Writes the index sheet, a PNG of every picture written with its resource id, to the path.
bool WriteIndexSheet(const Output& out, const std::string& path);

// One row of the game's resource id table (source/resids/ResourceIds.h): group, kind ("IMAGE", "SOUND"
// or "FONT") and id, in table order.
struct ResourceIdRow
{
    const char* mGroup;
    const char* mKind;
    const char* mId;
};
const std::vector<ResourceIdRow>& ResourceIdRows();

// A writer writes one kind of file; false stops the generator with an error.
using Writer = bool (*)(Output& out);

// Registers a writer under a name, at static initialisation: one line in the writer's own file,
//     static const demodata::WriterRegistration kRegistration("sounds", &WriteSounds);
// Writers run in name order.
class WriterRegistration
{
public:
    WriterRegistration(const char* name, Writer writer);
};

struct RegisteredWriter
{
    std::string mName;
    Writer mWriter;
};
std::vector<RegisteredWriter> RegisteredWriters();
} // namespace demodata
