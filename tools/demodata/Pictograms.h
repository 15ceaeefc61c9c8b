// Pictures of things from the system's colour pictogram font (fonts-noto-color-emoji, rendered through
// the platform layer): every object the rooms show, to find or as clutter, is the pictogram of what its name
// says. A pictogram is looked up by a short name ("teapot", "key", ...), trimmed to its visible pixels and
// sized so that its longer side has the asked number of pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "PlatformPictogram.h"

namespace demodata
{
// A picture as the platform renders it (its pixel format is stated there).
using PixelPicture = Platform::Pictogram;

// Whether the pictogram font is there; without it the writers that use pictograms fail: this tells why on
// stderr and answers false.
bool RequirePictograms();

// The pictogram of the name with its longer side `size` pixels, or an empty picture for an unknown name or
// a font without that glyph. Repeated asks are answered from a cache.
const PixelPicture& Pictogram(const std::string& name, int size);

// How large the thing is in the world, so that a room shows a coin smaller than a bucket.
enum class Bulk
{
    Small,
    Middling,
    Large
};
Bulk PictogramBulk(const std::string& name);

// How a picture is placed: centred on (mX, mY), turned by mAngle radians (clockwise on screen), stretched
// by mScaleX and mScaleY, its colours times mShade (1 unchanged, 0 black) and its alpha times mAlpha.
struct Placement
{
    float mX = 0;
    float mY = 0;
    float mAngle = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mShade = 1;
    float mAlpha = 1;
};

// Draws the picture into the canvas (bilinear sampling, source-over blending).
void DrawPicture(Canvas& canvas, const PixelPicture& picture, const Placement& placement);

// How an animated thing's four cels move, keeping its place: crouching to hop, flapping its wings,
// swaying, or swinging on a thread. Cel 0 is the thing at rest; the other cels show nothing outside its
// clickable pixels, since the game's hit test reads cel 0 whatever cel is shown.
enum class Motion
{
    Hop,
    Flap,
    Sway,
    Dangle
};
constexpr int kCels = 4;

// The pictogram as a still picture turned by angle radians (the picture just large enough to hold it), or
// as one row of the four cels of its motion, each cel the picture with a margin for the motion: the very
// pixels the writers below put in the file. An empty picture for an unknown pictogram. Repeated asks are
// answered from a cache.
const PixelPicture& TurnedPictogram(const std::string& pictogram, int size, float angle);
const PixelPicture& PictogramCels(const std::string& pictogram, int size, Motion motion);

// Writes the picture as "<file>.png".
bool WritePicture(Output& out, const std::string& file, const PixelPicture& picture);

// Writes the pictogram as a still picture "<file>.png", turned by angle radians, or as its row of cels.
// False, with a message, for an unknown pictogram.
bool WritePictogram(Output& out, const std::string& file, const std::string& pictogram, int size,
                    float angle = 0);
bool WritePictogramCels(Output& out, const std::string& file, const std::string& pictogram, int size,
                        Motion motion);

// A soft shadow on the ground under an object standing at (x, bottom), width w.
void GroundShadow(Canvas& canvas, float x, float bottom, float w, float strength);
} // namespace demodata
