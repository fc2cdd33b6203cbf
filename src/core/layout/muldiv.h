#pragma once
#include <cstdint>

namespace glintra {

// a * b / c without overflow, rounded to the nearest integer with halves away
// from zero. Like the platform's MulDiv, a zero divisor or a result outside
// 32 bits gives -1.
int MulDiv(int a, int b, int c);

}  // namespace glintra
