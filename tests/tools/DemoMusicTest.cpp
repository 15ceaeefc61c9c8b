// The demo data's music list: ten songs in the game's order, each loading through the music back end
// over the real music library, and the tracker modules sounding.
#include "audio/AudioMixer.h"
#include "data/XMLParser.h"
#include "sound/BassMusicInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST(DemoMusicTest, TheTenSongsOfTheMusicListLoadAndPlay)
{
    const std::string data = std::string(GM_BINARY_DIR) + "/Resources";
    setenv("GRAVEMONT_DATA", data.c_str(), 1);
    Platform::AudioMixer::Get().SetOffline(true);
    {
        Vexa::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(data + "/properties/music.xml"));
        std::vector<std::pair<std::string, std::string>> songs;
        Vexa::XMLElement element;
        while (parser.NextElement(&element))
            if (element.mType == Vexa::XMLElement::TYPE_START && element.mAttributes.count("path") != 0)
                songs.emplace_back(element.mValue, element.mAttributes["path"]);
        const std::vector<std::string> names = {"MainMenu", "Credits", "Hallway",  "Puzzle",    "Match3",
                                                "Ropes",    "FlyGame", "FishGame", "SimonSays", "LastItem"};
        ASSERT_EQ(songs.size(), names.size());
        Vexa::BassMusicInterface music(nullptr);
        music.SetVolume(1.0);
        bool sawModule = false;
        for (size_t id = 0; id < songs.size(); id++)
        {
            EXPECT_EQ(songs[id].first, names[id]);
            // The list names the files relative to the data folder, as the game hands them over.
            ASSERT_TRUE(music.LoadMusic(static_cast<int>(id), songs[id].second)) << songs[id].second;
            sawModule = sawModule || music.mMusicMap[static_cast<int>(id)].mHMusic != 0;
            music.PlayMusic(static_cast<int>(id), 0, false);
            std::vector<int16_t> out(2 * 22050);
            Platform::AudioMixer::Get().Mix(out.data(), 22050);
            int loudest = 0;
            for (int16_t value : out)
                loudest = std::max(loudest, std::abs(static_cast<int>(value)));
            EXPECT_GT(loudest, 1000) << songs[id].second;
            music.StopMusic(static_cast<int>(id));
        }
        EXPECT_TRUE(sawModule);
    }
    Platform::AudioMixer::Get().SetOffline(false);
    unsetenv("GRAVEMONT_DATA");
}
} // namespace
