// The room record of saved games: a room of every kind in play written and read back, records back to
// back, a room saved while its last part is celebrated, the default music, and damaged records refused
// without a crash.
#include <sstream>

#include "RoomFixtures.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleSystem.h"

namespace
{
using GameScreens::RoomViewer;

class RoomRecordTest : public roomtest::RoomTest
{
protected:
    // The saved game writes the room count, then the records; each record is read right after it.
    RoomViewer& ReadBack(const std::string& records, std::istringstream& in)
    {
        in.str(records);
        int count = 0;
        in >> count;
        RoomViewer& room = NewRoom();
        in >> room;
        return room;
    }
};

TEST_F(RoomRecordTest, ARoomInPlayOfEveryKindReadsBackTheSame)
{
    RoomViewer& room = LoadRoom(EveryKindRoom());
    Show(room);
    // Find the cup (through the list of items to find) and the gem (through the bonus list).
    Click(100, 100);
    Finish(room);
    Click(200, 100);
    Finish(room);
    ASSERT_EQ(room.mFoundItems.size(), 1u);
    ASSERT_EQ(room.mItems[1]->GetAlpha(), 0);

    std::ostringstream out;
    out << 2 << "\n" << room << room;
    std::istringstream in;
    RoomViewer& back = ReadBack(out.str(), in);
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(back.GetRoomPath(), room.GetRoomPath()) << "the count's line end is skipped";
    EXPECT_EQ(back.mBackgroundPath, room.mBackgroundPath);
    EXPECT_NE(back.mBackgroundPicture, nullptr);
    EXPECT_EQ(back.mMusicPath, "music/attic.ogg");
    EXPECT_EQ(back.mMusicId, room.mMusicId);
    EXPECT_TRUE(back.mFlashlightMode);
    EXPECT_EQ(back.mSilhouettesInOrder, room.mSilhouettesInOrder);
    EXPECT_EQ(Kinds(back.mItems), Kinds(room.mItems));
    for (size_t i = 0; i < room.mItems.size(); ++i)
    {
        EXPECT_EQ(back.mItems[i]->GetAlpha(), room.mItems[i]->GetAlpha()) << i;
        EXPECT_EQ(back.mItems[i]->mPosition.mX, room.mItems[i]->mPosition.mX) << i;
        EXPECT_EQ(back.mItems[i]->mPosition.mY, room.mItems[i]->mPosition.mY) << i;
        EXPECT_EQ(back.mItems[i]->GetShade(), room.mItems[i]->GetShade()) << i;
    }
    EXPECT_EQ(back.mHiddenItems, room.mHiddenItems);
    EXPECT_EQ(Kinds(back.mSilhouettes), Kinds(room.mSilhouettes)) << "silhouettes are read by their kind";
    // The found gem is not offered again; the cat (still to find) and the gem silhouette are.
    EXPECT_EQ(back.mBonusItems, (std::vector<GameItems::Item*>{back.mItems[2], back.mSilhouettes[1]}));
    EXPECT_EQ(back.mParticlePaths1, room.mParticlePaths1);
    EXPECT_EQ(back.mParticlePaths2, room.mParticlePaths2);
    ASSERT_EQ(back.mParticleLayer1.size(), 1u);
    EXPECT_TRUE(back.mParticleLayer1[0]->mPlaying) << "its file stores a path";

    // The second record follows the first exactly.
    RoomViewer& second = NewRoom();
    in >> second;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(Kinds(second.mItems), Kinds(room.mItems));
    EXPECT_EQ(second.mParticlePaths2, room.mParticlePaths2);
}

TEST_F(RoomRecordTest, ARoomSavedWhileItsLastPartIsCelebratedStillHasThatPartToFind)
{
    // The player leaves to the map (which saves the game) or quits while the last key flies, then goes on
    // with the saved game: the key is still to find, and finding it reports the entry.
    RoomViewer& room = LoadRoom(
        WriteRoom("", "<Item name=\"key\" item_type=\"multi_item\">\n" +
                          Items({SquareItem("key1", 100, 100), SquareItem("key2", 300, 100)}) + "</Item>\n"));
    Show(room);
    Click(100, 100);
    Finish(room);
    Click(300, 100);
    Tick(100);
    ASSERT_TRUE(room.mLastItemMode);
    ASSERT_NE(room.mSelectedItem, nullptr);
    const Vexa::TPoint<int> flying = room.mSelectedItem->GetPosition();
    std::ostringstream out;
    out << 1 << "\n" << room;
    Hide(room);

    std::istringstream in;
    RoomViewer& back = ReadBack(out.str(), in);
    ASSERT_FALSE(in.fail());
    ASSERT_EQ(back.GetNumItemsLeft(), 1);
    Show(back);
    Click(flying.mX, flying.mY);
    ASSERT_NE(back.mSelectedItem, nullptr) << "the key, where it was when the game was saved";
    Finish(back);
    EXPECT_EQ(mModel.mItemFound, 1);
    EXPECT_EQ(back.GetNumItemsLeft(), 0);
}

TEST_F(RoomRecordTest, ARoomWithoutMusicGetsTheDefaultTrack)
{
    RoomViewer& room = LoadRoom(WriteRoom("", "<Particle path=\"" + Psi("still", {}) + "\" layer=\"2\"/>"));
    std::ostringstream out;
    out << 1 << "\n" << room;
    EXPECT_NE(out.str().find("\nmusic/tweaked 2 fit in.mod\n"), std::string::npos);
    std::istringstream in;
    RoomViewer& back = ReadBack(out.str(), in);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(back.mMusicPath, "music/tweaked 2 fit in.mod");
    EXPECT_EQ(mModel.mMusicPaths, std::vector<std::string>{"music/tweaked 2 fit in.mod"});
    EXPECT_TRUE(back.mSilhouettes.empty());
    EXPECT_EQ(back.mParticlePaths2.size(), 1u) << "after an empty silhouette list";
}

TEST_F(RoomRecordTest, DamagedRecordsAreRefusedWithoutACrash)
{
    // Two plain items (pictures that do not exist) and one particle path.
    auto item = [](const std::string& name)
    { return "item\n0\n0\n0\n" + name + "\nnone/" + name + "\n0,0,40,40\n0\n255\n100,100\n255\n1\n"; };
    auto record = [&](const std::string& hidden, const std::string& items = "2\n",
                      const std::string& tail = "0\n1\npath.psi\n0\n")
    { return "\nroom.xml\nbg\nmusic.ogg\n0\n0\n0\n" + items + item("a") + item("b") + hidden + tail; };
    {
        std::istringstream whole(record("2\n1\n0\n"));
        RoomViewer& room = NewRoom();
        whole >> room;
        ASSERT_FALSE(whole.fail());
        ASSERT_EQ(room.mHiddenItems, (std::vector<int>{1, 0}));
        ASSERT_EQ(room.mParticlePaths1.size(), 1u);
    }

    const struct
    {
        const char* mWhat;
        std::string mText;
    } cases[] = {
        {"an index past the item count", record("1\n2\n")},
        {"a negative index", record("1\n-1\n")},
        {"an index twice", record("2\n0\n0\n")},
        {"a huge index count", record("999999999\n0\n1\n")},
        {"a huge item count", record("0\n", "999999999\n")},
        {"a negative item count", record("0\n", "-3\n")},
        {"a huge particle count", record("0\n", "2\n", "0\n999999999\npath.psi\n0\n")},
        {"a word for a count", record("two\n")},
    };
    for (const auto& c : cases)
    {
        std::istringstream in(c.mText);
        RoomViewer& room = NewRoom();
        in >> room;
        EXPECT_TRUE(in.fail()) << c.mWhat;
        for (int index : room.mHiddenItems)
            EXPECT_TRUE(index >= 0 && static_cast<size_t>(index) < room.mItems.size()) << c.mWhat;
        EXPECT_LE(room.mItems.size(), 2u) << c.mWhat;
    }

    // Every cut of a whole record reads what it can and stops.
    const std::string whole = record("2\n1\n0\n");
    for (size_t length = 0; length < whole.size(); ++length)
    {
        std::istringstream in(whole.substr(0, length));
        RoomViewer room(&mModel);
        in >> room;
        EXPECT_LE(room.mHiddenItems.size(), room.mItems.size()) << length;
    }
}
} // namespace
