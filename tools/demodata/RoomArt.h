// Pictures of the demo rooms: the room backgrounds and the small objects placed in them (things to find,
// bonus items, animated items and clutter), each a simple recognisable drawing on a transparent ground.
#pragma once

#include <string>

#include "Art.h"

namespace demodata
{
// The object pictures the rooms use, by name ("key", "cup", ...). Animated ones are a row of cels.
struct ObjectPicture
{
    const char* mName;
    int mWidth; // whole picture
    int mHeight;
    int mCels; // cels in one row; 1 for a still picture
    void (*mPaint)(Canvas& canvas, int cel, const Vexa::TRect<int>& celRect);
};

// The row of an object picture, or null.
const ObjectPicture* FindObjectPicture(const std::string& name);

// Room backgrounds, drawn over the whole canvas.
void PaintStudy(Canvas& canvas);
void PaintCellar(Canvas& canvas);
void PaintGallery(Canvas& canvas);
} // namespace demodata
