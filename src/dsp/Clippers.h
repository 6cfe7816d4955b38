#pragma once

#include "dsp/FastMath.h"
#include "dsp/ForceInline.h"
#include "dsp/LaneMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// The four clipper curves with first-order antiderivative anti-aliasing, shared by the
// feedback network and the output clipper.
//
// The anti-aliased output (F(x) − F(x1)) / (x − x1) is the mean of the curve between the
// previous input x1 and the input x. Formed literally it cancels catastrophically in float
// for nearby inputs, so each curve computes that mean in a form that stays well conditioned:
// the piecewise-linear curves as a length-weighted mean of their linear pieces, the
// saturating ones through log1p of the ratio of their denominators. Every value is within a
// few float steps of the full scale t of the double-precision antiderivative difference, and
// the functions are branch-free so that a run of samples vectorises.
namespace orvane
{
enum class ClipperType { none = 0, foldback = 1, hardClip = 2, saturate = 3, tube = 4 };

namespace clippers
{
    constexpr float sameInputBelow = 1.0e-7f;   // closer inputs take the curve at their middle
    constexpr float thresholdFloor = 1.0e-6f;   // at or below it the shaped curves output 0
    constexpr float tubePositive = 0.7f;        // the tube's threshold factors by sign
    constexpr float tubeNegative = 1.3f;

    namespace detail
    {
        using lanes::select;
        using lanes::minOf;
        using lanes::maxOf;
        using lanes::absOf;

        // floor for the fold's period count, without a float-to-int conversion so that a loop of
        // it vectorises: adding 1.5 · 2^23 rounds to an integer; beyond 2^22 every float is one
        template <typename T>
        ORVANE_ALWAYS_INLINE T floorOf (T v) noexcept
        {
            constexpr float integersFrom = 4194304.0f;
            constexpr float rounder = 12582912.0f;
            const T rounded = (v + rounder) - rounder;
            const T down = select (rounded > v, rounded - 1.0f, rounded);
            return select (absOf (v) < integersFrom, down, v);
        }

        // x's place within the fold's period of 4t; perPeriod is 1 / (4t), which a loop hoists
        template <typename T>
        ORVANE_ALWAYS_INLINE T foldPhase (T x, T t, T perPeriod) noexcept
        {
            return x - 4.0f * t * floorOf (x * perPeriod);
        }

        template <typename T>
        ORVANE_ALWAYS_INLINE T fold (T x, T t, T perPeriod) noexcept
        {
            const T a = foldPhase (x, t, perPeriod);
            return select (a <= t, a, select (a <= 3.0f * t, 2.0f * t - a, a - 4.0f * t));
        }

        // the fold's antiderivative, in forms that do not cancel near the corners
        template <typename T>
        ORVANE_ALWAYS_INLINE T foldIntegral (T x, T t, T perPeriod) noexcept
        {
            const T a = foldPhase (x, t, perPeriod);
            const T rising = 0.5f * a * a;
            const T falling = t * t - 0.5f * (a - 2.0f * t) * (a - 2.0f * t);
            const T back = 0.5f * (a - 4.0f * t) * (a - 4.0f * t);
            return select (a <= t, rising, select (a <= 3.0f * t, falling, back));
        }

        template <typename T>
        ORVANE_ALWAYS_INLINE T saturate (T x, T t) noexcept { return t * x / (absOf (x) + t); }

        template <typename T>
        ORVANE_ALWAYS_INLINE T tubeThreshold (T x, T t) noexcept { return select (x >= 0.0f, tubePositive * t, tubeNegative * t); }

        // F(x) − F(x1) for one threshold, with p = |x1| and q = |x|: t·(q − p) − t²·ln((t + q) / (t + p)),
        // the ratio kept apart from 1 + u so that it cannot round to 0
        template <typename T>
        ORVANE_ALWAYS_INLINE T saturateDifference (T p, T q, T t) noexcept
        {
            const T r = 1.0f / (t + p);
            return t * (q - p) - t * t * fastmath::log1pWithOf ((q - p) * r, (t + q) * r);
        }

        template <typename T>
        ORVANE_ALWAYS_INLINE auto nearlySame (T x1, T x) noexcept { return absOf (x - x1) < sameInputBelow; }

        // a / b where `first` holds, else c / d: the quotients a lane does not keep are never
        // formed, so that one division serves both (a clipper's run is bound by its divisions)
        template <typename T, typename M>
        ORVANE_ALWAYS_INLINE T quotient (M first, T a, T b, T c, T d) noexcept
        {
            return select (first, a, c) / select (first, b, d);
        }
    } // namespace detail

    inline float curve (ClipperType type, float x, float t) noexcept
    {
        switch (type)
        {
            case ClipperType::foldback: return std::abs (x) <= t ? x : detail::fold (x, t, 0.25f / t);
            case ClipperType::hardClip: return std::min (std::max (x, -t), t);
            case ClipperType::saturate: return detail::saturate (x, t);
            case ClipperType::tube:     return detail::saturate (x, detail::tubeThreshold (x, t));
            case ClipperType::none:     break;
        }

        return x;
    }

    // The means below are written once for a float and for vector lanes (dsp/LaneMath.h).
    template <typename T>
    ORVANE_ALWAYS_INLINE T meanFoldback (T x1, T x, T t) noexcept
    {
        using namespace detail;
        const T perPeriod = 0.25f / t, perHalfPeriod = 0.5f / t;
        const T lo = minOf (x, x1), hi = maxOf (x, x1);

        // over two segments or more the antiderivative difference is well conditioned
        const T acrossSum = foldIntegral (x, t, perPeriod) - foldIntegral (x1, t, perPeriod);

        // shorter spans hold at most one corner, and a linear piece's mean is its middle's value
        const T corner = minOf (maxOf (t + 2.0f * t * floorOf ((hi - t) * perHalfPeriod), lo), hi);
        const T below = corner - lo, above = hi - corner;
        const T withinSum = below * fold (0.5f * (lo + corner), t, perPeriod)
                            + above * fold (0.5f * (corner + hi), t, perPeriod);

        const auto across = hi - lo >= 2.0f * t;
        const T mean = select (across, acrossSum, withinSum) / select (across, x - x1, below + above);
        const T result = select (nearlySame (x1, x), fold (0.5f * (x + x1), t, perPeriod), mean);
        return select (t <= thresholdFloor, T (0.0f), result);
    }

    template <typename T>
    ORVANE_ALWAYS_INLINE T meanHardClip (T x1, T x, T t) noexcept
    {
        using namespace detail;
        const T lo = minOf (x, x1), hi = maxOf (x, x1);
        const T low = minOf (maxOf (lo, -t), t), high = minOf (maxOf (hi, -t), t);
        const T belowLength = maxOf (minOf (hi, -t) - lo, T (0.0f));
        const T aboveLength = maxOf (hi - maxOf (lo, t), T (0.0f));
        const T middleLength = high - low;
        const T mean = (t * (aboveLength - belowLength) + middleLength * 0.5f * (low + high))
                       / (belowLength + middleLength + aboveLength);
        const T mid = 0.5f * (x + x1);
        return select (nearlySame (x1, x), minOf (maxOf (mid, -t), t), mean);
    }

    template <typename T>
    ORVANE_ALWAYS_INLINE T meanSaturate (T x1, T x, T t) noexcept
    {
        using namespace detail;
        const T mid = 0.5f * (x + x1);
        const T result = quotient (nearlySame (x1, x), t * mid, absOf (mid) + t,
                                   saturateDifference (absOf (x1), absOf (x), t), x - x1);
        return select (t <= thresholdFloor, T (0.0f), result);
    }

    template <typename T>
    ORVANE_ALWAYS_INLINE T meanTube (T x1, T x, T t) noexcept
    {
        using namespace detail;
        const T p = absOf (x1), q = absOf (x);
        const T tau1 = tubeThreshold (x1, t), tau = tubeThreshold (x, t);

        // on one side one threshold holds throughout; across zero each side has its own, and the
        // difference is that of the antiderivative t·m − t²·ln(1 + m/t) at m = q and m = p. Either
        // way q's logarithm is one call on the arguments its form picks, so that a run pays two
        // logarithms a sample rather than one for each form
        const auto positive = x >= 0.0f;
        const auto oneSide = (x1 >= 0.0f) == positive;
        const T inverse = (1.0f / tubePositive) / t, inverse1 = (1.0f / tubeNegative) / t;
        const T inverseQ = select (positive, inverse, inverse1), inverseP = select (positive, inverse1, inverse);
        const T r = 1.0f / (tau + p);
        const T uQ = q * inverseQ, uP = p * inverseP;
        const T logQ = fastmath::log1pWithOf (select (oneSide, (q - p) * r, uQ), select (oneSide, (tau + q) * r, 1.0f + uQ));
        const T logP = fastmath::log1pWithOf (uP, T (1.0f + uP));
        const T lead = select (oneSide, tau * (q - p), tau * q);
        const T tail = select (oneSide, T (0.0f), tau1 * p - tau1 * tau1 * logP);
        const T difference = (lead - tau * tau * logQ) - tail;
        const T mid = 0.5f * (x + x1), tauMid = tubeThreshold (mid, t);
        const T result = quotient (nearlySame (x1, x), tauMid * mid, absOf (mid) + tauMid, difference, x - x1);
        return select (t <= thresholdFloor, T (0.0f), result);
    }

    // The mean for a type known where it is compiled, for loops over one clipper.
    template <ClipperType type, typename T>
    ORVANE_ALWAYS_INLINE T meanOf (T x1, T x, T t) noexcept
    {
        if constexpr (type == ClipperType::foldback) return meanFoldback (x1, x, t);
        if constexpr (type == ClipperType::hardClip) return meanHardClip (x1, x, t);
        if constexpr (type == ClipperType::saturate) return meanSaturate (x1, x, t);
        if constexpr (type == ClipperType::tube)     return meanTube (x1, x, t);
        return 0.5f * (x + x1);
    }

    // A clipper's memory: its last input, 0 in place of a non-finite one so that one bad
    // sample does not poison the next.
    struct Memory
    {
        float input = 0.0f;
    };

    template <typename T>
    ORVANE_ALWAYS_INLINE T finiteOrZero (T x) noexcept { return lanes::select (lanes::absOf (x) <= FLT_MAX, x, T (0.0f)); }

    namespace detail
    {
        // a loop of its own over plain arrays: merged into the loop that gathers the
        // predecessors, the larger curves no longer vectorise
        template <ClipperType type>
        ORVANE_ALWAYS_INLINE void meansOver (const float* previous, const float* x, int n, float t, float* out) noexcept
        {
            for (int i = 0; i < n; ++i)
                out[i] = meanOf<type> (previous[i], x[i], t);
        }
    } // namespace detail

    // processRun below, for a per-target body to take in where it runs many short runs: a
    // call of processRun is a dispatch to the target's loop, and over a run of twenty samples
    // that costs as much as the run. `previous` is scratch of n floats. Each sample's
    // predecessor is gathered first, so that the means run over whole vectors without a
    // scalar remainder for the one sample that reads the memory.
    ORVANE_ALWAYS_INLINE void processRunInPlace (ClipperType type, const float* x, int n, Memory& m, float t,
                                                 float* previous, float* out) noexcept
    {
        previous[0] = m.input;

        for (int i = 1; i < n; ++i)
            previous[i] = finiteOrZero (x[i - 1]);

        switch (type)
        {
            case ClipperType::foldback: detail::meansOver<ClipperType::foldback> (previous, x, n, t, out); break;
            case ClipperType::hardClip: detail::meansOver<ClipperType::hardClip> (previous, x, n, t, out); break;
            case ClipperType::saturate: detail::meansOver<ClipperType::saturate> (previous, x, n, t, out); break;
            case ClipperType::tube:     detail::meansOver<ClipperType::tube> (previous, x, n, t, out); break;
            case ClipperType::none:     detail::meansOver<ClipperType::none> (previous, x, n, t, out); break;
        }

        m.input = finiteOrZero (x[n - 1]);
    }

    // process over n ≥ 1 samples: out[i] is the anti-aliased value of x[i]; the memory is
    // updated in every case.
    void processRun (ClipperType, const float* x, int n, Memory&, float t, float* out) noexcept;

    // One anti-aliased sample.
    inline float process (ClipperType type, float x, Memory& m, float t) noexcept
    {
        float out;
        processRun (type, &x, 1, m, t, &out);
        return out;
    }

    // Threshold from a slot's Rate (Hz): -48 dB at 0 Hz to 0 dB at 20 Hz.
    float thresholdForRate (float rateHz) noexcept;

    // Make-up gain for a threshold: min(0.5 / t, 4).
    float makeUpFor (float threshold) noexcept;
}
} // namespace orvane
