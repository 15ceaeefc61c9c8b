// The game started on damaged copies of its data folder (DamagedData.h).
#include "e2e/DamagedData.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <vector>

#include "e2e/DamagedSaves.h"
#include "e2e/ScriptedPlayer.h"

namespace e2e
{
namespace
{
namespace fs = std::filesystem;

// Every check in this play goes through here, so the first step that does not hold throws a
// Failure and ends the whole play.
void Expect(bool holds, const std::string& failure)
{
    if (!holds)
        throw Failure(failure);
}

void WriteWhole(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    // The stream is tested after close() so that a write that fails only when the buffered bytes
    // are flushed still counts as a failure.
    Expect(static_cast<bool>(file), "cannot write " + path);
}

// The text with its first "from" replaced by "to"; a failure when it holds no "from".
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match is replaced: Replaced("a=1 a=1", "a=1", "a=2") gives "a=2 a=1".
    const size_t at = text.find(from);
    Expect(at != std::string::npos, "the data holds no " + from);
    return text.replace(at, from.size(), to);
}

// The leading space in the pattern keeps " name=" from matching inside "room_name=". The first
// match wins, and an absent attribute gives "".
std::string AttributeOf(const std::string& text, const std::string& name)
{
    std::smatch value;
    return std::regex_search(text, value, std::regex(" " + name + "=\"([^\"]*)\"")) ? value[1].str() : "";
}

// The room file behind the level's door of that number, as the level file names it.
std::string DoorRoom(const std::string& level, int door)
{
    // Each opening <Door ...> tag is scanned, and its ID is compared as text, so door 0 matches
    // ID="0" but not ID="00". The result is "" when no door matches, and the caller checks for
    // that.
    const std::regex tag("<Door [^>]*>");
    for (auto it = std::sregex_iterator(level.begin(), level.end(), tag); it != std::sregex_iterator(); ++it)
        if (AttributeOf(it->str(), "ID") == std::to_string(door))
            return AttributeOf(it->str(), "room_name");
    return "";
}

// The picture file of a path as the data names it (without its extension).
std::string PictureFile(const std::string& data, const std::string& path)
{
    // The data names pictures without an extension, so the parent folder is searched for an entry
    // whose stem equals the last part of the path. For example, "pics/kitchen" finds
    // "pics/kitchen.png". A missing folder or no match throws.
    const fs::path folder = fs::path(data) / fs::path(path).parent_path();
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().stem() == fs::path(path).filename())
                return entry.path().string();
    throw Failure("no picture file for " + path);
}

// One damage to make on a fresh copy, with the frames folder and the report text that go with it.
struct Damage
{
    const char* mWhat;
    const char* mName; // of the frames' folder
    // Damages the copy (its path given) and returns what the report must hold besides the file's name.
    std::function<std::string(const std::string&)> mMake;
    std::string mFile; // the file the report must name
};
} // namespace

void PlayDamagedData(Session& session, const std::string& gameData)
{
    const std::string data = session.Options().mDataFolder;
    const std::string levelPath = "data/levels/Level1.xml";
    // The level and kitchen texts are read from the untouched game data, not the copy, so each
    // damage starts from the same text.
    const std::string level = ReadWholeFile(gameData + "/" + levelPath);
    const std::string kitchen = DoorRoom(level, 0);
    const std::string attic = DoorRoom(level, 1);
    Expect(!kitchen.empty() && !attic.empty(), "the first level has no rooms behind its first doors");
    const std::string kitchenText = ReadWholeFile(gameData + "/" + kitchen);
    const std::string workingFolderPicture = "gravemont-working-folder-picture";

    const std::vector<Damage> damages = {
        {"a room file cut in the middle of an element", "room-cut",
         [&](const std::string& copy)
         {
             // The cut keeps 9 bytes from the first "<Item" at or past the middle, that is the tag
             // name and four more characters, so the file ends inside an element.
             WriteWhole(copy + "/" + kitchen,
                        kitchenText.substr(0, kitchenText.find("<Item", kitchenText.size() / 2) + 9));
             return std::string("Unexpected End of File on Line");
         },
         kitchen},
        {"64 random bytes in the level file", "level-noise",
         [&](const std::string& copy)
         {
             std::string text = level;
             // The fixed seed gives the same 64 bytes on every run. They overwrite the text from
             // the start of the second <Door tag.
             std::mt19937 random(64);
             const size_t at = text.find("<Door", text.find("<Door") + 1);
             for (size_t i = 0; i < 64; ++i)
                 text[at + i] = static_cast<char>(random() & 0xFF);
             WriteWhole(copy + "/" + levelPath, text);
             // Only " on Line " is expected, since which line is reported depends on the random
             // bytes.
             return std::string(" on Line ");
         },
         levelPath},
        {"a missing background picture", "background-missing",
         [&](const std::string& copy)
         {
             const std::string background = AttributeOf(kitchenText, "background_path");
             fs::remove(PictureFile(copy, background));
             return "Failed to load image: " + background;
         },
         kitchen},
        {"an empty item picture", "item-empty",
         [&](const std::string& copy)
         {
             std::smatch item;
             // The negative lookahead skips tags marked decoration="true", so the match is the
             // first Item tag that is a thing to find.
             Expect(
                 std::regex_search(kitchenText, item, std::regex("<Item (?![^>]*decoration=\"true\")[^>]*>")),
                 "the kitchen has no item to find");
             const std::string picture = AttributeOf(item.str(), "path");
             fs::resize_file(PictureFile(copy, picture), 0);
             return "Failed to load image: " + picture;
         },
         kitchen},
        {"a thing to find placed far off its room", "item-off-room",
         [&](const std::string& copy)
         {
             std::smatch item;
             Expect(
                 std::regex_search(kitchenText, item, std::regex("<Item (?![^>]*decoration=\"true\")[^>]*>")),
                 "the kitchen has no item to find");
             // The exact attribute text is rebuilt so that the position is replaced inside the
             // item's tag, and then that tag is replaced in the file.
             const std::string position = "position=\"" + AttributeOf(item.str(), "position") + "\"";
             WriteWhole(copy + "/" + kitchen,
                        Replaced(kitchenText, item.str(),
                                 Replaced(item.str(), position, "position=\"99999,99999\"")));
             return "Item '" + AttributeOf(item.str(), "name") + "' lies mostly outside the room's picture";
         },
         kitchen},
        {"a room picture found only in the game's working folder", "background-working-folder",
         [&](const std::string& copy)
         {
             // The game is started in this program's working folder.
             const std::string background = AttributeOf(kitchenText, "background_path");
             // The picture is copied into the current working folder under a fixed name, and the
             // room is pointed at that bare name. The expected report requires that the game does
             // not find it there, that is, it loads pictures only through its data folder.
             const fs::path picture = PictureFile(copy, background);
             fs::copy_file(picture,
                           fs::current_path() / (workingFolderPicture + picture.extension().string()),
                           fs::copy_options::overwrite_existing);
             WriteWhole(copy + "/" + kitchen, Replaced(kitchenText, "background_path=\"" + background + "\"",
                                                       "background_path=\"" + workingFolderPicture + "\""));
             return "Failed to load image: " + workingFolderPicture;
         },
         kitchen},
        {"a count of items the rooms cannot give", "total-items",
         [&](const std::string& copy)
         {
             // The first total_items in the level text is taken, and it is replaced by a count no
             // rooms can give.
             const std::string total = "total_items=\"" + AttributeOf(level, "total_items") + "\"";
             WriteWhole(copy + "/" + levelPath, Replaced(level, total, "total_items=\"99999999\""));
             return std::string("total_items 99999999");
         },
         levelPath},
        {"an animation grid wider than its picture", "anim-cols",
         [&](const std::string& copy)
         {
             const std::string text = ReadWholeFile(copy + "/" + attic);
             // The original cols value becomes the value of a new x attribute, so the tag stays
             // well formed while cols reads 99999999.
             WriteWhole(copy + "/" + attic, Replaced(text, "item_type=\"anim_item\" cols=\"",
                                                     "item_type=\"anim_item\" cols=\"99999999\" x=\""));
             return std::string("Invalid cols 99999999");
         },
         attic},
        {"a door's room outside the data folder", "room-outside",
         [&](const std::string& copy)
         {
             // The copied room sits beside the data folder, where "data/../../outside.xml" leads.
             // The file exists, so the report must come from the path check and not from a missing
             // file.
             fs::copy_file(copy + "/" + kitchen, copy + "/../outside.xml",
                           fs::copy_options::overwrite_existing);
             WriteWhole(copy + "/" + levelPath, Replaced(level, "room_name=\"" + kitchen + "\"",
                                                         "room_name=\"data/../../outside.xml\""));
             return std::string("Path outside the data folder: data/../../outside.xml");
         },
         levelPath},
    };

    // The log is shared by every start. The text already in it is read before each start, so that
    // only the new output is checked.
    const std::string log = session.Options().mRunFolder + "/game.log";
    for (const Damage& damage : damages)
    {
        // A fresh copy is made for each damage so that damages never add up.
        fs::remove_all(data);
        fs::create_directories(data);
        fs::copy(gameData, data, fs::copy_options::recursive);
        const std::string expected = damage.mMake(data);
        const std::string before = ReadWholeFile(log);

        PlayOptions options;
        options.mUntil = "story-level1";
        options.mBonusItems = false;
        options.mFramesPerScreen = 1;
        options.mFramesFolder = session.Options().mRunFolder + "/frames/" + damage.mName;
        fs::create_directories(options.mFramesFolder);
        session.Start();
        // played stays false when the player throws a Failure. The game is expected to end at its
        // fatal error, so a run that completes is the failure here.
        bool played = false;
        try
        {
            ScriptedPlayer player(session, options);
            player.Run();
            played = true;
        }
        catch (const Failure&)
        {
            // The game ends at Play: the player finds it gone.
        }
        Expect(!played, std::string("the level was played after ") + damage.mWhat);
        // The game gets 60 seconds to end by itself after the report.
        Expect(session.Process().WaitEnd(60000), std::string("the game did not end after ") + damage.mWhat);
        Expect(session.Process().EndDescription() == "exit status 1", std::string("the game ended with ") +
                                                                          session.Process().EndDescription() +
                                                                          " after " + damage.mWhat);
        const std::string output = ReadWholeFile(log).substr(before.size());
        // Exactly one fatal error must be reported: no more than one report for one damage, and
        // none missing.
        Expect(Count(output, "FATAL ERROR") == 1,
               std::to_string(Count(output, "FATAL ERROR")) + " fatal errors after " + damage.mWhat);
        Expect(output.find("in File '" + damage.mFile + "'") != std::string::npos &&
                   output.find(expected) != std::string::npos,
               std::string("the report of ") + damage.mWhat + " does not name " + damage.mFile + " with \"" +
                   expected + "\":\n" + output);
        const std::string sanitizer = session.SanitizerLines();
        Expect(sanitizer.empty(), "sanitizer report:\n" + sanitizer);
        session.Window().Forget();
        session.Note(std::string(damage.mWhat) + ": reported once, naming " + damage.mFile +
                     "; the game ended by itself");
        // The picture left in the working folder by the working-folder damage is removed after
        // every damage, whatever its extension.
        for (const auto& entry : fs::directory_iterator(fs::current_path()))
            if (entry.path().stem() == workingFolderPicture)
                fs::remove(entry.path());
    }

    // No damage: a thing to find that rests off its room between crossings and runs in over it in its play
    // phase, as a mouse running in from the side, is one a player can click. The level starts.
    fs::remove_all(data);
    fs::create_directories(data);
    fs::copy(gameData, data, fs::copy_options::recursive);
    const std::string atticText = ReadWholeFile(data + "/" + attic);
    std::smatch spider;
    Expect(std::regex_search(atticText, spider, std::regex("<Item name=\"Spider\"[^>]*>")),
           "the attic has no spider");
    // The spider rests at x -160, left of the room's picture, and runs to x 300 with no idle time,
    // so it runs in at once. A missing attribute makes Replaced fail, since "name=\"\"" is then
    // not found.
    std::string runner = spider.str();
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"position", "-160,45"},
                                                          {"start_point", "-160,45"},
                                                          {"end_point", "300,45"},
                                                          {"idle_time", "0"}})
        runner =
            Replaced(runner, name + "=\"" + AttributeOf(runner, name) + "\"", name + "=\"" + value + "\"");
    WriteWhole(data + "/" + attic, Replaced(atticText, spider.str(), runner));
    const std::string before = ReadWholeFile(log);
    PlayOptions options;
    options.mUntil = "story-level1";
    options.mBonusItems = false;
    options.mFramesPerScreen = 1;
    options.mFramesFolder = session.Options().mRunFolder + "/frames/spider-runs-in";
    fs::create_directories(options.mFramesFolder);
    session.Start();
    // Unlike the damaged starts, a Failure from this run is not caught and ends the play.
    ScriptedPlayer(session, options).Run();
    session.Stop();
    const std::string output = ReadWholeFile(log).substr(before.size());
    // No fatal error may appear in the new output: a thing to find that is off the picture only
    // while resting is no damage.
    Expect(Count(output, "FATAL ERROR") == 0, "a spider running in over the attic was reported:\n" + output);
    session.Window().Forget();
    session.Note("a spider running in over the attic from off its side: the level starts");
}
} // namespace e2e
