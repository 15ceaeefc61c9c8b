// What the shot tools (roomshot, minigameshot) share: an application object without window or sound
// output that loads a data folder's game resources as the game does, and the writing of an 800 x 600
// picture of 0xAARRGGBB pixels as an opaque PNG file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "ImageLib.h"
#include "app/VexaAppBase.h"
#include "display/DDInterface.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "sound/DSoundManager.h"

namespace gmtools
{
// The application object every image registers with; no window, no sound output.
class ShotApp : public Vexa::VexaAppBase
{
public:
    ShotApp()
    {
        mNoSoundNeeded = true;
        mWidth = 800;
        mHeight = 600;
        mDDInterface = new Vexa::DDInterface(this);
        mSoundManager = new Vexa::DSoundManager(nullptr, false);
    }

    // The properties and the "Init" and "Game" resource groups of the data folder named by GRAVEMONT_DATA;
    // false (with the reason printed after the tool's name) when they cannot be loaded.
    bool LoadGameResources(const char* tool)
    {
        LoadProperties("properties/default.xml", false, false);
        Vexa::ResourceManager* resources = mResourceManager;
        if (resources->ParseResourcesFile("properties\\resources.xml") && resources->LoadResources("Init") &&
            resources->LoadResources("Game") && Vexa::ExtractInitResources(resources) &&
            Vexa::ExtractGameResources(resources))
            return true;
        std::fprintf(stderr, "%s: %s\n", tool, resources->GetErrorText().c_str());
        return false;
    }
};

// The 800 x 600 pixels as an opaque PNG file; false (printed) when it cannot be written.
inline bool WriteScreenPng(const char* tool, const std::string& path, const uint32_t* bits)
{
    ImageLib::Image picture;
    picture.mWidth = 800;
    picture.mHeight = 600;
    picture.mBits = new uint32_t[800 * 600];
    for (int i = 0; i < 800 * 600; ++i)
        picture.mBits[i] = bits[i] | 0xFF000000u;
    if (ImageLib::WritePNGImage(path, &picture))
        return true;
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
    return false;
}
} // namespace gmtools
