// Parameter moves are ramped: counts glide, sections fade, and no jump reaches the output.
#include "EngineFixture.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST (Ramps, NotchCountGlidesOverAbout30ms)
{
    // 48 samples at 48 kHz make each block 1 ms long, so the loops below count milliseconds.
    EngineFixture f (48000.0, 48);
    f.bareNotches();
    f.params.sweep.notches = 4;
    f.prepare();
    std::vector<float> l (48, 0.0f), r (48, 0.0f);
    f.runBlock (l, r, 0, 48);
    ASSERT_EQ (f.engine->smoothedNotchCount(), 4.0f);

    f.params.sweep.notches = 5;
    bool sawFraction = false;

    for (int ms = 1; ms <= 30; ++ms)
    {
        f.runBlock (l, r, 0, 48);
        const float x = f.engine->smoothedNotchCount();
        const auto& g = f.engine->lastGeometry();
        ASSERT_EQ (g.sections, 5);                                          // ceil of the count
        ASSERT_EQ (f.engine->analysis().response.sections(), 5);
        EXPECT_NEAR (g.weight[4], x - 4.0f, 1e-4f);                         // the fraction
        sawFraction = sawFraction || (x > 4.1f && x < 4.9f);
    }

    // one time constant: about 63 % of the way
    EXPECT_NEAR (f.engine->smoothedNotchCount(), 4.0f + (1.0f - std::exp (-1.0f)), 0.02f);
    EXPECT_TRUE (sawFraction);

    // 330 ms in all is 11 time constants. A pure exponential would still be about 0.00002 short,
    // which a float near 5 can show, so the exact comparison requires the glide to land on its
    // target.
    for (int ms = 0; ms < 300; ++ms)
        f.runBlock (l, r, 0, 48);

    EXPECT_EQ (f.engine->smoothedNotchCount(), 5.0f);
}

TEST (Ramps, DroppedSectionsFadeWithTheirTuningKept)
{
    EngineFixture f (48000.0, 32);
    f.bareNotches();
    f.params.sweep.notches = 12;
    f.prepare();
    std::vector<float> l (32, 0.0f), r (32, 0.0f);
    f.runBlock (l, r, 0, 32);
    // A copy, so it still describes the 12 settled sections after the later blocks have run.
    const auto settled = f.engine->lastGeometry();

    f.params.sweep.notches = 6;

    // 400 blocks of 32 samples are about 267 ms. The count has to land on 6 by then, as its
    // ceiling stays 7 for anything above.
    for (int b = 0; b < 400; ++b)
    {
        f.runBlock (l, r, 0, 32);
        const auto& ramp = f.engine->sectionRamp();
        const int n = f.engine->lastGeometry().sections;

        // every section beyond the current count keeps the tuning it had when it left
        for (int j = n; j < ramp.activeCount(); ++j)
        {
            // Only the mix of a leaving section may move, towards 0. Equal current and target
            // coefficients mean its tuning is not ramping, so it fades out without sweeping.
            const auto i = static_cast<size_t> (j);
            ASSERT_EQ (ramp.targetMix()[i], 0.0f);
            ASSERT_EQ (ramp.targetA1()[i], ramp.currentA1()[i]);
            ASSERT_EQ (ramp.targetA2()[i], ramp.currentA2()[i]);
        }
    }

    EXPECT_EQ (f.engine->lastGeometry().sections, 6);
    EXPECT_EQ (f.engine->sectionRamp().activeCount(), 6);
    EXPECT_EQ (settled.sections, 12);
}

TEST (Ramps, ParameterJumpsMakeNoStepInTheOutput)
{
    EngineFixture f;
    f.params.sweep.notches = 12;
    // With the clipper on, a jump could be flattened before it is measured.
    f.params.output.clipOn = false;
    f.prepare();

    constexpr int length = 48000;
    auto l = EngineFixture::sine (100.0, 48000.0, length);
    auto r = l;
    const float inputStep = EngineFixture::largestStep (l, 0, l.size());

    // half a second in, every control jumps at once
    std::vector<float> first (l.begin(), l.begin() + length / 2), firstR (first);
    std::vector<float> second (l.begin() + length / 2, l.end()), secondR (second);
    f.run (first, firstR);
    // Leaves out the first 4800 samples (100 ms), so that the start-up does not raise the steady
    // step and loosen the limit.
    const float steady = EngineFixture::largestStep (first, 4800, first.size());

    f.params.center.hz = 6000.0f;
    f.params.sweep.spread = 5.0f;
    f.params.sweep.formula = 70.0f;
    f.params.sweep.notches = 30;
    f.params.output.globalWet = 20.0f;
    f.params.delay.stereo = -100.0f;
    f.params.delay.ms = 6.0f;
    f.params.shifter.widthPercent = 0.0f;
    f.run (second, secondR);

    std::vector<float> joined (first);
    joined.insert (joined.end(), second.begin(), second.end());
    // Joining the halves puts the step across the boundary itself into the window, which runs from
    // 64 samples before the jump to 100 ms after it.
    const float atJump = EngineFixture::largestStep (joined, first.size() - 64, first.size() + 4800);

    // an unramped jump would step by up to the signal's amplitude (0.5)
    EXPECT_LT (atJump, 4.0f * std::max (steady, inputStep));
    EXPECT_LT (atJump, 0.05f);
}
