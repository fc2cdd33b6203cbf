/*
 * Scales an int by a ratio through a 64-bit product, dividing magnitudes and putting the sign back
 * last.
 */
#include "core/layout/muldiv.h"

#include <cstdlib>
#include <limits>

namespace glintra {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t num = static_cast<std::uint64_t>(product < 0 ? -product : product);
    // Widened before negating, since the lowest int has no positive counterpart in 32 bits.
    const std::uint64_t den = static_cast<std::uint64_t>(c < 0 ? -static_cast<std::int64_t>(c) : c);
    // For -11 * 72 / 96, (792 + 48) / 96 gives 8, returned as -8.
    const std::uint64_t q = (num + den / 2) / den;  // rounds halves up in magnitude
    const std::int64_t result = negative ? -static_cast<std::int64_t>(q) : static_cast<std::int64_t>(q);
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(result);
}

}  // namespace glintra
