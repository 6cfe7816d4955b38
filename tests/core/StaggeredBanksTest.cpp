#include "dsp/StaggeredBanks.h"
#include "dsp/SweepGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orvane;

namespace
{
constexpr float rate = 48000.0f;

SweepGeometry geometryWith (float notches)
{
    SweepInputs in;
    in.centerHz = 900.0f;
    in.spread = 60.0f;
    in.count = notches;
    SweepGeometry g;
    computeSweepGeometry (in, rate, g);
    return g;
}

// each bank and channel its own tone
float input (int bank, int channel, int sample)
{
    const float hz = 200.0f + 130.0f * static_cast<float> (2 * bank + channel);
    return (0.6f - 0.1f * static_cast<float> (channel)) * std::sin (6.2831853f * hz * static_cast<float> (sample) / rate);
}
} // namespace

// Banks on a wavefront, each a sample behind the one before, must sound as each bank taking
// its samples one by one with the ramp stepped per sample: while sections fade out to weight 0
// (which leaves their states alone) and, once they fade back in, from the states they kept.
TEST (StaggeredBanks, WavefrontMatchesEachBankSampleBySample)
{
    constexpr int excite = 300, span = 24, fadeOut = 20, fadeIn = 16, after = 400;

    for (int numBanks : { 2, 4 })
    {
        SCOPED_TRACE (testing::Message() << numBanks << " banks");
        std::array<AllpassBank, 4> reference {}, staggered {};
        SectionRamp ramp;
        ramp.start (geometryWith (12.0f), 1, true);

        // both sets of banks into the same state
        for (int i = 0; i < excite; ++i)
            for (int k = 0; k < numBanks; ++k)
            {
                float l = input (k, 0, i), r = input (k, 1, i);
                reference[static_cast<std::size_t> (k)].processSample (l, r, ramp);
                l = input (k, 0, i), r = input (k, 1, i);
                staggered[static_cast<std::size_t> (k)].processSample (l, r, ramp);
            }

        // six sections fade out, landing on weight 0 inside the span
        ramp.start (geometryWith (6.0f), fadeOut, false);
        SectionRamp stepped = ramp;
        std::vector<std::array<float, 8>> expected (span), got (span);

        for (int i = 0; i < span; ++i)
        {
            stepped.step();

            for (int k = 0; k < numBanks; ++k)
            {
                float l = input (k, 0, excite + i), r = input (k, 1, excite + i);
                reference[static_cast<std::size_t> (k)].processSample (l, r, stepped);
                expected[static_cast<std::size_t> (i)][static_cast<std::size_t> (2 * k)] = l;
                expected[static_cast<std::size_t> (i)][static_cast<std::size_t> (2 * k + 1)] = r;
            }
        }

        StaggeredBanks wave;
        wave.begin ({ &staggered[0], &staggered[1], &staggered[2], &staggered[3] }, numBanks, span, ramp);

        for (int step = 0; step < span + numBanks - 1; ++step)
        {
            const int first = std::max (0, step - span + 1), last = std::min (numBanks - 1, step);
            float h[8] {};

            for (int k = first; k <= last; ++k)
                for (int c = 0; c < 2; ++c)
                    h[2 * k + c] = input (k, c, excite + step - k);

            wave.step (h, step, first, last);

            for (int k = first; k <= last; ++k)
                for (int c = 0; c < 2; ++c)
                    got[static_cast<std::size_t> (step - k)][static_cast<std::size_t> (2 * k + c)] = h[2 * k + c];
        }

        wave.end();
        ramp.advance (span);

        for (int i = 0; i < span; ++i)
            for (int lane = 0; lane < 2 * numBanks; ++lane)
                ASSERT_NEAR (got[static_cast<std::size_t> (i)][static_cast<std::size_t> (lane)],
                             expected[static_cast<std::size_t> (i)][static_cast<std::size_t> (lane)], 1.0e-5f)
                    << "sample " << i << " lane " << lane;

        // the sections fade back in: what they kept at weight 0 is heard again
        ramp.start (geometryWith (12.0f), fadeIn, false);
        float worst = 0.0f;

        for (int i = 0; i < after; ++i)
        {
            ramp.step();

            for (int k = 0; k < numBanks; ++k)
            {
                const int s = excite + span + i;
                float l = input (k, 0, s), r = input (k, 1, s), l2 = l, r2 = r;
                reference[static_cast<std::size_t> (k)].processSample (l, r, ramp);
                staggered[static_cast<std::size_t> (k)].processSample (l2, r2, ramp);
                worst = std::max ({ worst, std::abs (l - l2), std::abs (r - r2) });
            }
        }

        // the wavefront takes a moving coefficient as the ramp's start plus increment times steps
        // where the reference adds the increment step by step; the low sections, close to
        // z = 1, carry that rounding on into the next fade (measured 3e-4, with or without a
        // weight reaching 0 in the span); a state changed at weight 0 lands near 0.25
        EXPECT_LT (worst, 2.0e-3f);
    }
}
