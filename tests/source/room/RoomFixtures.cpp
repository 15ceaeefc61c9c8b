// Fixtures of the room scene tests.
#include "RoomFixtures.h"

#include "../../../tools/PsiWriter.h"

#include <algorithm>
#include <typeinfo>

#include "core/Common.h"
#include "display/DDInterface.h"
#include "graphics/AnimInfo.h"
#include "items/Item.h"
#include "resids/Res.h"
#include "resources/SysFont.h"

namespace roomtest
{
int RoomApp::Count(int soundId) const
{
    // This returns how many times the sound id was recorded, not just whether it was.
    return static_cast<int>(std::count(mSounds.begin(), mSounds.end(), soundId));
}

long RoomApp::QueuedForDeletion(const Vexa::Widget* widget) const
{
    // This is a count rather than a yes or no, so a widget queued twice shows as 2.
    return std::count_if(mSafeDeleteList.begin(), mSafeDeleteList.end(),
                         [widget](const auto& info) { return info.mWidget == widget; });
}

Vexa::DDImage* MakeImage(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    // The caller owns the returned image.
    auto* image = new Vexa::DDImage();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[static_cast<size_t>(y) * width + x] = pixel(x, y);
    // BitsChanged follows the direct writes to the pixel buffer.
    image->BitsChanged();
    return image;
}

Vexa::DDImage* MakeScreen(int width, int height, uint32_t colour)
{
    Vexa::DDImage* screen = MakeImage(width, height, [colour](int, int) { return colour; });
    // The screen is taken out of its display interface's list and the pointer is cleared, so the
    // image is no longer tied to that interface.
    screen->mDDInterface->RemoveDDImage(screen);
    screen->mDDInterface = nullptr;
    return screen;
}

// ---- Resources ----

namespace
{
std::function<uint32_t(int, int)> Solid(uint32_t colour)
{
    return [colour](int, int) { return colour; };
}
} // namespace

// The constructor points the game's global images, fonts and sound ids at fixture values. keep
// records each image so the destructor can delete it.
RoomResources::RoomResources()
{
    auto keep = [this](Vexa::DDImage* image)
    {
        mImages.push_back(image);
        return image;
    };
    Vexa::IMAGE_SIDEBAR = keep(MakeImage(150, 600, Solid(kSidebarColour)));
    Vexa::IMAGE_HINT_EYE_1 = keep(MakeImage(20, 20, Solid(kEye1Colour)));
    Vexa::IMAGE_HINT_EYE_2 = keep(MakeImage(20, 20, Solid(kEye2Colour)));
    Vexa::IMAGE_HINT_EYE_3 = keep(MakeImage(20, 20, Solid(kEye3Colour)));
    Vexa::IMAGE_FLASH_LIGHT = keep(MakeImage(200, 200,
                                             [](int x, int y)
                                             {
                                                 const int dx = x - 100;
                                                 const int dy = y - 100;
                                                 // Pixels within 80 of the centre are fully
                                                 // transparent (0), and all others are opaque black.
                                                 return dx * dx + dy * dy < 80 * 80 ? 0u : 0xFF000000u;
                                             }));
    // The eye animation is 40 x 20 in two columns, making two 20 x 20 grey cels. It plays once
    // with a frame delay of 5.
    Vexa::DDImage* eyeAnim = keep(MakeImage(40, 20, Solid(0xFF808080)));
    eyeAnim->mNumCols = 2;
    eyeAnim->mAnimInfo = new Vexa::AnimInfo();
    eyeAnim->mAnimInfo->mAnimType = Vexa::AnimType_Once;
    eyeAnim->mAnimInfo->mFrameDelay = 5;
    eyeAnim->mAnimInfo->Compute(2);
    Vexa::IMAGE_EYE_ANIM = eyeAnim;
    Vexa::IMAGE_HINT_ANIM = keep(MakeImage(40, 40, Solid(0xFF404040)));
    Vexa::IMAGE_CUSTOM_POINTER = keep(MakeImage(10, 10, Solid(kPointerColour)));
    Vexa::IMAGE_MENU_BUTTON = keep(MakeImage(30, 20, Solid(0xFF101010)));
    Vexa::IMAGE_MENU_BUTTON_OVER = keep(MakeImage(30, 20, Solid(0xFF202020)));
    Vexa::IMAGE_MAP_BUTTON = keep(MakeImage(30, 20, Solid(0xFF303030)));
    Vexa::IMAGE_MAP_BUTTON_OVER = keep(MakeImage(30, 20, Solid(0xFF404040)));
    Vexa::IMAGE_MAP_BUTTON_DOWN = keep(MakeImage(30, 20, Solid(0xFF505050)));
    Vexa::IMAGE_HINT_BUTTON = keep(MakeImage(30, 20, Solid(0xFF606060)));
    Vexa::IMAGE_HINT_BUTTON_OVER = keep(MakeImage(30, 20, Solid(0xFF707070)));
    Vexa::IMAGE_HINT_BUTTON_DOWN = keep(MakeImage(30, 20, Solid(0xFF808080)));
    Vexa::IMAGE_BUTTON_NORMAL = keep(MakeImage(100, 25, Solid(0xFF909090)));
    Vexa::IMAGE_BUTTON_OVER = keep(MakeImage(100, 25, Solid(0xFFA0A0A0)));

    // Each of the five font globals gets its own SysFont, recorded in mFonts for deletion.
    for (Vexa::Font** font : {&Vexa::FONT_DEFAULT, &Vexa::FONT_SIDEBAR, &Vexa::FONT_CLOCK,
                              &Vexa::FONT_ITEMCOUNT, &Vexa::FONT_MORVEL})
    {
        *font = new Vexa::SysFont("DejaVu Sans", 12, false, false, false);
        mFonts.push_back(*font);
    }

    // The sound globals take the fixture's constants, so a recorded sound can be matched with
    // Count.
    Vexa::SOUND_ITEM_FOUND = kItemFound;
    Vexa::SOUND_BONUS_FOUND = kBonusFound;
    Vexa::SOUND_ITEM_MISS = kItemMiss;
    Vexa::SOUND_HINT = kHint;
    Vexa::SOUND_NO_MORE_HINTS = kNoMoreHints;
    Vexa::SOUND_ROOM_COMPLETE = kRoomComplete;
    Vexa::SOUND_MOUSE_OVER = kMouseOver;
    Vexa::SOUND_MOUSE_CLICK = kMouseClick;
}

RoomResources::~RoomResources()
{
    // The globals are nulled before their objects are deleted, so none is left pointing at a freed
    // image or font.
    for (Vexa::Image** image :
         {&Vexa::IMAGE_SIDEBAR, &Vexa::IMAGE_HINT_EYE_1, &Vexa::IMAGE_HINT_EYE_2, &Vexa::IMAGE_HINT_EYE_3,
          &Vexa::IMAGE_FLASH_LIGHT, &Vexa::IMAGE_EYE_ANIM, &Vexa::IMAGE_HINT_ANIM,
          &Vexa::IMAGE_CUSTOM_POINTER, &Vexa::IMAGE_MENU_BUTTON, &Vexa::IMAGE_MENU_BUTTON_OVER,
          &Vexa::IMAGE_MAP_BUTTON, &Vexa::IMAGE_MAP_BUTTON_OVER, &Vexa::IMAGE_MAP_BUTTON_DOWN,
          &Vexa::IMAGE_HINT_BUTTON, &Vexa::IMAGE_HINT_BUTTON_OVER, &Vexa::IMAGE_HINT_BUTTON_DOWN,
          &Vexa::IMAGE_BUTTON_NORMAL, &Vexa::IMAGE_BUTTON_OVER})
        *image = nullptr;
    for (Vexa::Font** font : {&Vexa::FONT_DEFAULT, &Vexa::FONT_SIDEBAR, &Vexa::FONT_CLOCK,
                              &Vexa::FONT_ITEMCOUNT, &Vexa::FONT_MORVEL})
        *font = nullptr;
    for (Vexa::Image* image : mImages)
        delete image;
    for (Vexa::Font* font : mFonts)
        delete font;
}

// ---- The game model ----

void RecordingModel::OnBonusItem(int bonusType)
{
    // The bonus is recorded before the optional hook runs, so a hook can see the bonus that
    // triggered it.
    mBonuses.push_back(bonusType);
    if (mDuringBonus)
        mDuringBonus();
}

void RecordingModel::OnItemFound(GameScreens::RoomViewer*)
{
    mItemFound++;
    // Each found item is counted and taken off the items left.
    mItemsLeft--;
}

int RecordingModel::GetMusicID(std::string musicPath)
{
    // Paths are numbered in the order they are first seen, and a repeated path keeps its number.
    // For example, the first path gets 10 and a new second path gets 11.
    auto it = std::find(mMusicPaths.begin(), mMusicPaths.end(), musicPath);
    if (it == mMusicPaths.end())
    {
        mMusicPaths.push_back(musicPath);
        it = mMusicPaths.end() - 1;
    }
    return 10 + static_cast<int>(it - mMusicPaths.begin());
}

// ---- Room tests ----

void RoomTest::SetUp()
{
    // The test's folder is the data folder: rooms name their pictures and particles there.
    mFolder = gmtest::MakeTempDir("room");
    // The last argument 1 overwrites any value already set. Seeding the random generator with 1
    // makes each test's random choices repeat from run to run.
    setenv("GRAVEMONT_DATA", mFolder.c_str(), 1);
    Vexa::SRand(1);
    // Every listed string key gets the same text, so text lookups during a test have a value.
    for (const char* key :
         {"IDS_HIDDEN_ITEMS", "IDS_FIND_ITEMS_IN_SCENE", "IDS_BONUS_ITEMS", "IDS_ROOM_COMPLETE",
          "IDS_CLICK_ANYWHERE", "IDS_NO_BATTERIES", "IDS_SEARCH_FOR_BATTERIES", "IDS_PAUSED",
          "IDS_DEBUG_NEW_ITEM", "IDS_LOAD", "IDS_SAVE", "IDS_DEBUG_LOAD_BACKGROUND", "IDS_EXIT_TO_MAP",
          "IDS_DEBUG_CONTROLS_STRING"})
        mApp.SetString(key, L"Text");
}

void RoomTest::TearDown()
{
    // Widgets are cleared before the rooms are destroyed, because ClearWidgets leaves RoomViewers
    // for mRooms to delete.
    ClearWidgets();
    mRooms.clear();
    unsetenv("GRAVEMONT_DATA");
}

GameScreens::RoomViewer& RoomTest::NewRoom()
{
    // Each room is held by a unique_ptr, so the returned reference stays valid as more rooms are
    // added, until mRooms is cleared or that entry reset.
    mRooms.push_back(std::make_unique<GameScreens::RoomViewer>(&mModel));
    return *mRooms.back();
}

GameScreens::RoomViewer& RoomTest::LoadRoom(const std::string& path)
{
    GameScreens::RoomViewer& room = NewRoom();
    room.ParseXML(path);
    return room;
}

std::string RoomTest::Picture(const std::string& name, int width, int height, uint32_t colour)
{
    const std::string path = mFolder + "/" + name + ".png";
    // EXPECT rather than ASSERT is used here, so the path is returned even if writing failed.
    EXPECT_TRUE(gmtest::WritePicture(path, width, height, colour)) << path;
    return path;
}

std::string RoomTest::Square(const std::string& name, uint32_t colour)
{
    return Picture(name, 40, 40, colour);
}

std::string RoomTest::SquareItem(const std::string& name, int x, int y, const std::string& more)
{
    // The colour is the low 24 bits of the name's hash, made opaque. The same name gives the same
    // colour and the same file path, so a second item of a name rewrites the same picture.
    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(std::hash<std::string>()(name) & 0xFFFFFF);
    return "name=\"" + name + "\" path=\"" + Square(name, colour) + "\" position=\"" + std::to_string(x) +
           "," + std::to_string(y) + "\" " + more;
}

std::string RoomTest::Psi(const std::string& name, const std::vector<std::pair<int32_t, int32_t>>& pathPoints)
{
    Kelv::kelvParticleSystemInfo info;
    info.mEmissionRate = 50;
    info.mSystemLifetime = -1.0f;
    info.mParticleLifeMin = 1.0f;
    info.mParticleLifeMax = 1.0f;
    info.mSpeedMin = 1.0f;
    info.mSpeedMax = 2.0f;
    info.mSizeStart = 1.0f;
    info.mSizeEnd = 1.0f;
    info.mColorStart = Kelv::kelvColor(1.0f, 1.0f, 1.0f, 1.0f);
    info.mColorEnd = Kelv::kelvColor(1.0f, 1.0f, 1.0f, 0.0f);
    psifile::PsiWriter writer(info);
    writer.Position(100, 100);
    // Path points and timing are written only when there are points; with none, the system stays
    // at its position.
    if (!pathPoints.empty())
        writer.PathPoints(pathPoints).PathTiming(2.0f, 1);
    const std::string path = mFolder + "/" + name + ".psi";
    EXPECT_TRUE(gmtest::WriteFile(path, writer.Bytes()));
    return path;
}

std::string RoomTest::WriteRoom(const std::string& roomAttributes, const std::string& body)
{
    // The counter is shared by every test in the process, so each room file name is new even
    // within one folder.
    static int count = 0;
    const std::string path = mFolder + "/room" + std::to_string(++count) + ".xml";
    EXPECT_TRUE(gmtest::WriteFile(path, "<Room " + roomAttributes + ">\n" + body + "</Room>\n"));
    return path;
}

std::string RoomTest::Items(const std::vector<std::string>& attributes)
{
    std::string text;
    for (const std::string& row : attributes)
        text += "\t<Item " + row + "/>\n";
    return text;
}

std::string RoomTest::EveryKindRoom()
{
    // The multi item holds its two sub-items as nested Item elements.
    const std::string multi = "\t<Item name=\"keys\" item_type=\"multi_item\">\n" +
                              Items({SquareItem("key1", 500, 100), SquareItem("key2", 550, 150)}) +
                              "\t</Item>\n";
    return WriteRoom(
        "background_path=\"" + Picture("bg", 650, 600, 0xFF112233) +
            "\" music_path=\"music/attic.ogg\" items_needed=\"4\" flashlight_mode=\"true\" "
            "diff_mode=\"false\"",
        Items({SquareItem("cup", 100, 100),
               SquareItem("gem", 200, 100, "item_type=\"bonus_item\" bonus_type=\"4\""),
               SquareItem("cat", 300, 100, "item_type=\"anim_bonus_item\" bonus_type=\"TimeBonus\""),
               SquareItem("fly", 400, 100, "item_type=\"anim_item\"")}) +
            multi + "\t<Silhouettes>\n" +
            Items({SquareItem("cup", 700, 450),
                   SquareItem("gem", 700, 500, "item_type=\"bonus_item\" bonus_type=\"4\"")}) +
            "\t</Silhouettes>\n\t<Particle path=\"" + Psi("travel", {{0, 0}, {100, 0}, {100, 100}}) +
            "\" layer=\"1\" animated=\"\"/>\n\t<Particle path=\"" + Psi("still", {}) + "\" layer=\"2\"/>\n");
}

std::vector<std::string> RoomTest::Kinds(const std::vector<GameItems::Item*>& items)
{
    std::vector<std::string> kinds;
    for (GameItems::Item* item : items)
        kinds.push_back(std::string(typeid(*item).name()) + ":" + item->GetName());
    return kinds;
}

void RoomTest::Show(GameScreens::RoomViewer& room)
{
    mApp.mWidgetManager->AddWidget(&room);
}

void RoomTest::Hide(GameScreens::RoomViewer& room)
{
    mApp.mWidgetManager->RemoveWidget(&room);
}

void RoomTest::Tick(int n)
{
    // Each tick runs one UpdateFrame of the widget manager.
    for (int i = 0; i < n; ++i)
        mApp.mWidgetManager->UpdateFrame();
}

void RoomTest::Finish(GameScreens::RoomViewer& room)
{
    // The loop stops after 2000 ticks, so a found sequence that never ends fails the check below
    // instead of hanging.
    for (int i = 0; i < 2000 && room.mSelectedItem != nullptr; ++i)
        Tick();
    EXPECT_EQ(room.mSelectedItem, nullptr) << "the found sequence did not end";
}

void RoomTest::Click(int x, int y)
{
    // The move comes first, so the manager knows the widget under the mouse before the press.
    mApp.mWidgetManager->MouseMove(x, y);
    mApp.mWidgetManager->MouseDown(x, y, 1);
    mApp.mWidgetManager->MouseUp(x, y, 1);
}

int RoomTest::IndexOf(GameScreens::RoomViewer& room, const std::string& name)
{
    for (size_t i = 0; i < room.mItems.size(); ++i)
        if (room.mItems[i]->GetName() == name)
            return static_cast<int>(i);
    return -1;
}

void RoomTest::ClearWidgets()
{
    // Anything queued during the test is deleted before the remaining widgets are taken off.
    mApp.ProcessSafeDeleteList();
    while (!mApp.mWidgetManager->mWidgets.empty())
    {
        // The front widget is removed each time until the list is empty.
        Vexa::Widget* widget = mApp.mWidgetManager->mWidgets.front();
        mApp.mWidgetManager->RemoveWidget(widget);
        // Widgets that delete themselves when taken off have queued themselves by now.
        if (mApp.QueuedForDeletion(widget) == 0 && dynamic_cast<GameScreens::RoomViewer*>(widget) == nullptr)
            delete widget;
    }
    // This deletes the widgets that queued themselves while being taken off in the loop.
    mApp.ProcessSafeDeleteList();
}
} // namespace roomtest
