// The screen check on small hand-made screens: a text's contrast against the art behind it (WCAG 2), a
// floating text's contrast against what lies right around its face, a text under a button against a label
// written on it (by the drawing order), a text peeking out from under a dialog drawn over part of it,
// texts over each other, widgets and texts off the screen (but for texts that move with a sprite), and a
// tutorial pointer's distance from what it points at; texts on their plates (a door's name wider than its
// name plate, Simon's tries line on the mirrored plate of the replay link, the jigsaw's title on the
// picture it is written on rather than on a backdrop, tiles or another widget's picture, and a door's name
// and count run together on one plate, with the boxes the game recorded moved onto the small screen),
// the fishing clock at the screen's edge with its ink or its plate cut there, and the buttons of a dialog
// that touch (the players dialog's New and OK).
#include "e2e/ScreenCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using e2e::Box;
using e2e::DrawLog;
using e2e::DrawnText;
using e2e::DrawnWidget;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// A 200 x 100 screen of one colour, its art the same; texts are drawn in by Write.
DrawLog Screen(uint32_t art)
{
    DrawLog log;
    log.mWidth = 200;
    log.mHeight = 100;
    log.mArt.mWidth = log.mFrame.mWidth = 200;
    log.mArt.mHeight = log.mFrame.mHeight = 100;
    log.mArt.mPixels.assign(200 * 100, art);
    log.mFrame.mPixels = log.mArt.mPixels;
    return log;
}

void Fill(e2e::Frame& frame, const Box& box, uint32_t colour)
{
    for (int y = box.mY; y < box.mY + box.mHeight; ++y)
        for (int x = box.mX; x < box.mX + box.mWidth; ++x)
            frame.mPixels[static_cast<size_t>(y) * 200 + static_cast<size_t>(x)] = colour;
}

DrawnWidget& AddWidget(DrawLog& log, const Box& box, bool button, int drawn)
{
    DrawnWidget widget;
    widget.mIndex = static_cast<int>(log.mWidgets.size());
    widget.mClass = button ? "Vexa::ButtonWidget" : "Vexa::Dialog";
    widget.mBox = box;
    widget.mButton = button;
    widget.mPicture = "-";
    widget.mDrawn = drawn;
    log.mWidgets.push_back(widget);
    return log.mWidgets.back();
}

// A text in a solid colour: its box, with ink (the text colour) in a band through its middle where nothing
// drawn later covers it.
void Write(DrawLog& log, const Box& box, uint32_t rgb, int sequence, const Box& hidden = Box{})
{
    DrawnText text;
    text.mSequence = sequence;
    text.mBox = text.mClip = box;
    text.mClip = Box{0, 0, 200, 100};
    text.mRed = static_cast<int>(rgb >> 16 & 0xFF);
    text.mGreen = static_cast<int>(rgb >> 8 & 0xFF);
    text.mBlue = static_cast<int>(rgb & 0xFF);
    text.mFont = "FONT_DEFAULT";
    text.mText = "text " + std::to_string(sequence);
    log.mTexts.push_back(text);
    for (int y = box.mY + box.mHeight / 3; y < box.mY + 2 * box.mHeight / 3; ++y)
        for (int x = box.mX; x < box.mX + box.mWidth; ++x)
            if (!(x >= hidden.mX && y >= hidden.mY && x < hidden.mX + hidden.mWidth &&
                  y < hidden.mY + hidden.mHeight))
                log.mFrame.mPixels[static_cast<size_t>(y) * 200 + static_cast<size_t>(x)] = 0xFF000000u | rgb;
}

bool HasProblem(const e2e::ScreenCheckResult& result, const std::string& part)
{
    for (const std::string& problem : result.mProblems)
        if (problem.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(ScreenCheck, ContrastIsMeasuredAgainstTheArtBehindTheText)
{
    // WCAG 2: white on mid grey (0x767676) is 4.54:1, on 0x777777 4.48:1; black on white 21:1.
    struct Case
    {
        uint32_t art, text;
        double ratio;
        bool fails;
    } cases[] = {
        {0xFF767676, 0xFFFFFF, 4.54, false},
        {0xFF777777, 0xFFFFFF, 4.48, true},
        {kWhite, 0x000000, 21.0, false},
        // A light dialog middle under the dialogs' light text: 1.003:1, though the text hardly shows.
        {0xFFF0E6D2, 0xFBE2D1, 1.003, true},
    };
    for (const Case& c : cases)
    {
        DrawLog log = Screen(c.art);
        Write(log, Box{20, 20, 80, 20}, c.text, 0);
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, e2e::ScreenCheckContext());
        EXPECT_EQ(result.mTextsChecked, 1);
        EXPECT_NEAR(result.mLowestContrast, c.ratio, 0.01) << std::hex << c.art;
        EXPECT_EQ(HasProblem(result, "contrast"), c.fails) << std::hex << c.art;
    }
}

// A text rising over a room: a BonusText widget writing a white band (its face, at the text's alpha) with,
// when rimmed, a black rim two pixels wide drawn under it at the same alpha.
e2e::ScreenCheckResult FloatingText(uint32_t art, int alpha, bool rimmed, const std::string& font)
{
    DrawLog log = Screen(art);
    DrawnWidget& widget = AddWidget(log, Box{20, 20, 80, 20}, false, 0);
    widget.mClass = "BonusText";
    DrawnText text;
    text.mWidget = widget.mIndex;
    text.mSequence = 1;
    text.mBox = Box{20, 20, 80, 20};
    text.mClip = Box{0, 0, 200, 100};
    text.mRed = text.mGreen = text.mBlue = 255;
    text.mAlpha = alpha;
    text.mFont = font;
    text.mText = "+60 seconds";
    log.mTexts.push_back(text);
    const auto over = [&](uint32_t below, int colour)
    {
        const int channel = (colour * alpha + static_cast<int>(below & 0xFF) * (255 - alpha)) / 255;
        return 0xFF000000u | static_cast<uint32_t>(channel * 0x010101);
    };
    const uint32_t rim = rimmed ? over(art, 0) : art;
    Fill(log.mFrame, Box{22, 24, 76, 12}, rim);
    Fill(log.mFrame, Box{24, 26, 72, 8}, over(rim, 255));
    e2e::ScreenCheckContext context;
    context.mRimmedTexts = {{"BonusText", "FONT_CLOCK"}};
    return e2e::CheckScreen(log, context);
}

TEST(ScreenCheck, AFloatingTextIsMeasuredAgainstWhatLiesRightAroundItsFace)
{
    // Light grey art (0xD8, relative luminance 0.686) under a white face: 1.43:1 bare, 21:1 on a black rim.
    // Mid grey art (0x76, 0.181) at alpha 160: bare, the face is white at 160/255 over the art (0xCB, 0.597),
    // 2.80:1; rimmed, the rim is the art at 95/255 (0x2B, 0.024) and the face white at 160/255 over it (0xB0,
    // 0.434), 6.53:1. Fainter texts, and floating texts in fonts without a rim, are not judged.
    struct Case
    {
        uint32_t art;
        int alpha;
        bool rimmed;
        const char* font;
        int checked;
        double ratio;
    } cases[] = {
        {0xFFD8D8D8, 255, false, "FONT_CLOCK", 1, 1.43}, {0xFFD8D8D8, 255, true, "FONT_CLOCK", 1, 21.0},
        {0xFF767676, 160, false, "FONT_CLOCK", 1, 2.80}, {0xFF767676, 160, true, "FONT_CLOCK", 1, 6.53},
        {0xFF767676, 159, true, "FONT_CLOCK", 0, 0.0},   {0xFFD8D8D8, 255, false, "FONT_ITEMCOUNT", 0, 0.0},
    };
    for (const Case& c : cases)
    {
        const e2e::ScreenCheckResult result = FloatingText(c.art, c.alpha, c.rimmed, c.font);
        EXPECT_EQ(result.mTextsChecked, c.checked) << c.alpha << " " << c.font;
        if (c.checked == 0)
            continue;
        EXPECT_NEAR(result.mLowestContrast, c.ratio, 0.02) << std::hex << c.art << " " << c.rimmed;
        EXPECT_EQ(HasProblem(result, "between its face and its rim"), c.ratio < 3.0) << std::hex << c.art;
    }
}

TEST(ScreenCheck, DrawingOrderTellsATextUnderAButtonFromALabelOnIt)
{
    for (const bool labelAfter : {false, true})
    {
        DrawLog log = Screen(kBlack);
        AddWidget(log, Box{50, 10, 60, 40}, true, 5);
        Write(log, Box{40, 20, 60, 20}, 0xFFFFFF, labelAfter ? 6 : 4);
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, e2e::ScreenCheckContext());
        EXPECT_EQ(HasProblem(result, "lies under the button"), !labelAfter) << labelAfter;
    }
}

TEST(ScreenCheck, ATextPeekingOutFromUnderADialogFailsAndAWhollyCoveredOneIsLeftOut)
{
    struct Case
    {
        Box dialog;
        bool peeks;
        int checked;
    } cases[] = {
        {Box{60, 0, 140, 100}, true, 1},  // covers the right part of the text only
        {Box{10, 0, 150, 100}, false, 0}, // covers all of it: nothing of it shows
    };
    for (const Case& c : cases)
    {
        DrawLog log = Screen(kBlack);
        Write(log, Box{20, 20, 80, 20}, 0xFFFFFF, 0, c.dialog);
        AddWidget(log, c.dialog, false, 1).mPicture = "IMAGE_DIALOG_BOX";
        Fill(log.mFrame, c.dialog, 0xFF402010);
        Fill(log.mArt, c.dialog, 0xFF402010);
        // The dialog's picture, stretched over its box (so the whole box hides what is under it).
        e2e::ScreenCheckContext context;
        context.mOpaque["IMAGE_DIALOG_BOX"] = Box{0, 0, 30, 30};
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, context);
        EXPECT_EQ(HasProblem(result, "peeks out from under Vexa::Dialog"), c.peeks);
        EXPECT_EQ(result.mTextsChecked, c.checked);
    }
}

TEST(ScreenCheck, TextsOverEachOtherAndWidgetsOffTheScreenFail)
{
    DrawLog log = Screen(kBlack);
    Write(log, Box{20, 20, 80, 20}, 0xFFFFFF, 0);
    Write(log, Box{60, 25, 80, 20}, 0xFFFFFF, 1);
    AddWidget(log, Box{150, 80, 60, 30}, true, 2);
    const e2e::ScreenCheckResult result = e2e::CheckScreen(log, e2e::ScreenCheckContext());
    EXPECT_TRUE(HasProblem(result, "overlap at"));
    EXPECT_TRUE(HasProblem(result, "ButtonWidget -1 at (150, 80, 60 x 30) runs off the screen"));

    // A text written wholly below the screen (a story page too long for it) is lost; one its clip cuts away
    // is not.
    DrawLog below = Screen(kBlack);
    DrawnText lost;
    lost.mBox = Box{20, 110, 80, 20};
    lost.mClip = Box{0, 0, 200, 400};
    lost.mText = "lost";
    below.mTexts.push_back(lost);
    lost.mClip = Box{0, 0, 200, 90};
    lost.mText = "clipped";
    below.mTexts.push_back(lost);
    const e2e::ScreenCheckResult lostResult = e2e::CheckScreen(below, e2e::ScreenCheckContext());
    EXPECT_TRUE(HasProblem(lostResult, "\"lost\""));
    EXPECT_FALSE(HasProblem(lostResult, "\"clipped\""));

    // A letter carried beyond the edge by a sprite (a fish swimming in) is no fault once the context names
    // the texts that move so; any other text of that widget still is.
    DrawLog swimming = Screen(kBlack);
    DrawnWidget& game = AddWidget(swimming, Box{0, 0, 200, 100}, false, 0);
    game.mClass = "MiniGames::FishGame";
    DrawnText letter;
    letter.mWidget = game.mIndex;
    letter.mSequence = 1;
    letter.mBox = Box{202, 40, 19, 29};
    letter.mClip = Box{0, 0, 200, 100};
    letter.mFont = "FONT_FISHGAME";
    letter.mText = "A";
    swimming.mTexts.push_back(letter);
    letter.mFont = "FONT_CLOCK";
    letter.mText = "00:49";
    swimming.mTexts.push_back(letter);
    e2e::ScreenCheckContext moving;
    EXPECT_TRUE(HasProblem(e2e::CheckScreen(swimming, moving), "\"A\" of MiniGames::FishGame"));
    moving.mMovingTexts = {{"MiniGames::FishGame", "FONT_FISHGAME"}};
    const e2e::ScreenCheckResult swimResult = e2e::CheckScreen(swimming, moving);
    EXPECT_FALSE(HasProblem(swimResult, "\"A\""));
    EXPECT_TRUE(HasProblem(swimResult, "\"00:49\""));
}

// A picture drawn by the widget at the sequence number, whole, at the box.
e2e::DrawnPicture& Draw(DrawLog& log, const std::string& id, const Box& box, int sequence, int widget = -1,
                        const Box& size = Box{})
{
    e2e::DrawnPicture picture;
    picture.mSequence = sequence;
    picture.mWidget = widget;
    picture.mBox = box;
    picture.mClip = Box{0, 0, 200, 100};
    picture.mSource = size.Empty() ? Box{0, 0, box.mWidth, box.mHeight} : size;
    picture.mImageWidth = picture.mSource.mWidth;
    picture.mImageHeight = picture.mSource.mHeight;
    picture.mPicture = id;
    log.mPictures.push_back(picture);
    return log.mPictures.back();
}

// A text with a shadow pass 2 pixels right and down, written at the sequence numbers after the plate.
void WriteShadowed(DrawLog& log, const Box& box, const std::string& text, int sequence, int widget = -1)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        DrawnText written;
        written.mSequence = sequence + pass;
        written.mWidget = widget;
        written.mBox = pass == 0 ? Box{box.mX + 2, box.mY + 2, box.mWidth, box.mHeight} : box;
        written.mClip = Box{0, 0, 200, 100};
        written.mRed = written.mGreen = written.mBlue = 255;
        written.mAlpha = pass == 0 ? 164 : 255;
        written.mFont = "FONT_DOOR_80";
        written.mText = text;
        log.mTexts.push_back(written);
    }
}

TEST(ScreenCheck, ATextOnAPlateStaysOnItsOpaquePart)
{
    struct Case
    {
        const char* what;
        Box text;
        Box plate;  // where the picture is drawn
        Box size;   // the picture's own size, stretched to the plate (empty: drawn at its size)
        Box opaque; // its opaque part
        bool mirror;
        bool runsOff;
    } cases[] = {
        // The name plate of door 1 at level 3 (x - 100): "CONSERVATOR" on a plate stretched to 0.8.
        {"a name wider than the plate", Box{35, 20, 92, 14}, Box{28, 13, 96, 35}, Box{0, 0, 120, 44},
         Box{0, 0, 120, 44}, false, true},
        {"a name that fits", Box{35, 20, 59, 14}, Box{28, 13, 96, 35}, Box{0, 0, 120, 44}, Box{0, 0, 120, 44},
         false, false},
        // Simon's tries line (y - 500) on the link plate drawn mirrored: its plaque is 14 to 138 of the
        // 170-pixel picture, 32 to 156 on the screen.
        {"the tries line on the old plaque", Box{25, 66, 135, 24}, Box{0, 0, 170, 100}, Box{},
         Box{14, 57, 124, 40}, true, true},
        {"the tries line on the wider plaque", Box{25, 66, 135, 24}, Box{0, 0, 170, 100}, Box{},
         Box{2, 57, 151, 40}, true, false},
    };
    for (const Case& c : cases)
    {
        DrawLog log = Screen(kBlack);
        Draw(log, "PLATE", c.plate, 0, -1, c.size).mMirror = c.mirror;
        WriteShadowed(log, c.text, "name", 1);
        log.MarkPasses();
        e2e::ScreenCheckContext context;
        context.mOpaque["PLATE"] = c.opaque;
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, context);
        EXPECT_EQ(HasProblem(result, "runs off its plate PLATE"), c.runsOff) << c.what;
    }
}

TEST(ScreenCheck, OnlyAPictureTheTextIsWrittenOnIsItsPlate)
{
    // The jigsaw's title across the picture's left frame is judged against the picture; the same title
    // over a backdrop of half the screen, over a board of tiles, under a picture drawn after it, or over a
    // picture another widget drew, is not on a plate.
    struct Case
    {
        const char* what;
        bool judged;
    } cases[] = {{"on the picture", true},
                 {"over a backdrop", false},
                 {"over tiles", false},
                 {"before the picture", false},
                 {"over another widget's picture", false}};
    for (const Case& c : cases)
    {
        const std::string what = c.what;
        DrawLog log = Screen(kBlack);
        AddWidget(log, Box{0, 0, 200, 100}, false, 0);
        AddWidget(log, Box{0, 0, 200, 100}, false, 0);
        const Box picture = what == "over a backdrop" ? Box{30, 0, 170, 100} : Box{40, 20, 140, 60};
        Draw(log, "-", picture, what == "before the picture" ? 9 : 1,
             what == "over another widget's picture" ? 1 : 0);
        if (what == "over tiles")
            Draw(log, "-", Box{-100, 20, 140, 60}, 2, 0);
        WriteShadowed(log, Box{25, 40, 120, 16}, "Puzzle Complete!", 3, 0);
        log.MarkPasses();
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, e2e::ScreenCheckContext());
        EXPECT_EQ(HasProblem(result, "runs off its plate"), c.judged) << c.what;
    }
}

TEST(ScreenCheck, TextsOnOnePlateKeepApartOnALine)
{
    // A door's name and its count on the level 2 plate (x - 7, y - 60): 2 pixels apart on a shared line
    // read as "BEDROOM6"; on lines of their own, or far apart, they do not; the pieces of one coloured
    // string abut by design.
    struct Case
    {
        Box name, count;
        const char* countFont;
        bool together;
    } cases[] = {
        {Box{7, 15, 87, 18}, Box{96, 27, 10, 18}, "FONT_DOOR", true},
        {Box{7, 15, 87, 18}, Box{96, 40, 10, 18}, "FONT_DOOR", false},
        {Box{7, 15, 77, 18}, Box{96, 27, 10, 18}, "FONT_DOOR", false},
        {Box{7, 15, 87, 18}, Box{94, 15, 10, 18}, "FONT_DOOR", false},
        {Box{7, 15, 87, 18}, Box{94, 15, 10, 18}, "FONT_DOOR_80", true},
    };
    for (const Case& c : cases)
    {
        DrawLog log = Screen(kBlack);
        Draw(log, "IMAGE_ROOM_NAME_TEX", Box{0, 8, 120, 60}, 0);
        WriteShadowed(log, c.name, "BEDROOM", 1);
        WriteShadowed(log, c.count, "6", 3);
        log.mTexts[0].mFont = log.mTexts[1].mFont = "FONT_DOOR";
        log.mTexts[2].mFont = log.mTexts[3].mFont = c.countFont;
        log.MarkPasses();
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, e2e::ScreenCheckContext());
        EXPECT_EQ(HasProblem(result, "run together on their plate"), c.together)
            << c.count.mX << "," << c.count.mY << " " << c.countFont;
    }
}

TEST(ScreenCheck, ATextAtTheScreensEdgeIsNeitherCutNorOnAPlateTheEdgeCuts)
{
    // The fishing clock flush with the top right corner (x - 600): its ink on the last column is cut; a
    // plate under it whose rim meets the edge beside it is cut; on plain art it is neither.
    struct Case
    {
        const char* what;
        bool inkOnEdge;
        bool rimOnEdge;
    } cases[] = {
        {"plain", false, false}, {"ink on the edge", true, false}, {"a rim on the edge", false, true}};
    for (const Case& c : cases)
    {
        DrawLog log = Screen(kBlack);
        Fill(log.mArt, Box{84, 0, 116, 36}, 0xFF100C0A);
        Fill(log.mArt, Box{84, 36, 116, 4}, c.rimOnEdge ? 0xFFC8A050 : 0xFF100C0A);
        log.mFrame.mPixels = log.mArt.mPixels;
        WriteShadowed(log, Box{118, 0, 82, 32}, "00:58", 0);
        Fill(log.mFrame, Box{120, 10, c.inkOnEdge ? 80 : 76, 12}, 0xFFFFFF00);
        log.MarkPasses();
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, e2e::ScreenCheckContext());
        EXPECT_EQ(HasProblem(result, "is cut by the screen's edge"), c.inkOnEdge) << c.what;
        EXPECT_EQ(HasProblem(result, "stands on a plate cut by the screen's edge"), c.rimOnEdge) << c.what;
    }
}

TEST(ScreenCheck, TheButtonsOfADialogDoNotTouch)
{
    // The players dialog's NEW at y 310 and OK at y 337 (x - 200, y - 300): pictures 30 high overlap,
    // 22 high keep 5 pixels apart. Buttons of a screen that is no dialog (the hallway's doors) may meet.
    struct Case
    {
        const char* parent;
        int height;
        bool touch;
    } cases[] = {{"Dialogs::SelectUserDlg", 30, true},
                 {"Dialogs::SelectUserDlg", 22, false},
                 {"GameScreens::Map", 30, false}};
    for (const Case& c : cases)
    {
        DrawLog log = Screen(kBlack);
        AddWidget(log, Box{0, 0, 200, 100}, false, 0).mClass = c.parent;
        for (const int y : {10, 37})
        {
            DrawnWidget& button = AddWidget(log, Box{60, y, 136, 30}, true, 1);
            button.mParent = 0;
            button.mPicture = "IMAGE_USER_NEW";
        }
        e2e::ScreenCheckContext context;
        context.mOpaque["IMAGE_USER_NEW"] = Box{0, 0, 120, c.height};
        const e2e::ScreenCheckResult result = e2e::CheckScreen(log, context);
        EXPECT_EQ(HasProblem(result, "touch at"), c.touch) << c.parent << " " << c.height;
    }
}

TEST(ScreenCheck, PointerDistanceIsFromTheTipToTheTargetsRectangle)
{
    EXPECT_DOUBLE_EQ(Box({10, 10, 20, 20}).Distance(15, 15), 0.0);
    EXPECT_DOUBLE_EQ(Box({10, 10, 20, 20}).Distance(37, 15), 8.0);
    EXPECT_DOUBLE_EQ(Box({10, 10, 20, 20}).Distance(32, 33), 5.0);
}
} // namespace
