// render-scene: draws the fixed test scene through Graphics into an 800 x 600 memory image and writes it
// as a PNG file. Usage: render-scene <output.png>
#include <cstdio>
#include <cstring>

#include "display/DDInterface.h"
#include "ImageLib.h"
#include "RenderScene.h"
#include "app/VexaAppBase.h"

namespace
{
// The application object every memory image registers with; no window, no sound.
class SceneApp : public Vexa::VexaAppBase
{
public:
    SceneApp()
    {
        mNoSoundNeeded = true;
        mDDInterface = new Vexa::DDInterface(this);
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: render-scene <output.png>\n");
        return 2;
    }
    SceneApp app;
    Vexa::MemoryImage image;
    scene::Render(image);

    ImageLib::Image out;
    out.mWidth = image.GetWidth();
    out.mHeight = image.GetHeight();
    out.mBits = new uint32_t[static_cast<size_t>(out.mWidth) * out.mHeight];
    std::memcpy(out.mBits, image.GetBits(), sizeof(uint32_t) * out.mWidth * out.mHeight);
    if (!ImageLib::WritePNGImage(argv[1], &out))
    {
        std::fprintf(stderr, "render-scene: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
