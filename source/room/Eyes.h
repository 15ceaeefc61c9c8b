// GameScreens::Eyes: one hint eye of the room's sidebar: its picture and where it stands.
#pragma once

#include "core/Rect.h"

namespace Vexa
{
class Image;
}

namespace GameScreens
{
struct Eyes
{
    Vexa::Image* mImage; // not owned
    Vexa::TRect<int> mRect;

    Eyes(Vexa::Image* image, Vexa::TRect<int> rect) : mImage(image), mRect(rect) {}
};
} // namespace GameScreens
