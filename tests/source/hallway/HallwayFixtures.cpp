// Fixtures of the hallway tests.
#include "HallwayFixtures.h"

#include <cstdlib>

#include "../../../tools/PsiWriter.h"

#include "core/Common.h"
#include "data/XMLParser.h"
#include "display/DDInterface.h"
#include "resids/Res.h"
#include "resources/SysFont.h"
#include "widgets/WidgetManager.h"

namespace hallwaytest
{
HallwayApp::HallwayApp()
{
    // The 800 x 600 size is what MapTest expects the map to take when shown: (0, 0, 800, 600).
    mWidth = 800;
    mHeight = 600;
    // Installed as the application's music interface, so every fade the map asks for lands in
    // mCalls; mMusic keeps the concrete type so tests can read those calls and set mPlaying.
    mMusic = new RecordingMusic();
    mMusicInterface = mMusic;
    // The game's display starts in 3D, where pictures drawn into display images stay in memory; without a
    // display object the 2D path would have no surface to draw on.
    mDDInterface->mIs3D = true;
}

// Fills all width * height pixels with one colour, then calls BitsChanged so the image takes up
// the new bits; the caller owns the returned image.
Vexa::DDImage* MakeImage(int width, int height, uint32_t colour)
{
    auto* image = new Vexa::DDImage();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = colour;
    image->BitsChanged();
    return image;
}

namespace
{
// Maps door index n to the address of that door's global, so the same loop can set the globals in
// the constructor and clear them in the destructor; n must be 0 to 5.
Vexa::Image** DoorGlobals(int n)
{
    static Vexa::Image** const globals[6] = {&Vexa::IMAGE_DOOR1, &Vexa::IMAGE_DOOR2, &Vexa::IMAGE_DOOR3,
                                             &Vexa::IMAGE_DOOR4, &Vexa::IMAGE_DOOR5, &Vexa::IMAGE_DOOR6};
    return globals[n];
}

Vexa::Image** DisabledGlobals(int n)
{
    static Vexa::Image** const globals[6] = {&Vexa::IMAGE_DOOR1_DISABLED, &Vexa::IMAGE_DOOR2_DISABLED,
                                             &Vexa::IMAGE_DOOR3_DISABLED, &Vexa::IMAGE_DOOR4_DISABLED,
                                             &Vexa::IMAGE_DOOR5_DISABLED, &Vexa::IMAGE_DOOR6_DISABLED};
    return globals[n];
}

// The constructor assigns these globals and the destructor nulls them by walking this same list,
// so the two always cover the same set.
Vexa::Image** const kOtherImages[] = {&Vexa::IMAGE_HALLWAY,          &Vexa::IMAGE_SIDEBAR,
                                      &Vexa::IMAGE_ROOM_NAME_TEX,    &Vexa::IMAGE_MENU_BUTTON,
                                      &Vexa::IMAGE_MENU_BUTTON_OVER, &Vexa::IMAGE_BUTTON_NORMAL};
Vexa::Font** const kFonts[] = {&Vexa::FONT_DEFAULT, &Vexa::FONT_CLOCK,   &Vexa::FONT_ITEMCOUNT,
                               &Vexa::FONT_MORVEL,  &Vexa::FONT_SIDEBAR, &Vexa::FONT_DOOR,
                               &Vexa::FONT_DOOR_80, &Vexa::FONT_DOOR_65};
} // namespace

HallwayResources::HallwayResources()
{
    // Door n is coloured kDoorColour + n, so a test can tell doors apart by their lowest colour
    // byte.
    for (int n = 0; n < 6; ++n)
    {
        // Door 1 is 60 wide, split into two columns below, so each cel is 30 x 150, the size
        // MapTest expects door 1's button to have. The other doors are single 40 x 200 pictures.
        Vexa::DDImage* door =
            n == 1 ? MakeImage(60, 150, kDoorColour + 1) : MakeImage(40, 200, kDoorColour + n);
        if (n == 1)
            door->mNumCols = 2;
        *DoorGlobals(n) = door;
        *DisabledGlobals(n) = MakeImage(door->GetWidth(), door->GetHeight(), kOverlayColour);
        // mImages collects every picture made here so the destructor can free them.
        mImages.push_back(door);
        mImages.push_back(*DisabledGlobals(n));
    }
    Vexa::IMAGE_HALLWAY = MakeImage(800, 600, 0xFF303030);
    Vexa::IMAGE_SIDEBAR = MakeImage(150, 600, 0xFF204060);
    // The nameplate texture is 100 x 40 in two columns, a cel width of 50; that is the width of
    // door 0's plate hit rectangle at full scale in MapTest.
    Vexa::DDImage* plate = MakeImage(100, 40, 0xFFC0A060);
    plate->mNumCols = 2;
    Vexa::IMAGE_ROOM_NAME_TEX = plate;
    Vexa::IMAGE_MENU_BUTTON = MakeImage(126, 22, 0xFF101010);
    Vexa::IMAGE_MENU_BUTTON_OVER = MakeImage(126, 22, 0xFF202020);
    Vexa::IMAGE_BUTTON_NORMAL = MakeImage(100, 25, 0xFF909090);
    for (Vexa::Image** image : kOtherImages)
        mImages.push_back(*image);
    // Each font global gets its own SysFont of the same face and size; mFonts keeps them for
    // deletion.
    for (Vexa::Font** font : kFonts)
    {
        *font = new Vexa::SysFont("DejaVu Sans", 12, false, false, false);
        mFonts.push_back(*font);
    }
    // The sound globals take the enum's ids, so the ids recorded in mSounds can be compared with
    // kMouseOver and kMouseClick.
    Vexa::SOUND_MOUSE_OVER = kMouseOver;
    Vexa::SOUND_MOUSE_CLICK = kMouseClick;
}

HallwayResources::~HallwayResources()
{
    // The globals are nulled before the images and fonts are deleted, so none of them points at
    // freed memory afterwards.
    for (int n = 0; n < 6; ++n)
    {
        *DoorGlobals(n) = nullptr;
        *DisabledGlobals(n) = nullptr;
    }
    for (Vexa::Image** image : kOtherImages)
        *image = nullptr;
    for (Vexa::Font** font : kFonts)
        *font = nullptr;
    for (Vexa::Image* image : mImages)
        delete image;
    for (Vexa::Font* font : mFonts)
        delete font;
}

void HallwayTest::SetUp()
{
    // The test's folder is the data folder: the hallway names its pictures and particles there.
    mFolder = gmtest::MakeTempDir("hallway");
    // The environment variable and the five strings are set before the map is built, so anything
    // the map's constructor reads from them is already in place.
    setenv("GRAVEMONT_DATA", mFolder.c_str(), 1);
    for (const char* key :
         {"IDS_DECOR", "IDS_NEXT", "IDS_HIDDEN_ITEMS", "IDS_LEVEL_COMPLETE", "IDS_CLICK_ANYWHERE"})
        mApp.SetString(key, L"Text");
    mMap = std::make_unique<GameScreens::Map>(&mListener);
}

void HallwayTest::TearDown()
{
    // The map is in the widget manager only if a test added it; a non-null mWidgetManager shows
    // that it was, and it must be removed before it is destroyed.
    if (mMap->mWidgetManager != nullptr)
        mApp.mWidgetManager->RemoveWidget(mMap.get());
    mMap.reset();
    // Deferred deletions are run after the map is gone, so anything the map queued is freed inside
    // this test.
    mApp.ProcessSafeDeleteList();
    unsetenv("GRAVEMONT_DATA");
}

void HallwayTest::ReadMap(const std::string& body)
{
    Vexa::XMLParser parser;
    // The body is wrapped in Level and Map, with an After element following, so the check below
    // can tell whether the map stopped at its own end tag.
    parser.SetStringSource("<Level><Map>" + body + "</Map><After/></Level>");
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
        if (element.mType == Vexa::XMLElement::TYPE_START && element.mValue == "Map")
        {
            // ParseXML receives the Map start tag itself, as it would when reading a level file.
            mMap->ParseXML(&parser, &element);
            // The map reads up to its own end tag: the next start tag is the one after it.
            while (parser.NextElement(&element) && element.mType != Vexa::XMLElement::TYPE_START)
            {
            }
            EXPECT_EQ(element.mValue, "After") << "the map read past its end tag";
            return;
        }
}

std::string HallwayTest::Psi(const std::string& name, float x, float y, bool travel)
{
    Kelv::kelvParticleSystemInfo info;
    info.mEmissionRate = 10;
    // With no travel path, the effect emits at (x, y) at a rate of 10; the checks in MapTest rely
    // only on its position and on whether it plays.
    info.mSystemLifetime = -1.0f;
    info.mParticleLifeMin = 1.0f;
    info.mParticleLifeMax = 1.0f;
    psifile::PsiWriter writer(info);
    writer.Position(x, y);
    if (travel)
        writer.PathPoints({{0, 0}, {50, 0}}).PathTiming(2.0f, 1);
    const std::string path = mFolder + "/" + name + ".psi";
    // A failed write is reported as a test failure, but the path is still returned.
    EXPECT_TRUE(gmtest::WriteFile(path, writer.Bytes()));
    return path;
}

void HallwayTest::Click(int x, int y)
{
    // The move comes before the press, so the widget under the pointer gets its hover first; this
    // is where the mouse-over sound that MapTest expects ahead of the click comes from.
    mApp.mWidgetManager->MouseMove(x, y);
    mApp.mWidgetManager->MouseDown(x, y, 1);
    mApp.mWidgetManager->MouseUp(x, y, 1);
}

void HallwayTest::Move(int x, int y)
{
    mApp.mWidgetManager->MouseMove(x, y);
}
} // namespace hallwaytest
