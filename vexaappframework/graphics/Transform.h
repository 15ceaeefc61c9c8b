// Transform: a 2D placement kept in a cheap simple form (translate, rotate or scale, translate) while it can,
// with its matrix computed only when asked for.
#pragma once

#include "graphics/VexaTransform2D.h"

namespace Vexa
{
// Simple form: translate by the pre-translation, then rotate by mRotation or scale by (mScaleX, mScaleY)
// about the origin, then translate by the post-translation. A simple transform never holds both a rotation
// and a scale; with a scale its pre-translation is (0, 0), its y scale is not negative and its x scale is not
// negative or exactly -1. A step the simple form cannot hold makes the transform complex: from then on only
// mMatrix describes it, until Reset. Graphics reads the simple fields directly to pick the cheapest blit.
class Transform
{
public:
    mutable VexaTransform2D mMatrix{false};
    mutable bool mMatrixStale;
    bool mComplex;
    bool mHasRotation;
    bool mHasScale;
    float mPreTransX, mPreTransY;
    float mPostTransX, mPostTransY;
    float mScaleX, mScaleY;
    float mRotation; // radians

    Transform() { Reset(); }

    void Reset()
    {
        mMatrixStale = true;
        mComplex = false;
        mHasRotation = false;
        mHasScale = false;
        mPreTransX = mPreTransY = 0.0f;
        mPostTransX = mPostTransY = 0.0f;
        mScaleX = mScaleY = 1.0f;
        mRotation = 0.0f;
    }

    void Translate(float tx, float ty)
    {
        if (mComplex)
        {
            mMatrix.Translate(tx, ty);
            return;
        }
        mMatrixStale = true;
        if (mHasRotation || mHasScale)
        {
            mPostTransX += tx;
            mPostTransY += ty;
        }
        else
        {
            mPreTransX += tx;
            mPreTransY += ty;
        }
    }

    // Rotations of the simple form add up into one angle, even across a post-translation added between them.
    void RotateRad(float rot)
    {
        if (!mComplex && mHasScale)
            MakeComplex();
        if (mComplex)
        {
            mMatrix.RotateRad(rot);
            return;
        }
        mMatrixStale = true;
        mHasRotation = true;
        mRotation += rot;
    }

    void RotateDeg(float deg) { RotateRad(deg * 3.14159274f / 180.0f); }

    void Scale(float sx, float sy)
    {
        if (!mComplex)
        {
            bool staysSimple = !mHasRotation && mPreTransX == 0.0f && mPreTransY == 0.0f &&
                               (sx >= 0.0f || mScaleX * sx == -1.0f) && sy >= 0.0f;
            if (staysSimple)
            {
                mMatrixStale = true;
                mHasScale = true;
                mScaleX *= sx;
                mScaleY *= sy;
                return;
            }
            MakeComplex();
        }
        mMatrix.Scale(sx, sy);
    }

    const VexaTransform2D& GetMatrix() const
    {
        CalcMatrix();
        return mMatrix;
    }

    void MakeComplex()
    {
        if (mComplex)
            return;
        mComplex = true;
        CalcMatrix();
    }

    // Rebuilds mMatrix from the simple form: post-translation x (scale or rotation) x pre-translation.
    void CalcMatrix() const
    {
        if (!mMatrixStale)
            return;
        mMatrixStale = false;
        mMatrix.LoadIdentity();
        mMatrix.m02 = mPreTransX;
        mMatrix.m12 = mPreTransY;
        mMatrix.m22 = 1.0f;
        if (mHasScale)
        {
            mMatrix.m00 = mScaleX;
            mMatrix.m11 = mScaleY;
        }
        else if (mHasRotation)
            mMatrix.RotateRad(mRotation);
        if (mPostTransX != 0.0f || mPostTransY != 0.0f)
            mMatrix.Translate(mPostTransX, mPostTransY);
    }
};
} // namespace Vexa
