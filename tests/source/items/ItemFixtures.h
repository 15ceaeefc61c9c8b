// Fixtures of the scene item tests: pictures written as PNG files into a test folder, the headless
// application the items load them through, and a game model that records the bonuses reported to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessApp.h"
#include "ImageLib.h"
#include "TestEnvironment.h"
#include "data/XMLParser.h"
#include "model/CurrentGameState.h"
#include "rasterizer/SWTri.h"

namespace itemtest
{
// Writes a width x height PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB; returns its path.
inline std::string WritePicture(const std::string& folder, const std::string& name, int width, int height,
                                const std::function<uint32_t(int, int)>& pixel)
{
    ImageLib::Image picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = new uint32_t[static_cast<size_t>(width) * height];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.mBits[static_cast<size_t>(y) * width + x] = pixel(x, y);
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(ImageLib::WritePNGImage(path, &picture)) << path;
    return path;
}

// 40 x 40: the alpha of pixel (x, y) is y * 40 + x up to 255 (so (31, 0) has 31 and (32, 0) has 32, and
// from row 7 on every pixel is opaque); colour 200, 100, 50.
inline uint32_t AlphaRamp(int x, int y)
{
    const uint32_t alpha = static_cast<uint32_t>(std::min(255, y * 40 + x));
    return alpha << 24 | 0xC86432u;
}

// The first start tag of the XML text, read into element by parser.
inline bool FirstStartTag(Vexa::XMLParser& parser, Vexa::XMLElement& element, const std::string& text)
{
    parser.SetStringSource(text);
    while (parser.NextElement(&element))
        if (element.mType == Vexa::XMLElement::TYPE_START)
            return true;
    return false;
}

// Every test runs with a headless application (items load pictures through it) and a folder of its own.
class ItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's folder is the data folder: items name their pictures there.
        mFolder = gmtest::MakeTempDir("items");
        setenv("GRAVEMONT_DATA", mFolder.c_str(), 1);
        // The game registers the software triangle routines before anything is drawn; bloom needs them.
        Vexa::SWTri_AddAllDrawTriFuncs();
    }
    void TearDown() override { unsetenv("GRAVEMONT_DATA"); }

    std::string Ramp() { return WritePicture(mFolder, "ramp.png", 40, 40, AlphaRamp); }

    gmtest::HeadlessApp mApp;
    std::string mFolder;
};

// The game model's bonus report, recorded. Without a board: no screen is shown.
class RecordingGameState : public GamePlay::CurrentGameState
{
public:
    RecordingGameState() : GamePlay::CurrentGameState(nullptr, false) {}
    void OnBonusItem(int bonusType) override { mBonuses.push_back(bonusType); }

    std::vector<int> mBonuses;
};
} // namespace itemtest
