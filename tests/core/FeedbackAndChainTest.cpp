#include "EngineFixture.h"

#include "dsp/ChainFade.h"
#include "dsp/Clippers.h"
#include "dsp/InputGate.h"

#include <limits>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::choices;

namespace
{
// Chain stages that pass their input on: with no notches, no shifter and no delay the stage
// output is the line's input, so feedback shows directly on the output.
void transparentChain (EngineFixture& f)
{
    f.bareNotches();
    f.params.sweep.notches = 0;
}

void staticSlot (BlockParams& p, int slot, int destination, float amount)
{
    EngineFixture::setSlot (p, slot, destination, amount);
}

// Output of a tiny impulse after the static feedback slot has settled.
std::vector<float> echoesOf (int chainMode)
{
    EngineFixture f;
    transparentChain (f);
    f.params.chain.mode = chainMode;
    f.params.matrix.fbGlobal = 100.0f;
    staticSlot (f.params, 0, dstDryFb, 100.0f);
    f.shared.fbInputClamp = false;
    f.prepare();

    std::vector<float> l (48000, 0.0f), r (48000, 0.0f);
    f.run (l, r);   // a second for the slot's smoothing to settle

    constexpr float impulse = 1.0e-3f;
    std::vector<float> il (64, 0.0f), ir (64, 0.0f);
    il[0] = ir[0] = impulse;
    f.run (il, ir);

    for (auto& v : il)
        v /= impulse;

    return il;
}
} // namespace

TEST (Feedback, StaticDryFeedbackHasTheDocumentedGain)
{
    // one stage: the previous sample's dry tap comes back with gain 0.95
    const auto one = echoesOf (0);
    EXPECT_NEAR (one[0], 1.0f, 1e-6f);
    EXPECT_NEAR (one[1], 0.95f, 1e-3f);

    // four stages of gain g = 0.95 · 0.64 in series: the first echo is 4 g
    const auto four = echoesOf (2);
    EXPECT_NEAR (four[0], 1.0f, 1e-6f);
    EXPECT_NEAR (four[1], 4.0f * 0.95f * 0.64f, 4e-3f);
}

TEST (Feedback, InputClampSilencesFeedbackAfterTheInputStops)
{
    EngineFixture f (48000.0, 480);
    transparentChain (f);
    f.params.matrix.fbGlobal = 100.0f;
    staticSlot (f.params, 0, dstDryFb, 100.0f);
    f.prepare();

    std::vector<float> l = EngineFixture::sine (200.0, 48000.0, 24000), r = l;
    f.run (l, r);

    std::vector<float> sl (24000, 0.0f), sr (24000, 0.0f);
    f.run (sl, sr);

    const auto peak = [&sl] (size_t from, size_t to)
    {
        float m = 0.0f;
        for (size_t i = from; i < to; ++i)
            m = std::max (m, std::abs (sl[i]));
        return m;
    };

    EXPECT_GT (peak (0, 4800), 1e-3f);          // the feedback still rings out
    EXPECT_EQ (peak (16800, 24000), 0.0f);      // after 100 ms + 250 ms it is gone
}

TEST (Feedback, InputGateOverARunFollowsTheGateSampleBySample)
{
    // music on both channels, different left and right, that falls silent long enough to shut
    // the gate, comes back, passes a non-finite sample on each channel and stays quiet below
    // the gate's threshold
    constexpr double rate = 48000.0;
    auto l = EngineFixture::sine (220.0, rate, 136000, 0.4f);
    auto r = EngineFixture::sine (330.0, rate, 136000, 0.3f);
    const auto quiet = [&] (size_t from, size_t to, float level)
    {
        for (size_t i = from; i < to; ++i)
        {
            l[i] *= level;
            r[i] *= level * 0.5f;
        }
    };
    quiet (6000, 70000, 0.0f);
    quiet (100000, 136000, 1.0e-4f);
    l[75001] = std::numeric_limits<float>::quiet_NaN();
    r[80003] = std::numeric_limits<float>::infinity();

    InputGate runWise, bySample;
    runWise.prepare (rate);
    bySample.prepare (rate);
    runWise.reset();
    bySample.reset();

    std::vector<float> gains (128);
    size_t from = 0;
    bool shut = false, reopened = false;

    for (int run = 0; from < l.size(); ++run)
    {
        const size_t n = std::min<size_t> (static_cast<size_t> (run % 2 == 0 ? 128 : 37), l.size() - from);
        runWise.updateRun (l.data() + from, r.data() + from, gains.data(), static_cast<int> (n));

        for (size_t i = 0; i < n; ++i)
        {
            ASSERT_EQ (gains[i], bySample.update (l[from + i], r[from + i])) << from + i;
            shut = shut || gains[i] == 0.0f;
            reopened = reopened || (shut && gains[i] == 1.0f);
        }

        from += n;
    }

    // the signal did shut the gate, open it again and let it start to fall
    EXPECT_TRUE (reopened);
    EXPECT_GT (bySample.currentGain(), 0.0f);
    EXPECT_LT (bySample.currentGain(), 1.0f);
}

TEST (Clippers, ThresholdsFromTheRate)
{
    EXPECT_NEAR (clippers::thresholdForRate (20.0f), 1.0f, 1e-6f);
    EXPECT_NEAR (clippers::makeUpFor (1.0f), 0.5f, 1e-6f);
    EXPECT_NEAR (clippers::thresholdForRate (0.0f), std::pow (10.0f, -2.4f), 1e-7f);
    EXPECT_NEAR (clippers::makeUpFor (clippers::thresholdForRate (0.0f)), 4.0f, 1e-6f);
    EXPECT_NEAR (clippers::thresholdForRate (100.0f), 1.0f, 1e-6f);
}

TEST (Clippers, AntiAliasedOutputFollowsEachCurveOnSlowSignals)
{
    for (const auto type : { ClipperType::foldback, ClipperType::hardClip, ClipperType::saturate, ClipperType::tube })
    {
        SCOPED_TRACE (static_cast<int> (type));
        constexpr float t = 0.5f;
        clippers::Memory memory;
        float previous = 0.0f, worst = 0.0f;

        for (int i = 0; i < 4800; ++i)
        {
            const float x = 2.0f * static_cast<float> (std::sin (2.0 * M_PI * 10.0 * i / 48000.0));
            const float out = clippers::process (type, x, memory, t);

            // the anti-aliased curve sits half a sample behind the input
            if (i > 0)
                worst = std::max (worst, std::abs (out - clippers::curve (type, (x + previous) / 2.0f, t)));

            previous = x;
        }

        EXPECT_LT (worst, 2e-3f);
    }
}

TEST (Clippers, AntiAliasingReducesTheFoldedHarmonics)
{
    constexpr double sr = 48000.0, f0 = 5000.0;
    constexpr int n = 48000;

    for (const auto type : { ClipperType::foldback, ClipperType::hardClip, ClipperType::saturate, ClipperType::tube })
    {
        SCOPED_TRACE (static_cast<int> (type));
        clippers::Memory memory;
        std::vector<float> smooth (n), naive (n);

        for (int i = 0; i < n; ++i)
        {
            const float x = 3.0f * static_cast<float> (std::sin (2.0 * M_PI * f0 * i / sr));
            smooth[static_cast<size_t> (i)] = clippers::process (type, x, memory, 0.5f);
            naive[static_cast<size_t> (i)] = clippers::curve (type, x, 0.5f);
        }

        // harmonics above Nyquist fold back onto frequencies that are not harmonics of 5 kHz
        const auto aliasPower = [&] (const std::vector<float>& x)
        {
            double p = 0.0;

            for (int k = 5; k < 40; k += 2)
            {
                double f = std::fmod (k * f0, sr);
                f = f > sr / 2.0 ? sr - f : f;
                p += std::pow (EngineFixture::magnitudeAt (x, f, sr), 2.0);
            }

            return p;
        };

        const double reduction = 10.0 * std::log10 (aliasPower (naive) / aliasPower (smooth));
        std::cout << "alias reduction " << reduction << " dB\n";
        EXPECT_GT (reduction, 6.0);
    }
}

TEST (Chain, GrowingFadesOutHoldsAndFadesIn)
{
    EngineFixture f (48000.0, 4800);
    transparentChain (f);
    f.prepare();
    std::vector<float> warm (4800, 0.5f), warmR (4800, 0.5f);
    f.run (warm, warmR);

    f.params.chain.mode = 2;   // x1 → x4
    std::vector<float> l (4800, 0.5f), r (4800, 0.5f);
    f.run (l, r);

    constexpr int fade = 480;
    const int hold = static_cast<int> (std::ceil (48000.0 * static_cast<double> (0.010000001f))) + 8;
    ASSERT_EQ (hold, 489);

    for (int i = 0; i < fade - 1; ++i)
        ASSERT_NEAR (l[static_cast<size_t> (i)], 0.5f * (1.0f - (i + 1) / 480.0f), 1e-4f) << i;

    for (int i = fade; i < fade + hold; ++i)
        ASSERT_EQ (l[static_cast<size_t> (i)], 0.0f) << i;

    EXPECT_GT (l[static_cast<size_t> (fade + hold)], 0.0f);
    EXPECT_NEAR (l[static_cast<size_t> (fade + hold + fade - 1)], 0.5f, 1e-4f);
    EXPECT_EQ (f.engine->activeStages(), 4);

    // and shrinking back has no hold
    f.params.chain.mode = 0;
    std::vector<float> s (4800, 0.5f), sR (4800, 0.5f);
    f.run (s, sR);
    EXPECT_NEAR (s[static_cast<size_t> (fade - 1)], 0.0f, 1e-4f);
    EXPECT_GT (s[static_cast<size_t> (fade)], 0.0f);
    EXPECT_NEAR (s[static_cast<size_t> (2 * fade - 1)], 0.5f, 1e-4f);
    EXPECT_EQ (f.engine->activeStages(), 1);
}

TEST (Chain, GrowingSoundsTheSameInShortHostBlocks)
{
    // in blocks of 100 the hold and the fade back in run over later blocks than the change
    const auto grow = [] (int hostBlock)
    {
        EngineFixture f (48000.0, hostBlock);
        transparentChain (f);
        f.prepare();
        auto l = EngineFixture::sine (250.0, 48000.0, 9600, 0.5f);
        auto r = EngineFixture::sine (410.0, 48000.0, 9600, 0.3f);

        for (int from = 0; from < 9600; from += hostBlock)
        {
            f.params.chain.mode = from < 4800 ? 0 : 2;
            f.runBlock (l, r, from, hostBlock);
        }

        return std::make_pair (l, r);
    };

    const auto longBlocks = grow (4800), shortBlocks = grow (100);

    for (size_t i = 0; i < longBlocks.first.size(); ++i)
    {
        ASSERT_NEAR (shortBlocks.first[i], longBlocks.first[i], 1e-6f) << i;
        ASSERT_NEAR (shortBlocks.second[i], longBlocks.second[i], 1e-6f) << i;
    }
}

TEST (Chain, SquashClampsBetweenStages)
{
    for (const auto& [squash, expected] : std::initializer_list<std::pair<bool, float>> { { true, 1.25f }, { false, 3.0f } })
    {
        EngineFixture f;
        transparentChain (f);
        f.params.chain.mode = 1;
        f.params.chain.squash = squash;
        f.prepare();
        std::vector<float> l (512, 3.0f), r (512, 3.0f);
        f.run (l, r);
        EXPECT_NEAR (l[511], expected, 1e-5f);
    }
}

// With a wet-tap delay longer than a run, the feedback path runs the bank and the shifter over
// the run and only the line writes sample by sample; it must sound like the plain path.
TEST (Feedback, RunWisePathMatchesTheSampleBySamplePath)
{
    const auto render = [] (bool forcePerSample, float delayMs, float lfoSpeed, int chainMode, bool cubic, float amplitude,
                            int dryShape, bool secondDry)
    {
        EngineFixture f (48000.0, 256);
        f.shared.hqSweepInterp = cubic;
        f.params.sweep.notches = 24;
        f.params.chain.mode = chainMode;
        f.params.delay.ms = delayMs;
        f.params.lfo.speedHz = lfoSpeed;
        f.params.shifter.mode = shiftModeX20;
        f.params.shifter.shift = 2.0f;
        f.params.shifter.feedbackPercent = 40.0f;
        f.params.matrix.fbGlobal = 70.0f;
        f.params.output.clipOn = false;
        EngineFixture::setSlot (f.params, 0, dstDryFb, 60.0f, dryShape, 10.0f);
        EngineFixture::setSlot (f.params, 1, dstPhaserFbPositive, 40.0f, shapeSine, 0.7f);
        EngineFixture::setSlot (f.params, 2, dstShifterFb, -30.0f);
        EngineFixture::setSlot (f.params, 3, dstPhaserLR, 50.0f, shapeTri, 1.1f);
        EngineFixture::setSlot (f.params, 4, dstPhaserFbBipolar, 30.0f, shapeFoldback, 14.0f);
        EngineFixture::setSlot (f.params, 5, dstPhaserFbNegative, 35.0f, shapeTube, 6.0f);

        if (secondDry)
            EngineFixture::setSlot (f.params, 6, dstDryFb, 25.0f, shapeTube, 5.0f);
        f.engine->setRandomSeed (3);
        f.engine->forcePerSample = forcePerSample;
        f.prepare();
        auto l = EngineFixture::sine (330.0, 48000.0, 48000, amplitude), r = EngineFixture::sine (510.0, 48000.0, 48000, amplitude);
        f.run (l, r);
        return std::make_pair (l, r);
    };

    struct Case
    {
        float delay, lfo;
        int chainMode;     // 1: x2, 2: x4, whose banks run two or four side by side
        bool cubic;        // the moving delay read cubic, which reaches one sample further than the linear read
        float amplitude;   // hot enough, each stage's output meets the clamp before the next stage
        int dryShape;      // the dry-tap slot's clipper, or a plain shape for none
        bool secondDry;    // a second dry-tap slot
    };

    for (const auto& [delay, lfo, chainMode, cubic, amplitude, dryShape, secondDry] :
         { Case { 6.0f, 0.0f, 2, false, 0.5f, shapeSaturate, false }, Case { 5.0f, 1.5f, 2, false, 0.5f, shapeSaturate, false },
           Case { 5.0f, 1.5f, 1, false, 0.5f, shapeSaturate, false }, Case { 5.0f, 1.5f, 2, true, 0.5f, shapeSaturate, false },
           Case { 5.0f, 1.5f, 2, false, 12.0f, shapeSaturate, false }, Case { 5.0f, 1.5f, 2, false, 0.5f, shapeFoldback, false },
           Case { 5.0f, 1.5f, 2, false, 0.5f, shapeHardClip, false }, Case { 5.0f, 1.5f, 2, false, 0.5f, shapeTube, false },
           Case { 5.0f, 1.5f, 2, false, 0.5f, shapeSine, false }, Case { 5.0f, 1.5f, 2, false, 0.5f, shapeSaturate, true } })
    {
        SCOPED_TRACE (testing::Message() << "delay " << delay << " lfo " << lfo << " chain " << chainMode << " cubic " << cubic
                                         << " amplitude " << amplitude << " dry shape " << dryShape << " second dry slot "
                                         << secondDry);
        const auto plain = render (true, delay, lfo, chainMode, cubic, amplitude, dryShape, secondDry);
        const auto runs = render (false, delay, lfo, chainMode, cubic, amplitude, dryShape, secondDry);
        float worst = 0.0f, level = 0.0f;

        for (size_t i = 0; i < plain.first.size(); ++i)
        {
            worst = std::max ({ worst, std::abs (plain.first[i] - runs.first[i]), std::abs (plain.second[i] - runs.second[i]) });
            level = std::max (level, std::abs (plain.first[i]));
        }

        EXPECT_GT (level, 0.05f);
        EXPECT_LT (worst, 1e-4f * std::max (level, 1.0f));
    }
}
