// VexaVector2 and VexaVector3 arithmetic.
#include "core/VexaVector.h"

#include <gtest/gtest.h>

using Vexa::VexaVector2;

TEST(VexaVectorTest, NormalizeLeavesVectorAndZeroAlone)
{
    VexaVector2 aVector(3, 4);
    // Normalize returns a new vector: (3,4) has magnitude 5, which gives (0.6, 0.8), and aVector
    // itself keeps (3,4).
    VexaVector2 aUnit = aVector.Normalize();
    EXPECT_FLOAT_EQ(aUnit.x, 0.6f);
    EXPECT_FLOAT_EQ(aUnit.y, 0.8f);
    EXPECT_EQ(aVector.x, 3.0f);
    EXPECT_EQ(aVector.y, 4.0f);

    // The zero vector normalizes to zero instead of dividing by a zero magnitude.
    VexaVector2 aZero = VexaVector2(0, 0).Normalize();
    EXPECT_EQ(aZero.x, 0.0f);
    EXPECT_EQ(aZero.y, 0.0f);
}

TEST(VexaVectorTest, ArithmeticAndMagnitude)
{
    VexaVector2 aVector(3, 4);
    EXPECT_EQ(aVector.Magnitude(), 5.0f);
    EXPECT_EQ(aVector.MagnitudeSquared(), 25.0f);
    // Perp turns (x,y) into (-y,x), a quarter turn, so (3,4) gives (-4,3).
    EXPECT_EQ(aVector.Perp().x, -4.0f);
    EXPECT_EQ(aVector.Perp().y, 3.0f);

    VexaVector2 aScaled = aVector * 2.0f;
    EXPECT_EQ(aScaled.x, 6.0f);
    EXPECT_EQ(aScaled.y, 8.0f);
    VexaVector2 aHalved = aVector / 2.0f;
    EXPECT_EQ(aHalved.x, 1.5f);
    EXPECT_EQ(aHalved.y, 2.0f);
    VexaVector2 aDiff = aVector - VexaVector2(1, 1);
    EXPECT_EQ(aDiff.x, 2.0f);
    EXPECT_EQ(aDiff.y, 3.0f);

    // The compound operators work in place and build on each other: (3,4)+(1,2)=(4,6), then minus
    // (2,2) gives (2,4), then times 0.5 gives (1,2).
    aVector += VexaVector2(1, 2);
    EXPECT_EQ(aVector.x, 4.0f);
    EXPECT_EQ(aVector.y, 6.0f);
    aVector -= VexaVector2(2, 2);
    EXPECT_EQ(aVector.x, 2.0f);
    EXPECT_EQ(aVector.y, 4.0f);
    aVector *= 0.5f;
    EXPECT_EQ(aVector.x, 1.0f);
    EXPECT_EQ(aVector.y, 2.0f);

    Vexa::VexaVector3 aVector3(1, 2, 3);
    EXPECT_EQ(aVector3.x, 1.0f);
    EXPECT_EQ(aVector3.y, 2.0f);
    EXPECT_EQ(aVector3.z, 3.0f);
}
