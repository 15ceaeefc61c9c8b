// Tests of VexaMatrix3, VexaTransform2D and Transform: products in the stated order, the step order of
// VexaTransform2D, and when a Transform stays simple or becomes complex.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Transform.h"

using namespace Vexa;

namespace
{
// Takes exactly nine values in row order, so the first three fill row 0 of m.m.
VexaMatrix3 MakeMatrix(std::initializer_list<float> values)
{
    VexaMatrix3 m;
    auto it = values.begin();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m.m[i][j] = *it++;
    return m;
}

// A tolerance of 0 demands exact equality and any other uses EXPECT_NEAR. The message gives the
// row and then the column, so "element 12" is row 1, column 2.
void ExpectMatrix(const VexaMatrix3& m, std::initializer_list<float> values, float tolerance = 0.0f)
{
    auto it = values.begin();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            if (tolerance == 0.0f)
                EXPECT_EQ(m.m[i][j], *it) << "element " << i << j;
            else
                EXPECT_NEAR(m.m[i][j], *it, tolerance) << "element " << i << j;
            ++it;
        }
}
} // namespace

// With 1..9 loaded row by row, m01 is row 0, column 1, which holds 2. A column-major layout would
// put 4 there instead.
TEST(VexaMatrix3Test, NamedElementsAreRowMajor)
{
    VexaMatrix3 m = MakeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(m.m01, 2.0f);
    EXPECT_EQ(m.m02, 3.0f);
    EXPECT_EQ(m.m12, 6.0f);
    EXPECT_EQ(m.m20, 7.0f);
}

TEST(VexaMatrix3Test, ProductIsRowTimesColumn)
{
    VexaMatrix3 a = MakeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9});
    VexaMatrix3 b = MakeMatrix({9, 8, 7, 6, 5, 4, 3, 2, 1});
    // Each entry is a row of a times a column of b. For example, m00 = 1*9 + 2*6 + 3*3 = 30.
    ExpectMatrix(a * b, {30, 24, 18, 84, 69, 54, 138, 114, 90});
}

TEST(VexaMatrix3Test, ProductAccumulatesInSinglePrecisionInOrder)
{
    // 1e8 + 1 - 1e8: accumulated left to right in float the 1 is lost (gives 0); any other order or a wider
    // accumulator would give 1.
    VexaMatrix3 a = MakeMatrix({1e8f, 1, -1e8f, 0, 0, 0, 0, 0, 0});
    // Every row of b is (1, 0, 0), so b's first column is all ones and (a * b).m00 is just the sum
    // of a's first row.
    VexaMatrix3 b = MakeMatrix({1, 0, 0, 1, 0, 0, 1, 0, 0});
    EXPECT_EQ((a * b).m00, 0.0f);
}

TEST(VexaMatrix3Test, PointProductIgnoresBottomRow)
{
    VexaMatrix3 m;
    m.LoadIdentity();
    m.m02 = 3;
    m.m12 = 4;
    m.m22 = 2;
    // The 2-vector product adds the translation column but skips the bottom row. So (1, 1) becomes
    // (1 + 3, 1 + 4) = (4, 5), and m22 = 2 divides nothing.
    VexaVector2 p = m * VexaVector2(1, 1);
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 5.0f);

    // The 3-vector product uses all three rows, so z = 0*1 + 0*1 + 2*1 = 2.
    VexaVector3 v = m * VexaVector3(1, 1, 1);
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 5.0f);
    EXPECT_EQ(v.z, 2.0f);
}

TEST(VexaTransform2DTest, LaterStepsActLast)
{
    VexaTransform2D t;
    t.Translate(1, 0);
    t.RotateRad(3.14159274f / 2);
    // The origin is first moved to (1, 0) and then rotated by +pi/2. Rows (cos, sin) and (-sin,
    // cos) take it to (0, -1).
    VexaVector2 p = t * VexaVector2(0, 0);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);

    VexaTransform2D s;
    s.Scale(2, 3);
    s.Translate(5, 6);
    // The translation is added after the scale and is not scaled. Translating first and scaling
    // after would give (10, 18).
    ExpectMatrix(s, {2, 0, 5, 0, 3, 6, 0, 0, 1});
}

TEST(VexaTransform2DTest, RotationUsesSinglePrecisionSineAndCosine)
{
    VexaTransform2D t;
    t.RotateRad(0.5f);
    // std::cos and std::sin on a float argument call their float overloads. The zero tolerance
    // then requires the very same bits.
    ExpectMatrix(t, {std::cos(0.5f), std::sin(0.5f), 0, -std::sin(0.5f), std::cos(0.5f), 0, 0, 0, 1});
}

TEST(TransformTest, NewTransformIsIdentity)
{
    Transform t;
    ExpectMatrix(t.GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    // A new Transform starts as the identity in its simple form.
    EXPECT_FALSE(t.mComplex);
}

TEST(TransformTest, TranslationBeforeOrAfterRotation)
{
    Transform pre;
    pre.Translate(3, 4);
    EXPECT_EQ(pre.mPreTransX, 3.0f);
    EXPECT_EQ(pre.mPreTransY, 4.0f);
    // On a fresh Transform, Translate is stored as a pre-translation.
    ExpectMatrix(pre.GetMatrix(), {1, 0, 3, 0, 1, 4, 0, 0, 1});

    const float a = 0.7f;
    VexaTransform2D rotation;
    rotation.RotateRad(a);
    VexaTransform2D translation;
    translation.Translate(3, 4);

    // Once a rotation is set, Translate goes to the post-translation. The matrix is then
    // translation * rotation, which rotates first and then moves.
    Transform post;
    post.RotateRad(a);
    post.Translate(3, 4);
    EXPECT_EQ(post.mPostTransX, 3.0f);
    EXPECT_EQ(post.mPreTransX, 0.0f);
    VexaMatrix3 expectedPost = translation * rotation;
    ExpectMatrix(post.GetMatrix(), {expectedPost.m00, expectedPost.m01, expectedPost.m02, expectedPost.m10,
                                    expectedPost.m11, expectedPost.m12, 0, 0, 1});

    // Rotating after the pre-translation keeps mPreTransX. The matrix becomes rotation *
    // translation: move by (3, 4), then rotate.
    pre.RotateRad(a);
    EXPECT_EQ(pre.mPreTransX, 3.0f);
    VexaMatrix3 expectedPre = rotation * translation;
    ExpectMatrix(pre.GetMatrix(),
                 {expectedPre.m00, expectedPre.m01, expectedPre.m02, expectedPre.m10, expectedPre.m11,
                  expectedPre.m12, 0, 0, 1},
                 1e-5f);
}

// Rotation angles add up even across a post-translation: 0.25 + 0.5 = 0.75. The transform stays
// simple.
TEST(TransformTest, RotationsAccumulateAcrossPostTranslation)
{
    Transform t;
    t.RotateRad(0.25f);
    t.Translate(7, 8);
    t.RotateRad(0.5f);
    EXPECT_FALSE(t.mComplex);
    EXPECT_EQ(t.mRotation, 0.75f);
    EXPECT_EQ(t.mPostTransX, 7.0f);
}

// A single mirror in x stays simple as mScaleX = -1. A second mirror makes the transform complex,
// and the two mirrors cancel to the identity.
TEST(TransformTest, MirrorStaysSimpleOnce)
{
    Transform t;
    t.Scale(-1, 1);
    EXPECT_FALSE(t.mComplex);
    EXPECT_TRUE(t.mHasScale);
    EXPECT_EQ(t.mScaleX, -1.0f);

    t.Scale(-1, 1);
    EXPECT_TRUE(t.mComplex);
    ExpectMatrix(t.GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(TransformTest, StepsThatMakeTheTransformComplex)
{
    struct Case
    {
        const char* name;
        // Each captureless lambda in the table converts to this plain function pointer.
        void (*build)(Transform&);
    };
    const Case cases[] = {
        {"negative y scale", [](Transform& t) { t.Scale(1, -1); }},
        {"x scale -2", [](Transform& t) { t.Scale(-2, 1); }},
        {"scale after rotation",
         [](Transform& t)
         {
             t.RotateRad(1);
             t.Scale(2, 2);
         }},
        {"rotation after scale",
         [](Transform& t)
         {
             t.Scale(2, 2);
             t.RotateRad(1);
         }},
        {"scale after pre-translation",
         [](Transform& t)
         {
             t.Translate(1, 0);
             t.Scale(2, 2);
         }},
    };
    for (const Case& c : cases)
    {
        Transform t;
        c.build(t);
        // Every case is built on a fresh Transform, so no step carries over from one case to the
        // next.
        EXPECT_TRUE(t.mComplex) << c.name;
    }
}

// After the transform becomes complex, its matrix matches VexaTransform2D running the same steps,
// so the earlier scale is kept.
TEST(TransformTest, ComplexTransformKeepsEarlierSimpleForm)
{
    Transform t;
    t.Scale(2, 2);
    t.RotateRad(0.5f);
    VexaTransform2D expected;
    expected.Scale(2, 2);
    expected.RotateRad(0.5f);
    ExpectMatrix(t.GetMatrix(), {expected.m00, expected.m01, expected.m02, expected.m10, expected.m11,
                                 expected.m12, 0, 0, 1});
}

// A translation after a scale is stored unscaled as the post-translation, giving the same matrix
// as the VexaTransform2D scale-then-translate case.
TEST(TransformTest, ScaleThenTranslateStaysSimple)
{
    Transform t;
    t.Scale(2, 3);
    t.Translate(5, 6);
    EXPECT_FALSE(t.mComplex);
    EXPECT_EQ(t.mPostTransX, 5.0f);
    EXPECT_EQ(t.mPostTransY, 6.0f);
    ExpectMatrix(t.GetMatrix(), {2, 0, 5, 0, 3, 6, 0, 0, 1});
}

TEST(TransformTest, RotateDegStoresSinglePrecisionPi)
{
    Transform t;
    t.RotateDeg(180);
    // RotateDeg(180) stores radians. 3.14159274f is the float nearest pi, and the value is
    // compared exactly.
    EXPECT_EQ(t.mRotation, 3.14159274f);
}

// The starting state is a Transform that a y mirror made complex. Reset must clear both the
// complex and the scale flags.
TEST(TransformTest, ResetReturnsToSimpleIdentity)
{
    Transform t;
    t.Scale(1, -1);
    t.Reset();
    EXPECT_FALSE(t.mComplex);
    EXPECT_FALSE(t.mHasScale);
    ExpectMatrix(t.GetMatrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}
