// The placeholder pictures of the resource images: one row per IMAGE_ id with its file, size, cel grid,
// manifest animation attributes and the painter that draws it.
#pragma once

#include <cstdint>
#include <string>

#include "demodata/Art.h"

namespace demodata
{
// The state a button picture shows, for painters that draw several looks of one thing.
enum class Look
{
    Normal,
    Over,
    Down,
    Disabled,
    Active,
    ActiveOver
};

struct ImageRow;
// Draws one cel of a picture into the cel's rectangle of the canvas.
using Painter = void (*)(Canvas& canvas, const ImageRow& row, int cel, const Vexa::TRect<int>& celRect);

struct ImageRow
{
    const char* mId;
    const char* mFile; // data-folder path without extension; the picture is written as PNG
    int mWidth;        // whole picture, all cels
    int mHeight;
    int mRows; // cel grid
    int mCols;
    const char* mManifest; // extra manifest attributes (animation), "" for none
    Painter mPainter;
    const char* mCaption; // text some painters show (the mini-game buttons: the key of the game's name), ""
                          // for none
    uint32_t mColor;      // main colour of the picture
    Look mLook;
};

// The row of an id, or null.
const ImageRow* FindImageRow(const std::string& id);

// Transparent margins around what a picture's painter draws in each cel, for pictures the game places
// partly off the screen or over their neighbours.
struct ImagePadding
{
    const char* mId;
    int mLeft;
    int mTop;
    int mRight;
    int mBottom;
};
// The margins of an id: none for most.
ImagePadding FindImagePadding(const std::string& id);

// ---- Painters (ImagePainters.cpp) ----
void PaintButton(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintPlaque(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintBoxFrame(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintHallway(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintMenuBackground(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintSidebar(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintPanel(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintDoor(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintDoorDisabled(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintElevatorDoor(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintLight(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintEye(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintEyeClosing(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintHintRing(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintCard(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintKnobs(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintPointer(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintLogo(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintArrow(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintCheckbox(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintSliderTrack(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintSliderThumb(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintFuse(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintLamp(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintTitle(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintChains(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintFigure(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintTileSlot(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintGameButton(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintNamePlate(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
void PaintHintDialog(Canvas&, const ImageRow&, int, const Vexa::TRect<int>&);
} // namespace demodata
