// Fuzz target of the story file: any bytes as "data/story/story.txt", read and cut into pages by the story
// screen's constructor as the game does (the first level's line), typed and paged through; then every
// other line is decoded and cut into pages too. The screen's background picture is a stand-in.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "MeasureFont.h"
#include "StandInPictures.h"
#include "core/Common.h"
#include "resids/Res.h"
#include "screens/StoryScreen.h"
#include "widgets/WidgetManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static gmtest::HeadlessApp* app = []
    {
        setenv("GRAVEMONT_HEADLESS", "1", 1);
        const std::string folder = fuzzfile::MakeFolder("storyfile");
        std::filesystem::create_directories(std::filesystem::path(folder) / "data" / "story");
        if (chdir(folder.c_str()) != 0)
            std::abort();
        fuzzfile::WriteStandInPictures(folder, {"images/storyscreens/story_bg"});
        Vexa::FONT_ITEMCOUNT = new fuzzfont::MeasureFont();
        auto* headless = new gmtest::HeadlessApp();
        headless->SetString("IDS_CONTINUE", L"Continue");
        return headless;
    }();

    FILE* file = std::fopen("data/story/story.txt", "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size))
        std::abort();
    std::fclose(file);

    auto* screen = new GameScreens::StoryScreen(nullptr, "", "");
    app->mWidgetManager->AddWidget(screen);
    for (int tick = 0; tick < 50; tick++)
    {
        screen->Update();
        if (tick % 10 == 9)
            screen->MouseUp(10, 10);
    }
    screen->ButtonPress(GameScreens::StoryScreen::BUTTON_PREVIOUS);
    app->mWidgetManager->RemoveWidget(screen);
    app->ProcessSafeDeleteList();

    for (const std::string& line : GameScreens::StoryScreen::ReadStoryLines("data/story/story.txt"))
        GameScreens::StoryScreen::CutIntoPages(Vexa::XMLDecodeString(line), Vexa::FONT_ITEMCOUNT, 330, 920);
    return 0;
}
