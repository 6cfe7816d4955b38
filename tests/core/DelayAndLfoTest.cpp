#include "EngineFixture.h"

#include "dsp/MainLfo.h"
#include "dsp/StageDelayLine.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace orvane;

TEST (StageDelayLine, LengthTapsAndInterpolation)
{
    EXPECT_EQ (StageDelayLine::lengthFor (44100.0), 890);
    EXPECT_EQ (StageDelayLine::lengthFor (48000.0), 968);

    StageDelayLine line;
    line.prepare (44100.0);
    EXPECT_EQ (line.maxTapDelay(), 888);

    for (int i = 0; i < 1000; ++i)
    {
        const float v = static_cast<float> (i);
        line.write (v, -v);

        // a tap at 0 reads the sample just written
        ASSERT_EQ (line.read (0, 0.0f, false), v);
        ASSERT_EQ (line.read (1, 0.0f, true), -v);

        if (i > 900)
        {
            ASSERT_FLOAT_EQ (line.read (0, 10.25f, false), v - 10.25f);
            // a straight line is reproduced exactly by the cubic too
            ASSERT_NEAR (line.read (0, 100.5f, true), v - 100.5f, 1e-3f);
            ASSERT_EQ (line.read (0, 888.0f, false), v - 888.0f);
        }

        line.advance();
    }

    // the cubic differs from the linear read on a curved signal, except below 2 samples
    line.reset();

    for (int i = 0; i < 64; ++i)
    {
        line.write (static_cast<float> (i * i), 0.0f);
        line.advance();
    }

    line.write (4096.0f, 0.0f);
    EXPECT_NE (line.read (0, 5.5f, true), line.read (0, 5.5f, false));
    EXPECT_EQ (line.read (0, 1.5f, true), line.read (0, 1.5f, false));

    line.write (std::nanf (""), INFINITY);
    EXPECT_EQ (line.read (0, 0.0f, false), 0.0f);
    EXPECT_EQ (line.read (1, 0.0f, false), 0.0f);
}

TEST (StageDelayLine, RunWrittenInOneGoReadsAsSampleBySample)
{
    // runs of odd lengths, crossing the line's end several times, with a non-finite sample on
    // each channel; every tap the line can read must find the same samples either way
    constexpr double rate = 48000.0;
    StageDelayLine runWise, bySample;
    runWise.prepare (rate);
    bySample.prepare (rate);
    const int len = runWise.length();
    auto l = EngineFixture::sine (330.0, rate, 3 * len + 57, 0.6f);
    auto r = EngineFixture::sine (520.0, rate, 3 * len + 57, 0.4f);
    l[static_cast<size_t> (len + 3)] = std::numeric_limits<float>::quiet_NaN();
    r[static_cast<size_t> (2 * len - 1)] = std::numeric_limits<float>::infinity();

    std::vector<float> storedL (128), storedR (128);
    int from = 0;

    for (int run = 0; from < static_cast<int> (l.size()); ++run)
    {
        const int n = std::min (run % 2 == 0 ? 128 : 37, static_cast<int> (l.size()) - from);
        runWise.writeRun (l.data() + from, r.data() + from, n, storedL.data(), storedR.data());

        for (int i = 0; i < n; ++i)
        {
            const auto s = static_cast<size_t> (from + i);
            bySample.write (l[s], r[s]);
            float zeroL, zeroR;
            bySample.readPair (0.0f, false, zeroL, zeroR);
            bySample.advance();
            ASSERT_EQ (storedL[static_cast<size_t> (i)], zeroL) << s;
            ASSERT_EQ (storedR[static_cast<size_t> (i)], zeroR) << s;
        }

        from += n;

        for (float delay : { 0.5f, 1.0f, 7.25f, 200.0f, static_cast<float> (runWise.maxTapDelay()) })
        {
            float runL, runR, sampleL, sampleR;
            runWise.readPair (delay, true, runL, runR);
            bySample.readPair (delay, true, sampleL, sampleR);
            ASSERT_EQ (runL, sampleL) << from << " " << delay;
            ASSERT_EQ (runR, sampleR) << from << " " << delay;
        }
    }
}

TEST (StageDelayLine, RunOfLinearReadsAheadReadsAsOneAtATime)
{
    // from write positions all round the line, so that runs cross its end, with delays whole
    // and fractional, short and as long as the line takes; runs of one vector's length and of
    // lengths either side of it
    constexpr double rate = 48000.0;
    StageDelayLine line;
    line.prepare (rate);
    const int len = line.length();
    auto l = EngineFixture::sine (330.0, rate, len, 0.6f), r = EngineFixture::sine (520.0, rate, len, 0.4f);
    std::vector<float> delays (40), left (40), right (40);

    for (int position = 0; position < len; ++position)
    {
        const auto s = static_cast<size_t> (position);

        for (size_t i = 0; i < delays.size(); ++i)
            delays[i] = static_cast<float> (i + 2) + 0.37f * static_cast<float> ((s + 3 * i) % 5)
                        + (i % 7 == 0 ? static_cast<float> (line.maxTapDelay() - 50) : 0.0f);

        for (int n : { 1, 7, 8, 9, 40 })
        {
            line.readRunAheadLinear (n, delays.data(), left.data(), right.data());

            for (int i = 0; i < n; ++i)
            {
                float oneL, oneR;
                line.readPairAhead (i, delays[static_cast<size_t> (i)], false, oneL, oneR);
                ASSERT_FLOAT_EQ (left[static_cast<size_t> (i)], oneL) << position << " " << n << " " << i;
                ASSERT_FLOAT_EQ (right[static_cast<size_t> (i)], oneR) << position << " " << n << " " << i;
            }
        }

        line.write (l[s], r[s]);
        line.advance();
    }
}

TEST (DelaySweep, StepFromPlusFiveToMinusFiveGlidesThroughZero)
{
    EngineFixture f (48000.0, 48);   // 1 ms blocks
    f.bareNotches();
    f.params.delay.ms = 5.0f;
    f.prepare();
    std::vector<float> l (48, 0.0f), r (48, 0.0f);
    f.runBlock (l, r, 0, 48);
    EXPECT_FLOAT_EQ (f.engine->smoothedDelayMs(), 5.0f);   // starts at its target

    f.params.delay.ms = -5.0f;
    float previous = f.engine->smoothedDelayMs();
    int crossedAt = -1;

    for (int ms = 1; ms <= 100; ++ms)
    {
        f.runBlock (l, r, 0, 48);
        const float d = f.engine->smoothedDelayMs();
        ASSERT_LT (d, previous);   // monotonic, no jump
        ASSERT_GT (previous - d, 0.0f);
        ASSERT_LT (previous - d, 0.7f);

        if (crossedAt < 0 && d < 0.0f)
            crossedAt = ms;

        previous = d;
    }

    // a one-pole of 15 ms from +5 to -5 crosses 0 after 15 ms · ln 2 ≈ 10.4 ms
    EXPECT_NEAR (crossedAt, 11, 1);
    EXPECT_NEAR (previous, -5.0f + 10.0f * std::exp (-100.0f / 15.0f), 2e-3f);
}

TEST (DelaySweep, FullLeftStereoGivesProcessedLeftAndDryRight)
{
    EngineFixture f;
    f.bareNotches();
    f.params.sweep.notches = 12;
    f.params.delay.stereo = 100.0f;
    f.params.delay.stereoMS = false;
    f.prepare();

    auto left = EngineFixture::sine (700.0, 48000.0, 9600);
    auto right = left;
    const auto input = left;
    f.run (left, right);

    // after the 20 ms stereo ramp the right channel is the dry tap, i.e. the input
    for (size_t i = 2000; i < input.size(); ++i)
        ASSERT_NEAR (right[i], input[i], 1e-6f) << i;

    float difference = 0.0f;

    for (size_t i = 2000; i < input.size(); ++i)
        difference = std::max (difference, std::abs (left[i] - input[i]));

    EXPECT_GT (difference, 0.1f);
}

// Switching the stereo amount from left/right to mid/side moves no smoother, so the runs
// before and after the switch both stand still: the switch must still reach every sample.
// Without feedback the stages' states do not depend on their output mix, so from the switch
// on the output is what an engine set to mid/side from the start gives.
TEST (DelaySweep, AStandingStereoAmountFollowsASwitchToMidSide)
{
    const auto render = [] (bool midSideFromStart, std::vector<float>& left, std::vector<float>& right)
    {
        EngineFixture f (48000.0, 480);
        f.bareNotches();
        f.params.sweep.notches = 12;
        f.params.delay.stereo = 60.0f;
        f.params.delay.stereoMS = midSideFromStart;
        f.prepare();

        for (int from = 0; from < static_cast<int> (left.size()); from += 480)
        {
            if (from == 9600)
                f.params.delay.stereoMS = true;

            f.runBlock (left, right, from, 480);
        }
    };

    auto switchedL = EngineFixture::sine (700.0, 48000.0, 19200), switchedR = EngineFixture::sine (1900.0, 48000.0, 19200, 0.3f);
    auto fixedL = switchedL, fixedR = switchedR;
    render (false, switchedL, switchedR);
    render (true, fixedL, fixedR);

    float before = 0.0f;

    for (size_t i = 2000; i < 9600; ++i)
        before = std::max (before, std::abs (switchedL[i] - fixedL[i]));

    EXPECT_GT (before, 0.05f);   // the two modes do sound different

    for (size_t i = 9600; i < switchedL.size(); ++i)
    {
        ASSERT_EQ (switchedL[i], fixedL[i]) << i;
        ASSERT_EQ (switchedR[i], fixedR[i]) << i;
    }
}

TEST (DelaySweep, CubicReadsOnlyWhenHighQualityAndMoving)
{
    const auto render = [] (bool hq, bool offline, bool moving)
    {
        EngineFixture f;
        f.bareNotches();
        f.params.delay.ms = 3.0f;
        f.params.lfo.on = moving;
        f.params.lfo.speedHz = 2.0f;
        f.transport.offline = offline;
        f.shared.hqSweepInterp = hq;
        f.prepare();
        auto l = EngineFixture::sine (3000.0, 48000.0, 4800);
        auto r = l;
        f.run (l, r);
        return l;
    };

    EXPECT_EQ (render (true, false, false), render (false, false, false));   // static: always linear
    EXPECT_NE (render (true, false, true), render (false, false, true));
    EXPECT_EQ (render (false, true, true), render (true, false, true));      // offline counts as HQ
}

TEST (MainLfo, ShapesStartAtZeroAndPeakAtHalf)
{
    struct Case { int shape; double phase; float value; };

    for (const auto& c : std::initializer_list<Case> {
             { 0, 0.0, 0.0f }, { 0, 0.25, 0.5f }, { 0, 0.5, 1.0f },
             { 1, 0.0, 0.0f }, { 1, 0.25, 0.5f }, { 1, 0.5, 1.0f }, { 1, 0.75, 0.5f },
             { 2, 0.0, 0.0f }, { 2, 0.25, 0.5f }, { 2, 0.5, 1.0f },
             { 7, 0.5, 1.0f } })   // an unknown index sweeps as a sine
    {
        SCOPED_TRACE (testing::Message() << "shape " << c.shape << " at " << c.phase);
        EXPECT_NEAR (MainLfo::shapeValue (c.shape, c.phase), c.value, 1e-6f);
    }

    // "Tan" lingers at its ends
    EXPECT_LT (MainLfo::shapeValue (2, 0.1), MainLfo::shapeValue (0, 0.1));
}

namespace
{
struct LfoRig
{
    MainLfo lfo;
    LfoBlockSetup setup;

    LfoRig()
    {
        lfo.prepare (48000.0);
        setup.params.speedHz = 1.0f;
    }

    float sample (float delay = 4.0f)
    {
        bool moving = false;
        return lfo.process (delay, moving);
    }

    void samples (int n) { for (int i = 0; i < n; ++i) sample(); }
};
} // namespace

TEST (MainLfo, CenterLockSweepsAroundTheAnchor)
{
    LfoRig rig;
    rig.setup.params.anchorMs = 1.0f;
    rig.setup.params.centerLock = true;
    rig.lfo.beginBlock (rig.setup);
    float lo = 1e9f, hi = -1e9f;

    for (int i = 0; i < 96000; ++i)
    {
        const float w = rig.sample (4.0f);

        if (i > 1000)
        {
            lo = std::min (lo, w);
            hi = std::max (hi, w);
        }
    }

    EXPECT_NEAR (lo, 1.0f - 3.0f, 1e-3f);
    EXPECT_NEAR (hi, 1.0f + 3.0f, 1e-3f);

    // no depth when the anchor equals the delay
    rig.setup.params.anchorMs = 4.0f;
    rig.lfo.beginBlock (rig.setup);

    for (int i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ (rig.sample (4.0f), 4.0f);
}

TEST (MainLfo, ResetFadesOutJumpsAtSilenceAndFadesIn)
{
    LfoRig rig;
    rig.lfo.beginBlock (rig.setup);
    rig.samples (24000);
    ASSERT_FLOAT_EQ (rig.lfo.fadeGain(), 1.0f);
    ASSERT_NEAR (rig.lfo.phase(), 0.5, 1e-3);

    rig.lfo.requestReset();
    const int fade = 720;   // 15 ms at 48 kHz
    rig.samples (fade - 2);
    EXPECT_GT (rig.lfo.fadeGain(), 0.0f);
    EXPECT_GT (rig.lfo.phase(), 0.5);   // the phase runs on while it fades

    int more = 0;

    while (rig.lfo.fadeGain() > 0.0f && more < 10)
    {
        rig.sample();
        ++more;
    }

    EXPECT_LE (more, 3);
    EXPECT_GT (rig.lfo.phase(), 0.5);
    rig.sample();                        // at silence the phase restarts and the fade comes back
    EXPECT_LT (rig.lfo.phase(), 1e-3);
    EXPECT_GT (rig.lfo.fadeGain(), 0.0f);
    rig.samples (fade);
    EXPECT_FLOAT_EQ (rig.lfo.fadeGain(), 1.0f);
}

TEST (MainLfo, SyncWithRatioOffFadesOutAndTheDelayReturns)
{
    LfoRig rig;
    rig.lfo.beginBlock (rig.setup);
    rig.samples (4800);

    rig.setup.syncMode = true;
    rig.setup.params.ratio = 0;   // "OFF"
    rig.lfo.beginBlock (rig.setup);
    EXPECT_FALSE (rig.lfo.isActive());
    const double phase = rig.lfo.phase();
    rig.samples (720);
    EXPECT_EQ (rig.lfo.fadeGain(), 0.0f);
    EXPECT_EQ (rig.lfo.phase(), phase);
    EXPECT_EQ (rig.sample (4.0f), 4.0f);
}

TEST (MainLfo, HostLockFollowsTheSongPosition)
{
    LfoRig rig;
    rig.setup.syncMode = true;
    rig.setup.params.ratio = 6;   // 5:4 cycles per beat
    rig.setup.hostLocked = true;
    rig.setup.beatsPerSecond = 2.0;
    constexpr double c = 1.25;

    rig.setup.ppq = 37.3;   // a relocation: the phase is frac(c · ppq)
    rig.lfo.beginBlock (rig.setup);
    EXPECT_NEAR (rig.lfo.phase(), c * 37.3 - std::floor (c * 37.3), 1e-9);

    rig.setup.ppq = 102.9;
    rig.lfo.beginBlock (rig.setup);
    EXPECT_NEAR (rig.lfo.phase(), c * 102.9 - std::floor (c * 102.9), 1e-9);

    // a tempo change during playback keeps the phase where it is
    const double before = rig.lfo.phase();
    rig.setup.params.ratio = 10;   // 2:1
    rig.lfo.beginBlock (rig.setup);
    EXPECT_NEAR (rig.lfo.phase(), before, 1e-9);

    // a tempo of 0 leaves everything finite
    rig.setup.beatsPerSecond = 0.0;
    rig.lfo.beginBlock (rig.setup);
    rig.samples (100);
    EXPECT_TRUE (std::isfinite (rig.lfo.phase()));
}

TEST (MainLfo, NegativeRateRunsBackwardAndWraps)
{
    LfoRig rig;
    rig.setup.params.speedHz = -10.0f;
    rig.lfo.beginBlock (rig.setup);
    rig.samples (10);
    EXPECT_GT (rig.lfo.phase(), 0.99);   // wrapped below 0

    for (int i = 0; i < 20000; ++i)
    {
        rig.sample();
        ASSERT_GE (rig.lfo.phase(), 0.0);
        ASSERT_LT (rig.lfo.phase(), 1.0);
    }
}

TEST (MainLfo, PhaseLandsOnZeroAtTheEndOfATurn)
{
    // at 80 Hz a 20 Hz LFO takes quarter turns, which add up to a whole turn exactly
    struct Case { float rateHz; std::array<double, 8> phases; };

    for (const auto& c : std::initializer_list<Case> { { 20.0f, { 0.25, 0.5, 0.75, 0.0, 0.25, 0.5, 0.75, 0.0 } },
                                                      { -20.0f, { 0.75, 0.5, 0.25, 0.0, 0.75, 0.5, 0.25, 0.0 } } })
    {
        SCOPED_TRACE (c.rateHz);
        MainLfo lfo;
        lfo.prepare (80.0);
        LfoBlockSetup setup;
        setup.params.speedHz = c.rateHz;
        lfo.beginBlock (setup);

        for (const double expected : c.phases)
        {
            bool moving = false;
            lfo.process (4.0f, moving);
            ASSERT_EQ (lfo.phase(), expected);
        }
    }
}

TEST (DelaySweep, EngineCarriesTheLfoFromBlockToBlock)
{
    // the engine's published live delay at each block's end against one LFO run sample by
    // sample over the same settings
    EngineFixture f (48000.0, 480);
    f.bareNotches();
    f.params.lfo.on = true;
    f.params.lfo.speedHz = 3.0f;
    f.params.lfo.anchorMs = 0.5f;
    f.params.delay.ms = 4.0f;
    f.prepare();

    MainLfo reference;
    reference.prepare (48000.0);
    LfoBlockSetup setup;
    setup.params = f.params.lfo;
    std::vector<float> l (480, 0.1f), r (480, -0.2f);
    float lo = 4.0f, hi = 0.0f;

    for (int block = 0; block < 40; ++block)
    {
        SCOPED_TRACE (block);
        f.runBlock (l, r, 0, 480);
        reference.beginBlock (setup);
        float swept = 0.0f;

        for (int i = 0; i < 480; ++i)
        {
            bool moving = false;
            swept = reference.process (4.0f, moving);
        }

        ASSERT_NEAR (f.engine->analysis().liveDelayMs.load(), swept, 1e-4f);
        lo = std::min (lo, swept);
        hi = std::max (hi, swept);
    }

    // a good part of the swing, down toward the anchor and back up
    EXPECT_LT (lo, 1.0f);
    EXPECT_GT (hi, 3.5f);
}
