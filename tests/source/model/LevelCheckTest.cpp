// Damaged level data in a copy of the demo data folder, met through the game model: every damage is shown
// once as a fatal error naming its file (and line), the level is not played, the program is asked to end,
// and the player's files are left as they were. The demo data itself passes the check.
#include "ModelFixtures.h"

#include <filesystem>
#include <random>
#include <regex>
#include <unistd.h>

#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "Win32Compat.h"
#include "model/LevelCheck.h"
#include "model/Profile.h"
#include "room/RoomViewer.h"
#include "screens/StoryScreen.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
namespace fs = std::filesystem;

// The room file behind the level's door of that number, as the level file names it.
std::string DoorRoom(const std::string& levelFile, int door)
{
    // Reads the whole level file and scans each opening Door tag in turn, returning the room_name
    // of the first tag whose ID equals the number asked for.
    const std::string text = gmtest::ReadFile(levelFile);
    // The tag pattern stops at the first '>', so every attribute of one Door element is inside
    // each match whatever its order.
    const std::regex tag("<Door [^>]*>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it)
    {
        const std::string element = it->str();
        std::smatch id;
        std::smatch room;
        // ID and room_name are searched separately within the one element, so their order in the
        // tag does not matter; a Door without a room_name is passed over.
        if (std::regex_search(element, id, std::regex("ID=\"(\\d+)\"")) && std::stoi(id[1]) == door &&
            std::regex_search(element, room, std::regex("room_name=\"([^\"]*)\"")))
            return room[1];
    }
    // Empty when no Door carries that ID; SetUp asserts against this.
    return "";
}

// The picture file of a path as the data names it (without its extension).
std::string PictureFile(const std::string& data, const std::string& path)
{
    // Data names pictures without an extension, so the folder is searched for a file of the same
    // stem: data "/t/copy" and path "images/rooms/bg" give folder "/t/copy/images/rooms" and stem
    // "bg", matching "bg.png".
    const fs::path folder = fs::path(data) / fs::path(path).parent_path();
    const std::string stem = fs::path(path).filename().string();
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().stem() == stem)
            return entry.path().string();
    // Empty when no file in the folder has that stem.
    return "";
}

// In a room file: a multi-part item's name, the element of its first part and that part's position
// attribute.
const char* const kMultiItemFirstPart =
    "<Item name=\"([^\"]*)\" item_type=\"multi_item\">\\s*(<Item [^>]*(position=\"[^\"]*\")[^>]*>)";

// "on Line N" of the match's first character in the text.
std::string LineOf(const std::string& text, const std::smatch& match)
{
    return "on Line " + std::to_string(1 + std::count(text.begin(), text.begin() + match.position(), '\n'));
}

// The value of the first attribute of that name in the text, or empty if there is none.
std::string AttributeOf(const std::string& text, const std::string& name)
{
    std::smatch value;
    // The leading space in the pattern keeps "path" from matching the tail of "background_path".
    return std::regex_search(text, value, std::regex(" " + name + "=\"([^\"]*)\"")) ? value[1].str() : "";
}

// Each test damages its own copy of the demo data, so the demo data stays untouched.
class LevelCheckTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before its folder helper is used.
        ModelTest::SetUp();
        mData = OwnDataFolder();
        // A recursive copy of the demo data, so every damage below only touches this copy.
        fs::copy(modeltest::DemoData(), mData, fs::copy_options::recursive);
        mLevel1 = mData + "/data/levels/Level1.xml";
        // Door 0's and door 1's rooms, as paths relative to the data copy's root; they are joined
        // with mData wherever a file is read or written.
        mKitchen = DoorRoom(mLevel1, 0);
        mAttic = DoorRoom(mLevel1, 1);
        // A fatal failure here stops the test before its body runs on a level without those doors.
        ASSERT_FALSE(mKitchen.empty());
        ASSERT_FALSE(mAttic.empty());
    }

    // The data copy as the build wrote it again.
    void Restore()
    {
        // overwrite_existing puts damaged files back and recreates removed ones; files added
        // beside the data, such as the pictures written by a test, are not removed.
        fs::copy(modeltest::DemoData(), mData,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // Replaces only the first occurrence of the text in a file of the data copy.
    void Edit(const std::string& relative, const std::string& from, const std::string& to)
    {
        std::string text = gmtest::ReadFile(mData + "/" + relative);
        const size_t at = text.find(from);
        // The text must be present, so a change in the demo data fails here instead of leaving a
        // case with nothing damaged; a fatal failure ends only Edit, not the calling test.
        ASSERT_NE(at, std::string::npos) << from << " in " << relative;
        text.replace(at, from.size(), to);
        ASSERT_TRUE(gmtest::WriteFile(mData + "/" + relative, text));
    }

    // Play of a new player met damage: one fatal error holding every fragment, no story, the program asked
    // to end, and no saved game.
    void ExpectReported(const std::vector<std::string>& fragments)
    {
        // Exactly one message box, so a damage reported twice fails the count.
        EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 1);
        EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, "FATAL ERROR");
        for (const std::string& fragment : fragments)
            EXPECT_NE(gmtest::MessageBoxAnswer::sLastText.find(fragment), std::string::npos)
                << "\"" << fragment << "\" in \"" << gmtest::MessageBoxAnswer::sLastText << "\"";
        // The story screen must not be on top: the level did not start.
        EXPECT_EQ(dynamic_cast<GameScreens::StoryScreen*>(Screen()), nullptr);
        EXPECT_TRUE(App().mShutdownRequested);
        EXPECT_FALSE(Vexa::FileExists(mModel->SavePath()));
        // The test program goes on.
        App().mShutdownRequested = false;
    }

    // Root of the data copy; mLevel1 is a full path, mKitchen and mAttic are relative to this
    // root.
    std::string mData;
    std::string mLevel1;
    std::string mKitchen;
    std::string mAttic;
};
} // namespace

TEST_F(LevelCheckTest, EveryDemoLevelIsWhole)
{
    // Check returns an empty string for a level that passes and a report text otherwise; the
    // level's name is streamed so a failure says which one.
    for (int level = 1; level <= GamePlay::CurrentGameState::kLevelCount; ++level)
        EXPECT_EQ(GamePlay::LevelCheck::Check("Level" + std::to_string(level)), "") << "Level" << level;
}

TEST_F(LevelCheckTest, DamagedDataIsReportedOnceAndTheLevelIsNotPlayed)
{
    // The kitchen read once before any damage; cases that rewrite the kitchen work from this
    // unchanged text.
    const std::string kitchenText = gmtest::ReadFile(mData + "/" + mKitchen);
    const std::string background = AttributeOf(kitchenText, "background_path");
    // The first item of the kitchen to be found (no decoration), the picture it shows.
    std::smatch found;
    // The negative lookahead skips any Item tag holding decoration="true" anywhere before its '>',
    // so the first remaining Item tag is taken.
    ASSERT_TRUE(
        std::regex_search(kitchenText, found, std::regex("<Item (?![^>]*decoration=\"true\")[^>]*>")));
    const std::string itemPicture = AttributeOf(found.str(), "path");
    const std::string itemName = AttributeOf(found.str(), "name");
    // Kept with its attribute name and quotes so Edit finds exactly this attribute and no other
    // number.
    const std::string itemPosition = "position=\"" + AttributeOf(found.str(), "position") + "\"";
    const std::string itemLine = LineOf(kitchenText, found);
    // A multi-part item of the kitchen and the place of one of its parts.
    std::smatch multi;
    // Group 1 is the multi-part item's name, group 3 its first part's whole position attribute.
    ASSERT_TRUE(std::regex_search(kitchenText, multi, std::regex(kMultiItemFirstPart)));
    const std::string multiName = multi[1];
    const std::string partPosition = multi[3];
    const std::string offRoom = "lies mostly outside the room's picture, where a player cannot click it";
    // A folder outside the data copy, for pictures that exist but must not be reachable.
    const std::string elsewhere = gmtest::MakeTempDir("elsewhere");
    // The file parts of the reports, as the model names the damaged files.
    const std::string level = "in File 'data/levels/Level1.xml'";
    const std::string kitchen = "in File '" + mKitchen + "'";

    // The name traces the case, damage runs after a new player is made, and every fragment must
    // appear in the one report.
    struct Case
    {
        const char* name;
        std::function<void()> damage;
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases = {
        {"a room cut in the middle of an element",
         [&]
         {
             // Cuts nine characters into the first Item element at or after the middle: with 2000
             // characters and "<Item" at 1040, the first 1049 are kept, ending on "<Item nam".
             const size_t cut = kitchenText.find("<Item", kitchenText.size() / 2) + 9;
             ASSERT_TRUE(gmtest::WriteFile(mData + "/" + mKitchen, kitchenText.substr(0, cut)));
         },
         {"Unexpected End of File on Line", kitchen}},
        {"64 random bytes in the level file",
         [&]
         {
             std::string text = gmtest::ReadFile(mLevel1);
             // A fixed seed makes the same 64 bytes on every run.
             std::mt19937 random(64);
             // The second Door tag; searching from one past the first occurrence skips it, and the
             // 64 bytes overwrite the text from there.
             const size_t at = text.find("<Door", text.find("<Door") + 1);
             for (size_t i = 0; i < 64; ++i)
                 text[at + i] = static_cast<char>(random() & 0xFF);
             ASSERT_TRUE(gmtest::WriteFile(mLevel1, text));
         },
         {" on Line ", level}},
        {"a missing room file",
         [&] { fs::remove(mData + "/" + mAttic); },
         {"Unable to open file " + mAttic + " on Line", level}},
        {"a missing background picture",
         [&] { fs::remove(PictureFile(mData, background)); },
         {"Failed to load image: " + background + " on Line 1 " + kitchen}},
        {"an empty background picture",
         [&] { fs::resize_file(PictureFile(mData, background), 0); },
         {"Failed to load image: " + background + " on Line 1 " + kitchen}},
        {"a missing item picture",
         [&] { fs::remove(PictureFile(mData, itemPicture)); },
         {"Failed to load image: " + itemPicture + " on Line", kitchen}},
        {"a count of items the rooms cannot give",
         [&]
         {
             // The level's own total is read first so Edit swaps exactly that attribute.
             const std::string total = AttributeOf(gmtest::ReadFile(mLevel1), "total_items");
             Edit("data/levels/Level1.xml", "total_items=\"" + total + "\"", "total_items=\"99999999\"");
         },
         {"total_items 99999999 is more than the", "on Line 1 " + level}},
        {"an animation grid wider than its picture",
         [&] {
             // cols="N" becomes cols="99999999" x="N": the old value moves into another attribute
             // and the element stays well-formed.
             Edit(mAttic, "item_type=\"anim_item\" cols=\"",
                  "item_type=\"anim_item\" cols=\"99999999\" x=\"");
         },
         {"Invalid cols 99999999 for a picture", "in File '" + mAttic + "'"}},
        {"a door's room outside the data folder",
         [&]
         {
             // The kitchen is copied beside the data copy, so the file really exists and only the
             // rule on the data folder can fail.
             fs::copy_file(mData + "/" + mKitchen, mData + "/../outside.xml",
                           fs::copy_options::overwrite_existing);
             // From the data root, "data/.." is the root and the second ".." its parent, where
             // outside.xml was copied.
             Edit("data/levels/Level1.xml", "room_name=\"" + mKitchen + "\"",
                  "room_name=\"data/../../outside.xml\"");
         },
         {"Path outside the data folder: data/../../outside.xml on Line", level}},
        {"a background outside the data folder",
         [&]
         {
             // The picture is copied next to the data copy, so "../stem" would load if paths were
             // not confined.
             const std::string picture = PictureFile(mData, background);
             fs::copy_file(picture, mData + "/../" + fs::path(picture).filename().string(),
                           fs::copy_options::overwrite_existing);
             Edit(mKitchen, "background_path=\"" + background + "\"",
                  "background_path=\"../" + fs::path(picture).stem().string() + "\"");
         },
         {"Path outside the data folder: ../", "on Line 1 " + kitchen}},
        {"a background at an absolute path outside the data folder",
         [&]
         {
             // Same as above, but named by an absolute path into the other folder.
             const std::string picture = PictureFile(mData, background);
             fs::copy_file(picture, elsewhere + "/" + fs::path(picture).filename().string(),
                           fs::copy_options::overwrite_existing);
             Edit(mKitchen, "background_path=\"" + background + "\"",
                  "background_path=\"" + elsewhere + "/" + fs::path(picture).stem().string() + "\"");
         },
         {"Path outside the data folder: " + elsewhere + "/", "on Line 1 " + kitchen}},
        {"a particle picture above the data folder",
         [&]
         {
             // The effect's picture, named from the data folder in its file ("images/..."), is named from two
             // folders above it instead.
             const std::string effect = "data/particles/rooms/study_motes.psi";
             std::string bytes = gmtest::ReadFile(mData + "/" + effect);
             // Only the six letters of "images" are replaced, keeping its slash: "images/x"
             // becomes "../..//x", hence the double slash expected.
             const size_t at = bytes.find("images/");
             ASSERT_NE(at, std::string::npos);
             bytes.replace(at, 6, "../../");
             ASSERT_TRUE(gmtest::WriteFile(mData + "/" + effect, bytes));
             // Adding the particle element to the kitchen makes the effect file part of the level.
             Edit(mKitchen, "</Room>", "<Particle path=\"" + effect + "\" layer=\"1\"/></Room>");
         },
         {"Path outside the data folder: ../..//", "in File 'data/particles/rooms/study_motes.psi'"}},
        {"a thing to find placed far off its room",
         [&] { Edit(mKitchen, itemPosition, "position=\"99999,99999\""); },
         {"Item '" + itemName + "' " + offRoom, itemLine + " " + kitchen}},
        {"a thing to find placed above the room's top left corner",
         [&] { Edit(mKitchen, itemPosition, "position=\"-40,-40\""); },
         {"Item '" + itemName + "' " + offRoom, itemLine + " " + kitchen}},
        {"a thing to find under the sidebar at the room's right side",
         [&] { Edit(mKitchen, itemPosition, "position=\"725,300\""); },
         {"Item '" + itemName + "' " + offRoom, itemLine + " " + kitchen}},
        {"a part of a multi-part item placed below the room",
         [&] { Edit(mKitchen, partPosition, "position=\"300,900\""); },
         {"A part of item '" + multiName + "' " + offRoom, kitchen}},
        {"a silhouette that no item of the room reveals, before one of a thing to find",
         [&]
         {
             // The silhouette named Nobody comes first, and the report blames the real item's
             // silhouette that follows it.
             Edit(mKitchen, "</Room>",
                  "<Silhouettes><Item name=\"Nobody\" path=\"" + itemPicture +
                      "\" position=\"725,400\"/>"
                      "<Item name=\"" +
                      itemName + "\" path=\"" + itemPicture +
                      "\" position=\"725,480\"/>"
                      "</Silhouettes></Room>");
         },
         {"Silhouette 'Nobody' belongs to no item of the room, so '" + itemName +
              "' after it can never be found",
          itemLine + " " + kitchen}},
        // Last: the working folder holds a picture of the name, the data folder none.
        {"a background found only in the working folder",
         [&]
         {
             // The picture sits in the working folder as secret.png and nowhere in the data, so
             // loading "secret" must fail; this case is last because it changes the working
             // folder.
             fs::copy_file(PictureFile(mData, background), elsewhere + "/secret.png",
                           fs::copy_options::overwrite_existing);
             ASSERT_EQ(chdir(elsewhere.c_str()), 0);
             Edit(mKitchen, "background_path=\"" + background + "\"", "background_path=\"secret\"");
         },
         {"Failed to load image: secret on Line 1 " + kitchen}},
    };
    // The working folder is saved so the chdir of the last case can be undone after the loop.
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts on a fresh board with a new player, damages the data and only then
        // starts the game.
        NewBoard();
        NewPlayer("Dana", false);
        c.damage();
        // The fatal error's message box is answered with OK for this case.
        gmtest::MessageBoxAnswer answer(IDOK);
        mModel->OnMainMenuEvent(4);
        ExpectReported(c.fragments);
        // Nothing of the level was loaded, and the copy is put back before the next case.
        EXPECT_FALSE(mModel->mGameLoaded);
        EXPECT_EQ(mModel->mLevelName, "");
        Restore();
    }
    // The working folder is set back for the tests that follow.
    ASSERT_EQ(chdir(before), 0);
}

TEST_F(LevelCheckTest, ADamagedLevelOfASavedGameLeavesTheGameAsItWas)
{
    // A real saved game: start, leave the story, enter the kitchen, set the time and go back to
    // the hallway.
    NewPlayer("Eli", false);
    mModel->OnMainMenuEvent(4);
    mModel->OnStoryScreenFinished();
    mModel->OnSelectRoom(mKitchen);
    mModel->SetTime(700);
    mModel->OnRoomExitToMap();
    // The saved bytes, compared after the damaged load.
    const std::string saved = gmtest::ReadFile(mModel->SavePath());
    ASSERT_FALSE(saved.empty());

    // The attic goes only after the save, so only loading the saved game meets the damage.
    fs::remove(mData + "/" + mAttic);
    NewBoard();
    mModel->OnSelectUser("Eli");
    gmtest::MessageBoxAnswer answer(IDOK);
    App().mAnswers = {"1000"};
    mModel->OnMainMenuEvent(4);
    // One report naming the missing attic.
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 1);
    EXPECT_NE(gmtest::MessageBoxAnswer::sLastText.find("Unable to open file " + mAttic), std::string::npos);
    EXPECT_TRUE(App().mShutdownRequested);
    App().mShutdownRequested = false;
    EXPECT_FALSE(mModel->mGameLoaded);
    EXPECT_TRUE(mModel->mRooms.empty());
    EXPECT_EQ(mModel->mTimeLeft, 1200);
    // Whatever else happens before the program ends, the saved game stays as it was.
    const std::string path = mModel->SavePath();
    // Leaving the hallway and ending the board must not write over the saved game.
    mModel->OnExitMap();
    EndBoard();
    EXPECT_EQ(gmtest::ReadFile(path), saved);
    // Nothing more was shown while the program wound down.
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 1);
}

TEST_F(LevelCheckTest, ADamagedNextLevelIsReportedAfterTheProgressIsKept)
{
    NewPlayer("Flo", false);
    mModel->OnMainMenuEvent(4);
    // Only level 2 is damaged, after level 1 has started.
    const std::string total = AttributeOf(gmtest::ReadFile(mData + "/data/levels/Level2.xml"), "total_items");
    Edit("data/levels/Level2.xml", "total_items=\"" + total + "\"", "total_items=\"99999999\"");
    gmtest::MessageBoxAnswer answer(IDOK);
    mModel->OnElevatorDoorsNextLevel();
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 1);
    EXPECT_NE(gmtest::MessageBoxAnswer::sLastText.find("in File 'data/levels/Level2.xml'"),
              std::string::npos);
    EXPECT_TRUE(App().mShutdownRequested);
    App().mShutdownRequested = false;
    // Every screen is gone after the report.
    EXPECT_TRUE(Screens().empty());
    GamePlay::Profile stored;
    // The stored profile already holds the next level, so the progress is kept although the level
    // cannot be played.
    ASSERT_TRUE(stored.LoadUser("Flo"));
    EXPECT_EQ(stored.GetCurrentLevel(), 1);
    EXPECT_FALSE(Vexa::FileExists(mModel->SavePath()));
}

TEST_F(LevelCheckTest, AThingToFindIsJudgedAtEveryPlaceItShows)
{
    // A picture of the data copy, every pixel of the colour.
    const auto picture = [this](const std::string& name, int width, int height, uint32_t colour)
    {
        // Writes a picture of the single colour into the copy's images folder and returns its path
        // without extension, the way rooms name pictures.
        EXPECT_TRUE(gmtest::WritePicture(mData + "/images/" + name + ".png", width, height, colour));
        return "images/" + name;
    };
    const std::string clear = picture("clear", 188, 47, 0x1FFFFFFF);
    const std::string dot = picture("dot", 1, 1, 0xFFFFFFFF);
    // The attic's spider, an animated item to find, and its line.
    const std::string atticText = gmtest::ReadFile(mData + "/" + mAttic);
    std::smatch spider;
    // The spider's opening tag, used both to find its line and as the text the cases replace.
    ASSERT_TRUE(std::regex_search(atticText, spider, std::regex("<Item name=\"Spider\"[^>]*>")));
    const std::string spiderLine = LineOf(atticText, spider) + " in File '" + mAttic + "'";
    // A multi-part item of the kitchen and one of its parts.
    const std::string kitchenText = gmtest::ReadFile(mData + "/" + mKitchen);
    std::smatch multi;
    ASSERT_TRUE(std::regex_search(kitchenText, multi, std::regex(kMultiItemFirstPart)));
    const std::string multiName = multi[1];
    // The first part's whole element, so a case can replace it entirely.
    const std::string part = multi[2];
    const std::string partPosition = multi[3];
    const std::string offRoom = "lies mostly outside the room's picture";

    struct Case
    {
        const char* mName;
        std::string mFile;
        std::string mFrom;
        std::string mTo;
        std::vector<std::string> mFragments; // none: the level passes
    };
    // The spider's element with the attributes given ("name=value ...") in place of its own.
    const auto spiderAt = [&](const std::string& attributes)
    {
        // Each case starts from the spider's own element text.
        std::string element = spider.str();
        const std::regex attribute("(\\w+)=\"([^\"]*)\"");
        for (std::sregex_iterator it(attributes.begin(), attributes.end(), attribute), end; it != end; ++it)
        {
            const std::string name = (*it)[1];
            std::smatch old;
            // An attribute the spider already has is replaced with its leading space:
            // position="10,20" becomes position="-160,45".
            if (std::regex_search(element, old, std::regex(" " + name + "=\"[^\"]*\"")))
                element.replace(static_cast<size_t>(old.position()), static_cast<size_t>(old.length()),
                                " " + it->str());
            else
                element.insert(element.rfind('/'), " " + it->str());
        }
        // An attribute it lacks is inserted before the last '/' of the tag, that is, ahead of its
        // closing "/>".
        return element;
    };
    // The first case starts off the picture but crosses it, so it passes; resting there, or
    // travelling only beside the picture, fails.
    const std::vector<Case> cases = {
        {"running in from the side, resting off the picture between crossings",
         mAttic,
         spider.str(),
         spiderAt("position=\"-160,45\" start_point=\"-160,45\" end_point=\"300,45\" idle_time=\"0\""),
         {}},
        {"running along the picture's left side, wholly off it",
         mAttic,
         spider.str(),
         spiderAt("position=\"-160,45\" start_point=\"-160,45\" end_point=\"-100,500\" idle_time=\"0\""),
         {"Item 'Spider' " + offRoom, spiderLine}},
        {"resting off the picture without travel",
         mAttic,
         spider.str(),
         spiderAt("position=\"-160,45\" start_point=\"-160,45\" end_point=\"-160,45\" idle_time=\"0\""),
         {"Item 'Spider' " + offRoom, spiderLine}},
        {"a picture with nothing to click",
         mAttic,
         spider.str(),
         spiderAt("path=\"" + clear + "\" position=\"-160,45\" start_point=\"-160,45\" end_point=\"300,45\""),
         {"Item 'Spider' has a picture with nothing a player can click", spiderLine}},
        {"a picture of one pixel in the room",
         mAttic,
         spider.str(),
         spiderAt("path=\"" + dot +
                  "\" cols=\"1\" play_frames=\"0,0\" position=\"300,300\" start_point=\"300,300\""),
         {}},
        // The room reads a multi-part item's parts as plain items, which never move: the part's travel is
        // not the room's, and it stays where it rests.
        {"a part of a multi-part item given a travel in from below the room",
         mKitchen,
         part,
         std::string(part).replace(part.find(partPosition), partPosition.size(),
                                   "position=\"300,900\" item_type=\"anim_item\" start_point=\"300,900\" "
                                   "end_point=\"300,300\" play_time=\"100\""),
         {"A part of item '" + multiName + "' " + offRoom, "in File '" + mKitchen + "'"}},
    };
    // Each case edits the data, runs the check without the game model, and restores the copy
    // afterwards.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Edit(c.mFile, c.mFrom, c.mTo);
        const std::string report = GamePlay::LevelCheck::Check("Level1");
        // A case with no fragments must pass with an empty report.
        if (c.mFragments.empty())
            EXPECT_EQ(report, "");
        for (const std::string& fragment : c.mFragments)
            EXPECT_NE(report.find(fragment), std::string::npos)
                << "\"" << fragment << "\" in \"" << report << "\"";
        Restore();
    }

    // The spider that runs in from the side, at Play: the level starts.
    Edit(mAttic, spider.str(), cases[0].mTo);
    // The passing edit is applied again and played: no message box, the story shows and the game
    // is loaded.
    NewBoard();
    NewPlayer("Gus", false);
    gmtest::MessageBoxAnswer answer(IDOK);
    mModel->OnMainMenuEvent(4);
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, 0);
    EXPECT_NE(dynamic_cast<GameScreens::StoryScreen*>(Screen()), nullptr);
    EXPECT_TRUE(mModel->mGameLoaded);
}
