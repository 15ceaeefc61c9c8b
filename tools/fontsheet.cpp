// fontsheet: draws one line of sample text per image font of a data folder and writes the sheet as a PNG.
// Usage: fontsheet <data folder> <output.png>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FontSheet.h"
#include "ImageLib.h"
#include "app/VexaAppBase.h"
#include "display/DDInterface.h"

namespace
{
// An application object that needs no sound and makes its own DDInterface bound to itself.
class SheetApp : public Vexa::VexaAppBase
{
public:
    SheetApp()
    {
        mNoSoundNeeded = true;
        mDDInterface = new Vexa::DDInterface(this);
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Exactly two arguments; anything else prints the usage and exits with 2.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: fontsheet <data folder> <output.png>\n");
        return 2;
    }
    // The data folder is put in the environment before the application and the resource manager
    // are made.
    setenv("GRAVEMONT_DATA", argv[1], 1);
    SheetApp app;
    Vexa::MemoryImage sheet;
    std::vector<fontsheet::Line> lines;
    std::string error;
    {
        Vexa::ResourceManager manager(&app);
        if (!fontsheet::Render(manager, sheet, &lines, &error))
        {
            std::fprintf(stderr, "fontsheet: %s\n", error.c_str());
            return 1;
        }
    }
    ImageLib::Image out;
    out.mWidth = sheet.GetWidth();
    out.mHeight = sheet.GetHeight();
    // The size is worked out in size_t, so that width times height is not multiplied in int.
    out.mBits = new uint32_t[static_cast<size_t>(out.mWidth) * static_cast<size_t>(out.mHeight)];
    std::memcpy(out.mBits, sheet.GetBits(), sizeof(uint32_t) * static_cast<size_t>(out.mWidth) * out.mHeight);
    if (!ImageLib::WritePNGImage(argv[2], &out))
    {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", argv[2]);
        return 1;
    }
    // The lines are printed only after the PNG has been written, one per font: its id, then the
    // box's x, y, width and height.
    for (const fontsheet::Line& line : lines)
        std::printf("%s %d %d %d %d\n", line.mId.c_str(), line.mBox.mX, line.mBox.mY, line.mBox.mWidth,
                    line.mBox.mHeight);
    return 0;
}
