// The screen check: what a player needs of every screen, measured from the game's own draw calls and frames
// (the state report's "drawlog" files, source/statereport/StateReportDrawLog.cpp):
//   - every fixed, fully opaque text has a contrast of at least 4.5:1: the relative luminance of its colour
//     against the median relative luminance of the art (the screen drawn without texts) inside the text's
//     line box, as (L1 + 0.05) / (L2 + 0.05) with the lighter one above;
//   - every widget and every text lies inside the screen (a widget with a picture by the picture's opaque
//     part, so that a button placed partly off the screen by design passes when its picture is padded);
//   - no text lies under a button or another text (their boxes meet where a text's ink is), and none peeks
//     out from under a widget drawn over part of it (a dialog); the drawing order tells a label written on
//     a button after it from a text the button was drawn over;
//   - a text written on a plate (the last picture its widget, or a widget it lies in, drew under the
//     middle of the text before writing it; a picture as large as half the screen is a backdrop, not a
//     plate) lies on the plate's opaque part with all its passes, and two texts on one plate that share a
//     line keep a gap between them (a name and its count must not read as one word);
//   - no text is cut by the screen's edge: where the boxes of its passes reach an edge, none of its ink
//     lies on the screen's outermost row or column;
//   - the buttons of one dialog do not touch each other (their pictures' opaque parts);
//   - the pointer of each tutorial hint dialog ends on, or within 8 pixels of, what its text describes.
//   - every floating text of the kinds the context names (texts that rise and fade over whatever lies
//     behind them, in a font that carries its own rim), while its alpha is at least 160, has a contrast of
//     at least 3:1 between its face and what lies right around it as the frame shows them (FaceContrast).
// The passes a text helper draws before a text at the same place (shadows, outlines, the repeated
// headings) belong to that text: only its last pass is checked. Other texts that float or fade by design
// are left out of the contrast checks.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/Frame.h"

namespace e2e
{
struct Box
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    bool Empty() const { return mWidth <= 0 || mHeight <= 0; }
    Box Intersection(const Box& other) const;
    // Distance from the point to the box, 0 inside it.
    double Distance(int x, int y) const;
};

struct DrawnWidget
{
    int mIndex = 0;
    int mParent = -1;
    std::string mClass;
    int mId = -1;
    Box mBox;
    bool mButton = false;
    std::string mPicture;
    int mDrawn = -1; // when its own drawing began, in the texts' sequence; -1 when not known
};

struct DrawnText
{
    int mSequence = 0; // drawing order, shared with the widgets' mDrawn
    int mWidget = -1;
    Box mBox;  // the line box, in screen pixels
    Box mClip; // the clip in force
    int mRed = 0, mGreen = 0, mBlue = 0, mAlpha = 255;
    std::string mFont;
    std::string mText;
    bool mPass = false; // an earlier pass of a later text at the same place (shadow, outline)
    int mPassOf = -1;   // for a pass, the index of the text it belongs to
};

// A picture drawn upright on the screen.
struct DrawnPicture
{
    int mSequence = 0; // drawing order, shared with the texts
    int mWidget = -1;  // the widget whose drawing drew it, -1 outside any
    Box mBox;          // where it was drawn, in screen pixels (stretched to this size)
    Box mClip;         // the clip in force
    bool mMirror = false;
    Box mSource; // the part of the picture drawn
    int mImageWidth = 0, mImageHeight = 0;
    std::string mPicture; // its resource id, "-" for none
};

struct DrawLog
{
    int mWidth = 0;
    int mHeight = 0;
    bool mIs3D = false;
    std::vector<DrawnWidget> mWidgets;
    std::vector<DrawnText> mTexts;
    std::vector<DrawnPicture> mPictures;
    Frame mFrame; // the screen as drawn
    Frame mArt;   // the screen drawn without texts

    // Reads PATH, PATH.png and PATH.art.png; false when one is missing or damaged.
    bool Load(const std::string& path);
    // Marks the passes: a text drawn before the same text within 3 pixels of it is part of that one (a
    // shadow, an outline, a heading drawn several times, a label that the widget under it draws too).
    void MarkPasses();
    // The widget of a text, null when it was drawn outside any.
    const DrawnWidget* WidgetOf(const DrawnText& text) const;
    // Whether widget is the ancestor (or the same) of descendant, by index.
    bool Within(int descendant, int widget) const;
    // Whether the widget was drawn after the text (by the drawing order, or by the widget order when the
    // log does not tell).
    bool DrawnAfter(const DrawnWidget& widget, const DrawnText& text) const;
};

// WCAG 2 relative luminance of a 0xRRGGBB colour, and the contrast ratio of two luminances.
double RelativeLuminance(uint32_t rgb);
double ContrastRatio(double a, double b);

// The contrast a player sees between a text's face and what lies right around it, about the box (the
// text's line box, grown by two pixels): the face is every pixel whose colour in the frame is within a few
// steps of the text's colour (0xRRGGBB) laid at the text's alpha (0 to 255) over the art, or over anything
// darker (a rim the font draws under its face); around it lies every other pixel within two pixels of the
// face. The ratio of their median relative luminances; 1 when the box shows no face or nothing around it.
// Pixels for which leftOut answers true (hidden by what was drawn later) take no part.
double FaceContrast(const Frame& frame, const Frame& art, const Box& box, uint32_t rgb, int alpha,
                    const std::function<bool(int, int)>& leftOut = nullptr);

// Where a tutorial hint dialog's pointer ends: the picture's resource id and its tip inside the picture.
struct PointerTip
{
    int mX = 0;
    int mY = 0;
};

// What the check knows besides the log: the pointer tips of the hint pictures and the rectangles that
// each tutorial text describes.
struct ScreenCheckContext
{
    std::map<std::string, PointerTip> mTips;        // by picture resource id
    std::map<std::string, Box> mOpaque;             // each picture's opaque part, by resource id
    std::map<std::string, std::string> mPaths;      // each picture's file, by resource id
    mutable std::map<std::string, Frame> mPictures; // the pictures read so far from mPaths
    std::map<std::string, std::string> mTextKeys;   // property text to its key
    std::vector<std::string> mPointerExceptions;    // keys of dialogs one shared picture cannot serve
    // Texts that move with a sprite, by the drawing widget's class and the font: they may be carried beyond
    // the screen's edge (a letter on a fish swimming in), so they are not held to stay inside it.
    std::vector<std::pair<std::string, std::string>> mMovingTexts;
    // Texts that float over whatever lies behind them in a font with its own rim, by the drawing widget's
    // class and the font: held to mMinimumFloatingContrast between face and rim while their alpha is 160 or
    // more.
    std::vector<std::pair<std::string, std::string>> mRimmedTexts;
    int mHookWidth = 0, mHookHeight = 0, mReelRadius = 25; // the fishing hook at rest
    int mMeterWidth = 0, mMeterHeight = 0;                 // the match-3 meter picture
    double mMinimumContrast = 4.5;
    double mMinimumFloatingContrast = 3.0;
};

// Loads the context from the game's data folder (its "Resources" folder): the pictures of the manifest
// (their opaque parts, and the tips of the three hint pictures: the opaque pixel farthest from the
// picture's text area), the property texts and the sizes of the pictures that targets are made of. False
// when the folder cannot be read.
bool LoadScreenCheckContext(const std::string& dataFolder, ScreenCheckContext* context);

struct PointerResult
{
    std::string mKey;
    std::string mTarget;
    int mTipX = 0, mTipY = 0;
    Box mTargetBox;
    double mDistance = 0;
    bool mExcepted = false;
};

struct ScreenCheckResult
{
    std::vector<std::string> mProblems;
    std::vector<PointerResult> mPointers;
    int mTextsChecked = 0;
    double mLowestContrast = 0;
};

ScreenCheckResult CheckScreen(const DrawLog& log, const ScreenCheckContext& context);
} // namespace e2e
