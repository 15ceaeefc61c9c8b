// VexaMatrix3: a 3x3 single-precision matrix for 2D placements, applied to points as columns (x, y, 1).
#pragma once

#include "core/VexaVector.h"

namespace Vexa
{
// Nine floats in row-major order (m00 m01 m02 / m10 m11 m12 / m20 m21 m22). A point (x, y) is the column
// (x, y, 1), so a 2D translation sits in m02 and m12. Every product is formed in single precision in the
// order written below; the build keeps the compiler from fusing multiply-adds so results are repeatable.
// The default constructor leaves the elements undefined.
class VexaMatrix3
{
public:
    union
    {
        float m[3][3];
        struct
        {
            float m00, m01, m02;
            float m10, m11, m12;
            float m20, m21, m22;
        };
    };

    VexaMatrix3() {}

    void LoadIdentity()
    {
        m00 = m11 = m22 = 1.0f;
        m01 = m02 = m10 = m12 = m20 = m21 = 0.0f;
    }

    // this x b; each element is accumulated from 0 over k = 0, 1, 2.
    VexaMatrix3 operator*(const VexaMatrix3& b) const
    {
        VexaMatrix3 r;
        for (int i = 0; i < 3; i++)
        {
            for (int j = 0; j < 3; j++)
            {
                float sum = 0.0f;
                for (int k = 0; k < 3; k++)
                    sum += m[i][k] * b.m[k][j];
                r.m[i][j] = sum;
            }
        }
        return r;
    }

    // The affine map of a point; the bottom row is not used and nothing is divided.
    VexaVector2 operator*(const VexaVector2& p) const
    {
        return VexaVector2(m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12);
    }

    VexaVector3 operator*(const VexaVector3& v) const
    {
        return VexaVector3(m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                           m20 * v.x + m21 * v.y + m22 * v.z);
    }
};
} // namespace Vexa
