// The saved game damaged between two starts (DamagedSaves.h).
#include "e2e/DamagedSaves.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "e2e/Frame.h"
#include "e2e/SavedGame.h"
#include "e2e/ScriptedPlayer.h"
#include "model/CurrentGameState.h"

namespace e2e
{
const char* const kKeptLine = "was damaged; it is kept as";

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

std::string Scrambled(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ GamePlay::CurrentGameState::kSaveKey);
    return bytes;
}

namespace
{

void WriteWhole(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    if (!file)
        throw Failure("cannot write " + path);
}

// Makes the folder and every missing one above it.
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    mkdir(path.c_str(), 0700);
}

void Expect(bool holds, const std::string& failure)
{
    if (!holds)
        throw Failure(failure);
}

// What one start showed and where its play ended.
struct StartSeen
{
    bool mOffered = false;  // a saved game was offered
    bool mToldKept = false; // a message named a kept-aside copy of the saved game
    size_t mKeptLines = 0;  // lines of the game's output telling of a saved game kept aside
    std::string mLevel;     // the level in play
    int mItemsAtStart = -1; // items left in the level when the hallway was first shown
    int mItemsLeft = -1;    // when the game was ended
    std::string mRoom;      // the room in play when the game was ended
};

// Starts the game and plays to the first room, finds an item there (the player takes a bonus item first
// and plays the mini-game one may offer), and ends the game in the room. A frame of each screen on the way
// is kept in the run's "frames/<name>".
StartSeen PlayOneStart(Session& session, const std::string& name)
{
    StartSeen seen;
    const std::string log = session.Options().mRunFolder + "/game.log";
    const size_t keptBefore = Count(ReadWholeFile(log), kKeptLine);
    bool hallwaySeen = false;
    PlayOptions options;
    options.mUntil = "hallway";
    options.mFramesFolder = session.Options().mRunFolder + "/frames/" + name;
    MakeFolders(options.mFramesFolder);
    options.mOnDialog = [&](const Report& report)
    {
        // Before the hallway the only question (a plain dialog with a NO button) is the offer of the saved
        // game.
        if (!hallwaySeen && report.Modal() == "Vexa::Dialog" &&
            report.FindLast("Vexa::DialogButton", 1001) != nullptr)
            seen.mOffered = true;
        const ReportWidget* dialog = report.FindLast(report.Modal());
        if (dialog == nullptr ||
            dialog->mText.find(std::string(kPlayerName) + ".sav.damaged") == std::string::npos ||
            seen.mToldKept)
            return;
        seen.mToldKept = true;
        // The message as the player sees it.
        Frame frame;
        std::vector<std::vector<int>> moving;
        if (session.CaptureSettled(&frame, &moving))
            WriteFramePng(options.mFramesFolder + "/saved-game-damaged.png", frame);
    };
    session.Start();
    ScriptedPlayer player(session, options);
    player.Run();
    hallwaySeen = true;
    const std::vector<std::string> game = session.Poll().Line("game");
    Expect(game.size() >= 2, "the report names no level in play");
    seen.mLevel = game[0];
    seen.mItemsAtStart = ToInt(game[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    for (;;)
    {
        player.Advance();
        const Report& report = session.Poll();
        const std::vector<std::string> now = report.Line("game");
        const std::vector<std::string> room = report.Line("room");
        if (now.size() >= 2 && ToInt(now[1]) < seen.mItemsAtStart && !room.empty() &&
            report.Has("GameScreens::RoomViewer") && report.Modal() == "-")
        {
            seen.mItemsLeft = ToInt(now[1]);
            seen.mRoom = room[0];
            break;
        }
        Expect(std::chrono::steady_clock::now() < deadline, "no item was found in five minutes");
        session.Pause(100);
    }
    session.Stop();
    seen.mKeptLines = Count(ReadWholeFile(log), kKeptLine) - keptBefore;
    return seen;
}

// The game saved when the start ended: whole, of the level played, with its room and items left.
void CheckSaved(const std::string& save, const StartSeen& seen)
{
    const std::string bytes = ReadWholeFile(save);
    SavedGame saved;
    std::string why;
    Expect(saved.Read(bytes, &why), "the saved game does not read whole: " + why);
    Expect(saved.mLevel == seen.mLevel, "the saved game names " + saved.mLevel + ", not " + seen.mLevel);
    Expect(saved.mItemsLeft == seen.mItemsLeft, "the saved game holds " + std::to_string(saved.mItemsLeft) +
                                                    " items left, the game had " +
                                                    std::to_string(seen.mItemsLeft));
    Expect(saved.Room(seen.mRoom) != nullptr, "the saved game lacks the room " + seen.mRoom);
}
} // namespace

void PlayDamagedSaves(Session& session)
{
    const std::string users = session.UserFolder() + "users/";
    const std::string save = users + kPlayerName + ".sav";
    const std::string firstLevel = "Level1";

    // A folder in the saved game's place: it is no saved game.
    MakeFolders(save);
    const StartSeen folder = PlayOneStart(session, "folder");
    Expect(!folder.mOffered, "a folder in the saved game's place was offered as a saved game");
    Expect(folder.mKeptLines == 0 && !folder.mToldKept, "a folder was kept aside as a damaged saved game");
    Expect(folder.mLevel == firstLevel, "the first start plays " + folder.mLevel);
    Expect(rmdir(save.c_str()) == 0, "the folder in the saved game's place cannot be removed");
    session.Note("a folder in the saved game's place: no game offered, " + firstLevel + " played");

    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 700; ++i)
        noise.push_back(static_cast<char>(random() & 0xFF));
    const struct
    {
        const char* what;
        const char* name; // of the frames' folders
        std::function<std::string()> bytes;
        std::string keptAs;
    } damages[] = {
        {"random bytes", "random-bytes", [&] { return noise; }, save + ".damaged"},
        {"a level name that names no level", "unknown-level",
         [&]
         {
             const std::string plain = Scrambled(ReadWholeFile(save));
             return Scrambled("Level99999999999999999999" + plain.substr(plain.find('\n')));
         },
         save + ".damaged.1"},
    };
    for (const auto& damage : damages)
    {
        const std::string bytes = damage.bytes();
        WriteWhole(save, bytes);
        const StartSeen damaged = PlayOneStart(session, damage.name);
        Expect(damaged.mOffered, std::string("the saved game of ") + damage.what + " was not offered");
        Expect(damaged.mToldKept && damaged.mKeptLines == 1,
               std::string("the player was not told once of the saved game of ") + damage.what);
        Expect(ReadWholeFile(damage.keptAs) == bytes,
               "the damaged saved game was not kept whole as " + damage.keptAs);
        Expect(damaged.mLevel == firstLevel,
               "after the saved game of " + std::string(damage.what) + " the game plays " + damaged.mLevel);
        CheckSaved(save, damaged);
        session.Note(std::string("the saved game of ") + damage.what + " kept aside, the player told once, " +
                     firstLevel + " played and saved");

        const StartSeen again = PlayOneStart(session, damage.name + std::string("-next"));
        Expect(again.mOffered && again.mKeptLines == 0 && !again.mToldKept,
               "the next start did not offer the game saved after the damage, or found it damaged");
        Expect(again.mItemsAtStart == damaged.mItemsLeft,
               "the restored game has " + std::to_string(again.mItemsAtStart) +
                   " items left, the saved one " + std::to_string(damaged.mItemsLeft));
        CheckSaved(save, again);
        session.Note("the next start offered that game, and it played on");
    }
}
} // namespace e2e
