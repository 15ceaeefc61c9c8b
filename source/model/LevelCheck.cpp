// GamePlay::LevelCheck: the level file, the hallway in it, the room files behind its doors and what they
// load, read the way the game reads them, each damage named with its file and line.
#include "model/LevelCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "MacFile.h"
#include "PakInterface.h"
#include "core/Common.h"
#include "data/XMLParser.h"
#include "display/DDImage.h"
#include "items/AnimBonusItem.h"
#include "items/Item.h"
#include "items/MultiItem.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"
#include "room/RoomResources.h"
#include "room/RoomRules.h"

namespace GamePlay
{
namespace
{
// Door IDs must lie from 0 to kDoorCount - 1; any other number, or a missing ID, fails the level.
constexpr int kDoorCount = 6;
// A level asks for ten items when its file does not say.
constexpr int kDefaultTotalItems = 10;

// Each of these attributes holds a pair of cel indices, and CheckAnimation checks both against the
// grid's cel count.
const char* const kFrameRanges[] = {"idle_frames", "start_frames", "play_frames", "stop_frames"};

// The returned pointer points into the element's own map. It is null when the attribute is absent,
// and it stays valid only until the element is refilled, for example by NextElement.
const std::string* Attribute(const Vexa::XMLElement& element, const char* name)
{
    const auto it = element.mAttributes.find(name);
    return it != element.mAttributes.end() ? &it->second : nullptr;
}

// Returns a copy, so the value outlives the element being reused by the next NextElement call.
std::string AttributeOr(const Vexa::XMLElement& element, const char* name, const std::string& absent)
{
    const std::string* value = Attribute(element, name);
    return value != nullptr ? *value : absent;
}

bool IsStart(const Vexa::XMLElement& element, const char* name)
{
    return element.mType == Vexa::XMLElement::TYPE_START && element.mValue == name;
}

bool IsEnd(const Vexa::XMLElement& element, const char* name)
{
    return element.mType == Vexa::XMLElement::TYPE_END && element.mValue == name;
}

// The hallway's six doors as the level file leaves them, from the state of a reset hallway: active and
// opening no room.
struct DoorState
{
    bool mVisible = true;
    std::string mRoom;
    int mLine = 0;
};

// The items of one room file as the room builds them, each with the line of its start tag.
struct RoomItems
{
    // mItems and mLines are parallel: mLines[i] is the start-tag line of mItems[i], and the
    // reports use it.
    std::vector<std::unique_ptr<GameItems::Item>> mItems;
    std::vector<int> mLines;
    std::vector<std::unique_ptr<GameItems::Item>> mSilhouettes;

    // The room's own rule: the first silhouette with the item's name.
    GameItems::Item* SilhouetteOf(GameItems::Item* item) const
    {
        // The first silhouette with a matching name wins; later silhouettes with the same name are
        // never returned.
        for (const auto& silhouette : mSilhouettes)
            if (silhouette->GetName() == item->GetName())
                return silhouette.get();
        return nullptr;
    }
};
} // namespace

// ---- Reporting ----

std::string LevelCheck::Check(const std::string& levelName)
{
    // Each call builds a fresh checker, so mError and the picture and particle caches start empty.
    // An empty result means the level passed.
    LevelCheck check;
    check.CheckLevel(Vexa::StrFormat("data/levels/%s.xml", levelName.c_str()));
    return check.mError;
}

bool LevelCheck::Fail(const std::string& problem, const std::string& file, int line)
{
    if (!mError.empty())
        return false;
    mError = problem;
    if (line > 0)
        mError += Vexa::StrFormat(" on Line %d", line);
    if (!file.empty())
        mError += " in File '" + file + "'";
    return false;
}

// A parser error becomes the report, with the parser's own current line.
bool LevelCheck::ReadCleanly(Vexa::XMLParser& parser, const std::string& file)
{
    if (!parser.HasFailed())
        return true;
    return Fail(parser.GetErrorText(), file, parser.GetCurrentLineNum());
}

// ---- Level file ----

bool LevelCheck::CheckLevel(const std::string& path)
{
    if (!CheckPath(path, "", 0))
        return false;
    Vexa::XMLParser parser;
    // The level file is the one that failed to open, so no file or line is added.
    if (!parser.OpenFile(DataFilePath(path)) || parser.HasFailed())
        return Fail("Unable to open file " + path, "", 0);

    std::vector<DoorState> doors(kDoorCount);
    int totalItems = kDefaultTotalItems;
    int totalLine = 0;
    bool ended = false;
    Vexa::XMLElement element;
    // ended tells a closing Level tag apart from running out of elements; only the first tells the
    // file was read whole.
    while (parser.NextElement(&element))
    {
        if (IsEnd(element, "Level"))
        {
            ended = true;
            break;
        }
        if (element.mType != Vexa::XMLElement::TYPE_START)
            continue;
        const int line = parser.GetCurrentLineNum();
        if (element.mValue == "Level")
        {
            totalLine = line;
            // atoi turns text it cannot read into 0, which then never exceeds the items the rooms
            // can give.
            if (const std::string* total = Attribute(element, "total_items"))
                totalItems = std::atoi(total->c_str());
            for (const char* story : {"story_screen", "story_screen2"})
            {
                const std::string picture = AttributeOr(element, story, "");
                if (!picture.empty() && !CheckPicture(picture, path, line))
                    return false;
            }
        }
        else if (element.mValue == "Map")
        {
            // The hallway's children up to its end tag, as the hallway reads them.
            while (parser.NextElement(&element) && !IsEnd(element, "Map"))
            {
                if (element.mType != Vexa::XMLElement::TYPE_START)
                    continue;
                const int childLine = parser.GetCurrentLineNum();
                // A later Door tag with the same ID overwrites only the attributes it names; those
                // it omits keep earlier values.
                if (element.mValue == "Door")
                {
                    const std::string* id = Attribute(element, "ID");
                    const int number = id != nullptr ? std::atoi(id->c_str()) : -1;
                    if (number < 0 || number >= kDoorCount)
                        return Fail("Door without a number from 0 to 5", path, childLine);
                    DoorState& door = doors[static_cast<size_t>(number)];
                    // Any value other than exactly "true" hides the door, and a hidden door's room
                    // is never checked.
                    if (const std::string* visible = Attribute(element, "visible"))
                        door.mVisible = *visible == "true";
                    if (const std::string* room = Attribute(element, "room_name"))
                        door.mRoom = *room;
                    door.mLine = childLine;
                }
                else if (element.mValue == "Item")
                {
                    // Passing true makes CheckItem ignore item_type, so hallway items are checked
                    // as plain pictures.
                    if (!CheckItem(parser, element, path, true))
                        return false;
                }
                else if (element.mValue == "Particle")
                {
                    const std::string particles = AttributeOr(element, "path", "");
                    if (!particles.empty() && !CheckParticles(particles, path, childLine))
                        return false;
                }
            }
        }
        else if (element.mValue == "Facts")
        {
            if (const std::string* facts = Attribute(element, "path"))
                if (!CheckFacts(*facts, path, line))
                    return false;
        }
        else if (element.mValue == "MiniGames")
        {
            // The minigames' contents are skipped unchecked up to their end tag, so their items
            // are not taken for hallway or level elements.
            while (parser.NextElement(&element) && !IsEnd(element, "MiniGames"))
                continue;
        }
    }
    // A parse error is reported ahead of a missing end tag, because the error is what stopped the
    // reading.
    if (!ReadCleanly(parser, path))
        return false;
    if (!ended)
        return Fail("Unexpected End of File", path, parser.GetCurrentLineNum());

    // Each active door's room, once per room file: two doors to one file lead into one room.
    std::map<std::string, RoomCount> rooms;
    // Doors are checked in number order, so the lowest-numbered bad door is the one reported.
    for (size_t number = 0; number < doors.size(); ++number)
    {
        const DoorState& door = doors[number];
        if (!door.mVisible)
            continue;
        if (door.mRoom.empty())
            return Fail(Vexa::StrFormat("Door %d is open but leads to no room", static_cast<int>(number)),
                        path, door.mLine);
        // A room already checked is skipped, and its counts are summed only once.
        if (rooms.count(door.mRoom) != 0)
            continue;
        // rooms[door.mRoom] creates the entry before CheckRoom fills it. On failure the whole
        // check ends, so a half-filled entry is never summed.
        if (!CheckRoom(door.mRoom, path, door.mLine, &rooms[door.mRoom]))
            return false;
    }
    // Example: two rooms giving 3 and 4 items to find, one of them with a bonus item, sum to 8
    // reports, so total_items 10 fails and the default of 10 also fails.
    int reports = 0;
    for (const auto& [room, count] : rooms)
        reports += count.mReports;
    if (totalItems > reports)
        return Fail(Vexa::StrFormat("total_items %d is more than the %d items the level's rooms can give",
                                    totalItems, reports),
                    path, totalLine);
    return true;
}

// ---- Room files ----

bool LevelCheck::CheckRoom(const std::string& path, const std::string& from, int fromLine, RoomCount* count)
{
    if (!CheckPath(path, from, fromLine))
        return false;
    Vexa::XMLParser parser;
    if (!parser.OpenFile(DataFilePath(path)) || parser.HasFailed())
        return Fail("Unable to open file " + path, from, fromLine);

    Vexa::XMLElement element;
    bool found = false;
    // Anything before the first Room start tag is skipped.
    while (!found && parser.NextElement(&element))
        found = IsStart(element, "Room");
    if (!ReadCleanly(parser, path))
        return false;
    if (!found)
        return Fail("Expecting Room tag", path, parser.GetCurrentLineNum());
    // The Room tag's line labels every room-wide failure, such as a missing background or nothing
    // to find.
    const int roomLine = parser.GetCurrentLineNum();
    const std::string* needed = Attribute(element, "items_needed");
    const int itemsNeeded =
        needed != nullptr ? std::atoi(needed->c_str()) : GameScreens::RoomRules::kDefaultItemsNeeded;
    const std::string music = AttributeOr(element, "music_path", "");
    if (!music.empty() && !CheckMusic(music, path, roomLine))
        return false;
    const std::string background = AttributeOr(element, "background_path", "");
    // The background is required: its size defines the area shown, and so the area where items
    // must be clickable.
    if (background.empty())
        return Fail("Room without a background picture", path, roomLine);
    int backgroundWidth = 0;
    int backgroundHeight = 0;
    if (!CheckPicture(background, path, roomLine, &backgroundWidth, &backgroundHeight))
        return false;

    bool ended = false;
    while (parser.NextElement(&element))
    {
        if (IsEnd(element, "Room"))
        {
            ended = true;
            break;
        }
        if (element.mType != Vexa::XMLElement::TYPE_START)
            continue;
        const int line = parser.GetCurrentLineNum();
        if (element.mValue == "Item")
        {
            if (!CheckItem(parser, element, path, false))
                return false;
        }
        else if (element.mValue == "Silhouettes")
        {
            // Silhouette items get the same picture and animation checks as ordinary items.
            while (parser.NextElement(&element) && !IsEnd(element, "Silhouettes"))
            {
                if (IsStart(element, "Item") && !CheckItem(parser, element, path, false))
                    return false;
            }
        }
        else if (element.mValue == "Particle")
        {
            const std::string particles = AttributeOr(element, "path", "");
            if (!particles.empty() && !CheckParticles(particles, path, line))
                return false;
        }
    }
    if (!ReadCleanly(parser, path))
        return false;
    if (!ended)
        return Fail("Unexpected End of File", path, parser.GetCurrentLineNum());
    // The shown area is worked out from the background size and the width of one sidebar cel.
    return CheckThingsToFind(path, roomLine, itemsNeeded,
                             GameScreens::RoomRules::ShownArea(backgroundWidth, backgroundHeight,
                                                               GameScreens::CelWidth(Vexa::IMAGE_SIDEBAR)),
                             count);
}

// Reads the room file a second time from its start and builds real items with the room's own
// factory and rules, because clickability and the choice of items need the parsed objects and not
// just attributes.
bool LevelCheck::CheckThingsToFind(const std::string& path, int roomLine, int itemsNeeded,
                                   const Vexa::TRect<int>& shown, RoomCount* count)
{
    // The items and silhouettes as the room builds them from its file.
    RoomItems room;
    Vexa::XMLParser parser;
    // The first pass's parser has already been consumed, so the file is opened again.
    if (!parser.OpenFile(DataFilePath(path)) || parser.HasFailed())
        return Fail("Unable to open file " + path, "", 0);
    Vexa::XMLElement element;
    bool inRoom = false;
    // Items before the Room start tag are ignored through inRoom, and reading stops at the first
    // Room end tag.
    while (parser.NextElement(&element) && !IsEnd(element, "Room"))
    {
        if (IsStart(element, "Room"))
            inRoom = true;
        else if (inRoom && IsStart(element, "Item"))
        {
            room.mLines.push_back(parser.GetCurrentLineNum());
            room.mItems.emplace_back(
                GameScreens::RoomRules::NewItem(AttributeOr(element, "item_type", ""), nullptr));
            // ParseXML may read the item's child elements from the same parser, so the loop
            // resumes after the whole item.
            room.mItems.back()->ParseXML(&parser, &element);
        }
        else if (inRoom && IsStart(element, "Silhouettes"))
        {
            while (parser.NextElement(&element) && !IsEnd(element, "Silhouettes"))
            {
                if (!IsStart(element, "Item"))
                    continue;
                room.mSilhouettes.emplace_back(
                    GameScreens::RoomRules::NewItem(AttributeOr(element, "item_type", ""), nullptr));
                room.mSilhouettes.back()->ParseXML(&parser, &element);
            }
        }
    }
    if (!ReadCleanly(parser, path))
        return false;

    std::vector<GameItems::Item*> items;
    for (const auto& item : room.mItems)
        items.push_back(item.get());
    const auto hasSilhouette = [&room](GameItems::Item* item) { return room.SilhouetteOf(item) != nullptr; };
    // The room shuffles the ordinary items it may ask for; any of them may be chosen, so each must be one a
    // player can click.
    const std::vector<int> chosen =
        GameScreens::RoomRules::ChooseItemsToFind(items, hasSilhouette, itemsNeeded, [](int) { return 0; });
    count->mToFind = static_cast<int>(chosen.size());
    // mToFind is the number of items the room would ask for; when the rules choose none, the room
    // can never be completed.
    if (count->mToFind == 0)
        return Fail("Room with nothing to find", path, roomLine);
    std::set<std::string> revealing; // names of the room's items whose find reveals a silhouette
    for (size_t i = 0; i < items.size(); ++i)
    {
        GameItems::Item* item = items[i];
        // Names are gathered from every non-decoration item, before the skip below, so an item
        // that is never asked for can still reveal a silhouette.
        if (!item->IsDecoration())
            revealing.insert(item->GetName());
        // Items the room cannot ask for are not checked for clicks; neither are items without a
        // silhouette when the room needs no ordinary items.
        if (!GameScreens::RoomRules::CanBeAskedFor(item) || (!hasSilhouette(item) && itemsNeeded == 0))
            continue;
        if (!CheckClickable(item, shown, path, room.mLines[i]))
            return false;
    }
    // Silhouettes are revealed in their order while the room also asks for ordinary items: one that no item
    // of the room reveals holds back every item to find whose silhouette comes after it.
    if (GameScreens::RoomRules::SilhouettesInOrder(items, hasSilhouette, !room.mSilhouettes.empty()))
    {
        // blocking is the first silhouette whose name no non-decoration item has. Example: with
        // silhouettes A, B and C and no item named A, a chosen item whose silhouette is C fails
        // and the message names A; items whose silhouette is A itself are not reported.
        const GameItems::Item* blocking = nullptr;
        for (const auto& silhouette : room.mSilhouettes)
        {
            if (blocking == nullptr && revealing.count(silhouette->GetName()) == 0)
                blocking = silhouette.get();
            else if (blocking != nullptr)
                for (const int i : chosen)
                    if (room.SilhouetteOf(items[static_cast<size_t>(i)]) == silhouette.get())
                        return Fail(
                            "Silhouette '" + blocking->mName + "' belongs to no item of the room, so '" +
                                items[static_cast<size_t>(i)]->mName + "' after it can never be found",
                            path, room.mLines[static_cast<size_t>(i)]);
        }
    }
    // Reports are the items to find plus one for each AnimBonusItem among the items and
    // silhouettes. Example: 5 chosen, one bonus item and one bonus silhouette give 7.
    count->mReports = count->mToFind;
    for (const auto& item : room.mItems)
        count->mReports += dynamic_cast<GameItems::AnimBonusItem*>(item.get()) != nullptr ? 1 : 0;
    for (const auto& silhouette : room.mSilhouettes)
        count->mReports += dynamic_cast<GameItems::AnimBonusItem*>(silhouette.get()) != nullptr ? 1 : 0;
    return true;
}

bool LevelCheck::CheckClickable(GameItems::Item* item, const Vexa::TRect<int>& shown, const std::string& file,
                                int line)
{
    // Each part of a multi-part item is found on its own.
    std::vector<GameItems::Item*> parts{item};
    // A multi-part item is judged only through its parts, never as a whole.
    if (auto* multi = dynamic_cast<GameItems::MultiItem*>(item))
        parts = multi->mParts;
    // A thing that moves is judged at every place it shows while the room plays.
    for (GameItems::Item* part : parts)
    {
        const GameScreens::RoomRules::Reach reach = GameScreens::RoomRules::WhereClickable(part, shown);
        // The first part that cannot be clicked ends the check with its report; later parts are
        // not judged.
        if (reach == GameScreens::RoomRules::Reach::kClickable)
            continue;
        const std::string what =
            part == item ? "Item '" + item->mName + "'" : "A part of item '" + item->mName + "'";
        if (reach == GameScreens::RoomRules::Reach::kNothingToClick)
            return Fail(what + " has a picture with nothing a player can click", file, line);
        // A part with more than one place failed at every one of them, so the message says so.
        const bool moves = GameScreens::RoomRules::Places(part).size() > 1;
        return Fail(what + " lies mostly outside the room's picture" +
                        (moves ? " at every place it moves through" : "") +
                        ", where a player cannot click it",
                    file, line);
    }
    return true;
}

// ---- Items ----

bool LevelCheck::CheckItem(Vexa::XMLParser& parser, Vexa::XMLElement& element, const std::string& file,
                           bool hallway)
{
    const int line = parser.GetCurrentLineNum();
    // Hallway items never read item_type, so they are never taken for multi-part or animated
    // items.
    const std::string kind = hallway ? std::string() : AttributeOr(element, "item_type", "");
    if (kind == "multi_item")
    {
        // The parts, each a plain item, up to the multi-part item's own end tag.
        const std::string* own = Attribute(element, "path");
        if (own != nullptr && !CheckPicture(*own, file, line))
            return false;
        int parts = 0;
        // Each part is checked as a plain item, and the inner loop then skips to that part's own
        // end tag. That way the part's children are not counted as parts, and the outer loop stops
        // at the multi-part item's end tag.
        while (parser.NextElement(&element) && !IsEnd(element, "Item"))
        {
            if (!IsStart(element, "Item"))
                continue;
            if (!CheckItem(parser, element, file, true))
                return false;
            ++parts;
            while (parser.NextElement(&element) && !IsEnd(element, "Item"))
                continue;
        }
        // A parser failure is left for the caller's ReadCleanly to report with the parser's own
        // message.
        if (parts == 0 && !parser.HasFailed())
            return Fail("Multi-part item without parts", file, line);
        return true;
    }

    // Without its picture an item cannot be seen, nor clicked when it is one to find.
    const std::string picture = AttributeOr(element, "path", "");
    if (picture.empty())
        return Fail("Item without a picture", file, line);
    int width = 0;
    int height = 0;
    if (!CheckPicture(picture, file, line, &width, &height))
        return false;
    // Only animated kinds have a cel grid to check; every other kind passes once its picture
    // loads.
    if (kind != "anim_item" && kind != "anim_bonus_item")
        return true;
    // The animation's grid lies over the picture as the item scales it.
    float scale = 1.0f;
    // The scale is clamped to the range 0.25 to 1. Example: a 400-pixel-wide picture with scale
    // "0.1" is checked as 100 pixels wide.
    if (const std::string* given = Attribute(element, "scale"))
        scale = std::clamp(static_cast<float>(std::atof(given->c_str())), 0.25f, 1.0f);
    return CheckAnimation(element, file, line, static_cast<int>(static_cast<float>(width) * scale),
                          static_cast<int>(static_cast<float>(height) * scale));
}

bool LevelCheck::CheckAnimation(Vexa::XMLElement& element, const std::string& file, int line, int width,
                                int height)
{
    const std::string* colsText = Attribute(element, "cols");
    const std::string* rowsText = Attribute(element, "rows");
    // A missing cols or rows attribute means one cel in that direction.
    const int cols = colsText != nullptr ? std::atoi(colsText->c_str()) : 1;
    const int rows = rowsText != nullptr ? std::atoi(rowsText->c_str()) : 1;
    // Every cel is at least one pixel of the picture.
    if (cols < 1 || cols > width)
        return Fail(Vexa::StrFormat("Invalid cols %d for a picture %d pixels wide", cols, width), file, line);
    if (rows < 1 || rows > height)
        return Fail(Vexa::StrFormat("Invalid rows %d for a picture %d pixels high", rows, height), file,
                    line);
    const long long cels = static_cast<long long>(cols) * rows;
    // This item is used only to parse the point text the way items parse it.
    GameItems::Item reader;
    for (const char* range : kFrameRanges)
    {
        const std::string* text = Attribute(element, range);
        if (text == nullptr)
            continue;
        // Both indices of a range must lie from 0 to cels - 1. Example: cols 4 and rows 2 give 8
        // cels, so "0,8" fails.
        const Vexa::TPoint<int> cel = reader.ParsePointAttribute(*text);
        if (cel.mX < 0 || cel.mY < 0 || cel.mX >= cels || cel.mY >= cels)
            return Fail(Vexa::StrFormat("Invalid %s %s for a grid of %lld cels", range, text->c_str(), cels),
                        file, line);
    }
    return true;
}

// ---- Files the data names ----

bool LevelCheck::CheckPath(const std::string& path, const std::string& file, int line)
{
    if (IsInsideDataFolder(path))
        return true;
    return Fail("Path outside the data folder: " + path, file, line);
}

bool LevelCheck::CheckPicture(const std::string& path, const std::string& file, int line, int* width,
                              int* height)
{
    if (!CheckPath(path, file, line))
        return false;
    // Pictures come through mPictures keyed by their full data path. A missing picture, or one
    // with no pixels, fails, and width and height are written only when asked for.
    const Vexa::DDImage* picture = mPictures.Image(DataFilePath(path));
    if (picture == nullptr || picture->mWidth < 1 || picture->mHeight < 1)
        return Fail("Failed to load image: " + path, file, line);
    if (width != nullptr)
        *width = picture->mWidth;
    if (height != nullptr)
        *height = picture->mHeight;
    return true;
}

bool LevelCheck::CheckParticles(const std::string& path, const std::string& file, int line)
{
    if (!CheckPath(path, file, line))
        return false;
    // Each particle file is read only once per check. A repeat returns true, since a failed first
    // read would already have ended the check.
    if (!mParticleFiles.insert(path).second)
        return true;
    PFILE* stream = p_fopen(DataFilePath(path).c_str(), "rb");
    if (stream == nullptr)
        return Fail("Unable to open file " + path, file, line);
    // The file must hold at least one whole block of the fixed size; a shorter read means it was
    // cut short.
    uint8_t block[Kelv::kelvParticleSystemInfo::kFileBlockSize];
    const int read = p_fread(block, 1, Kelv::kelvParticleSystemInfo::kFileBlockSize, stream);
    p_fclose(stream);
    if (read != Kelv::kelvParticleSystemInfo::kFileBlockSize)
        return Fail("Particle file cut short: " + path, file, line);
    // The picture the effect's file names for its particles.
    const Kelv::kelvParticleSystem system(DataFilePath(path).c_str(), nullptr, 20.0f, true);
    // An effect that names no texture has nothing more to check.
    if (system.mTexturePath.empty())
        return true;
    // Texture problems are reported against the particle file itself, with no line.
    if (!IsInsideDataFolder(system.mTexturePath))
        return Fail("Path outside the data folder: " + system.mTexturePath, path, 0);
    if (system.mInfo.mImage == nullptr)
        return Fail("Failed to load image: " + system.mTexturePath, path, 0);
    return true;
}

bool LevelCheck::CheckFacts(const std::string& path, const std::string& file, int line)
{
    if (!CheckPath(path, file, line))
        return false;
    Vexa::XMLParser parser;
    if (!parser.OpenFile(DataFilePath(path)) || parser.HasFailed())
        return Fail("Unable to open file " + path, file, line);
    // The whole file is read; every element it opens must close.
    int depth = 0;
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        // Opening elements raise depth and closing ones lower it, so any unclosed element leaves
        // depth above 0 at the end.
        if (element.mType == Vexa::XMLElement::TYPE_START)
            ++depth;
        else if (element.mType == Vexa::XMLElement::TYPE_END)
            --depth;
    }
    if (!ReadCleanly(parser, path))
        return false;
    if (depth != 0)
        return Fail("Unexpected End of File", path, parser.GetCurrentLineNum());
    return true;
}

bool LevelCheck::CheckMusic(const std::string& path, const std::string& file, int line)
{
    if (!CheckPath(path, file, line))
        return false;
    // Music only has to open; its contents are not read.
    PFILE* stream = p_fopen(DataFilePath(path).c_str(), "rb");
    if (stream == nullptr)
        return Fail("Unable to open file " + path, file, line);
    p_fclose(stream);
    return true;
}
} // namespace GamePlay
