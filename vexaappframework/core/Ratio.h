// Ratio: a fraction kept in lowest terms, used for screen aspect ratios (default 1:1).
#pragma once

#include <cstdint>

namespace Vexa
{

class Ratio
{
public:
    int32_t mNumerator;
    int32_t mDenominator;

    Ratio() : mNumerator(1), mDenominator(1) {}

    // Stores the fraction divided by the greatest common divisor of the signed values (C-style remainder),
    // so -4:6 and 4:-6 both become -2:3, 7:0 becomes 1:0 and 0:0 stays 0:0.
    void Set(int32_t theNumerator, int32_t theDenominator);

    // Integer comparison: a*d' div d < c', or a < c*d div d'. A term that would divide by a
    // zero denominator is false.
    bool operator<(const Ratio& theRatio) const;
};

// theValue * numerator div denominator; 0 when the denominator is 0.
int operator*(int theValue, const Ratio& theRatio);

} // namespace Vexa
