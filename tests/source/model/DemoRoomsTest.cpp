// The generated rooms as a player meets them: within every room the things to find are large enough to see
// and can be told apart (by outline or by colour), and every bonus item the rooms place carries a bonus type
// that the room reader reads as a real bonus and that gives its effect through the game model when the item
// is found. The rooms of the fifteen levels are worth searching, measured as the game draws them (file
// order, each picture centred on its position, a pixel counting where its alpha is above 31): dense
// clutter around the things, many of them partly covered, every one answering a click on every point of it
// that a player sees, and harder from level band to level band. No level shows a room as another level
// does: each has its own list of things to find at its own places.
#include "ModelFixtures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "TestEnvironment.h"
#include "app/ImageLoadBatch.h"
#include "core/Common.h"
#include "core/MTRand.h"
#include "graphics/MemoryImage.h"
#include "items/AnimBonusItem.h"
#include "items/AnimItem.h"
#include "items/BonusItem.h"
#include "items/MultiItem.h"
#include "minigames/minigameshall.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "room/RoomViewer.h"
#include "screens/Board.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
// The rooms a level opens, by their paths relative to the data folder.
std::vector<std::string> LevelRooms(int level)
{
    std::vector<std::string> paths;
    const std::regex room("room_name=\"(data/rooms/[^\"]+)\"");
    const std::string text =
        gmtest::ReadFile(modeltest::DemoData() + "/data/levels/Level" + std::to_string(level) + ".xml");
    for (std::sregex_iterator it(text.begin(), text.end(), room), end; it != end; ++it)
        paths.push_back((*it)[1]);
    return paths;
}

// The rooms the fifteen levels open.
std::vector<std::string> LevelRoomFiles()
{
    std::set<std::string> paths;
    for (int level = 1; level <= 15; ++level)
        for (const std::string& path : LevelRooms(level))
            paths.insert(path);
    return std::vector<std::string>(paths.begin(), paths.end());
}

// The level band a level plays its rooms at: 0 for levels 1 to 3, 1 for 4 to 6, 2 for 7 to 9, 3 from 10 on.
int Band(int level)
{
    return level <= 3 ? 0 : level <= 6 ? 1 : level <= 9 ? 2 : 3;
}

// The room behind each open door of the level: its name plate and its file.
std::vector<std::pair<std::string, std::string>> LevelDoorRooms(int level)
{
    std::vector<std::pair<std::string, std::string>> rooms;
    const std::regex door("door_name=\"([^\"]+)\" room_name=\"(data/rooms/[^\"]+)\"");
    const std::string text =
        gmtest::ReadFile(modeltest::DemoData() + "/data/levels/Level" + std::to_string(level) + ".xml");
    for (std::sregex_iterator it(text.begin(), text.end(), door), end; it != end; ++it)
        rooms.emplace_back((*it)[1], (*it)[2]);
    return rooms;
}

// The rooms of the demo data: those the fifteen levels open and the three rooms of the room tools.
std::vector<std::string> RoomFiles()
{
    std::vector<std::string> paths = LevelRoomFiles();
    for (const char* tool : {"data/rooms/study.xml", "data/rooms/cellar.xml", "data/rooms/gallery.xml"})
        paths.push_back(tool);
    return paths;
}

// What a thing to find looks like: its outline (the pixels a click can hit, alpha above 31) stretched over
// a common square, and its mean colour over those pixels in CIELAB.
constexpr int kBox = 48;
struct Look
{
    int mSize = 0; // the longer side of the visible picture
    std::vector<bool> mMask;
    double mLab[3] = {0, 0, 0};
};

double Linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

// sRGB (D65) to CIELAB.
void ToLab(double r, double g, double b, double lab[3])
{
    const double lr = Linear(r), lg = Linear(g), lb = Linear(b);
    const double x = (0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047;
    const double y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
    const double z = (0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883;
    lab[0] = 116.0 * LabF(y) - 16.0;
    lab[1] = 500.0 * (LabF(x) - LabF(y));
    lab[2] = 200.0 * (LabF(y) - LabF(z));
}

// The look of the first cel of the item's picture (a multi-part item: of its first part).
bool LookOf(GameItems::Item* item, Look& look)
{
    if (auto* multi = dynamic_cast<GameItems::MultiItem*>(item))
        item = multi->mParts.empty() ? nullptr : multi->mParts.front();
    Vexa::MemoryImage* image = item != nullptr ? dynamic_cast<Vexa::MemoryImage*>(item->GetImage()) : nullptr;
    if (image == nullptr)
        return false;
    const uint32_t* bits = image->GetBits();
    const int width = image->GetCelWidth();
    const int height = image->GetCelHeight();
    const auto opaque = [&](int x, int y) { return (bits[y * image->mWidth + x] >> 24) > 31; };
    int left = width, top = height, right = -1, bottom = -1;
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (opaque(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                const uint32_t p = bits[y * image->mWidth + x];
                sum[0] += (p >> 16) & 0xFF;
                sum[1] += (p >> 8) & 0xFF;
                sum[2] += p & 0xFF;
                ++count;
            }
    if (count == 0)
        return false;
    look.mSize = std::max(right - left, bottom - top) + 1;
    ToLab(sum[0] / count, sum[1] / count, sum[2] / count, look.mLab);
    look.mMask.assign(kBox * kBox, false);
    for (int y = 0; y < kBox; ++y)
        for (int x = 0; x < kBox; ++x)
            look.mMask[static_cast<size_t>(y * kBox + x)] =
                opaque(left + (x * (right - left + 1)) / kBox, top + (y * (bottom - top + 1)) / kBox);
    return true;
}

double Overlap(const Look& a, const Look& b)
{
    int both = 0, either = 0;
    for (size_t i = 0; i < a.mMask.size(); ++i)
    {
        both += a.mMask[i] && b.mMask[i] ? 1 : 0;
        either += a.mMask[i] || b.mMask[i] ? 1 : 0;
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

double ColourDistance(const Look& a, const Look& b)
{
    return std::hypot(a.mLab[0] - b.mLab[0], a.mLab[1] - b.mLab[1], a.mLab[2] - b.mLab[2]);
}

// ---- A room as the game draws it ----

// One picture of the room: the item (a part, for a multi-part item), the item the room finds when it is
// clicked, where it is drawn, and its pixels (the first cel of an animated picture, which the hit test
// reads; its other cels follow it to the right).
struct Drawn
{
    GameItems::Item* mItem = nullptr;
    GameItems::Item* mFound = nullptr;
    Vexa::TRect<int> mRect;
    const uint32_t* mBits = nullptr;
    int mStride = 0;
    int mCels = 1;

    // Whether a cel shows the point (room coordinates, inside the rectangle) at full opacity.
    bool Opaque(int x, int y) const
    {
        for (int cel = 0; cel < mCels; ++cel)
            if ((mBits[(y - mRect.mY) * mStride + cel * mRect.mWidth + (x - mRect.mX)] >> 24) == 255)
                return true;
        return false;
    }

    bool Clickable(int x, int y) const // room coordinates
    {
        const int px = x - mRect.mX, py = y - mRect.mY;
        return px >= 0 && py >= 0 && px < mRect.mWidth && py < mRect.mHeight &&
               (mBits[py * mStride + px] >> 24) > 31;
    }
};

struct Scene
{
    std::vector<Drawn> mDrawn;   // in drawing order
    std::vector<size_t> mThings; // the things to find (the hidden list's items and parts, the bonus items)
};

Scene SceneOf(GameScreens::RoomViewer& room)
{
    Scene scene;
    std::set<GameItems::Item*> things(room.mBonusItems.begin(), room.mBonusItems.end());
    for (int index : room.mHiddenItems)
        things.insert(room.mItems[static_cast<size_t>(index)]);
    for (GameItems::Item* item : room.mItems)
    {
        auto* multi = dynamic_cast<GameItems::MultiItem*>(item);
        const std::vector<GameItems::Item*> parts = multi != nullptr ? multi->mParts : std::vector{item};
        for (GameItems::Item* part : parts)
        {
            auto* image = dynamic_cast<Vexa::MemoryImage*>(part->GetImage());
            EXPECT_NE(image, nullptr) << part->GetName();
            EXPECT_EQ(part->GetRotationRadians(), 0.0f) << part->GetName() << ": pictures are drawn unturned";
            if (image == nullptr)
                continue;
            if (things.count(item) != 0)
                scene.mThings.push_back(scene.mDrawn.size());
            const Vexa::TRect<int> rect = part->GetRect();
            scene.mDrawn.push_back({part, item, rect, image->GetBits(), image->mWidth,
                                    rect.mWidth > 0 ? image->mWidth / rect.mWidth : 1});
        }
    }
    return scene;
}

bool Overlap(const Vexa::TRect<int>& a, const Vexa::TRect<int>& b)
{
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
           b.mY < a.mY + a.mHeight;
}

// How the pictures drawn after the thing cover it: its clickable pixels, how many of them are covered, and
// the centre of a 6 x 6 square of its clickable pixels that nothing covers ((-1, -1) when there is none).
struct Cover
{
    int mClickable = 0;
    int mCovered = 0;
    Vexa::TPoint<int> mClick{-1, -1};

    double Share() const { return mClickable > 0 ? static_cast<double>(mCovered) / mClickable : 1.0; }
};

Cover CoverOf(const Scene& scene, size_t index)
{
    const Drawn& thing = scene.mDrawn[index];
    const Vexa::TRect<int>& r = thing.mRect;
    // Only the pictures drawn after it whose rectangles meet its own can cover a point of it.
    std::vector<const Drawn*> after;
    for (size_t j = index + 1; j < scene.mDrawn.size(); ++j)
        if (Overlap(r, scene.mDrawn[j].mRect))
            after.push_back(&scene.mDrawn[j]);
    std::vector<bool> seen(static_cast<size_t>(r.mWidth) * static_cast<size_t>(r.mHeight), false);
    Cover cover;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        for (int x = r.mX; x < r.mX + r.mWidth; ++x)
        {
            if (!thing.Clickable(x, y))
                continue;
            ++cover.mClickable;
            bool covered = false;
            for (size_t j = 0; j < after.size() && !covered; ++j)
                covered = after[j]->Clickable(x, y);
            cover.mCovered += covered ? 1 : 0;
            seen[static_cast<size_t>((y - r.mY) * r.mWidth + (x - r.mX))] = !covered;
        }
    for (int y = 0; y + 6 <= r.mHeight && cover.mClick.mX < 0; ++y)
        for (int x = 0; x + 6 <= r.mWidth && cover.mClick.mX < 0; ++x)
        {
            bool whole = true;
            for (int dy = 0; dy < 6 && whole; ++dy)
                for (int dx = 0; dx < 6 && whole; ++dx)
                    whole = seen[static_cast<size_t>((y + dy) * r.mWidth + x + dx)];
            if (whole)
                cover.mClick = Vexa::TPoint<int>(r.mX + x + 3, r.mY + y + 3);
        }
    return cover;
}

// The share of the thing's clickable pixels that lie in a 6 x 6 square of clickable pixels: its body, as
// against bands, wires and frames too thin to click.
double BodyShare(const Drawn& thing)
{
    const Vexa::TRect<int>& r = thing.mRect;
    std::vector<bool> body(static_cast<size_t>(r.mWidth) * static_cast<size_t>(r.mHeight), false);
    for (int y = r.mY; y + 6 <= r.mY + r.mHeight; ++y)
        for (int x = r.mX; x + 6 <= r.mX + r.mWidth; ++x)
        {
            bool whole = true;
            for (int dy = 0; dy < 6 && whole; ++dy)
                for (int dx = 0; dx < 6 && whole; ++dx)
                    whole = thing.Clickable(x + dx, y + dy);
            for (int dy = 0; dy < 6 && whole; ++dy)
                for (int dx = 0; dx < 6; ++dx)
                    body[static_cast<size_t>((y - r.mY + dy) * r.mWidth + x - r.mX + dx)] = true;
        }
    int clickable = 0, inBody = 0;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        for (int x = r.mX; x < r.mX + r.mWidth; ++x)
            if (thing.Clickable(x, y))
            {
                ++clickable;
                inBody += body[static_cast<size_t>((y - r.mY) * r.mWidth + x - r.mX)] ? 1 : 0;
            }
    return clickable > 0 ? static_cast<double>(inBody) / clickable : 0.0;
}

// What a player's search in a room depends on.
struct Figures
{
    int mDecorations = 0;   // decorations whose centre lies in the play area
    double mNeighbours = 0; // the median count of other pictures within 40 pixels of a thing to find
    int mThings = 0;
    int mPartlyCovered = 0; // things 10 to 50 % covered
    double mMostCovered = 0;
    double mMeanCovered = 0;
    double mMeanSize = 0; // the things' mean longer side of their clickable pixels
};

Figures FiguresOf(const Scene& scene)
{
    Figures figures;
    for (const Drawn& drawn : scene.mDrawn)
        if (drawn.mItem->IsDecoration() && drawn.mRect.mX + drawn.mRect.mWidth / 2 < 650)
            ++figures.mDecorations;
    std::vector<int> neighbours;
    for (size_t index : scene.mThings)
    {
        const Drawn& thing = scene.mDrawn[index];
        const double share = CoverOf(scene, index).Share();
        ++figures.mThings;
        figures.mPartlyCovered += share >= 0.10 && share <= 0.50 ? 1 : 0;
        figures.mMostCovered = std::max(figures.mMostCovered, share);
        figures.mMeanCovered += share / static_cast<double>(scene.mThings.size());
        const Vexa::TRect<int>& r = thing.mRect;
        int left = r.mWidth, right = -1, top = r.mHeight, bottom = -1;
        for (int y = 0; y < r.mHeight; ++y)
            for (int x = 0; x < r.mWidth; ++x)
                if (thing.Clickable(r.mX + x, r.mY + y))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        figures.mMeanSize +=
            std::max(right - left + 1, bottom - top + 1) / static_cast<double>(scene.mThings.size());
        const Vexa::TRect<int> around(r.mX - 40, r.mY - 40, r.mWidth + 80, r.mHeight + 80);
        int count = 0;
        for (const Drawn& other : scene.mDrawn)
            count += &other != &thing && Overlap(around, other.mRect) ? 1 : 0;
        neighbours.push_back(count);
    }
    std::sort(neighbours.begin(), neighbours.end());
    const size_t n = neighbours.size();
    if (n > 0)
        figures.mNeighbours =
            n % 2 == 1 ? neighbours[n / 2] : (neighbours[n / 2 - 1] + neighbours[n / 2]) / 2.0;
    return figures;
}

// The pictogram a picture of the house shows: its file name up to its size ("teapot" of
// "images/house/items/teapot_48_r10").
std::string PictogramOf(GameItems::Item* item)
{
    const std::string name = Vexa::GetFileName(item->mImagePath);
    static const std::regex sized("^(.+?)_[0-9]+(_.*)?$");
    std::smatch match;
    return std::regex_match(name, match, sized) ? match[1].str() : name;
}

int BonusType(GameItems::Item* item)
{
    if (auto* still = dynamic_cast<GameItems::BonusItem*>(item))
        return still->mBonusType;
    if (auto* animated = dynamic_cast<GameItems::AnimBonusItem*>(item))
        return animated->mBonusType;
    return -1;
}

// ---- Rooms read once for all the tests ----

// Reading a room decodes and scales every picture it shows, which is most of these tests' time, and most
// tests read the same rooms. A reading is kept with the program-wide random generator's state before it and
// after it (the reading deals the things to find): a test that reads the same file from the same state gets
// the kept room and the state after it, as if it had read the file itself. The kept rooms report to a model
// of their own, which lives as long as they do; the pictures are decoded once per file while the tests run.
class DemoRoomsTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        if (!sPictures)
            sPictures = std::make_unique<Vexa::ImageLoadBatch>();
    }

    static void TearDownTestSuite()
    {
        sReadings.clear();
        sBoard.reset();
        sPictures.reset();
    }

    // The room as a reading of its file from the generator's present state deals it, the generator left as
    // that reading leaves it. Shared with the other tests: not to be changed.
    static GameScreens::RoomViewer& Room(const std::string& path)
    {
        std::vector<Reading>& readings = sReadings[path];
        for (const Reading& reading : readings)
            if (SameState(reading.mBefore, Vexa::gMTRand))
            {
                Vexa::gMTRand = reading.mAfter;
                return *reading.mRoom;
            }
        if (!sBoard)
        {
            // Made as a test's board is, without drawing from the generator in the tests' place.
            const Vexa::MTRand state = Vexa::gMTRand;
            sBoard = std::make_unique<Vexa::Board>(&App(), false);
            sBoard->Resize(0, 0, 800, 600);
            Vexa::gMTRand = state;
        }
        Reading reading;
        reading.mBefore = Vexa::gMTRand;
        reading.mRoom = std::make_unique<GameScreens::RoomViewer>(sBoard->mGameState);
        reading.mRoom->ParseXML(path);
        reading.mAfter = Vexa::gMTRand;
        readings.push_back(std::move(reading));
        return *readings.back().mRoom;
    }

    // A reading of the room for what its file alone decides (its items, their pictures and places, its
    // bonus items and silhouettes), whatever it dealt: a kept one when there is one, with the generator left
    // as it is; else as Room.
    static GameScreens::RoomViewer& AnyRoom(const std::string& path)
    {
        const auto kept = sReadings.find(path);
        return kept != sReadings.end() && !kept->second.empty() ? *kept->second.front().mRoom : Room(path);
    }

private:
    struct Reading
    {
        Vexa::MTRand mBefore;
        Vexa::MTRand mAfter;
        std::unique_ptr<GameScreens::RoomViewer> mRoom;
    };

    static bool SameState(const Vexa::MTRand& a, const Vexa::MTRand& b)
    {
        return a.mti == b.mti && std::equal(std::begin(a.mt), std::end(a.mt), std::begin(b.mt));
    }

    static inline std::unique_ptr<Vexa::ImageLoadBatch> sPictures;
    static inline std::unique_ptr<Vexa::Board> sBoard;
    static inline std::map<std::string, std::vector<Reading>> sReadings;
};
} // namespace

TEST_F(DemoRoomsTest, ThingsToFindLookDistinct)
{
    const std::vector<std::string> rooms = RoomFiles();
    ASSERT_GE(rooms.size(), 13u);
    for (const std::string& path : rooms)
    {
        SCOPED_TRACE(path);
        GameScreens::RoomViewer& room = Room(path);
        // A difference picture lists nothing: its things are the changes of objects in one copy.
        if (room.mDiffMode)
            continue;
        std::vector<std::pair<std::string, Look>> looks;
        for (int index : room.mHiddenItems)
        {
            GameItems::Item* item = room.mItems[static_cast<size_t>(index)];
            Look look;
            ASSERT_TRUE(LookOf(item, look)) << item->GetName() << " has no picture";
            // Large enough for a person to see what it is.
            EXPECT_GE(look.mSize, 36) << item->GetName();
            looks.emplace_back(item->GetName(), look);
        }
        ASSERT_GE(looks.size(), 4u);
        for (size_t i = 0; i < looks.size(); ++i)
            for (size_t j = i + 1; j < looks.size(); ++j)
            {
                const double overlap = Overlap(looks[i].second, looks[j].second);
                const double distance = ColourDistance(looks[i].second, looks[j].second);
                EXPECT_TRUE(overlap < 0.7 || distance > 20.0)
                    << looks[i].first << " and " << looks[j].first << ": outlines overlap " << overlap
                    << ", colours differ by " << distance;
            }
    }
}

TEST_F(DemoRoomsTest, BonusItemsGiveTheirBonus)
{
    // What each bonus type does when its item is found: time, a hint, or the offer of a mini-game (the
    // question asked, and the game made required when the player says no).
    struct Effect
    {
        int mSeconds;
        int mHints;
        const char* mOffer;
        int mGame;
    };
    const std::map<int, Effect> effects = {
        {1, {0, 0, "IDS_CONFIRM_PLAY_PUZZLE_MINIGAME", 0}},
        {2, {60, 0, nullptr, -1}},
        {4, {0, 1, nullptr, -1}},
        {5, {0, 0, "IDS_CONFIRM_PLAY_MATCH3_MINIGAME", 4}},
        {6, {0, 0, "IDS_CONFIRM_PLAY_FISH_MINIGAME", 5}},
        {7, {0, 0, "IDS_CONFIRM_PLAY_ROPES_MINIGAME", 3}},
        {8, {0, 0, "IDS_CONFIRM_PLAY_SIMON_MINIGAME", 2}},
    };
    std::map<int, int> found; // bonus type: items that gave it
    for (const std::string& path : RoomFiles())
    {
        const size_t bonuses = AnyRoom(path).mBonusItems.size();
        for (size_t b = 0; b < bonuses; ++b)
        {
            NewBoard();
            NewPlayer("Bo", false);
            mModel->OnSelectRoom(path);
            Tick(100);
            auto* room = dynamic_cast<GameScreens::RoomViewer*>(Screen());
            ASSERT_NE(room, nullptr) << path;
            ASSERT_EQ(room->mBonusItems.size(), bonuses);
            GameItems::Item* bonus = room->mBonusItems[b];
            const int type = BonusType(bonus);
            SCOPED_TRACE(path + ": " + bonus->GetName() + ", bonus type " + std::to_string(type));
            const auto effect = effects.find(type);
            ASSERT_NE(effect, effects.end()) << "a bonus type that gives nothing";
            // The clock stands still, so that the time gained is exact; a hint is there to gain.
            mModel->mPaused = true;
            mModel->mNumHints = 3;
            mModel->mMiniGamesHall->mGamesToWin = 0;
            const int time = mModel->mTimeLeft;
            App().mAnswers.push_back("1001");
            Asked();
            ASSERT_TRUE(FindOne(room, bonus));
            EXPECT_EQ(mModel->mTimeLeft, time + effect->second.mSeconds);
            EXPECT_EQ(mModel->mNumHints, 3 + effect->second.mHints);
            const std::vector<std::string> asked = Asked();
            if (effect->second.mOffer == nullptr)
                EXPECT_TRUE(asked.empty());
            else
            {
                ASSERT_EQ(asked.size(), 1u);
                EXPECT_NE(asked[0].find(Vexa::XMLDecodeString(App().GetString(effect->second.mOffer))),
                          std::string::npos);
                EXPECT_EQ(mModel->mMiniGamesHall->mGamesToWin, 1 << effect->second.mGame);
            }
            App().mAnswers.clear();
            ++found[type];
        }
    }
    // Every kind of bonus is met somewhere in the house.
    for (const auto& [type, effect] : effects)
        EXPECT_GT(found[type], 0) << "no room gives bonus type " << type;
}

TEST_F(DemoRoomsTest, AreWorthSearching)
{
    // Every room of the fifteen levels but the difference pictures, which have no clutter.
    struct Rule
    {
        int mDecorations;
        double mNeighbours;
        double mCoveredFrom;
        double mCoveredTo;
        double mMostCovered;
    };
    const Rule rule{40, 5, 0.10, 0.50, 0.60};
    int rooms = 0;
    for (const std::string& path : LevelRoomFiles())
    {
        SCOPED_TRACE(path);
        GameScreens::RoomViewer& room = Room(path);
        if (room.mDiffMode)
            continue;
        ++rooms;
        const Figures figures = FiguresOf(SceneOf(room));
        EXPECT_GE(figures.mDecorations, rule.mDecorations);
        EXPECT_GE(figures.mNeighbours, rule.mNeighbours) << "things to find stand apart";
        EXPECT_GE(2 * figures.mPartlyCovered, figures.mThings)
            << "fewer than half the things are " << rule.mCoveredFrom * 100 << " to " << rule.mCoveredTo * 100
            << " % covered";
        EXPECT_LE(figures.mMostCovered, rule.mMostCovered);
        // Nothing in the clutter shows what the room asks for.
        std::set<std::string> finds;
        for (GameItems::Item* item : room.mItems)
            if (!item->IsDecoration())
            {
                auto* multi = dynamic_cast<GameItems::MultiItem*>(item);
                finds.insert(
                    PictogramOf(multi != nullptr && !multi->mParts.empty() ? multi->mParts.front() : item));
            }
        for (GameItems::Item* item : room.mItems)
            if (item->IsDecoration())
            {
                EXPECT_EQ(finds.count(PictogramOf(item)), 0u) << "clutter shows " << PictogramOf(item);
            }
    }
    EXPECT_GE(rooms, 8);
}

TEST_F(DemoRoomsTest, ThingsAnswerAClickWhereTheyShow)
{
    for (const std::string& path : LevelRoomFiles())
    {
        SCOPED_TRACE(path);
        GameScreens::RoomViewer room(mModel);
        room.ParseXML(path);
        // As the game shows it: the bonus items answer only in the play area, left of the sidebar.
        room.Resize(0, 0, 800, 600);
        const Scene scene = SceneOf(room);
        ASSERT_FALSE(scene.mThings.empty());
        for (size_t index : scene.mThings)
        {
            const Drawn& thing = scene.mDrawn[index];
            SCOPED_TRACE(thing.mItem->GetName());
            EXPECT_GE(BodyShare(thing), 0.5) << "mostly bands or wires too thin to click";
            EXPECT_GE(CoverOf(scene, index).mClick.mX, 0) << "no 6 x 6 square of it shows";
        }
        // Every point where a player sees a thing (its pixel opaque, in any cel of an animated thing, and
        // what is drawn after it there covering less than half of it) is clicked through the room's own hit
        // test, and finds that thing. The pictures are composed once, from the front back: each pixel keeps
        // how much light the pictures drawn after the one at hand (at rest) let through.
        std::vector<float> through(800 * 600, 1.0f);
        const std::set<size_t> things(scene.mThings.begin(), scene.mThings.end());
        const std::vector<GameItems::Item*> bonusItems = room.mBonusItems;
        std::vector<int> shades;
        for (GameItems::Item* silhouette : room.mSilhouettes)
            shades.push_back(silhouette->GetShade());
        for (size_t index = scene.mDrawn.size(); index-- > 0;)
        {
            const Drawn& drawn = scene.mDrawn[index];
            const Vexa::TRect<int>& r = drawn.mRect;
            int seen = 0, missed = 0;
            for (int y = std::max(r.mY, 0); y < std::min(r.mY + r.mHeight, 600); ++y)
                for (int x = std::max(r.mX, 0); x < std::min(r.mX + r.mWidth, 800); ++x)
                {
                    const uint32_t alpha = drawn.mBits[(y - r.mY) * drawn.mStride + (x - r.mX)] >> 24;
                    float& light = through[static_cast<size_t>(y * 800 + x)];
                    if (things.count(index) != 0 && light > 0.5f && drawn.Opaque(x, y))
                    {
                        ++seen;
                        room.mSelectedItem = nullptr;
                        room.SelectItemAt(x, y);
                        const auto* multi = dynamic_cast<GameItems::MultiItem*>(drawn.mFound);
                        const bool found = room.mSelectedItem == drawn.mFound &&
                                           (multi == nullptr || multi->mCurrentPart == drawn.mItem);
                        if (!found && ++missed <= 3)
                            ADD_FAILURE() << drawn.mItem->GetName() << " seen at " << x << "," << y
                                          << ": the click found "
                                          << (room.mSelectedItem != nullptr ? room.mSelectedItem->GetName()
                                                                            : std::string("nothing"));
                        // A find takes the bonus item out of the room's list and reveals its silhouette: both
                        // are put back for the next click.
                        room.mBonusItems = bonusItems;
                        for (size_t i = 0; i < shades.size(); ++i)
                            room.mSilhouettes[i]->SetShade(shades[i]);
                    }
                    light *= 1.0f - static_cast<float>(alpha) / 255.0f;
                }
            if (things.count(index) != 0)
            {
                EXPECT_GT(seen, 0) << drawn.mItem->GetName() << " is nowhere seen";
                EXPECT_EQ(missed, 0) << drawn.mItem->GetName() << ": " << missed << " of " << seen
                                     << " points seen miss it";
            }
        }
        room.mSelectedItem = nullptr;
    }
}

TEST_F(DemoRoomsTest, ListWhatTheyAskForAndShowOnlyBonusItemsAsSilhouettes)
{
    for (const std::string& path : LevelRoomFiles())
    {
        SCOPED_TRACE(path);
        GameScreens::RoomViewer& room = Room(path);
        // The sidebar lists every hidden item without a silhouette (a difference room lists none).
        size_t listed = 0;
        for (int index : room.mHiddenItems)
            listed += room.HasSilhouette(room.mItems[static_cast<size_t>(index)]) == nullptr ? 1 : 0;
        if (!room.mDiffMode)
        {
            EXPECT_EQ(listed, room.mHiddenItems.size());
        }
        for (GameItems::Item* silhouette : room.mSilhouettes)
        {
            const auto bonus =
                std::find_if(room.mBonusItems.begin(), room.mBonusItems.end(),
                             [&](GameItems::Item* item) { return item->GetName() == silhouette->GetName(); });
            ASSERT_NE(bonus, room.mBonusItems.end()) << silhouette->GetName() << " is no bonus item";
            EXPECT_NE(dynamic_cast<GameItems::BonusItem*>(*bonus), nullptr) << silhouette->GetName();
        }
    }
}

TEST_F(DemoRoomsTest, LevelsGrowHarderAndAskForWhatTheirRoomsHold)
{
    // Each room's figures by level band: a room of a harder band is fuller and its things smaller, on the
    // mean over the band's levels that open it; two bands or more apart, its things are more covered too
    // (neighbouring bands ask for covers that overlap).
    struct Band
    {
        int mLevels = 0;
        double mDecorations = 0;
        double mMeanSize = 0;
        double mMeanCovered = 0;
    };
    std::map<std::string, std::map<int, Band>> bands; // name plate: band: figures
    for (int level = 1; level <= 15; ++level)
    {
        SCOPED_TRACE("Level" + std::to_string(level));
        ASSERT_TRUE(mModel->LoadLevel("Level" + std::to_string(level)));
        int asked = 0;
        for (const auto& [plate, path] : LevelDoorRooms(level))
        {
            asked += GameScreens::RoomViewer::GetNumHiddenItems(path);
            // Read from states of the generator that no other test reaches: not kept.
            GameScreens::RoomViewer room(mModel);
            room.ParseXML(path);
            // A difference picture has no clutter to compare.
            if (room.mDiffMode)
                continue;
            const Figures figures = FiguresOf(SceneOf(room));
            Band& band = bands[plate][::Band(level)];
            ++band.mLevels;
            band.mDecorations += figures.mDecorations;
            band.mMeanSize += figures.mMeanSize;
            band.mMeanCovered += figures.mMeanCovered;
        }
        EXPECT_EQ(mModel->GetItemsLeft(), asked);
    }
    int compared = 0;
    for (const auto& [plate, byBand] : bands)
        for (auto easy = byBand.begin(); easy != byBand.end(); ++easy)
            for (auto hard = std::next(easy); hard != byBand.end(); ++hard)
            {
                SCOPED_TRACE(plate + ", bands " + std::to_string(easy->first) + " and " +
                             std::to_string(hard->first));
                const Band& e = easy->second;
                const Band& h = hard->second;
                EXPECT_GT(h.mDecorations / h.mLevels, e.mDecorations / e.mLevels);
                EXPECT_LT(h.mMeanSize / h.mLevels, e.mMeanSize / e.mLevels);
                if (hard->first - easy->first >= 2)
                {
                    EXPECT_GT(h.mMeanCovered / h.mLevels, e.mMeanCovered / e.mLevels);
                }
                ++compared;
            }
    EXPECT_GE(compared, 20);
}

TEST_F(DemoRoomsTest, LevelsShowEachRoomAfresh)
{
    // What a level shows of a room: its things to find (bonus items included) by name, each part where it
    // stands; and their names alone.
    struct Shown
    {
        int mLevel;
        std::string mPath;
        std::string mPlaces;
        std::string mList;
    };
    std::map<std::string, std::vector<Shown>> rooms; // name plate: the levels that open it
    for (int level = 1; level <= 15; ++level)
        for (const auto& [plate, path] : LevelDoorRooms(level))
        {
            GameScreens::RoomViewer& room = AnyRoom(path);
            std::vector<std::string> places, names;
            for (GameItems::Item* item : room.mItems)
            {
                if (item->IsDecoration())
                    continue;
                names.push_back(item->GetName());
                auto* multi = dynamic_cast<GameItems::MultiItem*>(item);
                for (GameItems::Item* part : multi != nullptr ? multi->mParts : std::vector{item})
                    places.push_back(item->GetName() + " at " +
                                     item->EncodePointAttribute(part->GetPosition()));
            }
            ASSERT_FALSE(names.empty()) << path;
            std::sort(places.begin(), places.end());
            std::sort(names.begin(), names.end());
            const auto join = [](const std::vector<std::string>& texts)
            {
                std::string joined;
                for (const std::string& text : texts)
                    joined += text + "; ";
                return joined;
            };
            for (const Shown& before : rooms[plate])
            {
                EXPECT_NE(before.mPath, path) << plate << " of levels " << before.mLevel << " and " << level;
                EXPECT_NE(before.mPlaces, join(places)) << plate << " of levels " << before.mLevel << " and "
                                                        << level << " shows the same things";
            }
            rooms[plate].push_back({level, path, join(places), join(names)});
        }
    // A room met again mostly asks for other things.
    int met = 0;
    for (const auto& [plate, levels] : rooms)
    {
        if (levels.size() < 2)
            continue;
        std::set<std::string> lists;
        for (const Shown& shown : levels)
            lists.insert(shown.mList);
        EXPECT_GT(2 * lists.size(), levels.size())
            << plate << ": " << lists.size() << " lists on " << levels.size() << " levels";
        ++met;
    }
    EXPECT_GE(met, 8);
}
