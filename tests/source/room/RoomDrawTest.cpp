// Drawing the room into an 800 x 600 display image: the scene, pause, flashlight, the hint eyes, the item
// list, notices; and the doubling of small room pictures.
#include <cstdlib>

#include "RoomFixtures.h"
#include "graphics/Graphics.h"
#include "rasterizer/SWTri.h"

namespace
{
using GameScreens::RoomViewer;

// This is an opaque grey whose red channel is 0x80 = 128, the value the darkening checks below
// start from.
constexpr uint32_t kBackground = 0xFF808080;

int Red(uint32_t pixel)
{
    // This reads bits 16 to 23 of an ARGB pixel.
    return static_cast<int>(pixel >> 16 & 0xFF);
}

// Memory blits of opaque pixels may round a channel down by one.
bool Near(uint32_t a, uint32_t b)
{
    // The loop compares blue, green and red (shifts 0, 8 and 16). Alpha is never compared.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 1)
            return false;
    return true;
}

class RoomDrawTest : public roomtest::RoomTest
{
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        // Each test gets a fresh opaque black 800 x 600 screen. A test may swap it, but it must
        // stay 800 wide because At indexes with that stride.
        mScreen.reset(roomtest::MakeScreen(800, 600, 0xFF000000u));
    }

    // A room on a 650 x 600 grey picture with a blue cup at (100, 100) and a pen on the list.
    RoomViewer& GreyRoom(const std::string& roomAttributes = "")
    {
        return LoadRoom(
            WriteRoom("background_path=\"" + Picture("grey", 650, 600, kBackground) + "\" " + roomAttributes,
                      "<Item name=\"cup\" path=\"" + Square("cup", 0xFF0000FF) +
                          "\" position=\"100,100\"/>\n" + Items({SquareItem("WWWWWWWW", 400, 500)})));
    }

    void Draw(RoomViewer& room)
    {
        // A new Graphics is made on each call, so no state of one draw carries into the next.
        Vexa::Graphics g(mScreen.get());
        room.Draw(&g);
    }

    // Alpha is forced to 0xFF, so only the colour channels count. The row stride 800 assumes the
    // screen's width.
    uint32_t At(int x, int y) { return mScreen->GetBits()[y * 800 + x] | 0xFF000000u; }

    // Pixels of the rectangle that differ from the colour.
    int Differing(int x0, int y0, int x1, int y1, uint32_t colour)
    {
        // The rectangle is half-open: x0 to x1 - 1 and y0 to y1 - 1. A pixel counts only when it
        // is off by more than one in a channel.
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += !Near(At(x, y), colour);
        return count;
    }

    void MouseAt(int x, int y)
    {
        // This sets the manager's last mouse position directly, with no MouseMove event, so only
        // the drawing code reads it.
        mApp.mWidgetManager->mLastMouseX = x;
        mApp.mWidgetManager->mLastMouseY = y;
    }

    std::unique_ptr<Vexa::DDImage> mScreen;
};

TEST_F(RoomDrawTest, TheSceneTheSidebarAndTheEyes)
{
    RoomViewer& room = GreyRoom();
    Show(room);
    Draw(room);
    EXPECT_PRED2(Near, At(300, 300), kBackground);
    EXPECT_PRED2(Near, At(100, 100), 0xFF0000FFu) << "the item";
    EXPECT_PRED2(Near, At(700, 560), roomtest::kSidebarColour);
    // Five hints: eyes 0 and 1 red, 2 and 3 green, 4 blue.
    EXPECT_PRED2(Near, At(763, 103), roomtest::kEye1Colour);
    EXPECT_PRED2(Near, At(675, 103), roomtest::kEye1Colour);
    EXPECT_PRED2(Near, At(739, 103), roomtest::kEye2Colour);
    EXPECT_PRED2(Near, At(699, 103), roomtest::kEye2Colour);
    EXPECT_PRED2(Near, At(719, 103), roomtest::kEye3Colour);
    // Anything drawn in this part of the sidebar makes some pixels differ from the plain sidebar
    // picture.
    EXPECT_GT(Differing(660, 190, 782, 355, roomtest::kSidebarColour), 0) << "the item list";
}

TEST_F(RoomDrawTest, FourHintsCloseTheMiddleEyeWithItsAnimation)
{
    RoomViewer& room = GreyRoom();
    Show(room);
    // The hint count and the eye animation time are set on the model and room directly, with no
    // hint being used.
    mModel.mHints = 4;
    // The fixture's eye animation has two cels with a frame delay of 5, played once. Time 3 falls
    // in the first cel, and time 10 is past both cels (2 x 5).
    room.mEyeAnimTime = 3;
    Draw(room);
    EXPECT_PRED2(Near, At(699, 103), roomtest::kEye2Colour) << "eye 3 stays";
    EXPECT_PRED2(Near, At(719, 103), 0xFF8080FFu) << "eye 4 with the grey closing cel added";
    room.mEyeAnimTime = 10;
    Draw(room);
    EXPECT_PRED2(Near, At(719, 103), roomtest::kSidebarColour) << "gone once the animation has run";
    mModel.mHints = 0;
    Draw(room);
    // With no hints left, no part of the eye row differs from the sidebar.
    EXPECT_EQ(Differing(660, 93, 780, 113, roomtest::kSidebarColour), 0);
}

TEST_F(RoomDrawTest, PauseDarkensThePlayAreaOnly)
{
    RoomViewer& room = GreyRoom();
    Show(room);
    mModel.mPaused = true;
    Draw(room);
    // Black at alpha 200 over 128: 128 x 55 / 255.
    EXPECT_NEAR(Red(At(100, 500)), 128 * 55 / 255, 1);
    EXPECT_PRED2(Near, At(700, 560), roomtest::kSidebarColour);
    // The notice is found by comparing against the darkened colour, not the grey.
    EXPECT_GT(Differing(280, 285, 370, 320, At(100, 500)), 0) << "the paused notice";
}

TEST_F(RoomDrawTest, TheFlashlightShowsTheSceneUnderTheMouseOnly)
{
    RoomViewer& room = GreyRoom("flashlight_mode=\"true\"");
    Show(room);
    MouseAt(300, 300);
    Draw(room);
    EXPECT_PRED2(Near, At(300, 300), kBackground) << "inside the clear middle of the light";
    // The light picture is 200 x 200 and centred on the mouse. It is clear within 80 pixels of its
    // centre and black beyond. At 395 the point is 95 from the mouse: inside the picture but
    // outside the clear circle.
    EXPECT_PRED2(Near, At(395, 300), 0xFF000000u) << "the light picture's black rim";
    // Black at alpha 225 over 128: 128 x 30 / 255.
    EXPECT_NEAR(Red(At(50, 500)), 128 * 30 / 255, 1);
    EXPECT_PRED2(Near, At(700, 560), roomtest::kSidebarColour);

    mModel.mBatteries = false;
    Draw(room);
    // Without batteries, even the spot under the mouse gets only the general darkening.
    EXPECT_NEAR(Red(At(300, 300)), 128 * 30 / 255, 1) << "no light without batteries";
    EXPECT_GT(Differing(250, 280, 400, 330, At(50, 500)), 0) << "the batteries notice";
}

TEST_F(RoomDrawTest, DiffModeDrawsNoItemList)
{
    RoomViewer& room = GreyRoom("diff_mode=\"true\"");
    Show(room);
    Draw(room);
    // In diff mode the item list area stays plain sidebar.
    EXPECT_EQ(Differing(660, 190, 782, 355, roomtest::kSidebarColour), 0);
    EXPECT_GT(Differing(660, 360, 782, 400, roomtest::kSidebarColour), 0) << "heading and count stay";
}

TEST_F(RoomDrawTest, WithoutAPictureTheSceneIsBlack)
{
    RoomViewer& room = LoadRoom(WriteRoom("flashlight_mode=\"true\"", ""));
    Show(room);
    // The screen starts white, so black pixels prove the scene was painted black rather than left
    // as it was.
    mScreen.reset(roomtest::MakeScreen(800, 600, 0xFFFFFFFFu));
    MouseAt(300, 300);
    Draw(room);
    EXPECT_PRED2(Near, At(300, 300), 0xFF000000u);
    EXPECT_PRED2(Near, At(50, 50), 0xFF000000u);
}

TEST_F(RoomDrawTest, SmallPicturesAreDoubled)
{
    const struct
    {
        int mWidth;
        int mHeight;
        int mNewWidth;
        int mNewHeight;
        int mOffsetX;
        // A picture is doubled along its short side when the doubled size still fits 650 x 600.
        // 400 x 300 doubles in height to 600, with the copy 300 lower. 300 wide doubles to 600,
        // and 325 to 650. 326 would make 652, so that picture stays as it was with no offset.
        int mOffsetY;
    } cases[] = {
        {400, 300, 400, 600, 0, 300},
        {300, 600, 600, 600, 300, 0},
        {325, 600, 650, 600, 325, 0},
        {326, 600, 326, 600, 0, 0},
    };
    for (const auto& c : cases)
    {
        RoomViewer& room = NewRoom();
        room.mBackgroundPicture = roomtest::MakeImage(c.mWidth, c.mHeight,
                                                      [](int x, int y) {
                                                          // Red holds x and blue holds y, so each pixel of the
                                                          // original differs from its neighbours.
                                                          return 0xFF000000u |
                                                                 static_cast<uint32_t>(x & 0xFF) << 16 |
                                                                 static_cast<uint32_t>(y & 0xFF);
                                                      });
        room.CheckBGPicture();
        Vexa::Image* picture = room.mBackgroundPicture;
        EXPECT_EQ(picture->GetWidth(), c.mNewWidth) << c.mWidth << " x " << c.mHeight;
        EXPECT_EQ(picture->GetHeight(), c.mNewHeight) << c.mWidth << " x " << c.mHeight;
        EXPECT_EQ(room.mMirrorOffset.mX, c.mOffsetX);
        EXPECT_EQ(room.mMirrorOffset.mY, c.mOffsetY);
        // This cast assumes the doubled picture is a MemoryImage.
        auto* bits = dynamic_cast<Vexa::MemoryImage*>(picture)->GetBits();
        const int x = c.mWidth - 7;
        const int y = c.mHeight - 5;
        // A pixel near the original's far corner must equal its copy at the mirror offset. For the
        // 326 case the offset is zero, so the two reads are the same pixel.
        EXPECT_EQ(bits[(y + c.mOffsetY) * c.mNewWidth + x + c.mOffsetX], bits[y * c.mNewWidth + x]);
    }
}

TEST_F(RoomDrawTest, TheMirrorPointerShowsTheSpotInTheOtherCopy)
{
    // The 300-wide picture is doubled to 600 with an offset of 300. So a mouse at x = 100 puts the
    // pointer at 400 in the other copy.
    RoomViewer& room = LoadRoom(WriteRoom(
        "diff_mode=\"true\" background_path=\"" + Picture("half", 300, 600, kBackground) + "\"", ""));
    Show(room);
    MouseAt(100, 200);
    Draw(room);
    EXPECT_PRED2(Near, At(400, 200), roomtest::kPointerColour);
    EXPECT_PRED2(Near, At(100, 200), kBackground);
}
TEST_F(RoomDrawTest, AFoundItemShowsItsText)
{
    RoomViewer& room = GreyRoom();
    Show(room);
    Click(100, 100);
    ASSERT_NE(room.mSelectedItem, nullptr);
    Draw(room);
    EXPECT_GT(Differing(240, 285, 410, 315, kBackground), 0)
        << "the found text in the middle of the play area";
}

// Blooms and other transformed draws without the 3D path need their triangle routines: a found item's
// bloom with and without a global colour (below and at full opacity), bilinear, for every pixel format.
TEST_F(RoomDrawTest, TheRoomRegistersTheTriangleRoutinesOfItsBlooms)
{
    // All 128 slots are cleared first, so every non-null entry checked afterwards was registered
    // by the room.
    for (int slot = 0; slot < 128; ++slot)
        Vexa::gDrawTriFunc[slot] = nullptr;
    NewRoom();
    // Key: bilinear 1 | global colour 2 | modulation 4 | texture alpha 8 | texture 16, plus 32 per format.
    const struct
    {
        int mSlot;
        Vexa::DrawTriFunc mFunction;
    } slots[] = {
        {25, Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB0_BLEND1},
        {27, Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB1_BLEND1},
        {57, Vexa::DrawTriangle_0888_TEX1_TALPHA1_MOD0_GLOB0_BLEND1},
        {59, Vexa::DrawTriangle_0888_TEX1_TALPHA1_MOD0_GLOB1_BLEND1},
        {89, Vexa::DrawTriangle_0565_TEX1_TALPHA1_MOD0_GLOB0_BLEND1},
        {91, Vexa::DrawTriangle_0565_TEX1_TALPHA1_MOD0_GLOB1_BLEND1},
        {121, Vexa::DrawTriangle_0555_TEX1_TALPHA1_MOD0_GLOB0_BLEND1},
        {123, Vexa::DrawTriangle_0555_TEX1_TALPHA1_MOD0_GLOB1_BLEND1},
    };
    for (const auto& s : slots)
        EXPECT_EQ(Vexa::gDrawTriFunc[s.mSlot], s.mFunction) << s.mSlot;
}
} // namespace
