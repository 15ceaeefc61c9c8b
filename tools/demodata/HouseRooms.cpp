// The demo house's rooms and the levels that open them. Every room is its own scene: walls, floor and
// furniture, things to find at their own sizes and turns, some half hidden by the clutter drawn after
// them. What a player meets in the first three levels:
//   level 1: kitchen (multi-part item, animated item, time bonus), library (silhouettes found in order,
//            animated bonus item), attic (flashlight, hint bonus), gallery (difference picture);
//   level 2: bedroom (silhouettes only, all shown at once; match-3 offer), parlour (ropes offer),
//            nursery (puzzle and fishing offers), kitchen, library;
//   level 3: chapel (Simon offer), cellar (flashlight), conservatory (difference picture, puzzle offer)
//            and three rooms of level 2.
#include "HouseTable.h"

namespace demodata
{
namespace
{
Spot At(int x, int y, int size, float rotation = 0)
{
    return Spot{x, y, size, rotation};
}

Thing Make(ThingKind kind, const char* pictogram, const char* name, Spot spot)
{
    Thing thing{};
    thing.mKind = kind;
    thing.mPictogram = pictogram;
    thing.mName = name;
    thing.mSpot = spot;
    return thing;
}

Thing Find(const char* pictogram, const char* name, Spot spot)
{
    return Make(ThingKind::Find, pictogram, name, spot);
}

Thing Silhouette(const char* pictogram, const char* name, Spot spot)
{
    Thing thing = Find(pictogram, name, spot);
    thing.mSilhouette = true;
    return thing;
}

Thing Multi(const char* pictogram, const char* name, std::vector<Spot> parts)
{
    Thing thing = Make(ThingKind::Multi, pictogram, name, parts.front());
    thing.mParts = std::move(parts);
    return thing;
}

Thing Anim(const char* pictogram, const char* name, Spot spot, Motion motion)
{
    Thing thing = Make(ThingKind::Anim, pictogram, name, spot);
    thing.mMotion = motion;
    return thing;
}

Thing Bonus(const char* pictogram, const char* name, Spot spot, const char* type)
{
    Thing thing = Make(ThingKind::Bonus, pictogram, name, spot);
    thing.mBonusType = type;
    return thing;
}

Thing AnimBonus(const char* pictogram, const char* name, Spot spot, const char* type, Motion motion)
{
    Thing thing = Anim(pictogram, name, spot, motion);
    thing.mKind = ThingKind::AnimBonus;
    thing.mBonusType = type;
    return thing;
}

Thing Clutter(const char* pictogram, Spot spot)
{
    return Make(ThingKind::Clutter, pictogram, pictogram, spot);
}

const Vexa::TRect<int> kNoWindow(0, 0, 0, 0);

std::vector<HouseRoom> MakeRooms()
{
    std::vector<HouseRoom> rooms;

    // A warm kitchen: window and shelves at the back, the table in front.
    rooms.push_back(
        {"kitchen",
         "Kitchen",
         RoomMode::Plain,
         {Texture::Stone,
          Rgb(206, 188, 140),
          Texture::Wood,
          Rgb(128, 86, 52),
          392,
          Vexa::TRect<int>(40, 60, 170, 180),
          Rgb(120, 180, 235),
          {{400, 150, 230, false}, {400, 268, 230, false}, {80, 442, 320, true}},
          {{"broom", 262, 338, 150, -0.22f},
           {"jar", 428, 124, 46, 0},
           {"pot", 585, 126, 50, 0},
           {"can", 612, 246, 40, 0},
           {"bread", 245, 424, 48, 0.1f},
           {"garlic", 360, 427, 30, 0},
           {"chair", 505, 500, 150, 0},
           {"basket", 600, 555, 84, 0},
           {"plant", 48, 520, 110, 0}}},
         {Find("teapot", "Teapot", At(505, 124, 54)), Find("pan", "Frying Pan", At(300, 418, 62, -0.35f)),
          Find("cheese", "Cheese", At(560, 249, 44, 0.15f)), Find("lemon", "Lemon", At(176, 424, 38, 0.3f)),
          Find("salt", "Salt", At(452, 246, 46)),
          Multi("egg", "Egg", {At(214, 426, 36, 0.5f), At(612, 132, 38, -0.2f), At(150, 574, 40, 1.2f)}),
          Anim("mouse", "Mouse", At(372, 566, 56), Motion::Hop),
          Bonus("hourglass", "Hourglass", At(186, 222, 44, 0.12f), "2"), Clutter("onion", At(196, 430, 34)),
          Clutter("spoon", At(334, 432, 46, 1.1f))}});

    // The library: a tall bookcase, a desk with a chair, a painting.
    rooms.push_back(
        {"library",
         "Library",
         RoomMode::Plain,
         {Texture::Wood,
          Rgb(104, 64, 40),
          Texture::Fabric,
          Rgb(120, 42, 44),
          410,
          kNoWindow,
          0,
          {{340, 140, 290, false}, {340, 230, 290, false}, {340, 320, 290, false}, {40, 432, 270, true}},
          {{"picture", 150, 170, 120, 0},
           {"candle", 222, 402, 50, 0},
           {"books", 378, 114, 52, 0},
           {"books", 470, 114, 48, 0},
           {"books", 600, 204, 52, 0},
           {"books", 395, 204, 50, 0},
           {"books", 610, 294, 48, 0},
           {"books", 410, 294, 54, 0},
           {"chair", 250, 510, 140, 0},
           {"plant", 600, 530, 104, 0}}},
         {Find("book", "Red Book", At(555, 118, 44, 0.25f)),
          Find("scroll", "Scroll", At(468, 206, 48, -0.4f)), Find("globe", "Globe", At(92, 404, 54)),
          Find("compass", "Compass", At(268, 418, 42, 0.3f)),
          Find("glasses", "Glasses", At(176, 424, 46, 0.15f)),
          Find("feather", "Quill", At(520, 296, 50, -0.6f)),
          AnimBonus("owl", "Owl", At(560, 32, 52), "TimeBonus", Motion::Sway),
          Silhouette("oldkey", "Old Key", At(346, 560, 50, 0.5f)),
          Silhouette("magnifier", "Magnifier", At(120, 560, 50, -0.3f)),
          Clutter("books", At(498, 212, 44, 0.1f))}});

    // The attic, played with the flashlight: boxes, an old chair, a cobweb under the roof.
    rooms.push_back(
        {"attic",
         "Attic",
         RoomMode::Flashlight,
         {Texture::Wood,
          Rgb(96, 78, 58),
          Texture::Wood,
          Rgb(82, 62, 44),
          400,
          Vexa::TRect<int>(270, 60, 110, 90),
          Rgb(24, 34, 78),
          {{400, 282, 220, false}},
          {{"web", 50, 50, 96, 0},
           {"chair", 110, 478, 140, 0},
           {"mirror", 250, 320, 120, 0},
           {"package", 540, 520, 110, 0},
           {"package", 560, 430, 80, 0.1f},
           {"ladder", 628, 300, 200, 0}}},
         {Find("skull", "Skull", At(460, 258, 46)), Find("teddy", "Teddy Bear", At(200, 556, 58, 0.2f)),
          Find("suitcase", "Suitcase", At(350, 536, 64, -0.1f)),
          Find("tophat", "Top Hat", At(112, 430, 48, -0.3f)),
          Find("violin", "Violin", At(570, 250, 60, 0.5f)),
          Anim("spider", "Spider", At(180, 120, 44), Motion::Dangle),
          Bonus("battery", "Battery", At(440, 566, 40, 1.2f), "4"),
          Clutter("package", At(396, 560, 58, 0.05f))}});

    // The gallery, a difference picture: paintings, a pedestal with a vase, a plant.
    rooms.push_back(
        {"gallery",
         "Gallery",
         RoomMode::Difference,
         {Texture::Wallpaper,
          Rgb(60, 96, 84),
          Texture::Wood,
          Rgb(116, 82, 50),
          420,
          kNoWindow,
          0,
          {{190, 430, 110, true}},
          {{"picture", 100, 150, 130, 0},
           {"picture", 250, 260, 84, 0},
           {"amphora", 245, 388, 74, 0},
           {"plant", 42, 518, 104, 0}}},
         {Find("crown", "Crown", At(534, 412, 38)), Find("palette", "Palette", At(250, 556, 50, -0.3f)),
          Find("masks", "Masks", At(470, 120, 50)), Find("shell", "Shell", At(130, 560, 40, 0.5f)),
          Find("ring", "Ring", At(420, 562, 36, 0.3f)), Find("brush", "Brush", At(286, 420, 48, 1.3f))}});

    // The bedroom: every thing to find is a silhouette in the sidebar, all shown at once.
    rooms.push_back({"bedroom",
                     "Bedroom",
                     RoomMode::Plain,
                     {Texture::Wallpaper,
                      Rgb(150, 100, 122),
                      Texture::Fabric,
                      Rgb(92, 72, 112),
                      400,
                      Vexa::TRect<int>(250, 60, 150, 160),
                      Rgb(30, 40, 90),
                      {{540, 430, 90, true}},
                      {{"cabinet", 80, 420, 150, 0},
                       {"mirror", 460, 210, 110, 0},
                       {"bed", 330, 470, 220, 0},
                       {"sock", 470, 560, 48, 0.4f},
                       {"ribbon", 128, 334, 40, 0.3f}}},
                     {Silhouette("umbrella", "Umbrella", At(200, 520, 64, -0.4f)),
                      Silhouette("scissors", "Scissors", At(360, 420, 46, 0.6f)),
                      Silhouette("heel", "Shoe", At(560, 570, 50, 0.2f)),
                      Silhouette("alarmclock", "Alarm Clock", At(585, 408, 44)),
                      Bonus("gem", "Gem", At(82, 330, 36, 0.2f), "5")}});

    // The parlour: a couch, a side table, music and a game of chess.
    rooms.push_back(
        {"parlour",
         "Parlour",
         RoomMode::Plain,
         {Texture::Wallpaper,
          Rgb(62, 82, 124),
          Texture::Wood,
          Rgb(110, 70, 42),
          400,
          kNoWindow,
          0,
          {{40, 440, 150, true}, {400, 330, 200, false}},
          {{"picture", 300, 160, 120, 0},
           {"picture", 530, 150, 86, 0},
           {"clock", 470, 290, 66, 0},
           {"couch", 330, 498, 230, 0},
           {"plant", 610, 520, 100, 0},
           {"books", 560, 304, 46, 0}}},
         {Multi("pawn", "Pawn", {At(82, 420, 40), At(440, 310, 38), At(560, 572, 40, 1.4f)}),
          Find("trumpet", "Trumpet", At(110, 560, 58, -0.3f)), Find("banjo", "Banjo", At(610, 390, 64, 0.5f)),
          Find("wine", "Wine Glass", At(132, 420, 40)), Find("joker", "Joker Card", At(300, 536, 40, 0.4f)),
          Anim("cat", "Cat", At(250, 566, 62), Motion::Sway),
          Bonus("knot", "Rope", At(420, 572, 46, 0.3f), "7")}});

    // The nursery: toys on the shelf and the floor, a rocking horse.
    rooms.push_back(
        {"nursery",
         "Nursery",
         RoomMode::Plain,
         {Texture::Wallpaper,
          Rgb(150, 180, 140),
          Texture::Wood,
          Rgb(170, 126, 84),
          400,
          Vexa::TRect<int>(60, 60, 150, 160),
          Rgb(140, 200, 250),
          {{380, 200, 240, false}},
          {{"horse", 140, 470, 170, 0},
           {"balloon", 560, 80, 70, 0.1f},
           {"books", 590, 176, 46, 0},
           {"basket", 560, 540, 100, 0}}},
         {Find("yoyo", "Yo-yo", At(420, 180, 40)), Find("dice", "Dice", At(500, 182, 36, 0.3f)),
          Find("train", "Train", At(330, 560, 60)), Find("teddy", "Teddy Bear", At(460, 470, 56, -0.2f)),
          Find("dolls", "Dolls", At(380, 440, 50)),
          AnimBonus("rabbit", "Rabbit", At(70, 560, 54), "PuzzleGame", Motion::Hop),
          Silhouette("duck", "Duck", At(550, 512, 44)), Silhouette("kite", "Kite", At(130, 120, 60, -0.3f)),
          Bonus("fishingpole", "Fishing Rod", At(620, 400, 56, 0.3f), "6")}});

    // The chapel: a painted window, candles, a lectern.
    rooms.push_back(
        {"chapel",
         "Chapel",
         RoomMode::Plain,
         {Texture::Stone,
          Rgb(112, 112, 128),
          Texture::Stone,
          Rgb(84, 80, 86),
          420,
          Vexa::TRect<int>(240, 50, 170, 230),
          Rgb(150, 90, 200),
          {{440, 430, 170, true}, {60, 350, 150, false}},
          {{"urn", 90, 322, 56, 0}, {"chair", 140, 510, 130, 0}, {"chair", 300, 510, 130, 0}}},
         {Multi("candle", "Candle", {At(560, 402, 52), At(170, 322, 48), At(620, 560, 50, 0.2f)}),
          Find("bell", "Bell", At(325, 320, 50)), Find("beads", "Beads", At(470, 410, 46, 0.4f)),
          Find("bluebook", "Prayer Book", At(522, 412, 46, -0.2f)),
          Find("rose", "Rose", At(230, 570, 44, 1.0f)), Anim("dove", "Dove", At(560, 160, 56), Motion::Flap),
          Bonus("note", "Music Note", At(40, 560, 44), "8")}});

    // The cellar, played with the flashlight: barrels, shelves of jars, tools.
    rooms.push_back(
        {"cellar",
         "Cellar",
         RoomMode::Flashlight,
         {Texture::Stone,
          Rgb(90, 90, 96),
          Texture::Stone,
          Rgb(70, 64, 60),
          440,
          kNoWindow,
          0,
          {{380, 200, 240, false}, {380, 330, 240, false}},
          {{"jar", 400, 176, 42, 0},
           {"jar", 600, 176, 42, 0},
           {"jar", 440, 306, 42, 0},
           {"log", 120, 520, 120, 0.1f},
           {"bucket", 560, 520, 80, 0},
           {"web", 600, 46, 90, 0}}},
         {Find("bottle", "Bottle", At(500, 170, 56, 0.2f)), Find("mushroom", "Mushroom", At(250, 560, 44)),
          Find("axe", "Axe", At(80, 380, 64, -0.6f)), Find("toolbox", "Toolbox", At(380, 560, 60)),
          Find("lock", "Padlock", At(560, 306, 44, 0.2f)),
          AnimBonus("rat", "Rat", At(190, 450, 54), "FishBonus", Motion::Hop),
          Bonus("hourglass", "Hourglass", At(610, 306, 40, -0.2f), "2")}});

    // The conservatory, a difference picture: glass walls, pots and plants.
    rooms.push_back(
        {"conservatory",
         "Conservatory",
         RoomMode::Difference,
         {Texture::Wood,
          Rgb(120, 96, 70),
          Texture::Stone,
          Rgb(170, 150, 120),
          400,
          Vexa::TRect<int>(18, 18, 289, 340),
          Rgb(110, 170, 225),
          {{30, 420, 140, true}},
          {{"plant", 90, 380, 90, 0},
           {"cactus", 260, 470, 80, 0},
           {"sunflower", 290, 350, 100, 0},
           {"herb", 60, 540, 70, 0}}},
         {Find("snail", "Snail", At(470, 560, 44)), Find("ladybug", "Ladybug", At(130, 250, 36, 0.4f)),
          Find("frog", "Frog", At(400, 380, 46)), Find("tulip", "Tulip", At(300, 560, 50, 0.2f)),
          Find("butterfly", "Butterfly", At(560, 140, 50, -0.3f)),
          Bonus("puzzle", "Puzzle Piece", At(610, 500, 40, 0.4f), "1")}});
    return rooms;
}
} // namespace

const std::vector<HouseRoom>& HouseRooms()
{
    static const std::vector<HouseRoom> rooms = MakeRooms();
    return rooms;
}

std::string HouseRoomPath(const HouseRoom& room)
{
    return std::string("data/rooms/house_") + room.mName + ".xml";
}

int RoomFinds(const HouseRoom& room)
{
    int finds = 0;
    for (const Thing& thing : room.mThings)
        if (thing.mKind != ThingKind::Bonus && thing.mKind != ThingKind::Clutter)
            ++finds;
    return finds;
}

std::vector<LevelDoor> LevelDoors(int level)
{
    // The first three levels bring every kind of room and thing; later ones go round the house.
    static const std::vector<int> kFirstLevels[3] = {{0, 1, 2, 3}, {4, 5, 6, 0, 1}, {7, 8, 9, 4, 5, 6}};
    const int roomCount = static_cast<int>(HouseRooms().size());
    std::vector<int> rooms;
    if (level >= 1 && level <= 3)
        rooms = kFirstLevels[level - 1];
    else
        for (int i = 0; i < 3 + level % 4; ++i)
            rooms.push_back((level * 3 + i) % roomCount);
    // The big doors at the front first, then the far ones.
    static const int kOrder[6] = {0, 3, 1, 2, 4, 5};
    std::vector<LevelDoor> doors;
    for (size_t i = 0; i < 6; ++i)
        doors.push_back({kOrder[i], i < rooms.size() ? rooms[i] : -1});
    return doors;
}

int LevelTotalItems(int level)
{
    int total = 0;
    for (const LevelDoor& door : LevelDoors(level))
        if (door.mRoom >= 0)
            total += RoomFinds(HouseRooms()[static_cast<size_t>(door.mRoom)]);
    return total;
}
} // namespace demodata
