// The room file: a room of every item kind with silhouettes and particles read, written and read again;
// the lenient reading of attributes; particles; files that cannot be read or written.
#include <typeinfo>

#include "RoomFixtures.h"
#include "items/AnimBonusItem.h"
#include "items/AnimItem.h"
#include "items/BonusItem.h"
#include "items/Item.h"
#include "items/MultiItem.h"
#include "kelvparticles/kelvParticleSystem.h"

namespace
{
using GameScreens::RoomViewer;

using RoomFileTest = roomtest::RoomTest;

TEST_F(RoomFileTest, ARoomOfEveryKindReadsWritesAndReadsBackTheSame)
{
    RoomViewer& first = LoadRoom(EveryKindRoom());
    // The items in order are cup, gem (bonus), cat (animated bonus), fly (animated) and keys
    // (multi, with two sub-items).
    ASSERT_EQ(first.mItems.size(), 5u);
    EXPECT_NE(dynamic_cast<GameItems::BonusItem*>(first.mItems[1]), nullptr);
    EXPECT_NE(dynamic_cast<GameItems::AnimBonusItem*>(first.mItems[2]), nullptr);
    EXPECT_NE(dynamic_cast<GameItems::AnimItem*>(first.mItems[3]), nullptr);
    EXPECT_NE(dynamic_cast<GameItems::MultiItem*>(first.mItems[4]), nullptr);
    ASSERT_EQ(first.mSilhouettes.size(), 2u);
    EXPECT_EQ(first.mSilhouettes[0]->GetShade(), 0) << "silhouettes start dark";
    // The gem silhouette is of the bonus kind, so it joins the bonus items after the two scene
    // bonuses.
    EXPECT_EQ(first.mBonusItems,
              (std::vector<GameItems::Item*>{first.mItems[1], first.mItems[2], first.mSilhouettes[1]}));
    EXPECT_EQ(first.mItemsNeeded, 4);
    EXPECT_TRUE(first.mFlashlightMode);
    EXPECT_FALSE(first.mDiffMode);
    EXPECT_EQ(first.mMusicPath, "music/attic.ogg");
    // The recording model numbers music paths from 10 in the order they are first asked for; this
    // room's path is the first.
    EXPECT_EQ(first.mMusicId, 10);
    ASSERT_NE(first.mBackgroundPicture, nullptr);
    // A 650-wide picture is kept at its size and not doubled.
    EXPECT_EQ(first.mBackgroundPicture->GetWidth(), 650);
    ASSERT_EQ(first.mParticleLayer1.size(), 1u);
    ASSERT_EQ(first.mParticleLayer2.size(), 1u);
    EXPECT_TRUE(first.mParticleLayer1[0]->mPlaying) << "animated: travels its path";
    EXPECT_GT(first.mParticleLayer2[0]->GetParticlesAlive(), 0) << "pre-run: already in full flow";
    // cup and fly are candidates, cat too; cup has a silhouette, so it comes last.
    ASSERT_EQ(first.mHiddenItems.size(), 4u);
    EXPECT_EQ(first.mHiddenItems.back(), 0);

    const std::string saved = mFolder + "/saved.xml";
    first.SaveXML(saved);
    EXPECT_EQ(first.GetRoomPath(), saved);
    const std::string text = gmtest::ReadFile(saved);
    // An rfind with position 0 can only match at the start, so this checks the file opens with the
    // Room start tag in exactly this attribute order.
    EXPECT_EQ(text.rfind("<Room background_path=\"" + first.mBackgroundPath +
                             "\" music_path=\"music/attic.ogg\" items_needed=\"4\" flashlight_mode=\"true\" "
                             "diff_mode=\"false\">\n",
                         0),
              0u)
        << text;
    // The animated system is written with an empty animated value; the one that is not animated
    // has no animated attribute at all.
    EXPECT_NE(text.find("layer=\"1\" animated=\"\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("\" layer=\"2\"/>"), std::string::npos) << text;

    RoomViewer& second = LoadRoom(saved);
    // Kinds pairs each item's dynamic type with its name, so this compares kind, name and order in
    // one step.
    EXPECT_EQ(Kinds(second.mItems), Kinds(first.mItems));
    EXPECT_EQ(Kinds(second.mSilhouettes), Kinds(first.mSilhouettes));
    for (size_t i = 0; i < first.mItems.size(); ++i)
    {
        EXPECT_EQ(second.mItems[i]->GetPosition().mX, first.mItems[i]->GetPosition().mX) << i;
        EXPECT_EQ(second.mItems[i]->GetPosition().mY, first.mItems[i]->GetPosition().mY) << i;
    }
    EXPECT_EQ(second.mBonusItems.size(), 3u);
    EXPECT_EQ(second.mParticlePaths1, first.mParticlePaths1);
    EXPECT_EQ(second.mParticlePaths2, first.mParticlePaths2);
    EXPECT_TRUE(second.mParticleLayer1[0]->mPlaying);
    EXPECT_EQ(second.mItemsNeeded, 4);
    EXPECT_TRUE(second.mFlashlightMode);
    EXPECT_EQ(second.mBackgroundPath, first.mBackgroundPath);
}

TEST_F(RoomFileTest, AttributesAreReadLeniently)
{
    const struct
    {
        std::string mRoomAttributes;
        int mItemsNeeded;
        int mNumHiddenItems;
        bool mFlashlight;
    } cases[] = {
        {"", 5, -1, false},
        {"items_needed=\"3abc\" flashlight_mode=\"true\"", 3, 3, true},
        {"items_needed=\"x7\" flashlight_mode=\"TRUE\"", 0, 0, false},
        {"items_needed=\"2\" flashlight_mode=\"1\"", 2, 2, false},
    };
    for (const auto& c : cases)
    {
        const std::string path = WriteRoom(c.mRoomAttributes, "");
        RoomViewer& room = LoadRoom(path);
        EXPECT_EQ(room.mItemsNeeded, c.mItemsNeeded) << c.mRoomAttributes;
        EXPECT_EQ(RoomViewer::GetNumHiddenItems(path), c.mNumHiddenItems) << c.mRoomAttributes;
        EXPECT_EQ(room.mFlashlightMode, c.mFlashlight) << c.mRoomAttributes;
        // No music path leaves the music id at -1, and no background path leaves no picture.
        EXPECT_EQ(room.mMusicId, -1);
        EXPECT_EQ(room.mBackgroundPicture, nullptr);
    }

    // A kind word in other letter case, or any other word, makes a plain item; an Item inside an element of
    // another name is still a scene item.
    RoomViewer& room =
        LoadRoom(WriteRoom("", Items({SquareItem("a", 50, 50, "item_type=\"Bonus_Item\""),
                                      SquareItem("b", 90, 50, "item_type=\"vase\"")}) +
                                   "<Shelf>" + Items({SquareItem("c", 130, 50)}) + "</Shelf>"));
    ASSERT_EQ(room.mItems.size(), 3u);
    for (GameItems::Item* item : room.mItems)
        EXPECT_EQ(typeid(*item), typeid(GameItems::Item)) << item->GetName();
    EXPECT_TRUE(room.mBonusItems.empty());
}

TEST_F(RoomFileTest, ParticlesGoToTheirLayerAndEmptyPathsAreIgnored)
{
    // The three files have two path points, one path point and none.
    const std::string travel = Psi("travel", {{0, 0}, {50, 50}});
    const std::string single = Psi("single", {{5, 5}});
    const std::string still = Psi("still", {});
    RoomViewer& room =
        LoadRoom(WriteRoom("", "<Particle path=\"" + still + "\"/>\n<Particle path=\"" + still +
                                   "\" layer=\"3\"/>\n" + "<Particle path=\"" + travel +
                                   "\" layer=\"2\" animated=\"no\"/>\n<Particle path=\"\" layer=\"2\"/>\n" +
                                   "<Particle path=\"" + single +
                                   "\" layer=\"2\" animated=\"\"/>\n<Particle path=\"" + travel + "\"/>\n"));
    // A particle with no layer or with layer 3 goes to layer 1. The particle with an empty path is
    // dropped from the lists. Order within a layer follows the file.
    EXPECT_EQ(room.mParticlePaths1, (std::vector<std::string>{still, still, travel}));
    EXPECT_EQ(room.mParticlePaths2, (std::vector<std::string>{travel, single}));
    EXPECT_TRUE(room.mParticleLayer2[0]->mPlaying) << "animated, whatever its value";
    EXPECT_EQ(room.mParticleLayer2[1]->GetParticlesAlive(), 0) << "one path point never starts";
    EXPECT_FALSE(room.mParticleLayer1[2]->mPlaying) << "not animated: emits in place";

    // Written back, a system whose file has a path is animated; the empty path is gone.
    const std::string saved = mFolder + "/particles.xml";
    // The layer-1 travel system was read without animated, and it is the one expected back with
    // animated.
    room.SaveXML(saved);
    const std::string text = gmtest::ReadFile(saved);
    EXPECT_EQ(text.find(" path=\"\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Particle path=\"" + travel + "\" layer=\"1\" animated=\"\"/>"), std::string::npos)
        << text;
    EXPECT_NE(text.find("<Particle path=\"" + still + "\" layer=\"1\"/>"), std::string::npos) << text;
}

TEST_F(RoomFileTest, FilesThatCannotBeReadOrWritten)
{
    RoomViewer& room = LoadRoom(WriteRoom("items_needed=\"1\"", Items({SquareItem("cup", 100, 100)})));
    const std::string original = room.GetRoomPath();

    // Missing: the scene keeps its content under the new path.
    room.ParseXML(mFolder + "/missing.xml");
    EXPECT_EQ(room.GetRoomPath(), mFolder + "/missing.xml");
    EXPECT_EQ(room.mItems.size(), 1u);
    EXPECT_EQ(room.GetNumItemsLeft(), 1);
    EXPECT_EQ(RoomViewer::GetNumHiddenItems(mFolder + "/missing.xml"), -1);

    // Not writable: nothing is written and the path stays.
    room.ParseXML(original);
    room.SaveXML(mFolder + "/no/such/folder/room.xml");
    EXPECT_EQ(room.GetRoomPath(), original);

    // A file without a Room: emptied, defaults kept, nothing to find.
    const std::string level = mFolder + "/level.xml";
    ASSERT_TRUE(gmtest::WriteFile(level, "<Level total_items=\"5\">" + Items({SquareItem("x", 10, 10)}) +
                                             "</Level>"));
    // The Level file has no Room start tag, so its Item is never read.
    room.ParseXML(level);
    EXPECT_TRUE(room.mItems.empty()) << "everything before a Room start tag is passed over";
    EXPECT_TRUE(room.mHiddenItems.empty());
    // That value comes from the original file read above, since the Level file has no Room element
    // to replace it.
    EXPECT_EQ(room.mItemsNeeded, 1) << "a reload keeps what the new file does not say";

    // A syntax error before the Room start tag: emptied, and no choice is made.
    const std::string broken = mFolder + "/broken.xml";
    ASSERT_TRUE(gmtest::WriteFile(broken, "<<Room items_needed=\"3\">"));
    room.ParseXML(broken);
    EXPECT_TRUE(room.mItems.empty());
    EXPECT_TRUE(room.mHiddenItems.empty());

    // A second Room is never read.
    const std::string twice = mFolder + "/twice.xml";
    ASSERT_TRUE(gmtest::WriteFile(twice, "<Room items_needed=\"2\"></Room><Room items_needed=\"7\">" +
                                             Items({SquareItem("y", 10, 10)}) + "</Room>"));
    // Only the first, empty Room is read: items_needed 2 and no items.
    room.ParseXML(twice);
    EXPECT_EQ(room.mItemsNeeded, 2);
    EXPECT_TRUE(room.mItems.empty());
    EXPECT_EQ(RoomViewer::GetNumHiddenItems(twice), 2);
}
} // namespace
