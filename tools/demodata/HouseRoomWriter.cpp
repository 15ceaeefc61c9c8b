// Writes the demo house's rooms: room files "data/rooms/house_<name>.xml" (eight plain items to find from,
// of which the room asks for five or six, and one bonus item), their backgrounds (images/house) and the
// item pictures (images/house/items). Also the house table the level writer shares.
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "DemoData.h"
#include "HouseTable.h"
#include "display/DDImage.h"

namespace demodata
{
using Vexa::TRect;
}

namespace demodata
{
// ---- The house table ----

const std::vector<HouseRoom>& HouseRooms()
{
    static const std::vector<HouseRoom> rooms = {
        {"kitchen", "Kitchen", 5, 0xFF7A6A50, 0xFF5A4A3A, "TimeBonus"},
        {"library", "Library", 6, 0xFF4A3A30, 0xFF3A2A20, "4"},
        {"bedroom", "Bedroom", 5, 0xFF6A4A5A, 0xFF4A3A3A, "TimeBonus"},
        {"attic", "Attic", 6, 0xFF6A5A48, 0xFF4A3A2A, "4"},
        {"parlour", "Parlour", 5, 0xFF3A4A5A, 0xFF3A2A22, "TimeBonus"},
        {"nursery", "Nursery", 5, 0xFF7A8A6A, 0xFF5A5040, "4"},
        {"pantry", "Pantry", 6, 0xFF6A6040, 0xFF4A4030, "PuzzleGame"},
        {"chapel", "Chapel", 5, 0xFF505868, 0xFF383840, "RopeBonus"},
    };
    return rooms;
}

std::string HouseRoomPath(const HouseRoom& room)
{
    return std::string("data/rooms/house_") + room.mName + ".xml";
}

const std::vector<std::string>& HouseItemNames()
{
    static const std::vector<std::string> names = {"apple", "bell",  "book",  "candle", "coin",  "cup",
                                                   "key",   "lamp",  "ring",  "shell",  "skull", "bottle",
                                                   "hat",   "clock", "quill", "glasses"};
    return names;
}

std::vector<LevelDoor> LevelDoors(int level)
{
    // The big doors at the front first, then the far ones.
    static const int kOrder[6] = {0, 3, 1, 2, 4, 5};
    const int visible = 3 + level % 4;
    const int roomCount = static_cast<int>(HouseRooms().size());
    std::vector<LevelDoor> doors;
    for (int i = 0; i < 6; ++i)
        doors.push_back({kOrder[i], i < visible ? (level - 1 + i) % roomCount : -1});
    return doors;
}

int LevelTotalItems(int level)
{
    int total = 0;
    for (const LevelDoor& door : LevelDoors(level))
        if (door.mRoom >= 0)
            total += HouseRooms()[static_cast<size_t>(door.mRoom)].mItemsNeeded;
    return total;
}

namespace
{
constexpr int kItemSize = 44;

// ---- Pictures ----

// Every item is one plain shape in its own colour, so that the found items are easy to tell apart.
void PaintItem(Canvas& c, size_t index)
{
    const uint32_t colors[] = {0xFFC83030, 0xFFD8B040, 0xFF6040A0, 0xFFF0E8C0, 0xFFE0C040, 0xFF40A0C0,
                               0xFFB0B0B8, 0xFFF0B040, 0xFFE8D060, 0xFFF0C0B0, 0xFFE8E8E0, 0xFF40A060,
                               0xFF303040, 0xFFC0A070, 0xFFF8F8F8, 0xFF8080C0};
    const uint32_t color = colors[index % 16];
    const float s = static_cast<float>(kItemSize);
    switch (index % 4)
    {
    case 0:
        c.Ellipse(s / 2, s / 2, s / 2 - 4, s / 2 - 6, Shade(color, 0.6f));
        c.Ellipse(s / 2, s / 2, s / 2 - 6, s / 2 - 8, color);
        break;
    case 1:
        c.RoundRect(TRect<int>(6, 4, kItemSize - 12, kItemSize - 8), 6, Shade(color, 0.6f));
        c.RoundRect(TRect<int>(8, 6, kItemSize - 16, kItemSize - 12), 5, color);
        break;
    case 2:
        c.Polygon({s / 2, 3, s - 4, s - 5, 4, s - 5}, Shade(color, 0.6f));
        c.Polygon({s / 2, 8, s - 9, s - 8, 9, s - 8}, color);
        break;
    default:
        c.Polygon({s / 2, 3, s - 3, s / 2, s / 2, s - 3, 3, s / 2}, Shade(color, 0.6f));
        c.Polygon({s / 2, 7, s - 7, s / 2, s / 2, s - 7, 7, s / 2}, color);
        break;
    }
    c.Glow(s / 2 - 6, s / 2 - 6, 8, Rgb(255, 255, 255, 120));
}

void PaintHourglass(Canvas& c)
{
    const float s = static_cast<float>(kItemSize);
    c.Fill(TRect<int>(8, 3, kItemSize - 16, 4), 0xFF6A4020);
    c.Fill(TRect<int>(8, kItemSize - 7, kItemSize - 16, 4), 0xFF6A4020);
    c.Polygon({11, 7, s - 11, 7, s / 2 + 2, s / 2, s - 11, s - 7, 11, s - 7, s / 2 - 2, s / 2}, 0xFFD8E8F0);
    c.Polygon({15, s - 8, s - 15, s - 8, s / 2, s / 2 + 4}, 0xFFE0C060);
}

void PaintBackground(Canvas& c, const HouseRoom& room, uint32_t seed)
{
    const int w = kSidebarLeft;
    const int h = c.Height();
    c.VerticalGradient(TRect<int>(0, 0, w, 380), Shade(room.mWall, 1.2f), room.mWall);
    c.VerticalGradient(TRect<int>(0, 380, w, h - 380), Shade(room.mFloor, 0.8f), Shade(room.mFloor, 1.2f));
    for (int y = 400 + static_cast<int>(seed % 7); y < h; y += 28)
        c.Fill(TRect<int>(0, y, w, 2), Shade(room.mFloor, 0.6f));
    c.Fill(TRect<int>(0, 372, w, 10), Shade(room.mWall, 0.5f));
    // A window, a shelf, a table and a chest: places for the items to hide on.
    c.Fill(TRect<int>(60, 60, 160, 200), 0xFF1A2440);
    c.Glow(140, 120, 90, Rgb(160, 180, 255, 90));
    c.Frame(TRect<int>(56, 56, 168, 208), 6, Shade(room.mWall, 0.4f));
    c.Fill(TRect<int>(300, 150, 300, 12), Shade(room.mFloor, 0.7f));
    c.Fill(TRect<int>(300, 260, 300, 12), Shade(room.mFloor, 0.7f));
    c.RoundRect(TRect<int>(120, 430, 260, 30), 4, Shade(room.mFloor, 0.6f));
    c.Fill(TRect<int>(140, 460, 16, 110), Shade(room.mFloor, 0.5f));
    c.Fill(TRect<int>(344, 460, 16, 110), Shade(room.mFloor, 0.5f));
    c.RoundRect(TRect<int>(450, 420, 160, 110), 6, Shade(room.mFloor, 0.8f));
    c.CaptionCentred(TRect<int>(0, 8, w, 40), room.mTitle, 24, 0xFFF0E0C0, true);
}

// ---- Room files ----

std::string ItemLine(const std::string& name, const std::string& path, int x, int y, const std::string& more)
{
    return "\t<Item name=\"" + name + "\" path=\"" + path + "\" position=\"" + std::to_string(x) + "," +
           std::to_string(y) + "\"" + more + "/>\n";
}

std::string RoomFile(const HouseRoom& room, size_t roomIndex)
{
    // Eight places spread over the picture (the play area is 650 wide), each room taking its own items.
    static const int kPlaces[8][2] = {{110, 140}, {360, 135}, {520, 245}, {240, 330},
                                      {200, 415}, {530, 400}, {90, 520},  {420, 540}};
    const std::vector<std::string>& names = HouseItemNames();
    std::string text = "<Room background_path=\"images/house/" + std::string(room.mName) +
                       "\" music_path=\"\" items_needed=\"" + std::to_string(room.mItemsNeeded) +
                       "\" flashlight_mode=\"false\" diff_mode=\"false\">\n";
    for (size_t i = 0; i < 8; ++i)
    {
        const std::string& name = names[(roomIndex * 3 + i) % names.size()];
        text += ItemLine(name, "images/house/items/" + name, kPlaces[i][0], kPlaces[i][1], "");
    }
    text += ItemLine("hourglass", kHouseBonusPicture, 600, 80,
                     std::string(" item_type=\"bonus_item\" bonus_type=\"") + room.mBonusType + "\"");
    text += "</Room>\n";
    return text;
}

bool WriteHouseRooms(Output& out)
{
    const std::vector<std::string>& names = HouseItemNames();
    for (size_t i = 0; i < names.size(); ++i)
    {
        Canvas canvas(kItemSize, kItemSize);
        PaintItem(canvas, i);
        canvas.Commit();
        if (!out.WritePNG("images/house/items/" + names[i] + ".png", canvas.Image()))
            return false;
    }
    {
        Canvas canvas(kItemSize, kItemSize);
        PaintHourglass(canvas);
        canvas.Commit();
        if (!out.WritePNG(std::string(kHouseBonusPicture) + ".png", canvas.Image()))
            return false;
    }
    const std::vector<HouseRoom>& rooms = HouseRooms();
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        Canvas canvas(800, 600);
        PaintBackground(canvas, rooms[i], static_cast<uint32_t>(i * 7919 + 17));
        canvas.Fill(TRect<int>(kSidebarLeft, 0, 800 - kSidebarLeft, 600), kSidebarEdge);
        canvas.Commit();
        if (!out.WritePNG(std::string("images/house/") + rooms[i].mName + ".png", canvas.Image()) ||
            !out.WriteText(HouseRoomPath(rooms[i]), RoomFile(rooms[i], i)))
            return false;
    }
    return true;
}
} // namespace

static const WriterRegistration kRegistration("houserooms", &WriteHouseRooms);
} // namespace demodata
