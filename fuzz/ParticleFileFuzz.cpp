// Fuzz target of particle-system files: the input is loaded as a ".psi" file the way the game loads one
// (through the system constructor, records read), then fired, played along its path, stepped and drawn in
// software into a small picture.
#include "kelvparticles/kelvParticleSystem.h"

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "rasterizer/SWTri.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* app = []
    {
        // Every software variant, as the game has them once its story screen or fly game has been made, so
        // that particles of any colour are drawn.
        Vexa::SWTri_AddAllDrawTriFuncs();
        return new gmtest::HeadlessApp();
    }();
    static Vexa::DDImage* sprite = []
    {
        auto* image = new Vexa::DDImage(app->mDDInterface);
        const uint32_t texels[4] = {0xFFFFFFFFu, 0x80FFFFFFu, 0x40FFFFFFu, 0x00FFFFFFu};
        image->SetBits(texels, 2, 2, true);
        return image;
    }();
    static Vexa::MemoryImage* canvas = []
    {
        auto* image = new Vexa::MemoryImage();
        image->Create(64, 48);
        return image;
    }();

    Kelv::kelvParticleSystem system(fuzzfile::Write(data, size).c_str(), sprite, 20.0f, true);
    system.Play(3);
    system.Fire();
    for (int step = 0; step < 6; ++step)
    {
        system.Update(0.05f);
        system.MoveTo(system.mLocation.x + 3.0f, system.mLocation.y, false);
    }
    Vexa::Graphics g(canvas);
    system.Render(&g);
    return 0;
}
