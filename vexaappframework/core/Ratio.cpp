// Ratio: reduction by Euclid's algorithm and integer comparison and scaling.
#include "core/Ratio.h"

namespace Vexa
{

namespace
{
// Products are formed in 64 bits so that large screen sizes cannot overflow; a zero divisor gives 0.
int64_t DivideOrZero(int64_t theDividend, int64_t theDivisor)
{
    return theDivisor == 0 ? 0 : theDividend / theDivisor;
}
} // namespace

void Ratio::Set(int32_t theNumerator, int32_t theDenominator)
{
    int64_t a = theNumerator;
    int64_t b = theDenominator;
    while (b != 0)
    {
        int64_t aRemainder = a % b;
        a = b;
        b = aRemainder;
    }
    mNumerator = static_cast<int32_t>(DivideOrZero(theNumerator, a));
    mDenominator = static_cast<int32_t>(DivideOrZero(theDenominator, a));
}

bool Ratio::operator<(const Ratio& theRatio) const
{
    // A term whose divisor is 0 is false, so n:0 compares as larger than every ratio with a denominator.
    bool aFirst =
        mDenominator != 0 && int64_t(mNumerator) * theRatio.mDenominator / mDenominator < theRatio.mNumerator;
    bool aSecond = theRatio.mDenominator != 0 &&
                   mNumerator < int64_t(theRatio.mNumerator) * mDenominator / theRatio.mDenominator;
    return aFirst || aSecond;
}

int operator*(int theValue, const Ratio& theRatio)
{
    return static_cast<int>(DivideOrZero(int64_t(theValue) * theRatio.mNumerator, theRatio.mDenominator));
}

} // namespace Vexa
