// The demo rooms' backgrounds (the things placed in them are pictograms, RoomWriter.cpp).
#pragma once

#include <string>

#include "demodata/Art.h"

namespace demodata
{
// Room backgrounds, drawn over the whole canvas.
void PaintStudy(Canvas& canvas);
void PaintCellar(Canvas& canvas);
void PaintGallery(Canvas& canvas);
} // namespace demodata
