// Tests of Graphics against a recording destination image: state and stack, the clipping and dispatch of
// image draws, rectangles and lines, and text layout with a fixed-width test font.
#include "graphics/Graphics.h"

#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"
#include "graphics/VexaMatrix3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Vexa;

namespace
{
// R prints a rectangle as (x,y,width,height), the form used in every recorded line.
std::string R(const TRect<int>& r)
{
    std::ostringstream s;
    s << "(" << r.mX << "," << r.mY << "," << r.mWidth << "," << r.mHeight << ")";
    return s.str();
}

// C prints the colour's integer form as lowercase hex without padding. The alpha sits in the top
// byte, so opaque black reads #ff000000 and Color(255, 0, 0, 128) reads #80ff0000.
std::string C(const Color& c)
{
    std::ostringstream s;
    s << "#" << std::hex << static_cast<uint32_t>(c.ToInt());
    return s.str();
}

// Records every drawing operation it receives as one text line.
class RecordingImage : public Image
{
public:
    // Only the size is set, and each overridden draw appends one line to mCalls without touching
    // any pixels.
    RecordingImage(int w, int h)
    {
        mWidth = w;
        mHeight = h;
    }
    std::vector<std::string> mCalls;
    void Add(const std::ostringstream& s) { mCalls.push_back(s.str()); }

    void FillRect(const TRect<int>& r, const Color& c, int mode) override
    {
        std::ostringstream s;
        s << "FillRect " << R(r) << " " << C(c) << " " << mode;
        Add(s);
    }
    void DrawRect(const TRect<int>& r, const Color& c, int mode) override
    {
        std::ostringstream s;
        s << "DrawRect " << R(r) << " " << C(c) << " " << mode;
        Add(s);
    }
    // Lines record only their end points; the colour and mode are left out of the text.
    void DrawLine(double x0, double y0, double x1, double y1, const Color& c, int mode) override
    {
        std::ostringstream s;
        s << "DrawLine " << x0 << "," << y0 << " " << x1 << "," << y1;
        Add(s);
    }
    void DrawLineAA(double x0, double y0, double x1, double y1, const Color& c, int mode) override
    {
        std::ostringstream s;
        s << "DrawLineAA " << x0 << "," << y0 << " " << x1 << "," << y1;
        Add(s);
    }
    void Blt(Image*, int x, int y, const TRect<int>& src, const Color& c, int mode) override
    {
        std::ostringstream s;
        s << "Blt " << x << "," << y << " " << R(src) << " " << C(c) << " " << mode;
        Add(s);
    }
    // BltF records the position, source and clip but not the colour or mode.
    void BltF(Image*, float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& c,
              int mode) override
    {
        std::ostringstream s;
        s << "BltF " << x << "," << y << " " << R(src) << " " << R(clip);
        Add(s);
    }
    // BltRotated records the angle and the centre as passed, which lets the tests check how
    // Graphics picks the centre.
    void BltRotated(Image*, float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& c,
                    int mode, double rot, float cx, float cy) override
    {
        std::ostringstream s;
        s << "BltRotated " << x << "," << y << " " << R(src) << " " << rot << " " << cx << "," << cy;
        Add(s);
    }
    // The last field is the fast-stretch flag, printed as 0 or 1.
    void StretchBlt(Image*, const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip,
                    const Color& c, int mode, bool fast) override
    {
        std::ostringstream s;
        s << "StretchBlt " << R(dest) << " " << R(src) << " " << R(clip) << " " << fast;
        Add(s);
    }
    void BltMatrix(Image*, float x, float y, const VexaMatrix3&, const TRect<int>& clip, const Color& c,
                   int mode, const TRect<int>& src, bool blend) override
    {
        std::ostringstream s;
        s << "BltMatrix " << x << "," << y << " " << R(src) << " " << blend;
        Add(s);
    }
    void BltMirror(Image*, int x, int y, const TRect<int>& src, const Color& c, int mode) override
    {
        std::ostringstream s;
        s << "BltMirror " << x << "," << y << " " << R(src);
        Add(s);
    }
    void StretchBltMirror(Image*, const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip,
                          const Color& c, int mode, bool fast) override
    {
        std::ostringstream s;
        s << "StretchBltMirror " << R(dest) << " " << R(src);
        Add(s);
    }
};

// A Picture has a size and a cel grid but no pixels, and serves only as the source of draws.
class Picture : public Image
{
public:
    Picture(int w, int h, int cols = 1, int rows = 1)
    {
        mWidth = w;
        mHeight = h;
        mNumCols = cols;
        mNumRows = rows;
    }
};

using Calls = std::vector<std::string>;
} // namespace

// ---- State ----
TEST(GraphicsState, NewContextDefaults)
{
    // A new context clips to the whole destination and starts with opaque black, no font, mode 0,
    // no translation and unit scale.
    RecordingImage dest(640, 480);
    Graphics g(&dest);
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 640, 480));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_FALSE(g.mFastStretch);
    EXPECT_TRUE(g.mWriteColoredString);
    EXPECT_FALSE(g.mLinearBlend);
    EXPECT_EQ(g.mTransX, 0.0f);
    EXPECT_EQ(g.mScaleX, 1.0f);
    EXPECT_EQ(g.mScaleOrigY, 0.0f);
    EXPECT_FALSE(g.Is3D());

    // A null destination falls back to the shared static image with an empty clip, and draws on it
    // go nowhere.
    Graphics none(nullptr);
    EXPECT_EQ(none.mDestImage, &GraphicsState::mStaticImage);
    EXPECT_EQ(none.mClipRect, TRect<int>(0, 0, 0, 0));
    Picture p(10, 10);
    none.FillRect(0, 0, 5, 5);
    none.DrawImage(&p, 0, 0);
}

TEST(GraphicsState, ClipTranslateAndSetClip)
{
    RecordingImage dest(640, 480);
    Graphics g(&dest);
    // ClipRect shifts the rectangle by the translation and intersects it with the current clip.
    // (0, 0, 5, 5) becomes (10, 20, 5, 5), and (110, 120, 5, 5) then misses that clip and gives an
    // empty rectangle.
    g.Translate(10, 20);
    g.ClipRect(0, 0, 5, 5);
    EXPECT_EQ(g.mClipRect, TRect<int>(10, 20, 5, 5));
    g.ClipRect(100, 100, 5, 5);
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 0, 0));
    g.mTransX = g.mTransY = 0;
    // With no translation, SetClipRect intersects with the destination bounds: (-10, -10, 50, 50)
    // keeps (0, 0, 40, 40), and (600, 400, 100, 100) keeps 640 - 600 = 40 by 480 - 400 = 80.
    g.SetClipRect(-10, -10, 50, 50);
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 40, 40));
    g.SetClipRect(TRect<int>(600, 400, 100, 100));
    EXPECT_EQ(g.mClipRect, TRect<int>(600, 400, 40, 80));
    g.ClearClipRect();
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 640, 480));
    // Truncation toward zero: -0.5 + 0 gives 0.
    g.mTransX = -0.5f;
    g.ClipRect(0, 0, 10, 10);
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 10, 10));
}

TEST(GraphicsState, StackAndCopies)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // Each PopState restores the state saved by the matching PushState. The first pop undoes the
    // red colour and the translation, and the second undoes the colour (1, 2, 3).
    g.PushState();
    g.PushState();
    g.SetColor(Color(255, 0, 0));
    g.Translate(5, 5);
    g.PopState();
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.mTransX, 0.0f);
    g.SetColor(Color(1, 2, 3));
    g.PopState();
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    testing::internal::CaptureStderr();
    g.SetColor(Color(9, 9, 9));
    // A pop on an empty stack writes a failed-assertion message naming the source file to stderr
    // and leaves the current state as it is.
    g.PopState();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("vexaappframework/graphics/Graphics:"), std::string::npos) << err;
    EXPECT_NE(err.find("failed assertion `mStateStack.size() > 0'"), std::string::npos) << err;
    EXPECT_EQ(g.GetColor(), Color(9, 9, 9));

    g.PushState();
    g.Translate(3, 4);
    g.ClipRect(10, 10, 20, 20);
    // Create copies the current translation and clip into a new context with an empty stack.
    // Setting the copy's colour does not reach g, and the caller deletes the copy.
    Graphics* copy = g.Create();
    EXPECT_EQ(copy->mTransX, 3.0f);
    EXPECT_EQ(copy->mClipRect, g.mClipRect);
    EXPECT_TRUE(copy->mStateStack.empty());
    copy->SetColor(Color(7, 7, 7));
    EXPECT_EQ(g.GetColor(), Color(9, 9, 9));
    delete copy;
    {
        // The guard pushes the state when it is made and pops it at the end of the block, bringing
        // the translation back to 3.
        GraphicsAutoState guard(&g);
        g.Translate(100, 100);
    }
    EXPECT_EQ(g.mTransX, 3.0f);
}

// ---- Images ----
TEST(GraphicsImages, DispatchTable)
{
    // The cels picture is 4 by 2 cels of 10 x 10 each, and the odd sizes show how rotation centres
    // are rounded.
    Picture img(100, 50);
    Picture odd(101, 51);
    Picture cels(40, 20, 4, 2);
    // Each case sets a translation, draws once or more on a fresh 640 x 480 recorder and lists the
    // exact calls expected; an empty list means nothing may be drawn.
    struct Case
    {
        const char* mName;
        float mTX, mTY;
        std::function<void(Graphics&)> mDraw;
        Calls mExpected;
    } cases[] = {
        {"clipped left and top",
         0,
         0,
         [&](Graphics& g) { g.DrawImage(&img, -10, -5); },
         {"Blt 0,0 (10,5,90,45) #ffffffff 0"}},
        {"half translation",
         0.5f,
         0.5f,
         [&](Graphics& g) { g.DrawImage(&img, 1, 1); },
         {"Blt 1,1 (0,0,100,50) #ffffffff 0"}},
        {"negative half translation",
         -0.5f,
         -0.5f,
         [&](Graphics& g)
         {
             // Translations are truncated toward zero after adding, so -0.5 + 0 and -0.5 + 1 = 0.5
             // both give 0, while 0.5 + 1 = 1.5 in the case before gives 1.
             g.DrawImage(&img, 0, 0);
             g.DrawImage(&img, 1, 1);
         },
         {"Blt 0,0 (0,0,100,50) #ffffffff 0", "Blt 0,0 (0,0,100,50) #ffffffff 0"}},
        {"outside and touching",
         0,
         0,
         [&](Graphics& g)
         {
             // An image starting at x 640, or ending at x 0 (100 wide at -100), only touches the
             // clip and draws nothing.
             g.DrawImage(&img, 640, 0);
             g.DrawImage(&img, -100, 0);
             g.DrawImage(&img, 700, 700);
         },
         {}},
        {"outside at the ends of the int range",
         0,
         0,
         [&](Graphics& g)
         {
             // Positions at the far ends of the int range lie outside the clip and must draw
             // nothing.
             g.DrawImage(&img, INT_MIN, 0);
             g.DrawImage(&img, 0, INT_MIN);
             g.DrawImage(&img, INT_MAX - 200, INT_MAX - 200);
         },
         {}},
        {"clipped right and bottom",
         0,
         0,
         [&](Graphics& g) { g.DrawImage(&img, 600, 470, TRect<int>(10, 0, 60, 40)); },
         {"Blt 600,470 (10,0,40,10) #ffffffff 0"}},
        {"float",
         0.25f,
         0,
         [&](Graphics& g) { g.DrawImageF(&img, 1.5f, 2.0f); },
         {"BltF 1.75,2 (0,0,100,50) (0,0,640,480)"}},
        {"stretch",
         2,
         3,
         [&](Graphics& g) { g.DrawImage(&img, TRect<int>(10, 10, 30, 40), TRect<int>(1, 2, 3, 4)); },
         {"StretchBlt (12,13,30,40) (1,2,3,4) (0,0,640,480) 0"}},
        {"stretch whole",
         0,
         0,
         [&](Graphics& g) { g.DrawImage(&img, 5, 6, 7, 8); },
         {"StretchBlt (5,6,7,8) (0,0,100,50) (0,0,640,480) 0"}},
        {"mirror left cut",
         0,
         0,
         [&](Graphics& g) { g.DrawImageMirror(&img, -30, 0, TRect<int>(0, 0, 100, 50)); },
         {"BltMirror 0,0 (0,0,70,50)"}},
        {"mirror right cut",
         0,
         0,
         [&](Graphics& g) { g.DrawImageMirror(&img, 570, 0, TRect<int>(0, 0, 100, 50)); },
         {"BltMirror 570,0 (30,0,70,50)"}},
        {"mirror off",
         0,
         0,
         [&](Graphics& g) { g.DrawImageMirror(&img, 5, 5, false); },
         {"Blt 5,5 (0,0,100,50) #ffffffff 0"}},
        {"mirror stretch",
         0,
         0,
         [&](Graphics& g) { g.DrawImageMirror(&img, TRect<int>(1, 2, 3, 4), TRect<int>(0, 0, 10, 10)); },
         {"StretchBltMirror (1,2,3,4) (0,0,10,10)"}},
        {"rotated centre int",
         0,
         0,
         [&](Graphics& g) { g.DrawImageRotated(&odd, 0, 0, 0.5); },
         {"BltRotated 0,0 (0,0,101,51) 0.5 50,25"}},
        {"rotated centre float",
         0,
         0,
         [&](Graphics& g) { g.DrawImageRotatedF(&odd, 0, 0, 0.5); },
         {"BltRotated 0,0 (0,0,101,51) 0.5 50.5,25.5"}},
        {"rotated given centre",
         1,
         1,
         [&](Graphics& g) { g.DrawImageRotated(&odd, 2, 3, 1.0, 4, 5); },
         {"BltRotated 3,4 (0,0,101,51) 1 4,5"}},
        {"matrix",
         1,
         2,
         [&](Graphics& g)
         {
             // mLinearBlend travels to BltMatrix as its blend flag, and the position gains the
             // translation: 10 + 1 and 20 + 2.
             g.mLinearBlend = true;
             VexaMatrix3 aIdentity;
             aIdentity.LoadIdentity();
             g.DrawImageMatrix(&img, aIdentity, TRect<int>(0, 0, 4, 4), 10, 20);
         },
         {"BltMatrix 11,22 (0,0,4,4) 1"}},
        {"cel by number",
         0,
         0,
         [&](Graphics& g) { g.DrawImageCel(&cels, 3, 4, 5); },
         {"Blt 3,4 (10,10,10,10) #ffffffff 0"}},
        {"cels outside the grid",
         0,
         0,
         [&](Graphics& g)
         {
             // Cel 8 is past the 8 cels, -1 is before them and column 4 is past the 4 columns, so
             // each draws nothing. Cel 5 in the case before is column 1, row 1, with source (10,
             // 10, 10, 10).
             g.DrawImageCel(&cels, 0, 0, 8);
             g.DrawImageCel(&cels, 0, 0, -1);
             g.DrawImageCel(&cels, 0, 0, 4, 0);
         },
         {}},
        {"scaled",
         0,
         0,
         [&](Graphics& g)
         {
             // Scaling works about the scale origin and turns the draw into a StretchBlt. x
             // becomes 10 + (15 - 10) * 2 = 20 with width 11 * 2 = 22, while y scales by half
             // about 10 and is recorded as 11 with height 6.
             g.mScaleX = 2.0f;
             g.mScaleY = 0.5f;
             g.mScaleOrigX = 10;
             g.mScaleOrigY = 10;
             g.DrawImage(&img, 15, 13, TRect<int>(0, 0, 11, 11));
         },
         {"StretchBlt (20,11,22,6) (0,0,11,11) (0,0,640,480) 0"}},
        {"colorize and mode",
         0,
         0,
         [&](Graphics& g)
         {
             // Without colorizing, the image is drawn in white under the current mode; with
             // colorizing, the current colour goes to the blit.
             g.SetColor(Color(255, 0, 0, 128));
             g.SetDrawMode(1);
             g.DrawImage(&img, 0, 0);
             g.SetColorizeImages(true);
             g.DrawImage(&img, 0, 0);
         },
         {"Blt 0,0 (0,0,100,50) #ffffffff 1", "Blt 0,0 (0,0,100,50) #80ff0000 1"}},
    };
    // Mirror cuts come from the other side of the source: cut 30 pixels at the left, the source
    // keeps x 0 with width 70, and pushed 30 past the right it starts at x 30. Stretch
    // destinations gain the translation, so (10, 10) becomes (12, 13). Rotation centres default to
    // half the size, 101 / 2 = 50 as an int and 50.5 as a float, and a given centre is not
    // translated.
    for (auto& c : cases)
    {
        RecordingImage dest(640, 480);
        Graphics g(&dest);
        g.mTransX = c.mTX;
        g.mTransY = c.mTY;
        c.mDraw(g);
        EXPECT_EQ(dest.mCalls, c.mExpected) << c.mName;
    }
}

// Each call's source runs one pixel past the image in x or y. The check is reported to stderr with
// its condition, and no call reaches the destination.
TEST(GraphicsImages, SourceOutsideTheImageIsReportedAndNotDrawn)
{
    Picture img(100, 50);
    RecordingImage dest(640, 480);
    Graphics g(&dest);
    testing::internal::CaptureStderr();
    g.DrawImage(&img, 0, 0, TRect<int>(1, 0, 100, 50));
    g.DrawImageF(&img, 0, 0, TRect<int>(1, 0, 100, 50));
    g.DrawImageMirror(&img, 0, 0, TRect<int>(0, 1, 100, 50));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dest.mCalls.empty());
    EXPECT_NE(err.find("theSrcRect.mX + theSrcRect.mWidth <= theImage->GetWidth()"), std::string::npos);
    EXPECT_NE(err.find("theSrcRect.mY + theSrcRect.mHeight <= theImage->GetHeight()"), std::string::npos);
}

// The image is centred on (100, 100) after the transform, so the 10 x 10 image at translation (3,
// 4) starts at 100 + 3 - 5 = 98 and 100 + 4 - 5 = 99.
TEST(GraphicsImages, TransformDraws)
{
    Picture img(10, 10);
    struct Case
    {
        const char* mName;
        std::function<void(Transform&)> mSetup;
        bool mSubPixel;
        Calls mExpected;
    } cases[] = {
        {"translation",
         [](Transform& t) { t.Translate(3, 4); },
         false,
         {"Blt 98,99 (0,0,10,10) #ffffffff 0"}},
        {"translation sub-pixel",
         [](Transform& t) { t.Translate(3, 4); },
         true,
         {"BltF 98.5,99.5 (0,0,10,10) (0,0,640,480)"}},
        {"mirror", [](Transform& t) { t.Scale(-1, 1); }, false, {"BltMirror 95,95 (0,0,10,10)"}},
        {"mirror tall",
         [](Transform& t) { t.Scale(-1, 2); },
         false,
         {"StretchBltMirror (95,90,10,20) (0,0,10,10)"}},
        {"scale",
         [](Transform& t) { t.Scale(2, 3); },
         false,
         {"StretchBlt (90,85,20,30) (0,0,10,10) (0,0,640,480) 0"}},
        {"rotation",
         [](Transform& t) { t.RotateRad(0.25f); },
         false,
         {"BltRotated 95,95 (0,0,10,10) 0.25 5,5"}},
        {"rotation sub-pixel",
         [](Transform& t) { t.RotateRad(0.25f); },
         true,
         {"BltRotated 95.5,95.5 (0,0,10,10) 0.25 5,5"}},
    };
    // Mirroring, stretching and rotation go to BltMirror, StretchBltMirror, StretchBlt and
    // BltRotated. A 2 by 3 scale gives 20 x 30 at 100 - 10 and 100 - 15, and the float path keeps
    // half-pixel positions such as 98.5.
    for (auto& c : cases)
    {
        RecordingImage dest(640, 480);
        Graphics g(&dest);
        Transform t;
        c.mSetup(t);
        if (c.mSubPixel)
            g.DrawImageTransformF(&img, t, 100, 100);
        else
            g.DrawImageTransform(&img, t, 100, 100);
        EXPECT_EQ(dest.mCalls, c.mExpected) << c.mName;
    }
}

TEST(GraphicsImages, NinePartBox)
{
    Picture img(30, 30);
    RecordingImage dest(640, 480);
    Graphics g(&dest);
    // The 30 x 30 source is cut into 10-pixel thirds. The inner 85 x 20 of the 105 x 40 box takes
    // 9 tiles across and 2 down, so top and bottom get 9 each, the sides 2 each and the centre 9 *
    // 2 = 18.
    g.DrawImageBox(TRect<int>(0, 0, 105, 40), &img);
    int corners = 0, top = 0, bottom = 0, left = 0, right = 0, centre = 0;
    for (const std::string& call : dest.mCalls)
    {
        // Parts are told apart by the source origin of each call, and any other origin counts as a
        // corner.
        if (call.find("(10,0,") != std::string::npos)
            ++top;
        else if (call.find("(10,20,") != std::string::npos)
            ++bottom;
        else if (call.find("(0,10,") != std::string::npos)
            ++left;
        else if (call.find("(20,10,") != std::string::npos)
            ++right;
        else if (call.find("(10,10,") != std::string::npos)
            ++centre;
        else
            ++corners;
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(top, 9);
    EXPECT_EQ(bottom, 9);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(centre, 18);
    // The ninth top tile is cut 5 pixels short by the narrowed clip.
    EXPECT_NE(std::find(dest.mCalls.begin(), dest.mCalls.end(), "Blt 90,0 (10,0,5,10) #ffffffff 0"),
              dest.mCalls.end());
    // The top-left corner is drawn first.
    EXPECT_EQ(dest.mCalls.front(), "Blt 0,0 (0,0,10,10) #ffffffff 0");

    dest.mCalls.clear();
    // A 20 x 20 box leaves no room between the corners, so only the four corners are drawn.
    g.DrawImageBox(TRect<int>(0, 0, 20, 20), &img);
    EXPECT_EQ(dest.mCalls.size(), 4u);

    // A 2 x 2 source has empty corners and edges; the centre tiles the whole destination.
    Picture tiny(2, 2);
    dest.mCalls.clear();
    g.DrawImageBox(TRect<int>(0, 0, 4, 4), &tiny);
    EXPECT_EQ(dest.mCalls, (Calls{"Blt 0,0 (0,0,2,2) #ffffffff 0", "Blt 0,2 (0,0,2,2) #ffffffff 0",
                                  "Blt 2,0 (0,0,2,2) #ffffffff 0", "Blt 2,2 (0,0,2,2) #ffffffff 0"}));
    // The clip narrowed for the edge tiles is back to the whole destination afterwards.
    EXPECT_EQ(g.mClipRect, TRect<int>(0, 0, 640, 480));
}

namespace
{
// What the image observer was told, one line per picture.
std::vector<std::string> gObserved;

// Observe records the picture's size, the destination and source rectangles, and whether the
// picture was mirrored.
void Observe(Graphics*, Image* image, const TRect<int>& dest, const TRect<int>& src, bool mirror)
{
    std::ostringstream s;
    s << image->GetWidth() << "x" << image->GetHeight() << " " << R(dest) << " " << R(src)
      << (mirror ? " mirror" : "");
    gObserved.push_back(s.str());
}
} // namespace

TEST(GraphicsImages, TheImageObserverSeesEachUprightPictureOnce)
{
    // Whole, cut, stretched and mirrored pictures, in the context's own coordinates; a nine-part box as one
    // picture; a turned picture not at all.
    Picture img(30, 20, 2, 1);
    RecordingImage dest(640, 480);
    Graphics g(&dest);
    // The translation of 5, 7 does not show in the observed destinations, which stay in the
    // context's own coordinates.
    g.Translate(5, 7);
    gObserved.clear();
    Graphics::sImageObserver = &Observe;
    g.DrawImage(&img, 1, 2);
    // Cel 1 of the two columns reports its own 15-wide source, starting at x 15.
    g.DrawImageCel(&img, 3, 4, 1);
    g.DrawImage(&img, TRect<int>(0, 0, 60, 40), TRect<int>(0, 0, 30, 20));
    g.DrawImageMirror(&img, 8, 9, true);
    g.DrawImageBox(TRect<int>(0, 0, 105, 40), &img);
    g.DrawImageRotated(&img, 0, 0, 0.5);
    // The observer is static, so it is reset before the test ends to keep it out of other tests.
    Graphics::sImageObserver = nullptr;
    EXPECT_EQ(gObserved, (Calls{"30x20 (1,2,30,20) (0,0,30,20)", "30x20 (3,4,15,20) (15,0,15,20)",
                                "30x20 (0,0,60,40) (0,0,30,20)", "30x20 (8,9,30,20) (0,0,30,20) mirror",
                                "30x20 (0,0,105,40) (0,0,30,20)"}));
}

// ---- Rectangles and lines ----
TEST(GraphicsShapes, DispatchTable)
{
    // Each case draws in opaque black on a fresh recorder, with an optional x translation. Lines
    // are clipped to x 0..639 and y 0..479: -10..10 starts at 0, 700..600 is reordered and ends at
    // 639, a line wholly left of the window or at x 640 draws nothing, and 639 + 0.5 stays 639.5
    // for lines.
    struct Case
    {
        const char* mName;
        float mTX;
        std::function<void(Graphics&)> mDraw;
        Calls mExpected;
    } cases[] = {
        {"fill clipped",
         0,
         [](Graphics& g) { g.FillRect(-5, -5, 10, 10); },
         {"FillRect (0,0,5,5) #ff000000 0"}},
        {"fill transparent",
         0,
         [](Graphics& g)
         {
             g.SetColor(Color(1, 2, 3, 0));
             g.FillRect(0, 0, 10, 10);
             g.DrawRect(0, 0, 10, 10);
             g.DrawLine(0, 0, 5, 5);
         },
         {"DrawLine 0,0 5,5"}},
        {"outline inside",
         0,
         [](Graphics& g) { g.DrawRect(0, 0, 639, 479); },
         {"DrawRect (0,0,639,479) #ff000000 0"}},
        {"outline reaching out",
         0,
         [](Graphics& g) { g.DrawRect(0, 0, 640, 480); },
         {"FillRect (0,0,640,1) #ff000000 0", "FillRect (0,480,640,0) #ff000000 0",
          "FillRect (0,1,1,479) #ff000000 0", "FillRect (640,1,0,479) #ff000000 0"}},
        {"outline height 0 outside",
         0,
         [](Graphics& g) { g.DrawRect(-1, 5, 3, 0); },
         {"FillRect (0,5,3,1) #ff000000 0", "FillRect (0,5,3,1) #ff000000 0",
          "FillRect (0,0,0,0) #ff000000 0", "FillRect (0,0,0,0) #ff000000 0"}},
        {"line left clip", 0, [](Graphics& g) { g.DrawLine(-10, 5, 10, 5); }, {"DrawLine 0,5 10,5"}},
        {"line swapped and clamped",
         0,
         [](Graphics& g) { g.DrawLine(700, 10, 600, 10); },
         {"DrawLine 600,10 639,10"}},
        {"line left of window", 0, [](Graphics& g) { g.DrawLine(-10, -10, -1, 500); }, {}},
        {"vertical past right", 0, [](Graphics& g) { g.DrawLine(640, 0, 640, 10); }, {}},
        {"vertical half pixel",
         0.5f,
         [](Graphics& g) { g.DrawLine(639, 0, 639, 10); },
         {"DrawLine 639.5,0 639.5,10"}},
        {"half translation",
         0.5f,
         [](Graphics& g) { g.DrawLineAA(0, 0, 10, 0); },
         {"DrawLineAA 0.5,0 10.5,0"}},
        {"ends ordered top first",
         0,
         [](Graphics& g) { g.DrawLine(0, 100, 10, 0); },
         {"DrawLine 10,0 0,100"}},
        {"diagonal clipped at bottom",
         0,
         [](Graphics& g) { g.DrawLine(0, 470, 20, 490); },
         {"DrawLine 0,470 9,479"}},
    };
    // End points are ordered top first, and a diagonal cut at the bottom keeps its slope: from (0,
    // 470), going 1 right per 1 down, y 479 comes at x 9.
    for (auto& c : cases)
    {
        RecordingImage dest(640, 480);
        Graphics g(&dest);
        // With alpha 0, fills and outlines are skipped but lines are still drawn. An outline that
        // fits within 639 x 479 stays one DrawRect, while 640 x 480 falls back to four clipped
        // fills, with the bottom one cut to height 0 at y 480.
        g.mTransX = c.mTX;
        c.mDraw(g);
        EXPECT_EQ(dest.mCalls, c.mExpected) << c.mName;
    }
}

TEST(GraphicsShapes, BaseOutlineIsFourFills)
{
    RecordingImage dest(640, 480);
    // The base outline spans width + 1 columns. The top at y 10 and the bottom at y 10 + 3 are 6
    // wide, and the sides fill the 2 rows between them at x 10 and x 15.
    dest.Image::DrawRect(TRect<int>(10, 10, 5, 3), Color(1, 2, 3), 0);
    EXPECT_EQ(dest.mCalls, (Calls{"FillRect (10,10,6,1) #ff010203 0", "FillRect (10,13,6,1) #ff010203 0",
                                  "FillRect (10,11,1,2) #ff010203 0", "FillRect (15,11,1,2) #ff010203 0"}));
}

// ---- Text ----
namespace
{
// Every character 7 pixels wide, a space 4; ascent 10, height 14, padding 2, line spacing offset 3.
class TestFont : public Font
{
public:
    // With these metrics the descent is 14 - 10 = 4 and the line spacing is 14 + 3 = 17.
    TestFont()
    {
        mAscent = 10;
        mHeight = 14;
        mAscentPadding = 2;
        mLineSpacingOffset = 3;
    }
    std::vector<std::string> mDrawn;
    int StringWidth(const std::string& text) override
    {
        int w = 0;
        for (char c : text)
            w += c == ' ' ? 4 : 7;
        return w;
    }
    // Records what reaches a real destination; the measuring context's draws are lost.
    void DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                    const TRect<int>&) override
    {
        // The static image marks a context that only measures, so such draws are dropped and
        // mDrawn holds only real output.
        if (g->mDestImage == &GraphicsState::mStaticImage)
            return;
        std::ostringstream s;
        s << x << "," << y << " " << text << " " << C(color);
        mDrawn.push_back(s.str());
    }
    // Duplicate returns a new copy that the caller owns.
    Font* Duplicate() override { return new TestFont(*this); }
};
} // namespace

TEST(GraphicsText, FontBaseMetrics)
{
    TestFont f;
    EXPECT_EQ(f.GetDescent(), 4);
    EXPECT_EQ(f.GetLineSpacing(), 17);
    EXPECT_EQ(f.CharWidth('x'), 7);
    EXPECT_EQ(f.CharWidthKern(' ', 'x'), 4);
    RecordingImage dest(10, 10);
    Graphics g(&dest);
    // With no font set, DrawString draws nothing and WriteString returns a width of 0.
    g.DrawString("nothing", 0, 0);
    EXPECT_EQ(g.WriteString("abc", 0, 0), 0);
}

// Each case writes at (5, 9) and checks the returned width, the runs drawn with their colours, and
// the colour left in the context afterwards. A colour code starts a new run: "ab" is 14 wide, so
// "cd" starts at 19 in red, and red stays set. "^^" draws one "^" when codes are on and is kept
// verbatim, 28 wide, when they are off; an unfinished code at the end is dropped.
TEST(GraphicsText, WriteStringTable)
{
    struct Case
    {
        const char* mText;
        bool mColored;
        int mJust;
        int mWidth;
        int mExpectedWidth;
        std::vector<std::string> mDrawn;
        Color mColorAfter;
    } cases[] = {
        {"ab^FF0000^cd", true, -1, 0, 28, {"5,9 ab #ff000000", "19,9 cd #ffff0000"}, Color(255, 0, 0)},
        {"a^^b", true, -1, 0, 21, {"5,9 a^b #ff000000"}, Color(0, 0, 0)},
        {"a^^b", false, -1, 0, 28, {"5,9 a^^b #ff000000"}, Color(0, 0, 0)},
        {"abc^12", true, -1, 0, 21, {"5,9 abc #ff000000"}, Color(0, 0, 0)},
        {"^GG0000^x", true, -1, 0, 7, {"5,9  #ff000000", "5,9 x #ff000000"}, Color(0, 0, 0)},
        {"^0000FF^^oldclr^x",
         true,
         -1,
         0,
         7,
         {"5,9  #ff000000", "5,9  #ff0000ff", "5,9 x #ff000000"},
         Color(0, 0, 0)},
        {"^0000FF^^oxxxxx^x",
         true,
         -1,
         0,
         7,
         {"5,9  #ff000000", "5,9  #ff0000ff", "5,9 x #ff000000"},
         Color(0, 0, 0)},
        {"abcdef", true, 0, 100, 42, {"34,9 abcdef #ff000000"}, Color(0, 0, 0)},
        {"abcdef", true, 1, 100, 42, {"63,9 abcdef #ff000000"}, Color(0, 0, 0)},
        {"abcdef", true, 7, 100, 42, {"5,9 abcdef #ff000000"}, Color(0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        RecordingImage dest(640, 480);
        TestFont font;
        Graphics g(&dest);
        g.SetFont(&font);
        g.mWriteColoredString = c.mColored;
        // Justification 0 centres the text in the width, at 5 + (100 - 42) / 2 = 34, and 1
        // right-aligns it at 5 + 100 - 42 = 63, while -1 and 7 start at 5. A code that is not hex
        // still ends a run without changing the colour, and ^oxxxxx^ behaves like ^oldclr^, going
        // back to the colour in use before.
        EXPECT_EQ(g.WriteString(c.mText, 5, 9, c.mWidth, c.mJust), c.mExpectedWidth) << c.mText;
        EXPECT_EQ(font.mDrawn, c.mDrawn) << c.mText;
        EXPECT_EQ(g.GetColor(), c.mColorAfter) << c.mText;
    }
}

TEST(GraphicsText, OldColourKeepsCurrentAlphaAndMeasuringChangesNothing)
{
    RecordingImage dest(640, 480);
    TestFont font;
    Graphics g(&dest);
    g.SetFont(&font);
    g.SetColor(Color(0, 0, 0, 0x80));
    // The colour given for ^oldclr^ keeps its low three bytes, 22 33 44, while the current
    // colour's alpha of 0x80 stays.
    g.WriteString("^oldclr^a", 0, 0, 0, -1, true, 0, -1, 0x11223344);
    EXPECT_EQ(g.GetColor(), Color(0x22, 0x33, 0x44, 0x80));
    font.mDrawn.clear();
    // With drawing off, the width is still measured (3 characters = 21), but nothing is drawn and
    // the colour code does not change the colour.
    EXPECT_EQ(g.WriteString("x^FF0000^yz", 0, 0, 0, -1, false), 21);
    EXPECT_TRUE(font.mDrawn.empty());
    EXPECT_EQ(g.GetColor(), Color(0x22, 0x33, 0x44, 0x80));
    // Offset and length select a run.
    EXPECT_EQ(g.WriteString("abcdef", 0, 0, 0, -1, true, 2, 3), 21);
    // Offset 2 and length 3 pick "cde" from "abcdef", drawn in the current colour.
    EXPECT_EQ(font.mDrawn.back(), "0,0 cde #80223344");
}

// Each case wraps text into a box of the given width and 100 high, and checks the lines drawn, the
// returned height, the widest line and the width of the last line. "one two" is 3 * 7 + 4 + 3 * 7
// = 46, which fits in 55, and adding " three" does not. "abcdefghij" in 30 breaks mid-word after 4
// characters (28), and "ab" in 5 puts one character on each line because none fits.
TEST(GraphicsText, WordWrapTable)
{
    // Line spacing 17; first baseline at y + 8; height of n lines = 12 + (n - 1) * 17.
    struct Case
    {
        const char* mName;
        std::string mText;
        int mWidth;
        int mMaxChars;
        int mLastWidthIn; // -1: none given
        std::vector<std::string> mDrawn;
        int mHeight;
        int mMaxWidth;
        int mLastWidthOut;
    } cases[] = {
        {"two lines at a space",
         "one two three",
         55,
         -1,
         -1,
         {"0,8 one two #ff000000", "0,25 three #ff000000"},
         29,
         46,
         35},
        {"long word split",
         "abcdefghij",
         30,
         -1,
         -1,
         {"0,8 abcd #ff000000", "0,25 efgh #ff000000", "0,42 ij #ff000000"},
         46,
         28,
         14},
        {"char wider than the box", "ab", 5, -1, -1, {"0,8 a #ff000000", "0,25 b #ff000000"}, 29, 7, 7},
        {"trailing newline", "abc\n", 100, -1, -1, {"0,8 abc #ff000000"}, 29, 21, 0},
        {"blank line",
         "a\n\nb",
         100,
         -1,
         -1,
         {"0,8 a #ff000000", "0,25  #ff000000", "0,42 b #ff000000"},
         46,
         7,
         7},
        {"empty", "", 100, -1, -1, {}, -5, 0, -1},
        {"limit on one line", "hello world", 200, 5, -1, {"0,8 hello #ff000000"}, 12, 35, 35},
        {"limit over two lines", "hello world", 40, 5, -1, {"0,8 hello #ff000000"}, 12, 35, 35},
        {"indent", "aa bb", 50, -1, 30, {"30,8 aa #ff000000", "0,25 bb #ff000000"}, 29, 14, 14},
        {"colour codes take no width",
         "^FF0000^abc de",
         35,
         -1,
         -1,
         {"0,8  #ff000000", "0,8 abc #ffff0000", "0,25 de #ffff0000"},
         29,
         21,
         14},
    };
    for (const auto& c : cases)
    {
        RecordingImage dest(640, 480);
        TestFont font;
        Graphics g(&dest);
        g.SetFont(&font);
        int maxWidth = -1;
        int lastWidth = c.mLastWidthIn;
        // A limit of 5 characters stops after "hello" on one line, height 12. An indent of 30
        // starts the first line at x 30, where "aa" ends at 44 within 50 but "aa bb" would end at
        // 62. Empty text gives 12 - 17 = -5 with max width 0. Colour codes add no width, so "abc
        // de" measures 39 and breaks at 35.
        const int h = g.WriteWordWrapped(TRect<int>(0, 0, c.mWidth, 100), c.mText, -1, -1, &maxWidth,
                                         c.mMaxChars, c.mLastWidthIn >= 0 ? &lastWidth : nullptr);
        EXPECT_EQ(font.mDrawn, c.mDrawn) << c.mName;
        EXPECT_EQ(h, c.mHeight) << c.mName;
        EXPECT_EQ(maxWidth, c.mMaxWidth) << c.mName;
        if (c.mLastWidthIn >= 0)
        {
            EXPECT_EQ(lastWidth, c.mLastWidthOut) << c.mName;
        }
        // The colour changed by codes during wrapping is back to opaque black afterwards.
        EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255)) << c.mName;

        // Measuring gives the same height and draws nothing.
        font.mDrawn.clear();
        // GetWordWrappedHeight takes only the width and the text, so only cases without a
        // character limit or an indent are compared.
        if (c.mMaxChars < 0 && c.mLastWidthIn < 0)
        {
            EXPECT_EQ(g.GetWordWrappedHeight(c.mWidth, c.mText), c.mHeight) << c.mName;
        }
        EXPECT_TRUE(font.mDrawn.empty());
    }
}

TEST(GraphicsText, TrailingNewlineResetsLastWidth)
{
    RecordingImage dest(640, 480);
    TestFont font;
    Graphics g(&dest);
    g.SetFont(&font);
    int lastWidth = 0;
    // A trailing newline leaves the last width at 0 because the next line is empty; passed back
    // in, it lets the following call start at the left and end with the 21-pixel width of "abc".
    g.WriteWordWrapped(TRect<int>(0, 0, 100, 100), "abc\n", -1, -1, nullptr, -1, &lastWidth);
    EXPECT_EQ(lastWidth, 0);
    g.WriteWordWrapped(TRect<int>(0, 0, 100, 100), "abc", 20, -1, nullptr, -1, &lastWidth);
    EXPECT_EQ(lastWidth, 21);
}
