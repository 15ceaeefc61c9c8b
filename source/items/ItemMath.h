// Integer helpers of the scene items: 32-bit results that wrap instead of overflowing, and float to int
// truncation that stays defined for values no int can hold.
#pragma once

#include <cmath>
#include <cstdint>

namespace GameItems
{
// The low 32 bits of a wider result, as a 32-bit program would keep them.
inline int Wrap32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Truncation toward zero; NaN gives 0 and values beyond the int range give its nearest end. Item numbers
// come from data files, so a damaged file must not reach an undefined conversion.
inline int TruncToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(value);
}
} // namespace GameItems
