// The fast float math and the clipper means against their double-precision definitions, and
// the volume clipper's follower through a non-finite input.
#include "dsp/Clippers.h"
#include "dsp/FastMath.h"
#include "dsp/VolumeClipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

using namespace orvane;

namespace
{
// The antiderivatives as defined, in double: the reference the float means are held to.
double antiderivative (ClipperType type, double x, double t)
{
    // The derivative for v > 0 is th · v / (th + v), a curve that climbs toward th. Using |v|
    // makes the antiderivative even and the curve odd, and it is 0 at v = 0.
    const auto saturating = [] (double v, double th) { return th * std::abs (v) - th * th * std::log1p (std::abs (v) / th); };

    switch (type)
    {
        case ClipperType::foldback:
        {
            // Folds x into one period, 0 to 4t. The folded wave averages 0 over a period, so its
            // antiderivative repeats and needs no term for the periods dropped. With t = 0.5, x =
            // -0.5 gives a = 1.5, and the middle piece yields 0.75 - 0.25 · 0.5 = 0.125 once
            // written out as 1.5 - 1.125 - 0.25, the same t²/2 as at x = +0.5.
            const double a = x - 4.0 * t * std::floor (x / (4.0 * t));
            return a <= t ? a * a / 2.0 : (a <= 3.0 * t ? 2.0 * t * a - a * a / 2.0 - t * t : 8.0 * t * t + a * a / 2.0 - 4.0 * t * a);
        }
        // The two pieces meet at |x| = t, where both are t²/2. A constant left out of either would
        // show up as a jump in each difference taken across the corner.
        case ClipperType::hardClip: return std::abs (x) <= t ? x * x / 2.0 : t * std::abs (x) - t * t / 2.0;
        case ClipperType::saturate: return saturating (x, t);
        // Each sign has its own threshold, yet both branches are 0 at x = 0, so a difference taken
        // across zero stays valid.
        case ClipperType::tube:     return saturating (x, x >= 0.0 ? clippers::tubePositive * t : clippers::tubeNegative * t);
        case ClipperType::none:     break;
    }

    return x * x / 2.0;
}

// Leaves out none, whose antiderivative is plain x²/2. The switch over the types in the lane test
// relies on this, as its none case assigns no result.
constexpr ClipperType shapedTypes[] { ClipperType::foldback, ClipperType::hardClip, ClipperType::saturate,
                                      ClipperType::tube };

// worst |error| / (|reference| · FLT_EPSILON) over the inputs
template <typename Fast, typename Reference>
double worstRelative (const std::vector<float>& inputs, Fast fast, Reference reference, double floor = 0.0)
{
    double worst = 0.0;

    for (const float x : inputs)
    {
        const double r = reference (static_cast<double> (x));
        // The floor stands in for a reference of 0 as the divisor; callers whose inputs hit a zero
        // of the function have to pass one.
        const double e = std::abs (static_cast<double> (fast (x)) - r) / std::max (std::abs (r), floor);
        worst = std::max (worst, e / FLT_EPSILON);
    }

    return worst;
}

// Neighbouring values share a constant ratio, so each decade gets the same number of points. The
// count must be at least 2, because count - 1 is a divisor; with both signs the result holds twice
// that many values.
std::vector<float> logSpaced (double from, double to, int count, bool bothSigns)
{
    std::vector<float> v;

    for (int i = 0; i < count; ++i)
    {
        const auto x = static_cast<float> (from * std::pow (to / from, i / (count - 1.0)));
        v.push_back (x);

        if (bothSigns)
            v.push_back (-x);
    }

    return v;
}
} // namespace

TEST (FastMath, StaysWithinAFewStepsOfTheLibrary)
{
    // With an even count no point lands on 1, where the logarithm is 0 and a relative error has no
    // meaning. The nearest points are about 0.35 % away from it.
    EXPECT_LT (worstRelative (logSpaced (1e-30, 1e30, 20000, false), fastmath::log, [] (double x) { return std::log (x); }), 4.0);

    // The smallest inputs lie far below half a float step of 1, so 1 + u rounds to 1 there and a
    // plain log (1 + u) would return 0. Negative inputs stop at -0.5, clear of the pole at -1.
    auto nearOne = logSpaced (1e-9, 0.5, 20000, true);
    EXPECT_LT (worstRelative (nearOne, [] (float u) { return fastmath::log1p (u); }, [] (double u) { return std::log1p (u); }), 4.0);
    EXPECT_LT (worstRelative (logSpaced (0.5, 1e6, 20000, false), [] (float u) { return fastmath::log1p (u); },
                              [] (double u) { return std::log1p (u); }), 4.0);

    // Exponents from -80 to 80 keep the results between about 1.8e-35 and 5.5e34, inside the range
    // of normal floats, so neither underflow nor overflow disturbs the relative error.
    std::vector<float> exponents;
    for (int i = -80000; i <= 80000; ++i)
        exponents.push_back (static_cast<float> (i) * 1.0e-3f);
    EXPECT_LT (worstRelative (exponents, fastmath::exp, [] (double x) { return std::exp (x); }), 4.0);

    std::vector<float> quarterTurn;
    for (int i = -20000; i <= 20000; ++i)
        quarterTurn.push_back (static_cast<float> (i * (M_PI / 2.0) / 20000.0));
    // The middle input is exactly 0, where the sine is 0 too; the floor of 1e-30 avoids 0 / 0
    // there and still lets practically no error through.
    EXPECT_LT (worstRelative (quarterTurn, fastmath::sinQuarterTurn, [] (double x) { return std::sin (x); }, 1e-30), 4.0);

    // Spans the nearly linear start, where tanh x is about x, and the flat end: above roughly 9
    // the float result is already 1.
    auto tanhInputs = logSpaced (1e-12, 30.0, 40000, true);
    EXPECT_LT (worstRelative (tanhInputs, fastmath::tanh, [] (double x) { return std::tanh (x); }), 4.0);
    // A clamp written with comparisons can turn a NaN into a limit value, so the NaN has to be
    // seen coming out again.
    EXPECT_TRUE (std::isnan (fastmath::tanh (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (fastmath::tanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (fastmath::tanh (-std::numeric_limits<float>::infinity()), -1.0f);
}

// The anti-aliased output is the antiderivative difference over the input difference; the
// float means must hold it to a few float steps of the larger of t and the inputs, also where
// the literal difference cancels: nearby inputs, corners, zero crossings, small signals.
TEST (Clippers, MeansMatchTheAntiderivativeDifference)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    // The lowest threshold is about 0.004, which is -48 dB.
    const float thresholds[] { std::pow (10.0f, -2.4f), 0.05f, 0.5f, 1.0f };

    for (const auto type : shapedTypes)
    {
        double worst = 0.0;

        for (const float t : thresholds)
        {
            // The fold turns at odd multiples of t, and 7t is such a turn one period further out.
            // Hard clipping bends at ±t and the tube curve changes sides at 0.
            const float corners[] { 0.0f, t, -t, 3.0f * t, -3.0f * t, 7.0f * t, 1e-4f, -1e-4f };

            for (int i = 0; i < 40000; ++i)
            {
                // around a corner or anywhere, with gaps from just above the guard to large jumps
                const float centre = i % 3 == 0 ? 4.0f * unit (random) : corners[static_cast<size_t> (i) % std::size (corners)];
                // The exponent is drawn evenly from -6.9 to 0.6, so gaps run from about 1.3e-7 to
                // 4 with every decade equally likely.
                const float gap = std::pow (10.0f, -6.9f + 7.5f * (0.5f + 0.5f * unit (random)));
                // The previous input lies within one gap of the centre and the next is one gap
                // further either way, so about half the pairs straddle the centre. A draw of -0.3
                // followed by a step up puts them at -0.3 and +0.7 gaps.
                const float x1 = centre + gap * unit (random);
                const float x = x1 + (unit (random) < 0.0f ? -gap : gap);

                // Closer pairs take the curve at their middle instead of a mean. Near 4 a small
                // gap can also round away entirely, and dx would then be 0.
                if (std::abs (x - x1) < clippers::sameInputBelow)
                    continue;

                const double dx = static_cast<double> (x) - static_cast<double> (x1);
                // Dividing a double rounding error near 1e-16 by a gap near 1e-7 leaves about
                // 1e-9, well below a float step, so the literal difference is good enough as a
                // reference.
                const double reference = (antiderivative (type, x, t) - antiderivative (type, x1, t)) / dx;
                // The error is not taken relative to the output, because the mean between x1 and
                // -x1 can be 0 while both inputs are large.
                const double scale = std::max ({ static_cast<double> (t), std::abs (static_cast<double> (x)),
                                                 std::abs (static_cast<double> (x1)) });
                clippers::Memory memory { x1 };
                const double error = std::abs (clippers::process (type, x, memory, t) - reference) / (scale * FLT_EPSILON);
                worst = std::max (worst, error);
            }
        }

        std::cout << "clipper " << static_cast<int> (type) << ": worst error " << worst << " float steps of scale\n";
        EXPECT_LT (worst, 8.0) << static_cast<int> (type);
    }
}

TEST (Clippers, GuardsAndRunsAgreeWithSingleSamples)
{
    for (const auto type : shapedTypes)
    {
        SCOPED_TRACE (static_cast<int> (type));

        // nearly equal inputs take the curve at their middle; a vanishing threshold outputs 0
        const float near1 = 0.3f, near = near1 + 5e-8f;
        // Around 0.3 a float step is about 3e-8, so adding 5e-8 lands two steps up: the inputs
        // differ, and their middle is itself a float, which permits the exact comparison.
        clippers::Memory nearMemory { near1 }, farMemory { 0.2f };
        EXPECT_EQ (clippers::process (type, near, nearMemory, 0.5f), clippers::curve (type, 0.5f * (near + near1), 0.5f));
        // Both 0.2 and 0.9 lie beyond the threshold of 1e-6, so hard clipping gives the threshold
        // itself while the other types give 0.
        EXPECT_FLOAT_EQ (clippers::process (type, 0.9f, farMemory, 1e-6f), type == ClipperType::hardClip ? 1e-6f : 0.0f);

        // a run chains each input's predecessor, as sample after sample does, and skips a
        // non-finite one in the memory
        std::vector<float> x { 0.1f, 0.7f, -0.4f, std::numeric_limits<float>::infinity(), 0.2f, 0.2f, -1.5f, 2.5f };
        std::vector<float> out (x.size());
        clippers::Memory runMemory { 0.3f }, sampleMemory { 0.3f };
        clippers::processRun (type, x.data(), static_cast<int> (x.size()), runMemory, 0.5f, out.data());

        for (size_t i = 0; i < x.size(); ++i)
        {
            const float single = clippers::process (type, x[i], sampleMemory, 0.5f);

            // The single-sample form decides whether an output should be finite; the run only has
            // to agree with it, whatever a type makes of the infinite input.
            if (std::isfinite (single))
                EXPECT_NEAR (out[i], single, 1e-6f) << i;
            else
                EXPECT_FALSE (std::isfinite (out[i])) << i;
        }

        EXPECT_EQ (runMemory.input, sampleMemory.input);
        EXPECT_TRUE (std::isfinite (clippers::process (type, 0.5f, sampleMemory, 0.5f)));
    }
}

#if ORVANE_HAS_VECTOR_LANES
// The feedback takes the means and tanh eight lanes at a time, from the same formulas written
// once for both; each lane must give what the float form gives, to the rounding of a fused
// multiply-add, including the selects' edges: nearly equal inputs, a zero crossing, a corner,
// a vanishing threshold and a non-finite input.
TEST (Clippers, EightLanesAtOnceGiveWhatEachLaneGivesAlone)
{
    using lanes::FloatLanes;
    constexpr int width = 8;
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    const float inf = std::numeric_limits<float>::infinity();

    const auto close = [] (float lane, float alone, float scale)
    {
        // Infinity and NaN are told apart, but the sign of an infinity is not compared.
        if (! std::isfinite (alone))
            return ! std::isfinite (lane) && std::isnan (lane) == std::isnan (alone);

        // A scale of 0 makes the tolerance purely relative, so a result of 0 must then be matched
        // exactly. A NaN lane against a finite value fails, as the comparison is false.
        return std::abs (lane - alone) <= 4.0f * FLT_EPSILON * std::max (scale, std::abs (alone));
    };

    for (const auto type : shapedTypes)
    {
        SCOPED_TRACE (static_cast<int> (type));

        for (int round = 0; round < 4000; ++round)
        {
            float x1[width], x[width], out[width];
            const float t = round % 97 == 0 ? 1e-7f : std::pow (10.0f, -2.4f * (0.5f + 0.5f * unit (random)));
            const float edges[] { 0.3f, 0.3f + 5e-8f, -t, t, 3.0f * t, 1e-4f, -0.2f, inf };

            for (int l = 0; l < width; ++l)
            {
                x1[l] = round % 5 == 0 ? edges[l] : 3.0f * unit (random);
                // In every 35th round both inputs come from the edges, one place apart: lane 0
                // goes from 0.3 to 0.3 + 5e-8, lane 2 from -t to t. In the other rounds that draw
                // x1 at random, each third lane jumps to -x1, where the mean crosses zero.
                x[l] = round % 7 == 0 ? edges[(l + 1) % width] : (l % 3 == 0 ? -x1[l] : x1[l] + 0.1f * unit (random));
            }

            FloatLanes::Native previous, input;
            std::memcpy (&previous, x1, sizeof (previous));
            std::memcpy (&input, x, sizeof (input));

            // The clipper type is a template argument, so it travels in the type of the tag rather
            // than as a run-time value.
            const auto lanesMean = [&] (auto typeTag)
            {
                return clippers::meanOf<decltype (typeTag)::value> (FloatLanes (previous), FloatLanes (input), FloatLanes (t));
            };

            FloatLanes result;
            switch (type)
            {
                case ClipperType::foldback: result = lanesMean (std::integral_constant<ClipperType, ClipperType::foldback> {}); break;
                case ClipperType::hardClip: result = lanesMean (std::integral_constant<ClipperType, ClipperType::hardClip> {}); break;
                case ClipperType::saturate: result = lanesMean (std::integral_constant<ClipperType, ClipperType::saturate> {}); break;
                case ClipperType::tube:     result = lanesMean (std::integral_constant<ClipperType, ClipperType::tube> {}); break;
                case ClipperType::none:     break;
            }

            result.store (out);

            for (int l = 0; l < width; ++l)
            {
                // Each lane is a separate pair with its own predecessor; nothing is chained from
                // one lane to the next.
                clippers::Memory memory { x1[l] };
                const float alone = clippers::process (type, x[l], memory, t);
                const float scale = std::max ({ t, std::abs (x[l]), std::abs (x1[l]) });
                EXPECT_TRUE (close (out[l], alone, scale)) << x1[l] << " → " << x[l] << " at t " << t << ": " << out[l]
                                                           << " against " << alone;
            }
        }
    }

    float in[width] { 0.0f, 1e-12f, -0.4f, 0.625f, -3.0f, 12.0f, -inf, std::numeric_limits<float>::quiet_NaN() };
    float u[width] { 1e-9f, -0.3f, 0.5f, 7.0f, -1e-5f, 300.0f, 0.0f, 1e6f };
    float tanhOut[width], logOut[width];
    FloatLanes::Native v, w;
    std::memcpy (&v, in, sizeof (v));
    std::memcpy (&w, u, sizeof (w));
    fastmath::tanhOf (FloatLanes (v)).store (tanhOut);
    // The function takes u and 1 + u separately. For 1e-9 the sum is just 1, so only u still
    // carries the value.
    fastmath::log1pWithOf (FloatLanes (w), FloatLanes (w) + 1.0f).store (logOut);

    for (int l = 0; l < width; ++l)
    {
        EXPECT_TRUE (close (tanhOut[l], fastmath::tanh (in[l]), 0.0f)) << in[l];
        EXPECT_TRUE (close (logOut[l], fastmath::log1p (u[l]), 0.0f)) << u[l];
    }
}
#endif

// A non-finite input sets the power follower back to 0 at that sample rather than leaving it
// non-finite, which would make every later output non-finite too.
TEST (VolumeClipper, RecoversFromANonFiniteInput)
{
    constexpr int blockLength = 512;

    for (const float bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (bad);
        VolumeClipper clipper;
        clipper.prepare (48000.0);
        clipper.setBlock (ClipperType::hardClip, 1.0f, 1.0f);
        std::vector<float> left (blockLength), right (blockLength);

        for (int block = 0; block < 4; ++block)
        {
            for (int i = 0; i < blockLength; ++i)
            {
                // Counts samples across blocks, so the tones run on without a jump at the block
                // edges. The buffers are refilled each time because the clipper works in place.
                const auto t = static_cast<float> (block * blockLength + i);
                left[static_cast<std::size_t> (i)] = 0.1f * std::sin (0.05f * t);
                right[static_cast<std::size_t> (i)] = 0.07f * std::sin (0.13f * t);
            }

            if (block == 0)
                left[100] = bad;

            clipper.process (left.data(), right.data(), blockLength);

            // The first block holds the bad sample and may be non-finite, so checking starts with
            // the second, 411 samples after it.
            if (block == 0)
                continue;

            float peak = 0.0f;

            for (int i = 0; i < blockLength; ++i)
            {
                const auto s = static_cast<std::size_t> (i);
                ASSERT_TRUE (std::isfinite (left[s]) && std::isfinite (right[s])) << "block " << block << " sample " << i;
                // The left input peaks at 0.1, so passing 0.15 takes real gain. Finite values
                // alone would also be satisfied by silence.
                peak = std::max (peak, std::abs (left[s]));
            }

            // the follower drives the quiet tones up, as it did before the bad sample
            EXPECT_GT (peak, 0.15f);
        }
    }
}
