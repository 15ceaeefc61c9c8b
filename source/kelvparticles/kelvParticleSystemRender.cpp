// Drawing particle systems through Graphics, and the clip polygon's point test.
#include "kelvparticles/kelvParticleSystem.h"

#include "app/VexaAppBase.h"
#include "core/Color.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/Transform.h"
#include "kelvparticles/kelvMath.h"

// Exact in 128 bits; only points near the ends of the int range give products beyond 64 bits, and those
// keep their sign.
int64_t isLeft(Vexa::TPoint<int> a, Vexa::TPoint<int> b, Vexa::TPoint<int> c)
{
    // The cross product of b−a and c−a: zero when c is on the line through a and b, opposite signs
    // on its two sides; a=(0,0), b=(10,0), c=(0,5) gives 10·5 − 0·0 = 50, and c=(0,−5) gives −50.
    const __int128 area =
        static_cast<__int128>(static_cast<int64_t>(b.mX) - a.mX) * (static_cast<int64_t>(c.mY) - a.mY) -
        static_cast<__int128>(static_cast<int64_t>(c.mX) - a.mX) * (static_cast<int64_t>(b.mY) - a.mY);
    if (area > INT64_MAX)
        return INT64_MAX;
    if (area < INT64_MIN)
        return INT64_MIN;
    return static_cast<int64_t>(area);
}

namespace Kelv
{

// Counts the edges that cross the point's row, so the list must end with its first point again.
// For the square (0,0),(10,0),(10,10),(0,10),(0,0) and the point (5,5), only edge (10,0)→(10,10)
// counts, with isLeft 50, so winding is 1 and the point is inside.
bool kelvParticleSystem::wn_PnPoly(Vexa::TPoint<int> point)
{
    int winding = 0;
    const auto& v = mClipPolygon;
    for (size_t i = 0; i + 1 < v.size(); ++i)
    {
        // Each edge's lower end is inclusive and its upper end exclusive, so a vertex exactly on
        // the point's row is counted once.
        if (v[i].mY <= point.mY)
        {
            if (v[i + 1].mY > point.mY && isLeft(v[i], v[i + 1], point) > 0)
                ++winding;
        }
        else if (v[i + 1].mY <= point.mY && isLeft(v[i], v[i + 1], point) < 0)
            --winding;
    }
    return winding != 0;
}

void kelvParticleSystem::Render(Vexa::Graphics* g)
{
    Vexa::Image* image = mInfo.mImage;
    if (image == nullptr)
        return;

    const int oldDrawMode = g->GetDrawMode();
    // mAdditive 1 draws in mode 1 and mAdditive 0 in mode 0, whatever mode was set before; the old
    // mode comes back at the end.
    if (mAdditive != 0 && oldDrawMode == 0)
        g->SetDrawMode(1);
    if (mAdditive != 1 && oldDrawMode == 1)
        g->SetDrawMode(0);
    g->SetColorizeImages(true);
    const Vexa::Color oldColor = g->GetColor();

    // Appending the first point adds the closing edge for this draw, and it is popped at the end.
    // Three points become four and turn clipping on, while one or two points never clip.
    const bool closed = mClipPolygon.size() > 2;
    if (closed)
        mClipPolygon.push_back(mClipPolygon.front());
    const bool clip = mClipPolygon.size() >= 4;
    const bool is3D = Vexa::gVexaAppBase != nullptr && Vexa::gVexaAppBase->Is3DAccelerated();
    const float width = static_cast<float>(image->GetWidth());
    const float height = static_cast<float>(image->GetHeight());

    for (int i = 0; i < mParticlesAlive; ++i)
    {
        const kelvParticle& p = mParticles[i];
        const float x = p.mLocation.x + mTransX;
        const float y = p.mLocation.y + mTransY;
        if (clip && !wn_PnPoly(Vexa::TPoint<int>(TruncateWithin(x, INT32_MAX), TruncateWithin(y, INT32_MAX))))
            continue;

        // ARGB with alpha in the top byte: 0x80FF4020 gives red 255, green 64, blue 32 and alpha
        // 128.
        const uint32_t argb = p.mColor.GetHWColor();
        g->SetColor(Vexa::Color(static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                                static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24)));
        Vexa::Transform transform;
        transform.RotateRad(p.mSpin * p.mAge);
        transform.Scale(p.mSize, p.mSize);

        if (is3D)
            g->DrawImageTransformF(image, transform, x, y);
        else if (mAdditive == 1)
        {
            // Additive sprites without the 3D path are stretched blits: no rotation.
            const int left = TruncateWithin(x + width * p.mSize / -2.0f, kFarCoordinate);
            // The sprite is centred on the particle: width 32 at size 1.5 is drawn 48 wide,
            // starting at x − 24.
            const int top = TruncateWithin(y + height * p.mSize / -2.0f, kFarCoordinate);
            g->DrawImage(image, left, top, TruncateWithin(width * p.mSize, kFarCoordinate),
                         TruncateWithin(height * p.mSize, kFarCoordinate));
        }
        else
            g->DrawImageTransform(image, transform, x, y);
    }

    if (closed)
        mClipPolygon.pop_back();
    g->SetColor(oldColor);
    g->SetColorizeImages(false);
    g->SetDrawMode(oldDrawMode);
}
} // namespace Kelv
