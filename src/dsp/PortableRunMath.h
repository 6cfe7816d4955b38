#pragma once

#include "dsp/ForceInline.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Sine, cosine and exp2 of a float, for a loop over a sweep's sections. They give what
// PortableMath.h's forms give (the value in double, rounded once to float), and the same on
// every platform, but they are plain arithmetic: a loop of them vectorises where a loop of
// library calls cannot, so a moving sweep's 36 sections cost a few vector passes instead of
// a hundred calls. Each series is evaluated in double to a small fraction of a float's last bit.
namespace orvane::portable::run
{
namespace detail
{
    constexpr double halfPi = 1.57079632679489661923;
    constexpr double ln2 = 0.69314718055994530942;

    constexpr int maxTerm = 14;

    // 1 / n! for n up to maxTerm, the Taylor coefficients below, fixed where they are compiled
    constexpr std::array<double, maxTerm + 1> inverseFactorials = []
    {
        std::array<double, maxTerm + 1> t {};
        double f = 1.0;

        for (int n = 0; n <= maxTerm; ++n)
        {
            f *= n > 1 ? static_cast<double> (n) : 1.0;
            t[static_cast<std::size_t> (n)] = 1.0 / f;
        }

        return t;
    }();

    constexpr double inverseFactorial (int n) noexcept { return inverseFactorials[static_cast<std::size_t> (n)]; }

    // sin r for |r| ≤ π/4: the series to r^13, whose remainder is below 3e-14 of the value
    ORVANE_ALWAYS_INLINE double sinNearZero (double r) noexcept
    {
        const double z = r * r;
        double p = inverseFactorial (13);

        for (int k = 11; k >= 1; k -= 2)
            p = p * -z + inverseFactorial (k);

        return p * r;
    }

    // cos r for |r| ≤ π/4: the series to r^14
    ORVANE_ALWAYS_INLINE double cosNearZero (double r) noexcept
    {
        const double z = r * r;
        double p = inverseFactorial (14);

        for (int k = 12; k >= 0; k -= 2)
            p = p * -z + inverseFactorial (k);

        return p;
    }
} // namespace detail

// Both at once, for an angle w in [0, π], as a section's frequency always gives. The angle is
// taken to within π/4 of a multiple q of π/2, by comparisons so that the loop stays a vector
// one; a value near 0 then always comes from the sine series, which keeps its relative
// precision there.
ORVANE_ALWAYS_INLINE void sinCos (float w, float& sine, float& cosine) noexcept
{
    const double x = static_cast<double> (w);
    const double q = (x > 0.5 * detail::halfPi ? 1.0 : 0.0) + (x > 1.5 * detail::halfPi ? 1.0 : 0.0);
    const double r = x - q * detail::halfPi;
    const double s = detail::sinNearZero (r), c = detail::cosNearZero (r);
    sine = static_cast<float> (q == 0.0 ? s : (q == 1.0 ? c : -s));
    cosine = static_cast<float> (q == 0.0 ? c : (q == 1.0 ? -s : -c));
}

constexpr float exp2Limit = 16.0f;   // |x| beyond it is taken as ±16

// 2^x for |x| ≤ 16: 2^k · 2^f with k the nearest integer and |f| ≤ 1/2, where the series in
// f ln2 to the 11th power is below 3e-13 of the value. Scaling a float by 2^k is exact, so the
// product is the double value rounded once, as before it.
ORVANE_ALWAYS_INLINE float exp2 (float x) noexcept
{
    constexpr float rounder = 12582912.0f;   // 1.5 · 2^23: adding it rounds to an integer
    constexpr std::int32_t exponentBias = 127, mantissaBits = 23;
    const float clamped = x < -exp2Limit ? -exp2Limit : (x > exp2Limit ? exp2Limit : x);
    const float k = (clamped + rounder) - rounder;
    const double y = static_cast<double> (clamped - k) * detail::ln2;   // the difference is exact
    double p = detail::inverseFactorial (11);

    for (int n = 10; n >= 0; --n)
        p = p * y + detail::inverseFactorial (n);

    const std::int32_t bits = (static_cast<std::int32_t> (k) + exponentBias) << mantissaBits;
    float scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    return static_cast<float> (p) * scale;
}
} // namespace orvane::portable::run
