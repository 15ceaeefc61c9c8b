// GamePlay::LevelCheck: reads a level's data before the level is played, as the game will read it, and
// finds the damage that would leave the level broken or unwinnable without a word.
#pragma once

#include <set>
#include <string>

#include "app/ImageLoadBatch.h"
#include "core/Rect.h"

namespace Vexa
{
class XMLElement;
class XMLParser;
} // namespace Vexa

namespace GameItems
{
class Item;
}

namespace GamePlay
{
// What is checked: the level file "data/levels/<name>.xml", the facts file it names, its story pictures, the
// hallway's doors, items and particle effect, and the room file behind every active door with its
// background, music, items, silhouettes and particle effects. Each file must read whole (no syntax error,
// its root element closed), each picture and particle file must load, every path must stay inside the
// data folder, and the values must be ones the files can hold: door numbers 0 to 5, an active door that
// opens a room, a room with something to find, a multi-part item with parts, an animation grid that fits
// its picture and cel ranges inside that grid, and a count of items to find that the level's rooms can
// give. Main thread only (it loads pictures through the application).
class LevelCheck
{
public:
    // The first damage found in the level of that name, as one text that names the file concerned and,
    // where there is one, the line ("... on Line N in File 'data/rooms/x.xml'"); empty when the level is
    // whole.
    static std::string Check(const std::string& levelName);

private:
    // What a room gives the level: the items it asks for, and the most finds it can report to the level.
    struct RoomCount
    {
        int mToFind = 0;
        int mReports = 0;
    };

    LevelCheck() = default;

    // Records the first damage; always false, so that a check can end with it.
    bool Fail(const std::string& problem, const std::string& file, int line);
    // The parser's own error, when it has one, as damage of the file; true when it has none.
    bool ReadCleanly(Vexa::XMLParser& parser, const std::string& file);

    bool CheckLevel(const std::string& path);
    bool CheckRoom(const std::string& path, const std::string& from, int fromLine, RoomCount* count);
    // The room's items as the room builds them: what it asks for, each thing it may ask for one that a player
    // can click where the room shows its picture (shown), and no silhouette that holds back the finds after
    // it for good.
    bool CheckThingsToFind(const std::string& path, int roomLine, int itemsNeeded,
                           const Vexa::TRect<int>& shown, RoomCount* count);
    // The item, or each part of a multi-part item, answers a click mostly inside shown at one place at
    // least of those it shows while the room plays (a moving thing travels in from off the picture).
    bool CheckClickable(GameItems::Item* item, const Vexa::TRect<int>& shown, const std::string& file,
                        int line);
    // One Item element of a room (or, with hallway, of the level's hallway, always a plain item); for a
    // multi-part item it reads its parts up to its end tag.
    bool CheckItem(Vexa::XMLParser& parser, Vexa::XMLElement& element, const std::string& file, bool hallway);
    bool CheckAnimation(Vexa::XMLElement& element, const std::string& file, int line, int width, int height);
    bool CheckPath(const std::string& path, const std::string& file, int line);
    // The picture must load; its size comes back through width and height when asked for.
    bool CheckPicture(const std::string& path, const std::string& file, int line, int* width = nullptr,
                      int* height = nullptr);
    bool CheckParticles(const std::string& path, const std::string& file, int line);
    bool CheckFacts(const std::string& path, const std::string& file, int line);
    bool CheckMusic(const std::string& path, const std::string& file, int line);

    std::string mError;
    // Each picture is decoded once, however many items show it.
    Vexa::ImageLoadBatch mPictures;
    std::set<std::string> mParticleFiles;
};
} // namespace GamePlay
