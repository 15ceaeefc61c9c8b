// Graphics: the drawing context (destination image, translation, clip, colour, font, draw mode and flags,
// a stack of saved states) and every drawing call that goes through it; GraphicsState, its state record;
// GraphicsAutoState, a scope guard that saves and restores the state.
#pragma once

#include <list>
#include <string>

#include "core/Color.h"
#include "core/Rect.h"

namespace Vexa
{
class Font;
class Image;
class Transform;
class VexaMatrix3;

// The state of a drawing context. The record's own default constructor sets only the clip (0, 0, 0, 0)
// and the colour (opaque black); Graphics sets the rest.
class GraphicsState
{
public:
    // Destination of every context made without one: a 0 x 0 image whose drawing does nothing.
    static Image mStaticImage;

    Image* mDestImage; // never owned
    float mTransX, mTransY;
    float mScaleX, mScaleY; // honoured only by DrawImage(image, x, y[, src]) and the calls built on it
    float mScaleOrigX, mScaleOrigY; // destination pixel about which that scale works
    TRect<int> mClipRect;           // destination pixels, translation applied
    Color mColor;
    Font* mFont;   // never owned; may be null
    int mDrawMode; // 0 normal, 1 additive; other values are handed on unchanged
    bool mColorizeImages;
    bool mFastStretch;
    bool mWriteColoredString;
    bool mLinearBlend;
    bool mIs3D;

    GraphicsState();
    GraphicsState(const GraphicsState& other) = default;
    GraphicsState& operator=(const GraphicsState& other) = default;
    void CopyStateFrom(const GraphicsState* other);
};

// A light, copyable drawing context bound to one destination image. Used by one thread at a time.
// Positions are in the caller's coordinates: integer positions become destination pixels by truncating the
// single-precision sum with the translation toward zero, float positions keep the fraction, sizes are never
// translated. Image draws pass mColor only while colorize is on (white otherwise); fills, outlines, lines
// and text always use mColor. The context clips; the destination's drawing operations receive either a
// rectangle already cut to the clip or the clip rectangle to respect.
class Graphics : public GraphicsState
{
public:
    std::list<GraphicsState> mStateStack; // saved by PushState, most recent at the back

    explicit Graphics(Image* destImage = nullptr);
    // Copies the state; the copy starts with an empty stack.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // A copy on the heap, deleted by the caller.
    Graphics* Create();
    void PushState();
    void PopState();

    void Translate(int x, int y);
    // Narrows the clip to its overlap with the translated rectangle.
    void ClipRect(int x, int y, int width, int height);
    // The translated rectangle cut to the destination, ignoring the old clip.
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const TRect<int>& rect);
    void ClearClipRect();

    void SetColor(const Color& color);
    const Color& GetColor();
    void SetFont(Font* font);
    Font* GetFont();
    void SetDrawMode(int drawMode);
    int GetDrawMode();
    void SetColorizeImages(bool colorize);
    bool GetColorizeImages();
    void SetFastStretch(bool fastStretch);
    void SetLinearBlend(bool linear);
    bool Is3D();

    // ---- Images ----
    // A null image draws nothing. The source rectangle must lie inside the image; DrawImage with a source,
    // the mirrored DrawImageMirror and DrawImageF check it, report a failed assertion and draw nothing.
    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const TRect<int>& srcRect);
    void DrawImage(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect);
    void DrawImage(Image* image, int x, int y, int width, int height);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const TRect<int>& srcRect);
    void DrawImageMirror(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect,
                         bool mirror = true);
    void DrawImageMirror(Image* image, int x, int y, const TRect<int>& srcRect, bool mirror = true);
    void DrawImageMirror(Image* image, int x, int y, bool mirror = true);
    // Angles in radians; the centre is measured from the drawn source rectangle's top-left, which is placed
    // at (x, y) before turning. Without a centre it is the source rectangle's middle.
    void DrawImageRotated(Image* image, int x, int y, double rot, const TRect<int>* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double rot, int rotCenterX, int rotCenterY,
                          const TRect<int>* srcRect = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double rot, const TRect<int>* srcRect = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double rot, float rotCenterX, float rotCenterY,
                           const TRect<int>* srcRect = nullptr);
    // The source rectangle is centred on the origin, turned by the matrix and moved to (x, y).
    void DrawImageMatrix(Image* image, const VexaMatrix3& matrix, const TRect<int>& srcRect, float x,
                         float y);
    void DrawImageTransform(Image* image, const Transform& transform, float x, float y);
    void DrawImageTransform(Image* image, const Transform& transform, const TRect<int>& srcRect, float x,
                            float y);
    void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
    // Cels count row by row; a cel outside the grid draws nothing.
    void DrawImageCel(Image* image, int x, int y, int cel);
    void DrawImageCel(Image* image, int x, int y, int column, int row);
    void DrawImageAnim(Image* image, int x, int y, int time);
    // An observer of every picture drawn upright (whole, from a source rectangle, stretched or mirrored; a
    // nine-part box counts as one picture of the box's size), set by test tools that record which picture
    // lies where; null in normal play. It is called with the context before the picture is drawn, with the
    // destination in the context's own coordinates (its translation not applied). Turned pictures are not
    // reported.
    using ImageObserver = void (*)(Graphics* g, Image* image, const TRect<int>& destRect,
                                   const TRect<int>& srcRect, bool mirror);
    static ImageObserver sImageObserver;
    // A frame of any size from the source cut into 3 x 3 parts: corners as they are, edges and centre tiled.
    void DrawImageBox(const TRect<int>& destRect, Image* image);
    void DrawImageBox(const TRect<int>& srcRect, const TRect<int>& destRect, Image* image);

    // ---- Rectangles and lines ----
    void FillRect(int x, int y, int width, int height);
    void FillRect(const TRect<int>& rect);
    // An outline covering (width + 1) x (height + 1) pixels.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const TRect<int>& rect);
    void DrawLine(int startX, int startY, int endX, int endY);
    void DrawLineAA(int startX, int startY, int endX, int endY);
    // Clips the segment in place to the clip rectangle's pixels; false when nothing is left. The ends come
    // back ordered with the upper one first.
    bool DrawLineClipHelper(double* startX, double* startY, double* endX, double* endY);

    // ---- Text ----
    // The font's DrawString at (x, y) (baseline) with mColor and the clip; nothing without a font.
    void DrawString(const std::string& text, int x, int y);
    // An observer of every text drawn through DrawString (and so through every text call here), set by
    // test tools that record what a screen writes where; null in normal play. It is called with the
    // context before the text is drawn, and the text is drawn only when it returns true.
    using TextObserver = bool (*)(Graphics* g, const std::string& text, int x, int y);
    static TextObserver sTextObserver;
    // Draws (when draw is set) and measures text[offset, offset + length) with caret colour codes while
    // mWriteColoredString is on: "^RRGGBB^" sets red, green and blue (alpha stays), "^oldclr^" returns to
    // oldColor (-1: the current colour), "^^" is one caret. Justification -1 left, 0 centred, 1 right in
    // width. Returns the width. The colour of the last code stays set. Without a font: 0, nothing drawn.
    int WriteString(const std::string& text, int x, int y, int width = -1, int justification = -1,
                    bool draw = true, int offset = 0, int length = -1, int oldColor = -1);
    // Text broken into lines of at most rect width (at spaces, newlines, or inside a word too long), the
    // first baseline at rect y + ascent - ascent padding. lineSpacing -1: the font's; maxChars < 0: no
    // limit; lastWidth (may be null) gives the first line's indent on entry and the last line's width on
    // return; maxWidth (may be null) receives the widest line. Returns the block's height. The colour is
    // the same after the call as before.
    int WriteWordWrapped(const TRect<int>& rect, const std::string& text, int lineSpacing = -1,
                         int justification = -1, int* maxWidth = nullptr, int maxChars = -1,
                         int* lastWidth = nullptr);
    // What WriteWordWrapped would return in a rectangle of that width, drawing nothing.
    int GetWordWrappedHeight(int width, const std::string& text, int lineSpacing = -1,
                             int* maxWidth = nullptr);

private:
    int DeviceX(int x) const { return static_cast<int>(static_cast<float>(x) + mTransX); }
    int DeviceY(int y) const { return static_cast<int>(static_cast<float>(y) + mTransY); }
    const Color& ImageColor() const;
    bool SourceInside(Image* image, const TRect<int>& srcRect);
    // Tells the image observer, if any, of a picture about to be drawn (not while a nine-part box draws
    // its parts).
    void ObserveImage(Image* image, const TRect<int>& destRect, const TRect<int>& srcRect, bool mirror);
    void DrawImageTransformHelper(Image* image, const Transform& transform, const TRect<int>& srcRect,
                                  float x, float y, bool subPixel);
    bool WriteWordWrappedHelper(const std::string& text, int x, int y, int width, int justification,
                                int offset, int length, int oldColor, int maxChars, int* lineWidth);
};

class GraphicsAutoState
{
public:
    explicit GraphicsAutoState(Graphics* g) : mG(g) { mG->PushState(); }
    ~GraphicsAutoState() { mG->PopState(); }
    GraphicsAutoState(const GraphicsAutoState&) = delete;
    GraphicsAutoState& operator=(const GraphicsAutoState&) = delete;

private:
    Graphics* mG;
};
} // namespace Vexa
