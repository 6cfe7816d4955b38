#pragma once

#include <cmath>

// The C library's float functions disagree from platform to platform in their last bits
// (glibc's and MinGW's differ on most inputs), and a coefficient one step off moves a deep
// notch or a feedback loop audibly far. Evaluated in double and rounded once to float, their
// results agree, so the engine sounds the same wherever it is built. Block-rate use only:
// the per-sample paths have their own polynomials (FastMath.h).
namespace orvane::portable
{
inline float sin (float x) noexcept { return static_cast<float> (std::sin (static_cast<double> (x))); }
inline float cos (float x) noexcept { return static_cast<float> (std::cos (static_cast<double> (x))); }
inline float exp (float x) noexcept { return static_cast<float> (std::exp (static_cast<double> (x))); }
inline float exp2 (float x) noexcept { return static_cast<float> (std::exp2 (static_cast<double> (x))); }
inline float log2 (float x) noexcept { return static_cast<float> (std::log2 (static_cast<double> (x))); }
inline float pow (float x, float y) noexcept
{
    return static_cast<float> (std::pow (static_cast<double> (x), static_cast<double> (y)));
}

// the double forms differ by a last bit at most, far below anything a float path can hear
inline double sin (double x) noexcept { return std::sin (x); }
inline double cos (double x) noexcept { return std::cos (x); }
inline double exp (double x) noexcept { return std::exp (x); }
inline double exp2 (double x) noexcept { return std::exp2 (x); }
inline double log2 (double x) noexcept { return std::log2 (x); }
} // namespace orvane::portable
