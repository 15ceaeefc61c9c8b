// The screen check (ScreenCheck.h).
#include "e2e/ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "ImageLib.h"
#include "e2e/Report.h"

namespace e2e
{
namespace
{
// A pixel is ink of a text where the screen drawn with texts differs this much from the one without.
constexpr int kInkDifference = 40;
// Boxes that meet by less than this in either direction do not overlap (anti-aliased edges touch).
constexpr int kOverlapSlack = 2;
constexpr double kPointerReach = 8.0;
// A pixel of the frame belongs to a text's face when every channel is within this of the text's colour laid
// over the art or over a rim under the face (anti-aliasing and the display paths' rounding stay within it).
constexpr int kFaceTolerance = 24;
// How far around the face a text's rim (or the art right beside its strokes) is looked for.
constexpr int kRimReach = 2;
// Floating texts are judged over about the first second of their fading (they lose one step of alpha per
// update); fainter, they are on their way out.
constexpr int kFloatingAlpha = 160;
// A text this close to an edge of the screen is at the edge: the art beside it there is looked at.
constexpr int kEdgeReach = 4;
// A step between neighbouring pixels of the art this large in a channel is a border (a plate's rim).
constexpr int kBorderStep = 96;
// How far a text's passes may reach past its plate's opaque part (the anti-aliased rim of a plate).
constexpr int kPlateSlack = 1;
// Two texts on one plate that share a line keep at least this part of the smaller font's height between
// them: a word space and more, so that a name and the number beside it read as two.
constexpr double kLineGap = 0.4;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

uint32_t At(const Frame& frame, int x, int y)
{
    return frame.mPixels[static_cast<size_t>(y) * static_cast<size_t>(frame.mWidth) + static_cast<size_t>(x)];
}

bool IsInk(const DrawLog& log, int x, int y)
{
    const uint32_t p = At(log.mFrame, x, y);
    const uint32_t q = At(log.mArt, x, y);
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) >
            kInkDifference)
            return true;
    return false;
}

Box ScreenBox(const DrawLog& log)
{
    return Box{0, 0, log.mWidth, log.mHeight};
}

// The part of the text that can show: its line box inside its clip and the screen.
Box Visible(const DrawLog& log, const DrawnText& text)
{
    return text.mBox.Intersection(text.mClip).Intersection(ScreenBox(log));
}

bool Contains(const Box& box, int x, int y)
{
    return x >= box.mX && y >= box.mY && x < box.mX + box.mWidth && y < box.mY + box.mHeight;
}

bool Overlaps(const Box& a, const Box& b)
{
    const Box both = a.Intersection(b);
    return both.mWidth > kOverlapSlack && both.mHeight > kOverlapSlack;
}

std::string Describe(const Box& box)
{
    return "(" + std::to_string(box.mX) + ", " + std::to_string(box.mY) + ", " + std::to_string(box.mWidth) +
           " x " + std::to_string(box.mHeight) + ")";
}

// Whether the text reaches beyond an edge of the screen where its clip does not stop it before the edge (a
// text cut by a clip inside the screen, as a list cuts its lines, is cut on purpose).
bool CutByScreen(const DrawLog& log, const DrawnText& text)
{
    const Box& b = text.mBox;
    const Box& c = text.mClip;
    return (b.mX < 0 && c.mX <= 0) || (b.mY < 0 && c.mY <= 0) ||
           (b.mX + b.mWidth > log.mWidth && c.mX + c.mWidth >= log.mWidth) ||
           (b.mY + b.mHeight > log.mHeight && c.mY + c.mHeight >= log.mHeight);
}

Box Joined(const Box& a, const Box& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const int left = std::min(a.mX, b.mX);
    const int top = std::min(a.mY, b.mY);
    return Box{left, top, std::max(a.mX + a.mWidth, b.mX + b.mWidth) - left,
               std::max(a.mY + a.mHeight, b.mY + b.mHeight) - top};
}

bool Inside(const Box& inner, const Box& outer, int slack)
{
    return inner.mX >= outer.mX - slack && inner.mY >= outer.mY - slack &&
           inner.mX + inner.mWidth <= outer.mX + outer.mWidth + slack &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight + slack;
}

// The boxes of the text and of every pass of it, joined: everything it writes.
Box Extent(const DrawLog& log, size_t index)
{
    Box extent = log.mTexts[index].mBox;
    for (const DrawnText& pass : log.mTexts)
        if (pass.mPassOf == static_cast<int>(index))
            extent = Joined(extent, pass.mBox);
    return extent;
}

// The sequence number at which the text's first pass was written.
int FirstWritten(const DrawLog& log, size_t index)
{
    int first = log.mTexts[index].mSequence;
    for (const DrawnText& pass : log.mTexts)
        if (pass.mPassOf == static_cast<int>(index))
            first = std::min(first, pass.mSequence);
    return first;
}

// What of the picture shows on the screen: its opaque part (as the context knows it, else all of it) where
// the drawing put it, cut by the clip and the screen.
Box ShownPart(const DrawLog& log, const ScreenCheckContext& context, const DrawnPicture& picture)
{
    Box part = picture.mSource;
    const auto opaque = context.mOpaque.find(picture.mPicture);
    if (opaque != context.mOpaque.end() && picture.mImageWidth > 0 && picture.mImageHeight > 0)
        part = part.Intersection(opaque->second);
    if (part.Empty())
        return Box{};
    const double sx = static_cast<double>(picture.mBox.mWidth) / picture.mSource.mWidth;
    const double sy = static_cast<double>(picture.mBox.mHeight) / picture.mSource.mHeight;
    const int fromLeft = picture.mMirror
                             ? picture.mSource.mX + picture.mSource.mWidth - (part.mX + part.mWidth)
                             : part.mX - picture.mSource.mX;
    const int left = picture.mBox.mX + static_cast<int>(std::floor(fromLeft * sx));
    const int top = picture.mBox.mY + static_cast<int>(std::floor((part.mY - picture.mSource.mY) * sy));
    const int right = picture.mBox.mX + static_cast<int>(std::ceil((fromLeft + part.mWidth) * sx));
    const int bottom =
        picture.mBox.mY + static_cast<int>(std::ceil((part.mY - picture.mSource.mY + part.mHeight) * sy));
    return Box{left, top, right - left, bottom - top}
        .Intersection(picture.mClip)
        .Intersection(ScreenBox(log));
}

// The plate the text is written on: the last picture drawn before it by its widget or a widget it lies in
// whose shown part holds the middle of the text, unless that picture is a backdrop (half the screen or
// more); -1 when there is none.
int PlateOf(const DrawLog& log, const ScreenCheckContext& context, size_t index)
{
    const DrawnText& text = log.mTexts[index];
    const int written = FirstWritten(log, index);
    const int middleX = text.mBox.mX + text.mBox.mWidth / 2;
    const int middleY = text.mBox.mY + text.mBox.mHeight / 2;
    for (size_t p = log.mPictures.size(); p-- > 0;)
    {
        const DrawnPicture& picture = log.mPictures[p];
        if (picture.mSequence > written ||
            !(picture.mWidget == text.mWidget ||
              (text.mWidget >= 0 && picture.mWidget >= 0 && log.Within(text.mWidget, picture.mWidget))))
            continue;
        const Box shown = ShownPart(log, context, picture);
        if (!Contains(shown, middleX, middleY))
            continue;
        const long area = static_cast<long>(shown.mWidth) * shown.mHeight;
        if (2 * area >= static_cast<long>(log.mWidth) * log.mHeight)
            return -1;
        // The same picture laid beside it under the text too: a surface of tiles (a board), not a plate. (The
        // same picture drawn again at the same place is the same plate.)
        for (size_t q = 0; q < log.mPictures.size(); ++q)
        {
            const DrawnPicture& other = log.mPictures[q];
            const Box otherShown = ShownPart(log, context, other);
            if (q != p && other.mPicture == picture.mPicture && other.mImageWidth == picture.mImageWidth &&
                other.mImageHeight == picture.mImageHeight &&
                other.mSource.mWidth == picture.mSource.mWidth &&
                other.mSource.mHeight == picture.mSource.mHeight &&
                (otherShown.mX != shown.mX || otherShown.mY != shown.mY) && Overlaps(otherShown, text.mBox))
                return -1;
        }
        return static_cast<int>(p);
    }
    return -1;
}

// Whether the text's ink lies on the screen's outermost row or column where the box of everything it
// writes reaches that edge (and its clip does not stop it before), away from the other texts given.
bool InkOnScreenEdge(const DrawLog& log, const Box& extent, const Box& clip, const std::vector<Box>& others)
{
    const auto ink = [&](int x, int y)
    {
        return IsInk(log, x, y) && std::none_of(others.begin(), others.end(),
                                                [&](const Box& other) { return Contains(other, x, y); });
    };
    const Box span = extent.Intersection(ScreenBox(log));
    if (span.Empty())
        return false;
    const bool left = extent.mX <= 0 && clip.mX <= 0;
    const bool right = extent.mX + extent.mWidth >= log.mWidth && clip.mX + clip.mWidth >= log.mWidth;
    const bool top = extent.mY <= 0 && clip.mY <= 0;
    const bool bottom = extent.mY + extent.mHeight >= log.mHeight && clip.mY + clip.mHeight >= log.mHeight;
    for (int y = span.mY; y < span.mY + span.mHeight; ++y)
        if ((left && ink(0, y)) || (right && ink(log.mWidth - 1, y)))
            return true;
    for (int x = span.mX; x < span.mX + span.mWidth; ++x)
        if ((top && ink(x, 0)) || (bottom && ink(x, log.mHeight - 1)))
            return true;
    return false;
}

// Where a text comes within kEdgeReach pixels of an edge of the screen (and its clip reaches the edge), the
// art along that edge beside it: the first place where a border meets the edge there (two neighbouring
// pixels on the edge, and the two 2 pixels inside it, differ by kBorderStep or more in a channel), the
// plate or frame under the text running off the screen; false when the edge is plain there.
bool BorderAtScreenEdge(const DrawLog& log, const Box& extent, const Box& clip, int* atX, int* atY)
{
    const auto step = [&](int x0, int y0, int x1, int y1)
    {
        const uint32_t p = At(log.mArt, x0, y0);
        const uint32_t q = At(log.mArt, x1, y1);
        for (int shift = 0; shift <= 16; shift += 8)
            if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) >=
                kBorderStep)
                return true;
        return false;
    };
    const int firstY = std::max(0, extent.mY - kEdgeReach);
    const int lastY = std::min(log.mHeight - 1, extent.mY + extent.mHeight + kEdgeReach);
    const int firstX = std::max(0, extent.mX - kEdgeReach);
    const int lastX = std::min(log.mWidth - 1, extent.mX + extent.mWidth + kEdgeReach);
    // Each edge the text reaches: the x of the line on the edge and of the line inside it (or the y).
    struct Edge
    {
        bool vertical;
        int line;
        int inside;
    };
    std::vector<Edge> edges;
    if (extent.mX < kEdgeReach && clip.mX <= 0)
        edges.push_back({true, 0, 2});
    if (extent.mX + extent.mWidth > log.mWidth - kEdgeReach && clip.mX + clip.mWidth >= log.mWidth)
        edges.push_back({true, log.mWidth - 1, log.mWidth - 3});
    if (extent.mY < kEdgeReach && clip.mY <= 0)
        edges.push_back({false, 0, 2});
    if (extent.mY + extent.mHeight > log.mHeight - kEdgeReach && clip.mY + clip.mHeight >= log.mHeight)
        edges.push_back({false, log.mHeight - 1, log.mHeight - 3});
    for (const Edge& edge : edges)
    {
        const int from = edge.vertical ? firstY : firstX;
        const int to = edge.vertical ? lastY : lastX;
        for (int k = from; k < to; ++k)
        {
            const bool border =
                edge.vertical
                    ? step(edge.line, k, edge.line, k + 1) && step(edge.inside, k, edge.inside, k + 1)
                    : step(k, edge.line, k + 1, edge.line) && step(k, edge.inside, k + 1, edge.inside);
            if (border)
            {
                *atX = edge.vertical ? edge.line : k;
                *atY = edge.vertical ? k : edge.line;
                return true;
            }
        }
    }
    return false;
}

// What of the button's picture shows inside its box (the whole box without a known picture).
Box ButtonShown(const ScreenCheckContext& context, const DrawnWidget& widget)
{
    const auto opaque = context.mOpaque.find(widget.mPicture);
    if (opaque == context.mOpaque.end())
        return widget.mBox;
    return Box{widget.mBox.mX + opaque->second.mX, widget.mBox.mY + opaque->second.mY, opaque->second.mWidth,
               opaque->second.mHeight}
        .Intersection(widget.mBox);
}

// Buttons of one dialog whose pictures touch or overlap.
void CheckDialogButtons(const DrawLog& log, const ScreenCheckContext& context, ScreenCheckResult* result)
{
    for (size_t i = 0; i < log.mWidgets.size(); ++i)
    {
        const DrawnWidget& a = log.mWidgets[i];
        if (!a.mButton || a.mParent < 0)
            continue;
        const std::string& parent = log.mWidgets[static_cast<size_t>(a.mParent)].mClass;
        if (parent.find("Dialog") == std::string::npos && parent.find("Dlg") == std::string::npos)
            continue;
        for (size_t j = i + 1; j < log.mWidgets.size(); ++j)
        {
            const DrawnWidget& b = log.mWidgets[j];
            if (!b.mButton || b.mParent != a.mParent)
                continue;
            const Box boxA = ButtonShown(context, a);
            const Box boxB = ButtonShown(context, b);
            // Grown by a pixel: pictures that meet edge to edge touch too.
            const Box grown{boxA.mX - 1, boxA.mY - 1, boxA.mWidth + 2, boxA.mHeight + 2};
            if (!boxA.Empty() && !boxB.Empty() && !grown.Intersection(boxB).Empty())
                result->mProblems.push_back("buttons " + std::to_string(a.mId) + " and " +
                                            std::to_string(b.mId) + " of " + parent + " touch at " +
                                            Describe(grown.Intersection(boxB)));
        }
    }
}

// Whether the text's widget class and font are among the pairs.
bool Named(const std::vector<std::pair<std::string, std::string>>& pairs, const DrawLog& log,
           const DrawnText& text)
{
    const DrawnWidget* widget = log.WidgetOf(text);
    return widget != nullptr &&
           std::find(pairs.begin(), pairs.end(), std::make_pair(widget->mClass, text.mFont)) != pairs.end();
}

// Whether the text is one the context names as moving with a sprite.
bool MovesWithSprite(const ScreenCheckContext& context, const DrawLog& log, const DrawnText& text)
{
    return Named(context.mMovingTexts, log, text);
}

double Median(std::vector<double>& values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Whether any pixel of the box is ink that none of the boxes given (the texts that may have put ink there)
// holds and that the test does not leave out.
bool InkIn(const DrawLog& log, const Box& box, const std::vector<Box>& others,
           const std::function<bool(int, int)>& leftOut = nullptr)
{
    for (int y = box.mY; y < box.mY + box.mHeight; ++y)
        for (int x = box.mX; x < box.mX + box.mWidth; ++x)
        {
            if (!IsInk(log, x, y) || (leftOut && leftOut(x, y)))
                continue;
            if (std::none_of(others.begin(), others.end(),
                             [&](const Box& other) { return Contains(other, x, y); }))
                return true;
        }
    return false;
}

std::string Quote(const DrawnText& text)
{
    return "\"" + text.mText + "\"";
}

// The median relative luminance of the art in the box, over the pixels the test does not leave out; -1 when
// it leaves out every one.
double MedianArtLuminance(const DrawLog& log, const Box& box, const std::function<bool(int, int)>& leftOut)
{
    std::vector<double> values;
    values.reserve(static_cast<size_t>(box.mWidth) * static_cast<size_t>(box.mHeight));
    for (int y = box.mY; y < box.mY + box.mHeight; ++y)
        for (int x = box.mX; x < box.mX + box.mWidth; ++x)
            if (!leftOut(x, y))
                values.push_back(RelativeLuminance(At(log.mArt, x, y)));
    if (values.empty())
        return -1;
    return Median(values);
}

bool ReadPicture(const std::string& path, Frame* picture)
{
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(path, false));
    if (!image)
        return false;
    picture->mWidth = image->mWidth;
    picture->mHeight = image->mHeight;
    picture->mPixels.assign(image->mBits, image->mBits + static_cast<size_t>(image->mWidth) * image->mHeight);
    return true;
}

// The opaque pixel of a hint picture farthest from its text area (the dialog's content insets: 10 on three
// sides and 69 on the pointer's side, the left one for the mirrored picture).
PointerTip FindTip(const Frame& picture, bool mirrored)
{
    const Box text = mirrored ? Box{69, 10, picture.mWidth - 79, picture.mHeight - 20}
                              : Box{10, 10, picture.mWidth - 79, picture.mHeight - 20};
    PointerTip tip;
    double farthest = -1;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
            if ((At(picture, x, y) >> 24) >= 128 && text.Distance(x, y) > farthest)
            {
                farthest = text.Distance(x, y);
                tip = PointerTip{x, y};
            }
    return tip;
}

std::string XmlDecoded(std::string text)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : kEntities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

// Words joined by single spaces.
std::string Normalised(const std::string& text)
{
    std::istringstream words(text);
    std::string word, joined;
    while (words >> word)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

const DrawnWidget* FindWidget(const DrawLog& log, const std::function<bool(const DrawnWidget&)>& wanted)
{
    for (const DrawnWidget& widget : log.mWidgets)
        if (wanted(widget))
            return &widget;
    return nullptr;
}

// The box of every last pass drawn in the font by a widget of the class, joined; empty when none.
Box TextsOf(const DrawLog& log, const std::string& widgetClass, const std::string& font)
{
    Box joined;
    for (const DrawnText& text : log.mTexts)
    {
        const DrawnWidget* widget = log.WidgetOf(text);
        if (text.mPass || text.mFont != font || widget == nullptr || !EndsWith(widget->mClass, widgetClass))
            continue;
        if (joined.Empty())
            joined = text.mBox;
        else
        {
            const int right = std::max(joined.mX + joined.mWidth, text.mBox.mX + text.mBox.mWidth);
            const int bottom = std::max(joined.mY + joined.mHeight, text.mBox.mY + text.mBox.mHeight);
            joined.mX = std::min(joined.mX, text.mBox.mX);
            joined.mY = std::min(joined.mY, text.mBox.mY);
            joined.mWidth = right - joined.mX;
            joined.mHeight = bottom - joined.mY;
        }
    }
    return joined;
}

Box WidgetWithPicture(const DrawLog& log, const std::vector<std::string>& pictures)
{
    const DrawnWidget* widget =
        FindWidget(log, [&](const DrawnWidget& w)
                   { return std::find(pictures.begin(), pictures.end(), w.mPicture) != pictures.end(); });
    return widget != nullptr ? widget->mBox : Box{};
}

// What the tutorial text of the key describes, with a name for the report; an empty box when the key is
// not a pointing hint or its target is not on the screen. The rectangles are those the game gives each
// thing: the sidebar's texts and list, the buttons, the fuse column, the hook at rest, the meter's place.
Box Target(const DrawLog& log, const ScreenCheckContext& context, const std::string& key, std::string* name)
{
    if (key == "IDS_HINT_CLOCK")
    {
        *name = "clock";
        const Box clock = TextsOf(log, "RoomViewer", "FONT_CLOCK");
        return Box{650, 10, 150, clock.Empty() ? 30 : clock.mHeight};
    }
    if (key == "IDS_HINT_LIST")
    {
        *name = "item list";
        return Box{660, 186, 122, 175};
    }
    if (key == "IDS_HINT_TOTAL")
    {
        *name = "items left";
        const Box count = TextsOf(log, "RoomViewer", "FONT_ITEMCOUNT");
        return Box{650, 380, 150, count.Empty() ? 30 : count.mHeight};
    }
    if (key == "IDS_HINT_BONUS")
    {
        *name = "bonus items heading";
        return Box{664, 413, 120, 27};
    }
    if (key == "IDS_HINT_MENU")
    {
        *name = "menu button";
        return WidgetWithPicture(log, {"IMAGE_MENU_BUTTON"});
    }
    if (key == "IDS_HINT_HINT")
    {
        *name = "hint button";
        return WidgetWithPicture(log, {"IMAGE_HINT_BUTTON"});
    }
    if (key == "IDS_MINI_FUSE")
    {
        *name = "fuses";
        return Box{695, 135, 60, 265};
    }
    if (key == "IDS_MINI_BUTTON")
    {
        *name = "GO button";
        return WidgetWithPicture(log, {"IMAGE_ELEVATOR_GO_ACTIVE", "IMAGE_ELEVATOR_GO_DISABLED"});
    }
    if (key == "IDS_FISH_CODEWORD")
    {
        *name = "code word";
        return TextsOf(log, "FishGame", "FONT_FISHGAME");
    }
    if (key == "IDS_FISH_GRAPPLE")
    {
        *name = "hook";
        return Box{400 - context.mHookWidth / 2, context.mReelRadius, context.mHookWidth,
                   context.mHookHeight};
    }
    if (key == "IDS_FISH_CLOCK")
    {
        *name = "fishing clock";
        return TextsOf(log, "FishGame", "FONT_CLOCK");
    }
    if (key == "IDS_MATCH3_DIRECTIONS_2")
    {
        *name = "meter";
        return Box{640, 12 + (528 - context.mMeterHeight) / 2, context.mMeterWidth, context.mMeterHeight};
    }
    if (key == "IDS_PUZZLE_DIRECTIONS_2" || key == "IDS_PUZZLE_DIRECTIONS_4")
    {
        *name = "piece bar";
        const DrawnWidget* bar =
            FindWidget(log, [](const DrawnWidget& w) { return EndsWith(w.mClass, "PuzzlePieceBar"); });
        return bar != nullptr ? bar->mBox : Box{};
    }
    return Box{};
}

// What a widget drawn over a text hides of it: its picture's opaque pixels when it shows its picture at
// the picture's own size (a hint dialog with its pointer), else its whole box.
struct Cover
{
    const DrawnWidget* mWidget = nullptr;
    const Frame* mPicture = nullptr; // at the box's top-left; null: the whole box
};

const Frame* Picture(const ScreenCheckContext& context, const std::string& id)
{
    const auto read = context.mPictures.find(id);
    if (read != context.mPictures.end())
        return read->second.Empty() ? nullptr : &read->second;
    Frame& picture = context.mPictures[id];
    const auto path = context.mPaths.find(id);
    if (path == context.mPaths.end() || !ReadPicture(path->second, &picture))
        picture = Frame();
    return picture.Empty() ? nullptr : &picture;
}

// The widgets drawn after the text that hide part of it: those with a picture (dialogs, panels), and any
// other that covers the text's whole box. Buttons are judged on their own (a label or a text under them),
// and so are the text's own widget's ancestors and descendants.
std::vector<Cover> CoversOf(const DrawLog& log, const ScreenCheckContext& context, const DrawnText& text)
{
    std::vector<Cover> covers;
    for (const DrawnWidget& later : log.mWidgets)
    {
        if (later.mButton || !log.DrawnAfter(later, text) ||
            (text.mWidget >= 0 &&
             (log.Within(later.mIndex, text.mWidget) || log.Within(text.mWidget, later.mIndex))))
            continue;
        Cover cover;
        cover.mWidget = &later;
        if (later.mPicture != "-" && context.mOpaque.count(later.mPicture) != 0)
        {
            const Frame* picture = Picture(context, later.mPicture);
            if (picture != nullptr && picture->mWidth == later.mBox.mWidth &&
                picture->mHeight == later.mBox.mHeight)
                cover.mPicture = picture;
            covers.push_back(cover);
            continue;
        }
        const Box inside = text.mBox.Intersection(later.mBox);
        if (inside.mWidth == text.mBox.mWidth && inside.mHeight == text.mBox.mHeight)
            covers.push_back(cover);
    }
    return covers;
}

// The cover that hides the pixel, null when none does.
const DrawnWidget* HiddenBy(const std::vector<Cover>& covers, int x, int y)
{
    for (const Cover& cover : covers)
    {
        const Box& box = cover.mWidget->mBox;
        if (!Contains(box, x, y))
            continue;
        if (cover.mPicture == nullptr || (At(*cover.mPicture, x - box.mX, y - box.mY) >> 24) >= 128)
            return cover.mWidget;
    }
    return nullptr;
}

void CheckPointers(const DrawLog& log, const ScreenCheckContext& context, ScreenCheckResult* result)
{
    for (const DrawnWidget& dialog : log.mWidgets)
    {
        if (!EndsWith(dialog.mClass, "HintDialog"))
            continue;
        std::string lines;
        for (const DrawnText& text : log.mTexts)
            if (!text.mPass && text.mWidget == dialog.mIndex)
                lines += " " + text.mText;
        const auto key = context.mTextKeys.find(Normalised(lines));
        if (key == context.mTextKeys.end())
        {
            result->mProblems.push_back("hint dialog with an unknown text:" + lines);
            continue;
        }
        const auto tip = context.mTips.find(dialog.mPicture);
        if (tip == context.mTips.end())
        {
            result->mProblems.push_back("hint dialog " + key->second + " shows the picture " +
                                        dialog.mPicture + ", which has no pointer");
            continue;
        }
        PointerResult pointer;
        pointer.mKey = key->second;
        pointer.mTipX = dialog.mBox.mX + tip->second.mX;
        pointer.mTipY = dialog.mBox.mY + tip->second.mY;
        pointer.mTargetBox = Target(log, context, key->second, &pointer.mTarget);
        pointer.mExcepted = std::find(context.mPointerExceptions.begin(), context.mPointerExceptions.end(),
                                      key->second) != context.mPointerExceptions.end();
        if (pointer.mTargetBox.Empty())
        {
            result->mProblems.push_back("hint dialog " + key->second +
                                        ": what it describes is not on the screen");
            continue;
        }
        pointer.mDistance = pointer.mTargetBox.Distance(pointer.mTipX, pointer.mTipY);
        if (pointer.mDistance > kPointerReach && !pointer.mExcepted)
        {
            std::ostringstream problem;
            problem << "hint dialog " << key->second << ": its pointer ends at (" << pointer.mTipX << ", "
                    << pointer.mTipY << "), " << pointer.mDistance << " px from the " << pointer.mTarget
                    << " " << Describe(pointer.mTargetBox);
            result->mProblems.push_back(problem.str());
        }
        result->mPointers.push_back(pointer);
    }
}
} // namespace

Box Box::Intersection(const Box& other) const
{
    const int left = std::max(mX, other.mX);
    const int top = std::max(mY, other.mY);
    const int right = std::min(mX + mWidth, other.mX + other.mWidth);
    const int bottom = std::min(mY + mHeight, other.mY + other.mHeight);
    return Box{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

double Box::Distance(int x, int y) const
{
    const int dx = x < mX ? mX - x : (x >= mX + mWidth ? x - (mX + mWidth - 1) : 0);
    const int dy = y < mY ? mY - y : (y >= mY + mHeight ? y - (mY + mHeight - 1) : 0);
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

bool DrawLog::Load(const std::string& path)
{
    std::ifstream file(path);
    if (!file || !ReadFramePng(path + ".png", &mFrame) || !ReadFramePng(path + ".art.png", &mArt))
        return false;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "screen")
        {
            int is3D = 0;
            words >> mWidth >> mHeight >> is3D;
            mIs3D = is3D != 0;
        }
        else if (kind == "widget")
        {
            DrawnWidget widget;
            int depth = 0, button = 0;
            words >> widget.mIndex >> widget.mParent >> depth >> widget.mClass >> widget.mId >>
                widget.mBox.mX >> widget.mBox.mY >> widget.mBox.mWidth >> widget.mBox.mHeight >> button >>
                widget.mPicture;
            widget.mButton = button != 0;
            if (words && widget.mIndex == static_cast<int>(mWidgets.size()) && widget.mParent < widget.mIndex)
                mWidgets.push_back(widget);
        }
        else if (kind == "text")
        {
            DrawnText text;
            std::string field;
            words >> text.mSequence >> text.mWidget >> text.mBox.mX >> text.mBox.mY >> text.mBox.mWidth >>
                text.mBox.mHeight >> text.mClip.mX >> text.mClip.mY >> text.mClip.mWidth >>
                text.mClip.mHeight >> text.mRed >> text.mGreen >> text.mBlue >> text.mAlpha >> text.mFont >>
                field;
            text.mText = Unescape(field);
            if (words && text.mWidget < static_cast<int>(mWidgets.size()))
                mTexts.push_back(text);
        }
        else if (kind == "picture")
        {
            DrawnPicture picture;
            int mirror = 0;
            words >> picture.mSequence >> picture.mWidget >> picture.mBox.mX >> picture.mBox.mY >>
                picture.mBox.mWidth >> picture.mBox.mHeight >> picture.mClip.mX >> picture.mClip.mY >>
                picture.mClip.mWidth >> picture.mClip.mHeight >> mirror >> picture.mSource.mX >>
                picture.mSource.mY >> picture.mSource.mWidth >> picture.mSource.mHeight >>
                picture.mImageWidth >> picture.mImageHeight >> picture.mPicture;
            picture.mMirror = mirror != 0;
            if (words && picture.mWidget < static_cast<int>(mWidgets.size()) && !picture.mSource.Empty())
                mPictures.push_back(picture);
        }
        else if (kind == "drawn")
        {
            int index = -1, sequence = -1;
            words >> index >> sequence;
            if (words && index >= 0 && index < static_cast<int>(mWidgets.size()))
                mWidgets[static_cast<size_t>(index)].mDrawn = sequence;
        }
    }
    if (mWidth <= 0 || mHeight <= 0 || mFrame.mWidth != mWidth || mFrame.mHeight != mHeight ||
        mArt.mWidth != mWidth || mArt.mHeight != mHeight)
        return false;
    MarkPasses();
    return true;
}

void DrawLog::MarkPasses()
{
    for (size_t i = 0; i < mTexts.size(); ++i)
        for (size_t j = i + 1; j < mTexts.size() && !mTexts[i].mPass; ++j)
            if (mTexts[j].mText == mTexts[i].mText && std::abs(mTexts[j].mBox.mX - mTexts[i].mBox.mX) <= 3 &&
                std::abs(mTexts[j].mBox.mY - mTexts[i].mBox.mY) <= 3)
            {
                mTexts[i].mPass = true;
                mTexts[i].mPassOf = static_cast<int>(j);
            }
    // A pass of a pass belongs to the text the later pass belongs to.
    for (size_t i = mTexts.size(); i-- > 0;)
        if (mTexts[i].mPassOf >= 0 && mTexts[static_cast<size_t>(mTexts[i].mPassOf)].mPassOf >= 0)
            mTexts[i].mPassOf = mTexts[static_cast<size_t>(mTexts[i].mPassOf)].mPassOf;
}

const DrawnWidget* DrawLog::WidgetOf(const DrawnText& text) const
{
    return text.mWidget >= 0 ? &mWidgets[static_cast<size_t>(text.mWidget)] : nullptr;
}

bool DrawLog::Within(int descendant, int widget) const
{
    for (int at = descendant; at >= 0; at = mWidgets[static_cast<size_t>(at)].mParent)
        if (at == widget)
            return true;
    return false;
}

bool DrawLog::DrawnAfter(const DrawnWidget& widget, const DrawnText& text) const
{
    return widget.mDrawn >= 0 ? widget.mDrawn > text.mSequence : widget.mIndex > text.mWidget;
}

double RelativeLuminance(uint32_t rgb)
{
    auto linear = [](uint32_t channel)
    {
        const double c = static_cast<double>(channel & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

double ContrastRatio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double FaceContrast(const Frame& frame, const Frame& art, const Box& box, uint32_t rgb, int alpha,
                    const std::function<bool(int, int)>& leftOut)
{
    const Box around =
        Box{box.mX - kRimReach, box.mY - kRimReach, box.mWidth + 2 * kRimReach, box.mHeight + 2 * kRimReach}
            .Intersection(Box{0, 0, frame.mWidth, frame.mHeight});
    if (around.Empty())
        return 1;
    const auto index = [&](int x, int y)
    {
        return static_cast<size_t>(y - around.mY) * static_cast<size_t>(around.mWidth) +
               static_cast<size_t>(x - around.mX);
    };
    std::vector<char> face(static_cast<size_t>(around.mWidth) * static_cast<size_t>(around.mHeight), 0);
    std::vector<double> faceLuminances, rimLuminances;
    for (int y = around.mY; y < around.mY + around.mHeight; ++y)
        for (int x = around.mX; x < around.mX + around.mWidth; ++x)
        {
            if (leftOut && leftOut(x, y))
                continue;
            const uint32_t shown = At(frame, x, y);
            const uint32_t under = At(art, x, y);
            // The face laid over the art, or over a darker rim of the text's own that lies under it.
            bool inFace = true;
            for (int shift = 0; shift <= 16 && inFace; shift += 8)
            {
                const int value = static_cast<int>((shown >> shift) & 0xFF);
                const int laid = static_cast<int>((rgb >> shift) & 0xFF) * alpha / 255;
                const int beneath = static_cast<int>((under >> shift) & 0xFF) * (255 - alpha) / 255;
                inFace = value >= laid - kFaceTolerance && value <= laid + beneath + kFaceTolerance;
            }
            if (inFace)
            {
                face[index(x, y)] = 1;
                faceLuminances.push_back(RelativeLuminance(shown));
            }
        }
    for (int y = around.mY; y < around.mY + around.mHeight; ++y)
        for (int x = around.mX; x < around.mX + around.mWidth; ++x)
        {
            if (face[index(x, y)] || (leftOut && leftOut(x, y)))
                continue;
            bool beside = false;
            for (int dy = -kRimReach; dy <= kRimReach && !beside; ++dy)
                for (int dx = -kRimReach; dx <= kRimReach && !beside; ++dx)
                    beside = Contains(around, x + dx, y + dy) && face[index(x + dx, y + dy)];
            if (beside)
                rimLuminances.push_back(RelativeLuminance(At(frame, x, y)));
        }
    if (faceLuminances.empty() || rimLuminances.empty())
        return 1;
    return ContrastRatio(Median(faceLuminances), Median(rimLuminances));
}

bool LoadScreenCheckContext(const std::string& dataFolder, ScreenCheckContext* context)
{
    const std::string images = dataFolder + "/images/";
    // The manifest: each picture's file is its group's default folder and its name, as PNG.
    std::ifstream manifest(dataFolder + "/properties/resources.xml");
    if (!manifest)
        return false;
    auto attribute = [](const std::string& line, const std::string& name)
    {
        const size_t start = line.find(" " + name + "=\"");
        if (start == std::string::npos)
            return std::string();
        const size_t from = start + name.size() + 3;
        const size_t end = line.find('"', from);
        return end == std::string::npos ? std::string() : line.substr(from, end - from);
    };
    std::string line, folder;
    while (std::getline(manifest, line))
    {
        if (line.find("<SetDefaults ") != std::string::npos)
            folder = attribute(line, "path");
        if (line.find("<Image ") == std::string::npos)
            continue;
        const std::string id = attribute(line, "id");
        Frame picture;
        if (id.empty() ||
            !ReadPicture(dataFolder + "/" + folder + "/" + attribute(line, "path") + ".png", &picture))
            continue;
        Box opaque{picture.mWidth, picture.mHeight, 0, 0};
        int right = -1, bottom = -1;
        for (int y = 0; y < picture.mHeight; ++y)
            for (int x = 0; x < picture.mWidth; ++x)
                if ((At(picture, x, y) >> 24) != 0)
                {
                    opaque.mX = std::min(opaque.mX, x);
                    opaque.mY = std::min(opaque.mY, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        opaque.mWidth = right - opaque.mX + 1;
        opaque.mHeight = bottom - opaque.mY + 1;
        context->mOpaque[id] = right < 0 ? Box{} : opaque;
        context->mPaths[id] = dataFolder + "/" + folder + "/" + attribute(line, "path") + ".png";
        if (id == "IMAGE_HINT_DLG" || id == "IMAGE_HINT_DLG_TOP" || id == "IMAGE_HINT_DLG_TOP_REV")
            context->mTips[id] = FindTip(picture, id == "IMAGE_HINT_DLG_TOP_REV");
    }
    if (context->mTips.size() != 3)
        return false;
    Frame hook, reel, meter;
    if (ReadPicture(images + "FishGame/grapple.png", &hook))
    {
        context->mHookWidth = hook.mWidth / 3; // three cels in a row
        context->mHookHeight = hook.mHeight;
    }
    if (ReadPicture(images + "FishGame/reel.png", &reel))
        context->mReelRadius = reel.mWidth / 2;
    if (ReadPicture(images + "match3/progress_bar.png", &meter))
    {
        context->mMeterWidth = meter.mWidth;
        context->mMeterHeight = meter.mHeight;
    }
    std::ifstream properties(dataFolder + "/properties/default.xml");
    if (!properties)
        return false;
    while (std::getline(properties, line))
    {
        const size_t id = line.find("<String id=\"");
        const size_t idEnd = id == std::string::npos ? id : line.find("\">", id + 12);
        const size_t end = idEnd == std::string::npos ? idEnd : line.find("</String>", idEnd);
        if (end == std::string::npos)
            continue;
        const std::string key = line.substr(id + 12, idEnd - id - 12);
        context->mTextKeys[Normalised(XmlDecoded(line.substr(idEnd + 2, end - idEnd - 2)))] = key;
    }
    return true;
}

ScreenCheckResult CheckScreen(const DrawLog& log, const ScreenCheckContext& context)
{
    ScreenCheckResult result;
    result.mLowestContrast = 1e9;
    const Box screen = ScreenBox(log);
    for (const DrawnWidget& widget : log.mWidgets)
    {
        Box drawn = widget.mBox;
        const auto opaque = context.mOpaque.find(widget.mPicture);
        // A picture of several cels shows one at a time, inside the widget.
        if (opaque != context.mOpaque.end())
            drawn = Box{widget.mBox.mX + opaque->second.mX, widget.mBox.mY + opaque->second.mY,
                        opaque->second.mWidth, opaque->second.mHeight}
                        .Intersection(widget.mBox);
        const Box inside = drawn.Intersection(screen);
        if (!drawn.Empty() && (inside.mWidth != drawn.mWidth || inside.mHeight != drawn.mHeight))
            result.mProblems.push_back(widget.mClass + " " + std::to_string(widget.mId) + " at " +
                                       Describe(drawn) + " runs off the screen");
    }

    std::vector<const DrawnText*> texts;
    for (const DrawnText& text : log.mTexts)
    {
        if (text.mPass)
            continue;
        if (!Visible(log, text).Empty())
            texts.push_back(&text);
        else if (CutByScreen(log, text) && !MovesWithSprite(context, log, text))
        {
            // Written wholly beyond the screen's edge, which alone cuts it: a text no one can read.
            const DrawnWidget* widget = log.WidgetOf(text);
            result.mProblems.push_back("text " + Quote(text) + " of " +
                                       (widget != nullptr ? widget->mClass : std::string("-")) + " at " +
                                       Describe(text.mBox) + " runs off the screen");
        }
    }
    std::vector<Box> boxes;
    std::vector<Box> extents;
    std::vector<int> plates;
    std::vector<std::vector<Cover>> covers;
    for (const DrawnText* text : texts)
    {
        const size_t index = static_cast<size_t>(text - log.mTexts.data());
        const DrawnWidget* widget = log.WidgetOf(*text);
        const bool floating = widget != nullptr && EndsWith(widget->mClass, "BonusText");
        boxes.push_back(text->mBox);
        extents.push_back(Extent(log, index));
        plates.push_back(floating || MovesWithSprite(context, log, *text) ? -1
                                                                          : PlateOf(log, context, index));
        covers.push_back(CoversOf(log, context, *text));
    }
    auto hidden = [&](size_t i)
    { return [&, i](int x, int y) { return HiddenBy(covers[i], x, y) != nullptr; }; };

    for (size_t i = 0; i < texts.size(); ++i)
    {
        const DrawnText& text = *texts[i];
        const DrawnWidget* widget = log.WidgetOf(text);
        const std::string who = widget != nullptr ? widget->mClass : std::string("-");
        const Box visible = Visible(log, text);
        std::vector<Box> others;
        for (size_t j = 0; j < texts.size(); ++j)
            if (j != i)
                others.push_back(boxes[j]);
        // Hidden by what was drawn over it: nothing of it shows. (A text in a colour that hardly differs from
        // the art is not hidden: it is the faint text the contrast check is for.)
        bool shows = false;
        for (int y = visible.mY; y < visible.mY + visible.mHeight && !shows; ++y)
            for (int x = visible.mX; x < visible.mX + visible.mWidth && !shows; ++x)
                shows = !hidden(i)(x, y);
        if (!shows)
            continue;
        // Peeking out from under a widget drawn over part of it.
        Box under;
        const DrawnWidget* coverer = nullptr;
        for (int y = visible.mY; y < visible.mY + visible.mHeight; ++y)
            for (int x = visible.mX; x < visible.mX + visible.mWidth; ++x)
                if (const DrawnWidget* by = HiddenBy(covers[i], x, y))
                {
                    coverer = coverer != nullptr ? coverer : by;
                    const Box pixel{x, y, 1, 1};
                    if (under.Empty())
                        under = pixel;
                    const int right = std::max(under.mX + under.mWidth, x + 1);
                    const int bottom = std::max(under.mY + under.mHeight, y + 1);
                    under = Box{std::min(under.mX, x), std::min(under.mY, y), right - std::min(under.mX, x),
                                bottom - std::min(under.mY, y)};
                }
        if (coverer != nullptr && under.mWidth > kOverlapSlack && under.mHeight > kOverlapSlack)
            result.mProblems.push_back("text " + Quote(text) + " of " + who + " peeks out from under " +
                                       coverer->mClass + " at " + Describe(coverer->mBox));
        const bool moving = MovesWithSprite(context, log, text);
        const bool floating = widget != nullptr && EndsWith(widget->mClass, "BonusText");
        if (CutByScreen(log, text) && !moving)
            result.mProblems.push_back("text " + Quote(text) + " of " + who + " at " + Describe(text.mBox) +
                                       " runs off the screen");
        else if (!moving && !floating)
        {
            std::vector<Box> otherExtents;
            for (size_t j = 0; j < texts.size(); ++j)
                if (j != i)
                    otherExtents.push_back(extents[j]);
            int borderX = 0, borderY = 0;
            if (InkOnScreenEdge(log, extents[i], text.mClip, otherExtents))
                result.mProblems.push_back("text " + Quote(text) + " of " + who + " at " +
                                           Describe(extents[i]) + " is cut by the screen's edge");
            else if (BorderAtScreenEdge(log, extents[i], text.mClip, &borderX, &borderY))
                result.mProblems.push_back("text " + Quote(text) + " of " + who + " at " +
                                           Describe(extents[i]) +
                                           " stands on a plate cut by the screen's edge at (" +
                                           std::to_string(borderX) + ", " + std::to_string(borderY) + ")");
        }
        if (plates[i] >= 0)
        {
            const DrawnPicture& plate = log.mPictures[static_cast<size_t>(plates[i])];
            const Box shown = ShownPart(log, context, plate);
            if (!Inside(extents[i], shown, kPlateSlack))
                result.mProblems.push_back("text " + Quote(text) + " of " + who + " at " +
                                           Describe(extents[i]) + " runs off its plate " + plate.mPicture +
                                           " at " + Describe(shown));
        }
        // Counts a text's contrast and notes a problem when it is below the minimum.
        const auto judge = [&](double ratio, double minimum, const char* kind, const char* against)
        {
            ++result.mTextsChecked;
            result.mLowestContrast = std::min(result.mLowestContrast, ratio);
            if (ratio >= minimum)
                return;
            std::ostringstream problem;
            problem.precision(2);
            problem << std::fixed << kind << " " << Quote(text) << " of " << who << " at "
                    << Describe(text.mBox) << ": contrast " << ratio << ":1 " << against;
            result.mProblems.push_back(problem.str());
        };
        if (floating && text.mAlpha >= kFloatingAlpha && Named(context.mRimmedTexts, log, text))
        {
            const double ratio =
                FaceContrast(log.mFrame, log.mArt, visible,
                             static_cast<uint32_t>(text.mRed << 16 | text.mGreen << 8 | text.mBlue),
                             text.mAlpha, hidden(i));
            judge(ratio, context.mMinimumFloatingContrast, "floating text", "between its face and its rim");
        }
        if (text.mAlpha == 255 && !floating)
        {
            const double ratio = ContrastRatio(
                RelativeLuminance(static_cast<uint32_t>(text.mRed << 16 | text.mGreen << 8 | text.mBlue)),
                MedianArtLuminance(log, visible, hidden(i)));
            judge(ratio, context.mMinimumContrast, "text", "against the art behind it");
        }
        // Under a button: the text's ink where a button is, away from the other texts. A text written after
        // the button was drawn lies on top of it, a label on it (a name plate on a door).
        for (const DrawnWidget& button : log.mWidgets)
        {
            if (!button.mButton || (widget != nullptr && log.Within(widget->mIndex, button.mIndex)) ||
                !log.DrawnAfter(button, text))
                continue;
            // The button's own label, written over it once more by the screen it stands on.
            const bool ownLabel = std::any_of(
                log.mTexts.begin(), log.mTexts.end(),
                [&](const DrawnText& t) { return t.mWidget == button.mIndex && t.mText == text.mText; });
            if (!ownLabel && Overlaps(visible, button.mBox) &&
                InkIn(log, visible.Intersection(button.mBox), others, hidden(i)))
                result.mProblems.push_back("text " + Quote(text) + " of " + who + " lies under the button " +
                                           button.mClass + " " + std::to_string(button.mId) + " at " +
                                           Describe(button.mBox));
        }
        // Over another text: boxes that meet where both show and there is ink.
        for (size_t j = i + 1; j < texts.size(); ++j)
        {
            // Two texts of one plate on one line: a gap between them (pieces of one coloured string, in one
            // font and abutting, are one text).
            const Box& a = texts[i]->mBox;
            const Box& b = texts[j]->mBox;
            const int gap = std::max(a.mX, b.mX) - std::min(a.mX + a.mWidth, b.mX + b.mWidth);
            const int sharedRows = std::min(a.mY + a.mHeight, b.mY + b.mHeight) - std::max(a.mY, b.mY);
            const bool pieces = gap <= 1 && a.mY == b.mY && texts[i]->mFont == texts[j]->mFont;
            if (plates[i] >= 0 && plates[i] == plates[j] && sharedRows > kOverlapSlack && gap >= 0 &&
                gap < kLineGap * std::min(a.mHeight, b.mHeight) && !pieces)
                result.mProblems.push_back("text " + Quote(text) + " of " + who + " and text " +
                                           Quote(*texts[j]) + " run together on their plate, " +
                                           std::to_string(gap) + " px apart");
            const Box both = visible.Intersection(Visible(log, *texts[j]));
            if (Overlaps(visible, Visible(log, *texts[j])) &&
                InkIn(log, both, {}, [&](int x, int y) { return hidden(i)(x, y) || hidden(j)(x, y); }))
                result.mProblems.push_back("text " + Quote(text) + " of " + who + " and text " +
                                           Quote(*texts[j]) + " overlap at " + Describe(both));
        }
    }
    CheckPointers(log, context, &result);
    CheckDialogButtons(log, context, &result);
    if (result.mTextsChecked == 0)
        result.mLowestContrast = 0;
    return result;
}
} // namespace e2e
