// The end-to-end player's own readers of the saved game and the profile.
#include "e2e/SavedGame.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "data/XMLParser.h"
#include "model/CurrentGameState.h"
#include "screens/HighScoresScreen.h"

namespace e2e
{
namespace
{
// The plain text read line by line; the first failure stays.
class Lines
{
public:
    // Reads forward from mPos; every reader advances it and fails through Fail.
    explicit Lines(std::string text) : mText(std::move(text)) {}

    bool Line(std::string* line)
    {
        // A line must end in a line feed, so a last line without one fails.
        const size_t end = mText.find('\n', mPos);
        if (end == std::string::npos)
            return Fail("a line is cut short");
        *line = mText.substr(mPos, end - mPos);
        mPos = end + 1;
        return true;
    }
    bool Number(long low, long high, long* value)
    {
        std::string line;
        if (!Line(&line))
            return false;
        // errno is cleared so that an out-of-range number shows as an error from strtol.
        errno = 0;
        char* end = nullptr;
        *value = std::strtol(line.c_str(), &end, 10);
        // The whole line must be the number within low to high inclusive: "12" reads, "" or "12 "
        // fail.
        if (line.empty() || *end != '\0' || errno != 0 || *value < low || *value > high)
            return Fail("\"" + line + "\" is no number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        return true;
    }
    bool Skip(int lines)
    {
        std::string line;
        for (int i = 0; i < lines; ++i)
            if (!Line(&line))
                return false;
        return true;
    }
    // One raw byte and the line feed after it.
    bool Byte()
    {
        // Two bytes are taken: the raw byte, which may be any value including a line feed, then
        // the line feed after it.
        if (mPos + 2 > mText.size() || mText[mPos + 1] != '\n')
            return Fail("the hall's mask byte is not on a line of its own");
        mPos += 2;
        return true;
    }
    bool AtEnd() const { return mPos == mText.size(); }
    bool Fail(const std::string& why)
    {
        // Only the first failure is kept, with the cursor's byte offset at that moment.
        if (mError.empty())
            mError = why + " at byte " + std::to_string(mPos);
        return false;
    }

    std::string mError;

private:
    std::string mText;
    size_t mPos = 0;
};

// Bounds every count and number of seconds read from the file.
constexpr long kMaxCount = 100000;

// An item record; its name goes to *name.
bool ReadItem(Lines& in, std::string* name, int depth)
{
    std::string kind;
    if (!in.Line(&kind))
        return false;
    if (kind == "multi_item")
    {
        long parts = 0;
        // A multi-item inside a multi-item fails with its own reason; otherwise false keeps the
        // reason the failing read gave.
        if (depth > 0 || !in.Line(name) || !in.Number(0, kMaxCount, &parts))
            return depth > 0 ? in.Fail("a multi-item inside a multi-item") : false;
        std::string partName;
        for (long i = 0; i < parts; ++i)
            if (!ReadItem(in, &partName, depth + 1))
                return false;
        return true;
    }
    // Lines after the kind: three flags, the name, then 7 plus extra, so "item" has 11,
    // "bonus_item" 12, "anim_item" 22 and "anim_bonus_item" 25.
    int extra = 0;
    if (kind == "bonus_item")
        extra = 1;
    else if (kind == "anim_item")
        extra = 11;
    else if (kind == "anim_bonus_item")
        extra = 14;
    else if (kind != "item")
        return in.Fail("unknown item kind \"" + kind + "\"");
    // Three flags, then the name.
    return in.Skip(3) && in.Line(name) && in.Skip(7 + extra);
}

bool ReadRoom(Lines& in, SavedRoom* room)
{
    long flag = 0;
    long count = 0;
    // Path, then background and music skipped, three flags of 0 or 1 and the item count.
    if (!in.Line(&room->mPath) || !in.Skip(2) || !in.Number(0, 1, &flag) || !in.Number(0, 1, &flag) ||
        !in.Number(0, 1, &flag) || !in.Number(0, kMaxCount, &count))
        return false;
    for (long i = 0; i < count; ++i)
    {
        std::string name;
        if (!ReadItem(in, &name, 0))
            return false;
        room->mItemNames.push_back(name);
    }
    // There cannot be more items to find than scene items.
    if (!in.Number(0, count, &count))
        return false;
    for (long i = 0; i < count; ++i)
    {
        long index = 0;
        // Each index must name an item read above; with no items the range is 0 to -1, so any
        // index fails.
        if (!in.Number(0, static_cast<long>(room->mItemNames.size()) - 1, &index))
            return false;
        room->mToFind.push_back(static_cast<int>(index));
    }
    // The silhouette records are read only to move past them.
    if (!in.Number(0, kMaxCount, &count))
        return false;
    for (long i = 0; i < count; ++i)
    {
        std::string name;
        if (!ReadItem(in, &name, 0))
            return false;
    }
    // Two particle path lists, each a count and that many path lines.
    for (int layer = 0; layer < 2; ++layer)
        if (!in.Number(0, kMaxCount, &count) || !in.Skip(static_cast<int>(count)))
            return false;
    return true;
}
} // namespace

bool SavedGame::Read(const std::string& bytes, std::string* error)
{
    std::string plain = bytes;
    // Every byte is undone with the game's key before any line is read.
    for (char& c : plain)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ GamePlay::CurrentGameState::kSaveKey);
    Lines in(plain);
    long hints = 0, seconds = 0, items = 0, flag = 0, games = 0, rooms = 0;
    // Level name, the first story picture skipped, then hints, seconds and items left; the last
    // two may be negative.
    bool ok = in.Line(&mLevel) && in.Skip(1) && in.Number(0, kMaxCount, &hints) &&
              in.Number(-kMaxCount, kMaxCount, &seconds) && in.Number(-kMaxCount, kMaxCount, &items);
    // The six door flags must each be 0 or 1; their values are not kept.
    for (int door = 0; ok && door < 6; ++door)
        ok = in.Number(0, 1, &flag);
    // The hall's game count grows by one for every mini-game offer declined in a room.
    ok = ok && in.Number(0, kMaxCount, &games) && in.Byte() && in.Number(0, kMaxCount, &rooms);
    mRooms.clear();
    for (long i = 0; ok && i < rooms; ++i)
    {
        mRooms.emplace_back();
        ok = ReadRoom(in, &mRooms.back());
    }
    if (ok && !in.AtEnd())
        ok = in.Fail("bytes follow the last record");
    // The level name must be "Level" with at least one character after it, as in "Level3".
    if (ok && (mLevel.compare(0, 5, "Level") != 0 || mLevel.size() < 6))
        ok = in.Fail("the level name \"" + mLevel + "\" names no level");
    // These are set even when reading failed, with whatever was read.
    mHints = static_cast<int>(hints);
    mSeconds = static_cast<int>(seconds);
    mItemsLeft = static_cast<int>(items);
    if (!ok && error != nullptr)
        *error = in.mError;
    return ok;
}

const SavedRoom* SavedGame::Room(const std::string& path) const
{
    for (const SavedRoom& room : mRooms)
        if (room.mPath == path)
            return &room;
    return nullptr;
}

bool SavedTopPlayers::Read(const std::string& bytes, std::string* error)
{
    std::string plain = bytes;
    for (char& c : plain)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ GameScreens::HighScoresScreen::kScrambleByte);
    Lines in(plain);
    long count = 0;
    bool ok = in.Number(0, kMaxCount, &count);
    mRows.clear();
    for (long i = 0; ok && i < count; ++i)
    {
        long marker = 0, seconds = 0;
        Row row;
        // Each row: a marker line that must be 0, seconds within 32-bit range, then the name line.
        ok = in.Number(0, 0, &marker) && in.Number(INT32_MIN, INT32_MAX, &seconds) && in.Line(&row.mName);
        row.mSeconds = static_cast<int>(seconds);
        // A row is kept even when its reading failed part way.
        mRows.push_back(row);
    }
    if (ok && !in.AtEnd())
        ok = in.Fail("bytes follow the last row");
    if (!ok && error != nullptr)
        *error = in.mError;
    return ok;
}

bool SavedProfile::Read(const std::string& text, std::string* error)
{
    Vexa::XMLParser parser;
    parser.SetStringSource(text);
    Vexa::XMLElement element;
    int depth = 0;
    bool closed = false;
    // depth counts open elements; a User element is read wherever it stands, and atoi gives 0 for
    // a missing attribute.
    while (parser.NextElement(&element))
    {
        if (element.mType == Vexa::XMLElement::TYPE_START)
        {
            ++depth;
            if (element.mValue == "User")
            {
                mName = element.mAttributes["name"];
                mLevel = std::atoi(element.mAttributes["current_level"].c_str());
                mSeconds = std::atoi(element.mAttributes["time"].c_str());
            }
        }
        else if (element.mType == Vexa::XMLElement::TYPE_END && --depth == 0)
            closed = element.mValue == "Profile";
    }
    std::string why;
    // A parser error is reported before a cut-short document, and that before a missing name.
    if (parser.HasFailed())
        why = parser.GetErrorText();
    else if (!closed || depth != 0)
        why = "the document is cut short";
    else if (mName.empty())
        why = "no player's name";
    if (!why.empty() && error != nullptr)
        *error = why;
    return why.empty();
}
} // namespace e2e
