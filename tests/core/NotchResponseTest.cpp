// End to end: the engine's impulse response against the curve the geometry's own sections
// give, |1 + H(f)| / 2 with H the weighted product of the allpass sections.
#include "EngineFixture.h"

#include "dsp/SweepGeometry.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace
{
// What the display will draw: each section mixed with its input by its weight.
double expectedMagnitude (const SweepGeometry& g, double f, double sr)
{
    const std::complex<double> z1 = std::polar (1.0, -2.0 * M_PI * f / sr);
    const std::complex<double> z2 = z1 * z1;
    std::complex<double> h = 1.0;

    for (int i = 0; i < g.sections; ++i)
    {
        const auto s = static_cast<size_t> (i);
        const double a1 = g.a1[s], a2 = g.a2[s], w = g.weight[s];
        const std::complex<double> section = (a2 + a1 * z1 + z2) / (1.0 + a1 * z1 + a2 * z2);
        h *= 1.0 + w * (section - 1.0);
    }

    return std::abs (1.0 + h) / 2.0;
}

double toDb (double m) { return 20.0 * std::log10 (std::max (m, 1e-12)); }

struct ResponseCase
{
    const char* what;
    double sampleRate;
    float center, spread, formula;
    int notches;
};
} // namespace

TEST (NotchResponse, MeasuredResponseMatchesTheGeometry)
{
    for (const auto& c : std::initializer_list<ResponseCase> {
             { "no notches", 48000.0, 1000.0f, 50.0f, 0.0f, 0 },
             { "one notch", 48000.0, 1000.0f, 50.0f, 0.0f, 1 },
             { "three close notches", 48000.0, 1000.0f, 0.0f, 0.0f, 3 },
             { "twelve, linear", 48000.0, 500.0f, 50.0f, 0.0f, 12 },
             { "twelve, gathered", 48000.0, 700.0f, 80.0f, 33.3f, 12 },
             { "twelve, two groups", 48000.0, 900.0f, 100.0f, 66.7f, 12 },
             { "thirty-six, wide", 48000.0, 1500.0f, 100.0f, 0.0f, 36 },
             { "thirty-six, narrow", 48000.0, 3000.0f, 10.0f, 33.3f, 36 },
             { "near Nyquist at 44.1 kHz", 44100.0, 17000.0f, 40.0f, 0.0f, 6 },
             { "at 96 kHz", 96000.0, 4000.0f, 70.0f, 66.7f, 12 } })
    {
        SCOPED_TRACE (c.what);
        EngineFixture f (c.sampleRate);
        f.bareNotches();
        f.params.center.hz = c.center;
        f.params.sweep.spread = c.spread;
        f.params.sweep.formula = c.formula;
        f.params.sweep.notches = c.notches;
        f.prepare();

        // long enough for the narrowest low sections to ring out
        const auto ir = f.impulseResponse (static_cast<int> (3.0 * c.sampleRate));
        const auto& g = f.engine->lastGeometry();
        ASSERT_EQ (g.sections, c.notches);

        int compared = 0;

        for (double hz = 40.0; hz < c.sampleRate * 0.49; hz *= 1.03)
        {
            const double expected = toDb (expectedMagnitude (g, hz, c.sampleRate));

            if (expected < -30.0)
                continue;

            // Also far down, where the sections sit close to z = 1 and 32 bits are tight: there
            // the rounding of a low section's recursion is a share of full scale, not of the
            // level, and without fused multiply-adds (the baseline form) it reaches about
            // 3e-4 of it below 80 Hz. So 0.02 dB, or 4e-4 where that is the looser.
            ++compared;
            const double measured = EngineFixture::magnitudeAt (ir, hz, c.sampleRate);
            const double wanted = expectedMagnitude (g, hz, c.sampleRate);
            const double tolerance = std::max (wanted * (std::pow (10.0, 0.02 / 20.0) - 1.0), 4.0e-4);
            ASSERT_NEAR (measured, wanted, tolerance) << hz << " Hz, " << toDb (measured) << " dB against " << expected;
        }

        EXPECT_GT (compared, 100);
    }
}

TEST (NotchResponse, OverlappingSectionsPutTheirNotchesBesideTheSectionFrequencies)
{
    EngineFixture f;
    f.bareNotches();
    f.params.center.hz = 1000.0f;
    f.params.sweep.spread = 0.0f;
    f.params.sweep.notches = 3;
    f.prepare();
    const auto ir = f.impulseResponse (48000);

    // the minima of the measured response lie near 583, 1000 and 1712 Hz, not at the
    // section frequencies 707, 1000 and 1414 Hz
    std::vector<double> minima;
    double previous = 1e9, current = EngineFixture::magnitudeAt (ir, 300.0, 48000.0);

    for (double hz = 301.0; hz < 3000.0; hz += 1.0)
    {
        const double next = EngineFixture::magnitudeAt (ir, hz, 48000.0);

        if (current < previous && current < next && toDb (current) < -20.0)
            minima.push_back (hz - 1.0);

        previous = current;
        current = next;
    }

    ASSERT_EQ (minima.size(), 3u);
    EXPECT_NEAR (minima[0], 583.0, 4.0);
    EXPECT_NEAR (minima[1], 1000.0, 2.0);
    EXPECT_NEAR (minima[2], 1712.0, 8.0);
}
