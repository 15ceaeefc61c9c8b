// GamePlay::CurrentGameState: the saved game: its records, the scrambling, writing it safely and reading
// it back.
#include "model/CurrentGameState.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <unistd.h>

#include "app/ImageLoadBatch.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/OptionPane.h"
#include "editors/EditorNames.h"
#include "hallway/Map.h"
#include "minigames/minigameshall.h"
#include "model/Profile.h"
#include "model/SafeFile.h"
#include "room/RoomViewer.h"

namespace GamePlay
{
std::string CurrentGameState::SavePath()
{
    return Vexa::StrFormat("%susers/%s.sav", Vexa::GetAppDataFolder().c_str(),
                           mProfile->GetUserName().c_str());
}

void CurrentGameState::DeleteSave()
{
    // The level it held is over: nothing is left to keep of it.
    mSaveDamaged = false;
    const std::string path = SavePath();
    if (Vexa::FileExists(path))
        std::remove(path.c_str());
}

// ---- Scrambling ----

int CurrentGameState::CipherBuffer(std::basic_stringstream<char>& stream)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    if (end == -1)
    {
        stream.clear();
        return 0;
    }
    std::string bytes = stream.str();
    bytes.resize(static_cast<size_t>(end));
    for (char& byte : bytes)
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ kSaveKey);
    stream.seekp(0);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.seekg(0);
    return static_cast<int>(end);
}

// ---- Writing ----

bool CurrentGameState::SaveUser()
{
    return SaveGame(true);
}

bool CurrentGameState::SaveGame(bool tell)
{
    // Without a player there is nothing to save, and nothing failed. Once damaged data was reported the
    // program is ending, and nothing of the state it left may replace the player's files.
    if (mProfile->GetUserName().empty() || mDataDamaged)
        return false;
    errno = 0;
    // After a time-out the level is lost and its saved game deleted: nothing may bring it back. Without a
    // level read from its file there is no game to save.
    const bool withGame = !mTimedOut && mLevelLoaded;
    // The saved game is written out first and put in place right after the profile, so that a saved game
    // that cannot be written leaves the profile as it was too: both files keep to the last save.
    std::string staged;
    std::string failed = withGame ? StageSave(tell, &staged) : std::string();
    if (failed.empty() && mProfile->SaveUser() == 0)
    {
        failed = Profile::PathOf(mProfile->GetUserName());
        SafeFile::Discard(staged);
    }
    else if (failed.empty() && withGame && !SafeFile::Commit(staged, SavePath()))
        failed = SavePath();
    NoteSave(failed.empty(), failed, tell);
    return failed.empty();
}

std::string CurrentGameState::StageSave(bool tell, std::string* temp)
{
    const std::string path = SavePath();
    // What the damaged file still holds beyond what was read would be lost for good.
    if (!SetDamagedSaveAside(tell))
        return path + ".damaged";
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    stream << *this;
    const int length = CipherBuffer(stream);
    errno = 0;
    *temp = SafeFile::Stage(path, stream.str().substr(0, static_cast<size_t>(length)));
    return temp->empty() ? path : "";
}

bool CurrentGameState::SetDamagedSaveAside(bool tell)
{
    if (!mSaveDamaged)
        return true;
    const std::string path = SavePath();
    const std::string kept = KeepDamagedSave();
    if (kept.empty() && Vexa::FileExists(path))
        return false;
    mSaveDamaged = false;
    if (kept.empty())
        return true;
    std::fprintf(stderr, "Gravemont: the saved game %s was damaged; it is kept as %s\n", path.c_str(),
                 kept.c_str());
    if (tell)
        ShowMessage("IDS_SAVED_GAME_DAMAGED",
                    "Your saved game was damaged and could be read only in part. The damaged file has been "
                    "kept as %s.",
                    Vexa::GetFileName(kept));
    return true;
}

bool CurrentGameState::SaveProfile(bool tell)
{
    if (mProfile->GetUserName().empty())
        return false;
    errno = 0;
    const bool saved = mProfile->SaveUser() != 0;
    NoteSave(saved, Profile::PathOf(mProfile->GetUserName()), tell);
    return saved;
}

std::string CurrentGameState::KeepDamagedSave()
{
    return SafeFile::KeepDamaged(SavePath());
}

void CurrentGameState::NoteSave(bool saved, const std::string& path, bool tell)
{
    if (saved)
    {
        mSaveFailureShown = false;
        return;
    }
    const int error = errno;
    std::fprintf(stderr, "Gravemont: the game could not be saved to %s (%s); the file there before is kept\n",
                 path.c_str(), error != 0 ? std::strerror(error) : "the write did not complete");
    if (mSaveFailureShown || !tell)
        return;
    mSaveFailureShown = true;
    ShowMessage("IDS_SAVE_FAILED",
                "The game could not be saved: the disk may be full, or the game's folder cannot be written "
                "to. What you did since the last save will be lost when you quit.",
                "");
}

void CurrentGameState::ShowMessage(const std::string& key, const std::string& english,
                                   const std::string& argument)
{
    if (Vexa::gVexaAppBase == nullptr)
        return;
    std::string text = Vexa::gVexaAppBase->GetString(key, english);
    const size_t slot = text.find("%s");
    if (slot != std::string::npos)
        text.replace(slot, 2, argument);
    Dialogs::OptionPane::showMessageDialog(text, nullptr);
}

void CurrentGameState::RemoveStaleSaveFiles()
{
    if (mProfile->GetUserName().empty())
        return;
    SafeFile::RemoveStale(Profile::PathOf(mProfile->GetUserName()), "damaged");
    SafeFile::RemoveStale(SavePath(), "damaged");
}

std::ostream& operator<<(std::ostream& out, const CurrentGameState& model)
{
    out << model.mLevelName << '\n';
    out << model.mStoryScreen << '\n';
    out << model.mNumHints << '\n';
    out << model.mTimeLeft << '\n';
    out << model.mItemsLeft << '\n';
    out << *model.mMap;
    out << *model.mMiniGamesHall;
    out << model.mRooms.size() << '\n';
    for (const auto& entry : model.mRooms)
        out << *entry.second;
    return out;
}

// ---- Reading ----

bool CurrentGameState::RestoreGame()
{
    std::string bytes;
    if (!SafeFile::Read(SavePath(), &bytes))
        return false;
    std::stringstream stream(bytes, std::ios::in | std::ios::out | std::ios::binary);
    CipherBuffer(stream);
    // The level of one of the game's own names is checked before anything of the file is taken: when its
    // data is damaged, that is reported and neither the model nor the saved game is touched.
    const std::string text = stream.str();
    const std::string level = text.substr(0, text.find('\n'));
    if (std::find(mLevelNames.begin(), mLevelNames.end(), level) != mLevelNames.end() &&
        !LevelDataWhole(level))
        return false;
    mTimedOut = false;
    mSaveDamaged = false;
    // Whether the file's level loads: the model's own level stays in play when it does not.
    const bool hadLevel = mLevelLoaded;
    mLevelLoaded = false;
    stream >> *this;
    if (!mLevelLoaded)
    {
        // A file whose level does not load holds no game to play: it is kept aside at once, the player
        // told, and it is not offered again.
        mLevelLoaded = hadLevel;
        mSaveDamaged = true;
        if (SetDamagedSaveAside(true))
            unlink(SavePath().c_str());
        return false;
    }
    // A record that could not be read, or anything but white space after the last one.
    if (stream.fail() || !(stream >> std::ws).eof())
        mSaveDamaged = true;
    return true;
}

std::istream& operator>>(std::istream& in, CurrentGameState& model)
{
    // The hallway's and the rooms' items that show the same picture each rebuild their own copy of it from
    // one decoding.
    Vexa::ImageLoadBatch pictures;
    // A level name that cannot be read leaves the one the model has, and that level is read again. A name
    // that names no level (one that could name a file outside the levels' folder included) ends the
    // reading: nothing after it belongs to a level the model holds.
    std::string line;
    if (!std::getline(in, line))
    {
        model.LoadLevel(model.mLevelName);
        return in;
    }
    if (GameEditors::CheckedName(line).empty() || !model.LoadLevel(line))
    {
        in.setstate(std::ios::failbit);
        return in;
    }
    if (!std::getline(in, line))
        return in;
    model.mStoryScreen = line;
    int hints = 0;
    int seconds = 0;
    int items = 0;
    if (!(in >> hints))
        return in;
    model.mNumHints = hints;
    if (!(in >> seconds))
        return in;
    model.mTimeLeft = seconds;
    if (!(in >> items))
        return in;
    model.mItemsLeft = items;
    // The level was complete when it was saved.
    if (model.mItemsLeft < 1)
        model.mMap->LevelUp();
    if (!(in >> *model.mMap) || !(in >> *model.mMiniGamesHall))
        return in;

    // A count beyond what the rest of the stream could hold is damage: no room record is that short.
    const std::streampos here = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff left = in.tellg() - here;
    in.seekg(here);
    unsigned int rooms = 0;
    if (!(in >> rooms) || static_cast<std::streamoff>(rooms) > left)
    {
        in.setstate(std::ios::failbit);
        return in;
    }
    for (unsigned int i = 0; i < rooms; ++i)
    {
        auto* room = new GameScreens::RoomViewer(&model);
        if (!(in >> *room))
        {
            delete room;
            return in;
        }
        const std::string path = room->GetRoomPath();
        // A room without a path is no room of the level.
        if (path.empty())
        {
            delete room;
            in.setstate(std::ios::failbit);
            return in;
        }
        if (model.mRooms.count(path) != 0)
        {
            delete room;
            continue;
        }
        model.mRooms[path] = room;
    }
    return in;
}
} // namespace GamePlay
