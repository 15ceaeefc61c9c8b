// GamePlay::CurrentGameState: the saved game: its records, the scrambling, writing it safely and reading
// it back.
#include "model/CurrentGameState.h"

#include <cstdio>
#include <fstream>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

#include "app/ImageLoadBatch.h"
#include "core/Common.h"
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
    if (!mProfile->SaveUser())
        return false;
    // After a time-out the level is lost and its saved game deleted: nothing may bring it back.
    if (mTimedOut)
        return true;
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    stream << *this;
    const int length = CipherBuffer(stream);
    return SafeFile::Write(SavePath(), stream.str().substr(0, static_cast<size_t>(length)));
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
    std::ifstream file(SavePath(), std::ios::in | std::ios::binary);
    if (!file)
        return false;
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    stream << file.rdbuf();
    file.close();
    CipherBuffer(stream);
    mTimedOut = false;
    stream >> *this;
    return true;
}

std::istream& operator>>(std::istream& in, CurrentGameState& model)
{
    // The hallway's and the rooms' items that show the same picture each rebuild their own copy of it from
    // one decoding.
    Vexa::ImageLoadBatch pictures;
    // A level name that cannot be read leaves the one the model has, and that level is read again.
    std::string line;
    const bool named = static_cast<bool>(std::getline(in, line));
    if (named)
        model.mLevelName = line;
    model.LoadLevel(model.mLevelName);
    if (!named || !std::getline(in, line))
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
