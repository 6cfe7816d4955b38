#include "dsp/SectionRamp.h"
#include "dsp/SweepGeometry.h"
#include "dsp/SweepPlan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;

TEST (SweepGeometry, ThreeNotchesAroundOneKilohertz)
{
    SweepGeometry g;
    computeSweepGeometry ({ 1000.0f, 0.0f, 0.0f, 3.0f }, 48000.0f, g);

    ASSERT_EQ (g.sections, 3);
    const float expected[] { 1000.0f / std::sqrt (2.0f), 1000.0f, 1000.0f * std::sqrt (2.0f) };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_NEAR (g.frequency[static_cast<size_t> (i)], expected[i], 0.05f);
        EXPECT_NEAR (g.widthOctaves[static_cast<size_t> (i)], 0.5f, 1e-5f);
        EXPECT_NEAR (g.q[static_cast<size_t> (i)], 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ (g.weight[static_cast<size_t> (i)], 1.0f);
    }

    // the cookbook allpass at 1 kHz, Q 2
    const double w = 2.0 * M_PI * 1000.0 / 48000.0, alpha = std::sin (w) / 4.0;
    EXPECT_NEAR (g.a2[1], (1.0 - alpha) / (1.0 + alpha), 1e-6);
    EXPECT_NEAR (g.a1[1], -2.0 * std::cos (w) / (1.0 + alpha), 1e-6);
}

TEST (SweepGeometry, SpacingShapesAndEdgeCounts)
{
    SweepGeometry g;

    // one notch sits at the centre with a width set by the spread
    computeSweepGeometry ({ 2000.0f, 40.0f, 0.0f, 1.0f }, 48000.0f, g);
    ASSERT_EQ (g.sections, 1);
    EXPECT_FLOAT_EQ (g.frequency[0], 2000.0f);
    EXPECT_NEAR (g.widthOctaves[0], 0.5f + 2.75f * 0.4f, 1e-5f);

    computeSweepGeometry ({ 2000.0f, 40.0f, 0.0f, 0.0f }, 48000.0f, g);
    EXPECT_EQ (g.sections, 0);

    // 33.3: signed-square spacing gathers the notches at the centre; 66.7: none at the centre
    constexpr float count = 5.0f;
    EXPECT_NEAR (sectionPosition (1, count, 1.0f / 3.0f), -0.25f, 1e-5f);
    EXPECT_NEAR (sectionPosition (2, count, 1.0f / 3.0f), 0.0f, 1e-6f);
    EXPECT_NEAR (sectionPosition (2, count, 2.0f / 3.0f), 0.375f, 1e-5f);
    EXPECT_NEAR (sectionPosition (1, count, 0.0f), -0.5f, 1e-6f);
    EXPECT_NEAR (sectionPosition (1, count, 1.0f), -0.5f, 1e-5f);   // 100 is the same shape as 0

    // the last section carries the fraction of the count
    computeSweepGeometry ({ 1000.0f, 50.0f, 0.0f, 4.25f }, 48000.0f, g);
    ASSERT_EQ (g.sections, 5);
    EXPECT_NEAR (g.weight[4], 0.25f, 1e-6f);
}

TEST (SweepGeometry, SectionsNearNyquistFadeOut)
{
    SweepGeometry g;
    constexpr float sr = 44100.0f;
    computeSweepGeometry ({ 18500.0f, 30.0f, 0.0f, 5.0f }, sr, g);

    for (int i = 0; i < g.sections; ++i)
    {
        const float f = g.frequency[static_cast<size_t> (i)];
        const float w = g.weight[static_cast<size_t> (i)];
        SCOPED_TRACE (f);

        if (f >= sr / 2.0f)
            EXPECT_EQ (w, 0.0f);
        else if (f <= 0.9f * sr / 2.0f)
            EXPECT_EQ (w, 1.0f);
        else
            EXPECT_NEAR (w, 1.0f - (f - 0.9f * sr / 2.0f) / (0.1f * sr / 2.0f), 1e-5f);
    }
}

TEST (SweepPlan, FormulaMovesTheShortWayAroundTheCycle)
{
    SweepPlan plan;
    plan.reset();
    plan.update (1000.0f, 50.0f, 95.0f, 12.0f);
    EXPECT_TRUE (plan.update (1000.0f, 50.0f, 5.0f, 12.0f));
    EXPECT_NEAR (plan.interpolated (0.25f).formula, 97.5f, 1e-4f);
    EXPECT_NEAR (plan.interpolated (0.5f).formula, 0.0f, 1e-4f);
    EXPECT_NEAR (plan.interpolated (0.75f).formula, 2.5f, 1e-4f);
    EXPECT_FALSE (plan.update (1000.0f, 50.0f, 5.0f, 12.0f));
}

TEST (SectionRamp, RemovedSectionsKeepTheirTuningAndFadeOut)
{
    SectionRamp ramp;
    SweepGeometry twelve, six;
    computeSweepGeometry ({ 800.0f, 60.0f, 0.0f, 12.0f }, 48000.0f, twelve);
    computeSweepGeometry ({ 800.0f, 60.0f, 0.0f, 6.0f }, 48000.0f, six);

    ramp.start (twelve, 32, true);
    ASSERT_EQ (ramp.activeCount(), 12);

    ramp.start (six, 32, false);
    EXPECT_EQ (ramp.activeCount(), 12);   // still fading

    for (int step = 0; step < 32; ++step)
    {
        ramp.step();

        for (int j = 6; j < 12; ++j)
        {
            EXPECT_EQ (ramp.currentA1()[static_cast<size_t> (j)], twelve.a1[static_cast<size_t> (j)]);
            EXPECT_EQ (ramp.currentA2()[static_cast<size_t> (j)], twelve.a2[static_cast<size_t> (j)]);
        }
    }

    for (int j = 6; j < 12; ++j)
        EXPECT_EQ (ramp.currentMix()[static_cast<size_t> (j)], 0.0f);

    // the first six sit exactly on their new targets
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ (ramp.currentA1()[static_cast<size_t> (j)], six.a1[static_cast<size_t> (j)]);

    ramp.start (six, 32, false);
    EXPECT_EQ (ramp.activeCount(), 6);
}

TEST (SectionRamp, NewSectionsFadeInAtTheirFinalTuning)
{
    SectionRamp ramp;
    SweepGeometry three, four;
    computeSweepGeometry ({ 800.0f, 60.0f, 0.0f, 3.0f }, 48000.0f, three);
    computeSweepGeometry ({ 800.0f, 60.0f, 0.0f, 4.0f }, 48000.0f, four);

    ramp.start (three, 1, true);
    ramp.start (four, 10, false);
    EXPECT_EQ (ramp.currentA1()[3], four.a1[3]);
    EXPECT_EQ (ramp.currentMix()[3], 0.0f);

    ramp.step();
    EXPECT_NEAR (ramp.currentMix()[3], 0.1f, 1e-6f);
    ramp.advance (9);
    EXPECT_EQ (ramp.currentMix()[3], 1.0f);
}

// Each width is the octaves to the nearer neighbour in frequency (the spread at either end),
// worked out here from the frequencies themselves, for every shape of the formula and for
// whole and fractional counts.
TEST (SweepGeometry, WidthsAreTheOctavesToTheNearerNeighbour)
{
    struct Case
    {
        float spread, formula, count;
    };

    const Case cases[] { { 50.0f, 0.0f, 12.0f }, { 80.0f, 20.0f, 36.0f }, { 30.0f, 50.0f, 7.5f },
                         { 100.0f, 75.0f, 2.25f }, { 10.0f, 95.0f, 19.0f }, { 60.0f, 33.4f, 3.0f },
                         { 40.0f, 0.0f, 2.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "spread " << c.spread << " formula " << c.formula << " count " << c.count);
        SweepGeometry g;
        computeSweepGeometry ({ 700.0f, c.spread, c.formula, c.count }, 48000.0f, g);
        const double spreadOctaves = 0.5 + 5.5 * c.spread / 100.0;
        const auto octaves = [&g] (int lower, int upper)
        { return std::log2 (static_cast<double> (g.frequency[static_cast<size_t> (upper)]) / g.frequency[static_cast<size_t> (lower)]); };

        for (int k = 0; k < g.sections; ++k)
        {
            SCOPED_TRACE (k);

            if (k > 0)
                EXPECT_GE (g.frequency[static_cast<size_t> (k)], g.frequency[static_cast<size_t> (k - 1)]);

            const double below = k == 0 ? spreadOctaves : octaves (k - 1, k);
            const double above = k == g.sections - 1 ? spreadOctaves : octaves (k, k + 1);
            EXPECT_NEAR (g.widthOctaves[static_cast<size_t> (k)], std::max (std::min (below, above), 0.001), 2.0e-5);
        }
    }
}

// A geometry worked out again in place, as the engine does every piece of a sweep, is the one
// worked out afresh, whichever of its inputs changed since the last time (a moving centre
// alone keeps the shape from before).
TEST (SweepGeometry, WorkedOutInPlaceItMatchesAFreshOneWhateverChanged)
{
    const SweepInputs steps[] {
        { 800.0f, 50.0f, 30.0f, 12.5f },  { 950.0f, 50.0f, 30.0f, 12.5f },  // the centre alone
        { 950.0f, 70.0f, 30.0f, 12.5f },  { 950.0f, 70.0f, 55.0f, 12.5f },  // the spread, the formula
        { 950.0f, 70.0f, 55.0f, 12.75f }, { 950.0f, 70.0f, 55.0f, 20.0f },  // part and whole counts
        { 600.0f, 70.0f, 55.0f, 1.0f },   { 600.0f, 20.0f, 55.0f, 1.0f },   // one notch, its width
        { 600.0f, 20.0f, 55.0f, 0.0f },   { 19000.0f, 20.0f, 55.0f, 36.0f } // none, then the most
    };

    SweepGeometry reused;

    for (const auto& in : steps)
    {
        SCOPED_TRACE (testing::Message() << "centre " << in.centerHz << " spread " << in.spread << " formula "
                                         << in.formula << " count " << in.count);
        computeSweepGeometry (in, 48000.0f, reused);
        SweepGeometry fresh;
        computeSweepGeometry (in, 48000.0f, fresh);

        ASSERT_EQ (reused.sections, fresh.sections);

        for (int k = 0; k < fresh.sections; ++k)
        {
            const auto i = static_cast<size_t> (k);
            SCOPED_TRACE (k);
            EXPECT_EQ (reused.frequency[i], fresh.frequency[i]);
            EXPECT_EQ (reused.widthOctaves[i], fresh.widthOctaves[i]);
            EXPECT_EQ (reused.q[i], fresh.q[i]);
            EXPECT_EQ (reused.a1[i], fresh.a1[i]);
            EXPECT_EQ (reused.a2[i], fresh.a2[i]);
            EXPECT_EQ (reused.weight[i], fresh.weight[i]);
        }
    }
}
