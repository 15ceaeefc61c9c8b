// kelvRect: the bounding rectangle of a particle system's live particles, grown point by point.
#pragma once

namespace Kelv
{
class kelvRect
{
public:
    float x1;
    float y1;
    float x2;
    float y2;
    bool bClean; // no point taken in since the last Clear; the edges mean nothing then

    kelvRect() : x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f), bClean(true) {}

    void Clear() { bClean = true; }

    void Encapsulate(float x, float y)
    {
        if (bClean)
        {
            x1 = x2 = x;
            y1 = y2 = y;
            bClean = false;
            return;
        }
        if (x < x1)
            x1 = x;
        if (x > x2)
            x2 = x;
        if (y < y1)
            y1 = y;
        if (y > y2)
            y2 = y;
    }
};
} // namespace Kelv
