// Arithmetic as the suite's effect tables expect it: Round takes halves to the even
// neighbour, Trunc cuts toward zero, and the extended type is the 80-bit long double.
#pragma once

#include <cmath>
#include <cstdint>

namespace zant {

using Extended = long double;

// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline int64_t Round(long double x) { return static_cast<int64_t>(std::nearbyintl(x)); }
inline int64_t Round(double x) { return static_cast<int64_t>(std::nearbyint(x)); }
inline int64_t Round(float x) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(x))); }
// Cuts toward zero (2.7 -> 2, -2.7 -> -2).
inline int64_t Trunc(long double x) { return static_cast<int64_t>(x); }
inline int64_t Trunc(double x) { return static_cast<int64_t>(x); }
inline int64_t Trunc(float x) { return static_cast<int64_t>(x); }

// Clamps an integer into 0..255.
constexpr int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace zant
