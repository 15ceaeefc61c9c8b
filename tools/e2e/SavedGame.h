// The player's per-user files as the end-to-end player reads them, with readers of its own (not the
// game's): the saved game and the top-players table, whose every record must read and nothing follow the
// last one, and the profile, which must be one whole XML document. A kill test compares what they hold with
// the progress the game showed before the kill.
//
// Saved game: the plain text with every byte exclusive-or the game's key; records, each on lines of their
// own: level name, first story picture, hints, seconds, items left, six door flags, the hall's game count,
// its mask byte on a line of its own, the room count, then each room: path, background, music, three flags,
// item count and item records, count of items to find and their indices, silhouette count and records, two
// particle path lists (count, paths). An item record is its kind word's line and the kind's lines: "item"
// 11, "bonus_item" 12, "anim_item" 22, "anim_bonus_item" 25, "multi_item" its name, a part count and that
// many records.
#pragma once

#include <string>
#include <vector>

namespace e2e
{
struct SavedRoom
{
    std::string mPath;
    std::vector<std::string> mItemNames; // of the scene items, in order
    std::vector<int> mToFind;            // indices into the scene items
};

struct SavedGame
{
    std::string mLevel;
    int mHints = 0;
    int mSeconds = 0;
    int mItemsLeft = 0;
    std::vector<SavedRoom> mRooms;

    // Reads the file's bytes whole; false with the reason when a record does not read or bytes follow.
    bool Read(const std::string& bytes, std::string* error);
    // The room of that path, or null.
    const SavedRoom* Room(const std::string& path) const;
};

// The top-players table ("users/highscores.dat"): the plain text with every byte exclusive-or the table's
// own key: the row count, then each row as three lines: "0", the seconds, the name.
struct SavedTopPlayers
{
    struct Row
    {
        std::string mName;
        int mSeconds = 0;
    };
    std::vector<Row> mRows; // in the file's order

    // Reads the file's bytes whole; false with the reason when a row does not read or bytes follow.
    bool Read(const std::string& bytes, std::string* error);
};

struct SavedProfile
{
    std::string mName;
    int mLevel = -1;
    int mSeconds = 0; // the total play time

    // Reads the file's text as one whole XML document with a User element; false with the reason.
    bool Read(const std::string& text, std::string* error);
};
} // namespace e2e
