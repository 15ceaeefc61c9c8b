// VexaTransform2D: a VexaMatrix3 that starts as the identity and grows by translation, rotation and scale.
#pragma once

#include <cmath>

#include "graphics/VexaMatrix3.h"

namespace Vexa
{
// Each step builds its own matrix and replaces the transform by step x transform, so the step added last
// acts last on points.
class VexaTransform2D : public VexaMatrix3
{
public:
    VexaTransform2D() { LoadIdentity(); }

    explicit VexaTransform2D(bool loadIdentity)
    {
        if (loadIdentity)
            LoadIdentity();
    }

    VexaTransform2D(const VexaMatrix3& mat) : VexaMatrix3(mat) {}

    VexaTransform2D& operator=(const VexaMatrix3& mat)
    {
        VexaMatrix3::operator=(mat);
        return *this;
    }

    void Translate(float tx, float ty)
    {
        VexaMatrix3 step;
        step.LoadIdentity();
        step.m02 = tx;
        step.m12 = ty;
        *this = step * *this;
    }

    void RotateRad(float rot)
    {
        VexaMatrix3 step;
        step.LoadIdentity();
        float c = std::cos(rot);
        float s = std::sin(rot);
        step.m00 = c;
        step.m01 = s;
        step.m10 = -s;
        step.m11 = c;
        *this = step * *this;
    }

    void Scale(float sx, float sy)
    {
        VexaMatrix3 step;
        step.LoadIdentity();
        step.m00 = sx;
        step.m11 = sy;
        *this = step * *this;
    }
};
} // namespace Vexa
