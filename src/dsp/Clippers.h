#pragma once

#include "dsp/FastMath.h"
#include "dsp/ForceInline.h"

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
        // floor for the fold's period count, without a float-to-int conversion so that a loop of
        // it vectorises: adding 1.5 · 2^23 rounds to an integer; beyond 2^22 every float is one
        ORVANE_ALWAYS_INLINE float floorOf (float v) noexcept
        {
            constexpr float integersFrom = 4194304.0f;
            constexpr float rounder = 12582912.0f;
            const float rounded = (v + rounder) - rounder;
            const float down = rounded > v ? rounded - 1.0f : rounded;
            return std::abs (v) < integersFrom ? down : v;
        }

        // x's place within the fold's period of 4t; perPeriod is 1 / (4t), which a loop hoists
        ORVANE_ALWAYS_INLINE float foldPhase (float x, float t, float perPeriod) noexcept
        {
            return x - 4.0f * t * floorOf (x * perPeriod);
        }

        ORVANE_ALWAYS_INLINE float fold (float x, float t, float perPeriod) noexcept
        {
            const float a = foldPhase (x, t, perPeriod);
            return a <= t ? a : (a <= 3.0f * t ? 2.0f * t - a : a - 4.0f * t);
        }

        // the fold's antiderivative, in forms that do not cancel near the corners
        ORVANE_ALWAYS_INLINE float foldIntegral (float x, float t, float perPeriod) noexcept
        {
            const float a = foldPhase (x, t, perPeriod);
            const float rising = 0.5f * a * a;
            const float falling = t * t - 0.5f * (a - 2.0f * t) * (a - 2.0f * t);
            const float back = 0.5f * (a - 4.0f * t) * (a - 4.0f * t);
            return a <= t ? rising : (a <= 3.0f * t ? falling : back);
        }

        ORVANE_ALWAYS_INLINE float saturate (float x, float t) noexcept { return t * x / (std::abs (x) + t); }
        inline float tubeThreshold (float x, float t) noexcept { return x >= 0.0f ? tubePositive * t : tubeNegative * t; }

        // F(x) − F(x1) for one threshold, with p = |x1| and q = |x|: t·(q − p) − t²·ln((t + q) / (t + p)),
        // the ratio kept apart from 1 + u so that it cannot round to 0
        ORVANE_ALWAYS_INLINE float saturateDifference (float p, float q, float t) noexcept
        {
            const float r = 1.0f / (t + p);
            return t * (q - p) - t * t * fastmath::log1pWith ((q - p) * r, (t + q) * r);
        }

        inline bool nearlySame (float x1, float x) noexcept { return std::abs (x - x1) < sameInputBelow; }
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

    ORVANE_ALWAYS_INLINE float meanFoldback (float x1, float x, float t) noexcept
    {
        using namespace detail;
        const float perPeriod = 0.25f / t, perHalfPeriod = 0.5f / t;
        const float lo = std::min (x, x1), hi = std::max (x, x1);

        // over two segments or more the antiderivative difference is well conditioned
        const float acrossSum = foldIntegral (x, t, perPeriod) - foldIntegral (x1, t, perPeriod);

        // shorter spans hold at most one corner, and a linear piece's mean is its middle's value
        const float corner = std::min (std::max (t + 2.0f * t * floorOf ((hi - t) * perHalfPeriod), lo), hi);
        const float below = corner - lo, above = hi - corner;
        const float withinSum = below * fold (0.5f * (lo + corner), t, perPeriod)
                                + above * fold (0.5f * (corner + hi), t, perPeriod);

        const bool across = hi - lo >= 2.0f * t;
        const float mean = (across ? acrossSum : withinSum) / (across ? x - x1 : below + above);
        const float result = nearlySame (x1, x) ? fold (0.5f * (x + x1), t, perPeriod) : mean;
        return t <= thresholdFloor ? 0.0f : result;
    }

    ORVANE_ALWAYS_INLINE float meanHardClip (float x1, float x, float t) noexcept
    {
        const float lo = std::min (x, x1), hi = std::max (x, x1);
        const float low = std::min (std::max (lo, -t), t), high = std::min (std::max (hi, -t), t);
        const float belowLength = std::max (std::min (hi, -t) - lo, 0.0f);
        const float aboveLength = std::max (hi - std::max (lo, t), 0.0f);
        const float middleLength = high - low;
        const float mean = (t * (aboveLength - belowLength) + middleLength * 0.5f * (low + high))
                           / (belowLength + middleLength + aboveLength);
        const float mid = 0.5f * (x + x1);
        return detail::nearlySame (x1, x) ? std::min (std::max (mid, -t), t) : mean;
    }

    ORVANE_ALWAYS_INLINE float meanSaturate (float x1, float x, float t) noexcept
    {
        using namespace detail;
        const float mean = saturateDifference (std::abs (x1), std::abs (x), t) / (x - x1);
        const float result = nearlySame (x1, x) ? saturate (0.5f * (x + x1), t) : mean;
        return t <= thresholdFloor ? 0.0f : result;
    }

    ORVANE_ALWAYS_INLINE float meanTube (float x1, float x, float t) noexcept
    {
        using namespace detail;
        const float p = std::abs (x1), q = std::abs (x);
        const float tau1 = tubeThreshold (x1, t), tau = tubeThreshold (x, t);

        // on one side one threshold holds throughout; across zero each side has its own, and the
        // difference is that of the antiderivative t·m − t²·ln(1 + m/t) at m = q and m = p. Either
        // way q's logarithm is one call on the arguments its form picks, so that a run pays two
        // logarithms a sample rather than one for each form
        const bool oneSide = (x1 >= 0.0f) == (x >= 0.0f);
        const float inverse = (1.0f / tubePositive) / t, inverse1 = (1.0f / tubeNegative) / t;
        const float inverseQ = x >= 0.0f ? inverse : inverse1, inverseP = x >= 0.0f ? inverse1 : inverse;
        const float r = 1.0f / (tau + p);
        const float uQ = q * inverseQ, uP = p * inverseP;
        const float logQ = fastmath::log1pWith (oneSide ? (q - p) * r : uQ, oneSide ? (tau + q) * r : 1.0f + uQ);
        const float logP = fastmath::log1pWith (uP, 1.0f + uP);
        const float lead = oneSide ? tau * (q - p) : tau * q;
        const float tail = oneSide ? 0.0f : tau1 * p - tau1 * tau1 * logP;
        const float difference = (lead - tau * tau * logQ) - tail;
        const float mid = 0.5f * (x + x1);
        const float result = nearlySame (x1, x) ? saturate (mid, tubeThreshold (mid, t)) : difference / (x - x1);
        return t <= thresholdFloor ? 0.0f : result;
    }

    // The mean for a type known where it is compiled, for loops over one clipper.
    template <ClipperType type>
    ORVANE_ALWAYS_INLINE float meanOf (float x1, float x, float t) noexcept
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

    inline float finiteOrZero (float x) noexcept { return std::abs (x) <= FLT_MAX ? x : 0.0f; }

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
