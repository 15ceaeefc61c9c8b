// The generated rooms as a player meets them: within every room the things to find are large enough to see
// and can be told apart (by outline or by colour), and every bonus item the rooms place carries a bonus type
// that the room reader reads as a real bonus and that gives its effect through the game model when the item
// is found.
#include "ModelFixtures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "TestEnvironment.h"
#include "core/Common.h"
#include "graphics/MemoryImage.h"
#include "items/AnimBonusItem.h"
#include "items/AnimItem.h"
#include "items/BonusItem.h"
#include "items/MultiItem.h"
#include "minigames/minigameshall.h"
#include "room/RoomViewer.h"

using modeltest::App;
using modeltest::ModelTest;

namespace
{
// The rooms of the demo data: those the fifteen levels open and the three rooms of the room tools, by their
// paths relative to the data folder.
std::vector<std::string> RoomFiles()
{
    std::set<std::string> paths = {"data/rooms/study.xml", "data/rooms/cellar.xml", "data/rooms/gallery.xml"};
    const std::regex room("room_name=\"(data/rooms/[^\"]+)\"");
    for (int level = 1; level <= 15; ++level)
    {
        const std::string text =
            gmtest::ReadFile(modeltest::DemoData() + "/data/levels/Level" + std::to_string(level) + ".xml");
        for (std::sregex_iterator it(text.begin(), text.end(), room), end; it != end; ++it)
            paths.insert((*it)[1]);
    }
    return std::vector<std::string>(paths.begin(), paths.end());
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

int BonusType(GameItems::Item* item)
{
    if (auto* still = dynamic_cast<GameItems::BonusItem*>(item))
        return still->mBonusType;
    if (auto* animated = dynamic_cast<GameItems::AnimBonusItem*>(item))
        return animated->mBonusType;
    return -1;
}
} // namespace

TEST_F(ModelTest, DemoRoomsThingsToFindLookDistinct)
{
    const std::vector<std::string> rooms = RoomFiles();
    ASSERT_GE(rooms.size(), 13u);
    for (const std::string& path : rooms)
    {
        SCOPED_TRACE(path);
        GameScreens::RoomViewer room(mModel);
        room.ParseXML(path);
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

TEST_F(ModelTest, DemoRoomsBonusItemsGiveTheirBonus)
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
        size_t bonuses = 0;
        {
            GameScreens::RoomViewer room(mModel);
            room.ParseXML(path);
            bonuses = room.mBonusItems.size();
        }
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
