// The demo house's rooms and the levels that open them. Every room is its own scene: walls, floor and
// furniture painted, and the places where things lie (shelves, tables, sills, piles on the floor), each
// with the clutter that belongs there; the things to find lie among it (HouseLayout.cpp). Each room has a
// theme of things to find, more than a level asks for: every level that opens the room shows it afresh,
// with its own choice of them laid out anew, so that a player going up the floors never meets the same
// scene twice. The difference pictures (the gallery and the conservatory) show objects of their theme in
// both copies, and a level changes some of them in one copy (HouseDifferences.cpp). What a player meets in
// the first three levels:
//   level 1: kitchen (multi-part item, animated item, time bonus), library (animated bonus item), attic
//            (flashlight, hint bonus), gallery (difference picture);
//   level 2: bedroom (match-3 offer), parlour (ropes offer), nursery (puzzle and fishing offers), kitchen,
//            library;
//   level 3: chapel (Simon offer), cellar (flashlight), conservatory (difference picture, puzzle offer)
//            and three rooms of level 2.
// Every still bonus item is shown as a silhouette under the sidebar's "Bonus Item" heading; everything
// else a room asks for is listed by name.
#include "demodata/HouseTable.h"

#include <algorithm>

namespace demodata
{
namespace
{
Thing Make(ThingKind kind, const char* pictogram, const char* name, std::vector<int> heaps)
{
    Thing thing{};
    thing.mKind = kind;
    thing.mPictogram = pictogram;
    thing.mName = name;
    thing.mHeaps = std::move(heaps);
    return thing;
}

Thing Find(const char* pictogram, const char* name, std::vector<int> heaps)
{
    return Make(ThingKind::Find, pictogram, name, std::move(heaps));
}

Thing Multi(const char* pictogram, const char* name, int parts, std::vector<int> heaps)
{
    Thing thing = Make(ThingKind::Multi, pictogram, name, std::move(heaps));
    thing.mParts = parts;
    return thing;
}

Thing Anim(const char* pictogram, const char* name, std::vector<int> heaps, Motion motion)
{
    Thing thing = Make(ThingKind::Anim, pictogram, name, std::move(heaps));
    thing.mMotion = motion;
    return thing;
}

Thing Bonus(const char* pictogram, const char* name, std::vector<int> heaps, const char* type)
{
    Thing thing = Make(ThingKind::Bonus, pictogram, name, std::move(heaps));
    thing.mBonusType = type;
    return thing;
}

Thing AnimBonus(const char* pictogram, const char* name, std::vector<int> heaps, const char* type,
                Motion motion)
{
    Thing thing = Anim(pictogram, name, std::move(heaps), motion);
    thing.mKind = ThingKind::AnimBonus;
    thing.mBonusType = type;
    return thing;
}

const Vexa::TRect<int> kNoWindow(0, 0, 0, 0);

// What lies about in each kind of room: never anything a player could take for one of the room's things
// (no other hat where a top hat is to be found, no stack of books beside a red book).
const std::vector<const char*> kPantry = {"jar",  "can",   "honey",  "milk", "teacup", "cup",
                                          "bowl", "plate", "bottle", "pot",  "sponge"};
const std::vector<const char*> kGreens = {"bread",  "garlic", "onion",    "carrot",  "apple",    "pear",
                                          "grapes", "tomato", "corn",     "pepper",  "baguette", "bowl",
                                          "knife",  "spoon",  "broccoli", "eggplant"};
const std::vector<const char*> kKitchenFloor = {"basket", "bucket", "package", "broom", "onion", "carrot",
                                                "corn",   "can",    "bottle",  "log",   "jar"};
const std::vector<const char*> kStudy = {"greenbook", "orangebook", "notebook", "ledger", "openbook",
                                         "candle",    "envelope",   "pen",      "pencil", "page",
                                         "memo",      "map",        "bookmark", "ruler",  "setsquare",
                                         "clipboard", "folder",     "gradcap"};
const std::vector<const char*> kStudyFloor = {"greenbook", "package", "briefcase", "map",
                                              "amphora",   "clock",   "plant",     "openbook",
                                              "folder",    "ledger",  "basket"};
const std::vector<const char*> kLumber = {"package", "cardfile", "boot",  "coat",     "dress",   "picture",
                                          "clock",   "lamp",     "radio", "umbrella", "trumpet", "drum",
                                          "camera",  "gloves",   "scarf", "yarn",     "spool",   "books",
                                          "candle",  "bucket",   "basket"};
const std::vector<const char*> kRafters = {"web", "lantern", "bat", "bulb"};
const std::vector<const char*> kWardrobe = {
    "sock",   "ribbon",  "shirt", "blouse", "dress",  "jeans",  "scarf", "gloves",     "hat",  "necktie",
    "kimono", "bouquet", "teddy", "books",  "candle", "lotion", "soap",  "toothbrush", "yarn", "coat"};
const std::vector<const char*> kSalon = {
    "books",   "candle", "amphora",        "bouquet",   "teacup", "cup",   "dice",   "drum",    "accordion",
    "maracas", "tophat", "closedumbrella", "newspaper", "radio",  "clock", "teapot", "longdrum"};
const std::vector<const char*> kToys = {"puzzle",  "gift",        "softball", "soccer",     "basketball",
                                        "tennis",  "boomerang",   "crayon",   "pencil",     "brick",
                                        "car",     "fireengine",  "drum",     "babybottle", "sock",
                                        "ribbon",  "pinata",      "lollipop", "candy",      "cookie",
                                        "sneaker", "rollerskate", "balloon",  "books",      "yarn"};
const std::vector<const char*> kChapel = {
    "amphora", "openbook", "greenbook", "orangebook", "blossom", "herb",   "leaves", "lantern",
    "clock",   "key",      "coin",      "scroll",     "bread",   "grapes", "jar",    "basket"};
const std::vector<const char*> kCellar = {
    "jar",         "log",     "bucket", "oildrum", "brick",     "saw",          "wrench",
    "screwdriver", "nutbolt", "gear",   "chains",  "hook",      "magnet",       "amphora",
    "potato",      "onion",   "garlic", "carrot",  "apple",     "can",          "package",
    "basket",      "lantern", "broom",  "bone",    "mousetrap", "extinguisher", "candle"};

std::vector<HouseRoom> MakeRooms()
{
    std::vector<HouseRoom> rooms;

    // A warm kitchen: a window with its sill, two shelves of stores, the table of vegetables, baskets and
    // sacks on the floor.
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
          {{400, 150, 230, false}, {400, 268, 230, false}, {80, 442, 320, true}, {246, 214, 130, false}},
          {{"plant", 48, 520, 110, 0}}},
         {
             {50, 200, 246, 246, 44, {"jar", "honey", "herb", "apple", "pear", "teacup", "cup"}},
             {412, 618, 150, 150, 64, kPantry, 0, 0.95f},
             {412, 618, 270, 270, 70, kPantry, 0, 0.9f},
             {96, 384, 442, 442, 70, kGreens},
             {120, 360, 552, 592, 56, kKitchenFloor, 10, 0.85f},
             {420, 630, 480, 592, 70, kKitchenFloor, 24},
             {256, 366, 214, 214, 60, kPantry, 0, 0.95f},
         },
         {Find("teapot", "Teapot", {1, 2, 3, 6}), Find("pan", "Frying Pan", {3, 5}),
          Find("cheese", "Cheese", {1, 2, 3}), Find("carrot", "Carrot", {0, 3}),
          Find("salt", "Salt", {1, 2, 6}), Find("butter", "Butter", {1, 2, 3}),
          Find("broccoli", "Broccoli", {3, 4}), Find("cherries", "Cherries", {0, 3, 6}),
          Multi("egg", "Egg", 3, {0, 2, 3, 4, 5}), Anim("mouse", "Mouse", {4, 5}, Motion::Hop),
          Bonus("hourglass", "Hourglass", {0, 1, 2}, "2")},
         5});

    // The library: a tall bookcase, the desk, books and papers everywhere.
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
          {{340, 140, 290, false},
           {340, 230, 290, false},
           {340, 320, 290, false},
           {40, 432, 270, true},
           {60, 300, 200, false}},
          {{"picture", 150, 170, 120, 0}}},
         {
             {352, 618, 140, 140, 66, kStudy, 0, 0.9f},
             {352, 618, 230, 230, 70, kStudy, 0, 0.9f},
             {352, 618, 320, 320, 70, kStudy, 0, 0.85f},
             {56, 296, 432, 432, 64, kStudy},
             {330, 630, 490, 592, 70, kStudyFloor, 24},
             {20, 300, 556, 592, 60, kStudyFloor, 10, 0.9f},
             {70, 250, 300, 300, 70, kStudy, 0, 0.9f},
         },
         {Find("book", "Red Book", {0, 1, 2}), Find("scroll", "Scroll", {1, 2, 3}),
          Find("globe", "Globe", {0, 3, 4}), Find("telescope", "Telescope", {2, 3, 6}),
          Find("glasses", "Glasses", {3, 5}), Find("feather", "Quill", {1, 3, 6}),
          AnimBonus("owl", "Owl", {0}, "TimeBonus", Motion::Sway),
          Find("crystalball", "Crystal Ball", {2, 4, 5}), Find("magnifier", "Magnifier", {3, 4, 5}),
          Find("trophy", "Trophy", {1, 3, 6}), Find("hourglass", "Hourglass", {1, 2, 3})},
         8});

    // The attic, played with the flashlight: lumber heaped on the boards, things hanging from the rafters.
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
          {{400, 282, 220, false}, {40, 250, 200, false}},
          {{"ladder", 628, 300, 200, 0}}},
         {
             {60, 300, 10, 10, 60, kRafters, 0, 0.8f, true},
             {410, 610, 282, 282, 70, kLumber, 0, 0.9f},
             {20, 300, 470, 592, 70, kLumber, 30},
             {330, 620, 480, 592, 70, kLumber, 30},
             {50, 230, 250, 250, 70, kLumber, 0, 0.85f},
         },
         {Find("skull", "Skull", {1, 2, 3, 4}), Find("teddy", "Teddy Bear", {2, 3}),
          Find("suitcase", "Suitcase", {2, 3}), Find("tophat", "Top Hat", {1, 2, 3, 4}),
          Find("violin", "Violin", {1, 2, 3}), Find("backpack", "Backpack", {2, 3}),
          Find("saxophone", "Saxophone", {1, 2, 3}), Find("urn", "Urn", {1, 2, 3, 4}),
          Anim("spider", "Spider", {0}, Motion::Dangle), Bonus("battery", "Battery", {1, 2, 3}, "4")},
         5});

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
          {{"picture", 100, 170, 130, 0},
           {"picture", 250, 270, 84, 0},
           {"amphora", 245, 388, 74, 0},
           {"plant", 42, 518, 104, 0}}},
         {},
         {Find("crown", "Crown", {}), Find("palette", "Palette", {}), Find("masks", "Masks", {}),
          Find("shell", "Shell", {}), Find("trophy", "Trophy", {}), Find("brush", "Brush", {}),
          Find("violin", "Violin", {}), Find("globe", "Globe", {}), Find("crystalball", "Crystal Ball", {}),
          Find("clock", "Clock", {}), Find("candle", "Candle", {})},
         6,
         {{250, 110, 46},
          {290, 190, 40},
          {200, 180, 36},
          {40, 300, 40},
          {150, 300, 44},
          {90, 380, 42},
          {140, 470, 44},
          {130, 555, 44, 0.4f},
          {220, 545, 48, -0.3f},
          {290, 560, 40, 0.2f},
          {250, 480, 40}}});

    // The bedroom: the bed heaped with clothes, the dressing table, a cabinet, things on the floor.
    rooms.push_back(
        {"bedroom",
         "Bedroom",
         RoomMode::Plain,
         {Texture::Wallpaper,
          Rgb(150, 100, 122),
          Texture::Fabric,
          Rgb(92, 72, 112),
          400,
          Vexa::TRect<int>(250, 60, 150, 160),
          Rgb(30, 40, 90),
          {{500, 400, 130, true}, {40, 200, 180, false}, {450, 120, 170, false}},
          {{"cabinet", 80, 420, 150, 0}, {"mirror", 560, 260, 110, 0}, {"bed", 300, 480, 230, 0}}},
         {
             {256, 396, 236, 236, 44, kWardrobe},
             {22, 140, 350, 350, 60, kWardrobe, 0, 0.9f},
             {508, 620, 400, 400, 60, kWardrobe},
             {206, 396, 474, 474, 56, kWardrobe},
             {20, 630, 556, 594, 64, kWardrobe, 10, 0.9f},
             {50, 210, 200, 200, 64, kWardrobe, 0, 0.9f},
             {460, 610, 120, 120, 64, kWardrobe, 0, 0.9f},
         },
         {Find("umbrella", "Umbrella", {3, 4}), Find("fan", "Fan", {1, 2, 4}),
          Find("heel", "High Heel", {3, 4}), Find("alarmclock", "Alarm Clock", {0, 1, 2, 5, 6}),
          Find("purse", "Purse", {2, 3, 4}), Find("lipstick", "Lipstick", {0, 1, 2, 5, 6}),
          Find("bouquet", "Bouquet", {0, 1, 2, 5, 6}), Find("crystalball", "Crystal Ball", {0, 1, 2, 5, 6}),
          Find("crown", "Crown", {0, 1, 2, 5, 6}), Bonus("gem", "Gem", {0, 1, 2, 3}, "5")},
         6});

    // The parlour: a couch, a side table, music and games on the shelves and the floor.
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
          {{40, 440, 150, true}, {400, 330, 200, false}, {70, 250, 180, false}},
          {{"picture", 300, 150, 120, 0}, {"picture", 530, 150, 86, 0}, {"couch", 330, 498, 230, 0}}},
         {
             {80, 240, 250, 250, 64, kSalon, 0, 0.9f},
             {410, 590, 330, 330, 70, kSalon, 0, 0.9f},
             {50, 180, 440, 440, 60, kSalon},
             {240, 420, 520, 520, 50, kSalon, 0, 0.95f},
             {20, 220, 550, 594, 64, kSalon, 10},
             {440, 630, 480, 594, 70, kSalon, 24},
         },
         {Multi("pawn", "Pawn", 3, {0, 1, 2, 4, 5}), Find("trumpet", "Trumpet", {1, 4, 5}),
          Find("banjo", "Banjo", {4, 5}), Find("wine", "Wine Glass", {0, 1, 2}),
          Find("joker", "Joker Card", {2, 3, 5}), Find("globe", "Globe", {1, 4, 5}),
          Find("teapot", "Teapot", {0, 1, 2, 3}), Find("violin", "Violin", {4, 5}),
          Anim("cat", "Cat", {4, 5}, Motion::Sway), Bonus("knot", "Rope", {2, 4, 5}, "7")},
         4});

    // The nursery: toys on the shelves, the sill and the floor, a rocking horse.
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
          {{380, 170, 240, false}, {380, 300, 240, false}},
          {{"horse", 130, 470, 170, 0}}},
         {
             {62, 210, 230, 230, 44, kToys},
             {390, 610, 170, 170, 66, kToys, 0, 0.95f},
             {390, 610, 300, 300, 70, kToys, 0, 0.9f},
             {240, 630, 480, 592, 70, kToys, 26},
             {20, 230, 560, 594, 60, kToys, 8},
         },
         {Find("yoyo", "Yo-yo", {0, 1, 2}), Find("dice", "Dice", {1, 2, 3}), Find("train", "Train", {3, 4}),
          Find("teddy", "Teddy Bear", {2, 3}), Find("dolls", "Dolls", {1, 2}),
          AnimBonus("rabbit", "Rabbit", {3, 4}, "PuzzleGame", Motion::Hop), Find("duck", "Duck", {0, 3, 4}),
          Find("kite", "Kite", {2, 3}), Find("globe", "Globe", {2, 3}), Find("bell", "Bell", {0, 1, 2}),
          Find("trophy", "Trophy", {1, 2, 3}), Bonus("fishingpole", "Fishing Rod", {3, 4}, "6")},
         7});

    // The chapel: a painted window, the altar, a shelf of books, flowers and offerings on the floor.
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
          {{440, 430, 170, true}, {50, 300, 170, false}, {450, 200, 160, false}},
          {}},
         {
             {60, 210, 300, 300, 64, kChapel, 0, 0.9f},
             {236, 412, 290, 290, 44, kChapel},
             {450, 600, 430, 430, 64, kChapel},
             {20, 400, 490, 592, 64, kChapel, 24, 0.9f},
             {420, 630, 550, 594, 64, kChapel, 8},
             {460, 600, 200, 200, 64, kChapel, 0, 0.9f},
         },
         {Multi("candle", "Candle", 3, {0, 1, 2, 3, 4}), Find("bell", "Bell", {0, 2, 3}),
          Find("crown", "Crown", {2, 3, 4}), Find("bluebook", "Blue Book", {0, 2, 5}),
          Find("rose", "Rose", {3, 4}), Find("gem", "Gem", {0, 2, 5}), Find("trophy", "Trophy", {0, 2, 3}),
          Anim("dove", "Dove", {1}, Motion::Flap), Bonus("note", "Music Note", {0, 2, 3}, "8")},
         4});

    // The cellar, played with the flashlight: shelves of jars, a workbench, tools and stores on the floor.
    rooms.push_back({"cellar",
                     "Cellar",
                     RoomMode::Flashlight,
                     {Texture::Stone,
                      Rgb(90, 90, 96),
                      Texture::Stone,
                      Rgb(70, 64, 60),
                      440,
                      kNoWindow,
                      0,
                      {{380, 200, 240, false}, {380, 330, 240, false}, {40, 390, 260, true}},
                      {}},
                     {
                         {40, 300, 10, 10, 60, {"web", "chains", "lantern", "hook"}, 0, 0.8f, true},
                         {390, 610, 200, 200, 70, kCellar, 0, 0.9f},
                         {390, 610, 330, 330, 70, kCellar, 0, 0.9f},
                         {50, 290, 390, 390, 64, kCellar},
                         {20, 340, 480, 592, 70, kCellar, 28},
                         {360, 630, 480, 592, 70, kCellar, 30},
                     },
                     {Find("bottle", "Bottle", {1, 2, 3}), Find("mushroom", "Mushroom", {3, 4, 5}),
                      Find("axe", "Axe", {3, 4, 5}), Find("toolbox", "Toolbox", {3, 4, 5}),
                      Find("lock", "Padlock", {1, 2, 3}), Find("skull", "Skull", {3, 4, 5}),
                      Find("alembic", "Alembic", {1, 2, 3}), Find("boot", "Boot", {3, 4, 5}),
                      AnimBonus("rat", "Rat", {4, 5}, "FishBonus", Motion::Hop),
                      Bonus("hourglass", "Hourglass", {1, 2, 3}, "2")},
                     5});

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
         {},
         {Find("snail", "Snail", {}), Find("ladybug", "Ladybug", {}), Find("frog", "Frog", {}),
          Find("tulip", "Tulip", {}), Find("butterfly", "Butterfly", {}), Find("rose", "Rose", {}),
          Find("mushroom", "Mushroom", {}), Find("blossom", "Blossom", {}), Find("leaves", "Leaves", {}),
          Bonus("puzzle", "Puzzle Piece", {}, "1")},
         5,
         {{235, 140, 50, -0.3f},
          {130, 250, 36, 0.4f},
          {60, 120, 42},
          {200, 300, 40},
          {90, 200, 40},
          {280, 220, 40},
          {145, 560, 44},
          {230, 560, 48, 0.2f},
          {110, 470, 40, -0.2f},
          {190, 470, 36},
          {300, 560, 36}}});
    return rooms;
}
} // namespace

const std::vector<HouseRoom>& HouseRooms()
{
    static const std::vector<HouseRoom> rooms = MakeRooms();
    return rooms;
}

int LevelTier(int level)
{
    return level <= 3 ? 0 : level <= 6 ? 1 : level <= 9 ? 2 : 3;
}

uint64_t RoomSeed(const char* name, int level, int attempt)
{
    uint64_t hash = 1469598103934665603ull;
    for (const char* c = name; *c != '\0'; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return hash ^ (static_cast<uint64_t>(level) << 40) ^ (static_cast<uint64_t>(attempt) << 48);
}

HouseRoom LevelRoom(size_t room, int level)
{
    HouseRoom chosen = HouseRooms()[room];
    // The plain things shuffled with the level's own seed (attempt -1: apart from the layout's attempts) and
    // the first mPlainFinds of them kept; the special things all stay.
    std::vector<size_t> plain;
    for (size_t t = 0; t < chosen.mThings.size(); ++t)
        if (chosen.mThings[t].mKind == ThingKind::Find)
            plain.push_back(t);
    Dice dice(RoomSeed(chosen.mName, level, -1));
    for (size_t i = plain.size(); i > 1; --i)
        std::swap(plain[i - 1], plain[dice.Next() % i]);
    std::vector<uint8_t> keep(chosen.mThings.size(), 1);
    for (size_t i = static_cast<size_t>(std::max(chosen.mPlainFinds, 0)); i < plain.size(); ++i)
        keep[plain[i]] = 0;
    std::vector<Thing> things;
    for (size_t t = 0; t < chosen.mThings.size(); ++t)
        if (keep[t] != 0)
            things.push_back(chosen.mThings[t]);
    chosen.mThings = std::move(things);
    return chosen;
}

namespace
{
// The rooms the level's hallway opens, by their index in HouseRooms(), in door order.
std::vector<int> OpenedRooms(int level)
{
    // The first three levels bring every kind of room and thing; later ones go round the house.
    static const std::vector<int> kFirstLevels[3] = {{0, 1, 2, 3}, {4, 5, 6, 0, 1}, {7, 8, 9, 4, 5, 6}};
    if (level >= 1 && level <= 3)
        return kFirstLevels[level - 1];
    const int roomCount = static_cast<int>(HouseRooms().size());
    std::vector<int> rooms;
    for (int i = 0; i < 3 + level % 4; ++i)
        rooms.push_back((level * 3 + i) % roomCount);
    return rooms;
}

// The first level whose hallway opens the room (16 when none does).
int FirstLevel(size_t room)
{
    for (int level = 1; level <= 15; ++level)
    {
        const std::vector<int> rooms = OpenedRooms(level);
        if (std::find(rooms.begin(), rooms.end(), static_cast<int>(room)) != rooms.end())
            return level;
    }
    return 16;
}
} // namespace

std::string HouseRoomName(size_t room, int level)
{
    const std::string name = HouseRooms()[room].mName;
    return level == FirstLevel(room) ? name : name + "_" + std::to_string(level);
}

std::string HouseRoomPath(size_t room, int level)
{
    return "data/rooms/house_" + HouseRoomName(room, level) + ".xml";
}

int RoomFinds(const HouseRoom& room)
{
    int finds = 0;
    for (const Thing& thing : room.mThings)
        if (thing.mKind != ThingKind::Bonus)
            ++finds;
    return finds;
}

std::vector<LevelDoor> LevelDoors(int level)
{
    const std::vector<int> rooms = OpenedRooms(level);
    // The big doors at the front first, then the far ones.
    static const int kOrder[6] = {0, 3, 1, 2, 4, 5};
    std::vector<LevelDoor> doors;
    for (size_t i = 0; i < 6; ++i)
    {
        const int room = i < rooms.size() ? rooms[i] : -1;
        doors.push_back({kOrder[i], room, room >= 0 ? HouseRoomPath(static_cast<size_t>(room), level) : ""});
    }
    return doors;
}

int LevelTotalItems(int level)
{
    int total = 0;
    for (const LevelDoor& door : LevelDoors(level))
        if (door.mRoom >= 0)
            total += RoomFinds(LevelRoom(static_cast<size_t>(door.mRoom), level));
    return total;
}
} // namespace demodata
