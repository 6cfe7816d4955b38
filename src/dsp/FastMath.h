#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dsp/ForceInline.h"
#include "dsp/LaneMath.h"

// Branch-free float versions of log, log1p, exp and tanh for the feedback network's inner
// loops. The library's versions are calls the compiler cannot vectorise and, for log1p in
// double, several times slower than the rest of a clipper; these stay within a few units in
// the last place of them over the ranges the clippers and the feedback sum meet.
namespace orvane::fastmath
{
namespace detail
{
    using lanes::bitsOf;
    using lanes::floatOf;
    using lanes::select;

    constexpr std::int32_t sqrtHalfBits = 0x3f3504f3;   // the mantissa is taken into [√½, √2)
    constexpr float ln2High = 0.693359375f;              // ln 2 split so that e · ln2High is exact
    constexpr float ln2Low = -2.12194440e-4f;
    constexpr float log2e = 1.44269504088896341f;
    constexpr float expLimit = 88.0f;                    // exp stays finite below this

    // c[0] z^(n−1) + … + c[n−1] by Horner's rule, one multiply-add a coefficient
    template <typename T, std::size_t n>
    ORVANE_ALWAYS_INLINE T polynomial (T z, const float (&c)[n]) noexcept
    {
        T p = c[0];

        for (std::size_t i = 1; i < n; ++i)
            p = p * z + c[i];

        return p;
    }

    // log(1 + m) for m in [√½ − 1, √2 − 1], plus e · ln 2
    template <typename T>
    ORVANE_ALWAYS_INLINE T logFromParts (T m, T e) noexcept
    {
        const T z = m * m;
        const T p = polynomial (m, { 7.0376836292e-2f, -1.1514610310e-1f, 1.1676998740e-1f, -1.2420140846e-1f,
                                     1.4249322787e-1f, -1.6668057665e-1f, 2.0000714765e-1f, -2.4999993993e-1f,
                                     3.3333331174e-1f });

        const T y = m * z * p + e * ln2Low - 0.5f * z;
        return m + y + e * ln2High;
    }

    // w = 2^e · (1 + m) with 1 + m in [√½, √2)
    template <typename T>
    ORVANE_ALWAYS_INLINE auto exponentOf (T w) noexcept { return (bitsOf (w) - sqrtHalfBits) >> 23; }

    template <typename T, typename I>
    ORVANE_ALWAYS_INLINE T mantissaOf (T w, I e) noexcept { return floatOf (bitsOf (w) - e * (1 << 23)) - 1.0f; }
} // namespace detail

// The forms below are written once for a float and for vector lanes (dsp/LaneMath.h); the
// float functions after them are the ones to call on a single value.

// log(1 + u) for u > −1, given also a value w within a few ulps of 1 + u (formed however
// is most exact for the caller). Where 1 + u is near 1 the polynomial takes u itself, so
// small u keep their full relative precision; elsewhere w's rounding costs at most an ulp of
// the logarithm. No division: this sits on the feedback's sample-to-sample path.
template <typename T>
ORVANE_ALWAYS_INLINE T log1pWithOf (T u, T w) noexcept
{
    using namespace detail;
    const auto e = exponentOf (w);
    const T m = select (e == 0, u, mantissaOf (w, e));
    return logFromParts (m, lanes::toFloat (e));
}

// e^x, clamped to ±88 so that it stays finite.
template <typename T>
ORVANE_ALWAYS_INLINE T expOf (T x) noexcept
{
    using namespace detail;
    constexpr float rounder = 12582912.0f;   // adding 1.5 · 2^23 rounds to an integer in the low bits
    x = select (x < expLimit, x, T (expLimit));
    x = select (x > -expLimit, x, T (-expLimit));
    const T shifted = x * log2e + rounder;
    const T n = shifted - rounder;
    const auto exponent = bitsOf (shifted) - bitsOf (rounder);
    const T r = (x - n * ln2High) - n * ln2Low;

    const T p = detail::polynomial (r, { 1.9875691500e-4f, 1.3981999507e-3f, 8.3334519073e-3f, 4.1665795894e-2f,
                                         1.6666665459e-1f, 5.0000001201e-1f });
    const T e = p * r * r + r + 1.0f;

    return e * floatOf ((exponent + 127) * (1 << 23));
}

// tanh; NaN passes through. It sits on the feedback's sample-to-sample path, so it is one
// odd rational x·P(x²)/Q(x²), a minimax fit of tanh(√z)/√z over z in [0, 81] (relative error
// 2·10⁻⁸ before rounding), with both polynomials in Estrin's form: about half the latency of
// the exponential form 1 − 2/(e^2x + 1) it replaced, and as close to the library.
template <typename T>
ORVANE_ALWAYS_INLINE T tanhOf (T x) noexcept
{
    using detail::select;
    constexpr float saturatedFrom = 9.0f;   // 1 − tanh is below float resolution there

    const T a = select (x < 0.0f, -x, x);
    const T z = x * x;
    const T z2 = z * z;
    const T p = (9.999999794482e-01f + 1.338102521148e-01f * z)
                + z2 * ((3.495587658040e-03f + 2.060907583736e-05f * z) + 1.335465443996e-08f * z2);
    const T q = (1.0f + 4.671434080200e-01f * z)
                + z2 * ((2.587698031735e-02f + 3.285634107851e-04f * z) + 7.776555026022e-07f * z2);
    const T inside = x * p / q;
    const T saturated = select (x < 0.0f, T (-1.0f), T (1.0f));

    return select (a < saturatedFrom, inside, select (a >= saturatedFrom, saturated, x));
}

// Natural logarithm of a positive normal x.
ORVANE_ALWAYS_INLINE float log (float x) noexcept
{
    using namespace detail;
    const std::int32_t e = exponentOf (x);
    return logFromParts (mantissaOf (x, e), static_cast<float> (e));
}

ORVANE_ALWAYS_INLINE float log1pWith (float u, float w) noexcept { return log1pWithOf (u, w); }
ORVANE_ALWAYS_INLINE float log1p (float u) noexcept { return log1pWithOf (u, 1.0f + u); }
ORVANE_ALWAYS_INLINE float exp (float x) noexcept { return expOf (x); }
ORVANE_ALWAYS_INLINE float tanh (float x) noexcept { return tanhOf (x); }

// sin x for |x| ≤ π/2: its series to x^11, whose remainder there is below a float step.
ORVANE_ALWAYS_INLINE float sinQuarterTurn (float x) noexcept
{
    const float z = x * x;
    const float p = detail::polynomial (z, { -2.5052108e-8f, 2.7557319e-6f, -1.9841270e-4f, 8.3333333e-3f, -1.6666667e-1f });
    return x + x * z * p;
}
} // namespace orvane::fastmath
