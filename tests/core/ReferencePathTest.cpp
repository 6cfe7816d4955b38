#include "EngineFixture.h"

#include "params/ChoiceLists.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane;
using namespace orvane::choices;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 12000;

// Both forms run the same operations, but the run forms let the compiler vectorise and fuse
// them, and while the sweep moves they take a notch coefficient as its ramp's start plus
// increment times steps where the sample-by-sample path adds the increment step by step. So
// they differ by rounding only, in float steps (about 1.2e-7) of the output's peak:
// - settled, the coefficients are the same; a one-step change of the input alone moves the
//   24-notch path's output by up to ~1,400 steps, so 3,000 steps holds the rounding inside it;
// - moving, the coefficients differ by a few steps too, and one step more on every notch
//   coefficient alone moves the output by ~5,000 steps (more in a short feedback loop), so
//   40,000 steps.
// A wrong coefficient, a misplaced sample or a lost feedback term lands far above either.
constexpr float floatStep = 1.2e-7f;
constexpr float settledSteps = 3000.0f;
constexpr float movingSteps = 40000.0f;

// The shifter's own forms: sample by sample with its inner feedback, two samples at a time
// with its oscillators turning, and standing still at 0 Hz with a phase offset.
enum class Shifter { off, feedingBack, turning, standing };

struct ShifterSetting
{
    float shift, feedbackPercent, phaseDeg, widthPercent;
};

ShifterSetting settingOf (Shifter s)
{
    switch (s)
    {
        case Shifter::feedingBack: return { 2.0f, 40.0f, 0.0f, 100.0f };
        case Shifter::turning:     return { 2.0f, 0.0f, 30.0f, 70.0f };
        case Shifter::standing:    return { 0.0f, 0.0f, 60.0f, 70.0f };
        case Shifter::off:         break;
    }

    return { 0.0f, 0.0f, 0.0f, 100.0f };
}

struct Case
{
    int chainMode;   // 0: x1, 1: x2, 2: x4
    bool feedback;   // matrix slots feed the stages' taps back
    Shifter shifter;
    bool moving;     // centre automated between blocks, LFO moving the delay
    int hostBlock;
    int topology;    // a stage topology choice: which stages run the shifter first
    float stereoDelay = 0.0f;   // the stereo delay amount, on left and right or (midSide) on mid and side
    bool midSide = false;
};

struct Stereo
{
    std::vector<float> left, right;
};

Stereo render (const Case& c, bool reference)
{
    EngineFixture f (rate, c.hostBlock);
    f.params.sweep.notches = 24;
    f.params.chain.mode = c.chainMode;
    f.params.output.clipOn = false;
    f.params.center.hz = 800.0f;
    f.params.delay.ms = 5.0f;
    f.params.lfo.on = c.moving;
    f.params.lfo.speedHz = 1.5f;
    const auto shifter = settingOf (c.shifter);
    f.params.shifter.on = c.shifter != Shifter::off;
    f.params.shifter.mode = shiftModeX20;
    f.params.shifter.shift = shifter.shift;
    f.params.shifter.feedbackPercent = shifter.feedbackPercent;
    f.params.shifter.phaseDeg = shifter.phaseDeg;
    f.params.shifter.widthPercent = shifter.widthPercent;
    f.params.matrix.fbGlobal = 70.0f;
    f.params.chain.topo = c.topology;
    f.params.delay.stereo = c.stereoDelay;
    f.params.delay.stereoMS = c.midSide;
    EngineFixture::setSlot (f.params, 0, dstLpHp, 100.0f, shapeStatic, 20.0f);   // band split on
    // a bias, so that the notch and peak outputs weigh the bank's input and the bank's output apart
    EngineFixture::setSlot (f.params, 5, dstPhaserBias, 30.0f);

    if (c.feedback)
    {
        EngineFixture::setSlot (f.params, 1, dstDryFb, 60.0f, shapeSaturate, 10.0f);
        EngineFixture::setSlot (f.params, 2, dstPhaserFbPositive, 40.0f, shapeSine, 0.7f);
        EngineFixture::setSlot (f.params, 3, dstPhaserFbBipolar, 30.0f, shapeFoldback, 14.0f);
        EngineFixture::setSlot (f.params, 4, dstShifterFb, -30.0f);
    }

    f.engine->setRandomSeed (5);
    f.engine->forcePerSample = reference;
    f.prepare();

    Stereo s { EngineFixture::sine (330.0, rate, length), EngineFixture::sine (510.0, rate, length, 0.4f) };

    for (int from = 0; from < length; from += c.hostBlock)
    {
        if (c.moving)
            f.params.center.hz = 400.0f + 3000.0f * static_cast<float> (from) / static_cast<float> (length);

        f.runBlock (s.left, s.right, from, std::min (c.hostBlock, length - from));
        EXPECT_EQ (f.engine->matrixThisBlock().anyFeedback, c.feedback);
    }

    return s;
}

std::vector<Case> allCases()
{
    // "PPPP", "SSSS" and "SPSP": notch bank first everywhere, shifter first everywhere, and
    // mixed in x2 and x4. With the shifter off every order is the first one; its forms without
    // feedback take the two plain orders.
    const std::vector<int> orders { 0, 1, 3 }, plainOrders { 0, 1 }, notchFirstOnly { 0 };
    std::vector<Case> cases;

    for (int chainMode : { 0, 1, 2 })
        for (bool feedback : { false, true })
            for (auto shifter : { Shifter::off, Shifter::feedingBack, Shifter::turning, Shifter::standing })
                for (bool moving : { false, true })
                    for (int hostBlock : { 1, 7, 32, 100, 512 })
                        for (int topology : shifter == Shifter::off           ? notchFirstOnly
                                            : shifter == Shifter::feedingBack ? orders
                                                                              : plainOrders)
                            cases.push_back ({ chainMode, feedback, shifter, moving, hostBlock, topology });

    // the stages' output mix with a stereo delay amount, where each channel takes the other's part
    for (int chainMode : { 0, 1, 2 })
        for (int hostBlock : { 7, 512 })
            for (bool midSide : { false, true })
                cases.push_back ({ chainMode, true, Shifter::off, true, hostBlock, 0, midSide ? -50.0f : 40.0f, midSide });

    return cases;
}
} // namespace

// Every faster form of the signal path must sound like the sample-by-sample one.
TEST (ReferencePath, EveryFastFormMatchesTheSampleBySamplePath)
{
    for (const auto& c : allCases())
    {
        SCOPED_TRACE (testing::Message() << "chain " << c.chainMode << " feedback " << c.feedback << " shifter "
                                         << static_cast<int> (c.shifter) << " moving " << c.moving << " block " << c.hostBlock
                                         << " topology " << choices::StageTopoNames[c.topology] << " stereo delay "
                                         << c.stereoDelay << (c.midSide ? " M/S" : " L/R"));
        const auto reference = render (c, true);
        const auto fast = render (c, false);
        float worst = 0.0f, peak = 0.0f;

        for (std::size_t i = 0; i < reference.left.size(); ++i)
        {
            worst = std::max ({ worst, std::abs (reference.left[i] - fast.left[i]),
                                std::abs (reference.right[i] - fast.right[i]) });
            peak = std::max ({ peak, std::abs (reference.left[i]), std::abs (reference.right[i]) });
        }

        EXPECT_GT (peak, 0.05f);
        EXPECT_LE (worst, (c.moving ? movingSteps : settledSteps) * floatStep * peak);
    }
}

// A stage whose taps sit at zero delay writes its line a run at a time; once the delay moves
// off zero, the taps read that line and must find it as the sample-by-sample path wrote it,
// past the line's wrap as well. The stage's output mix takes the stereo delay amount on left
// and right or on mid and side.
TEST (ReferencePath, LineWrittenAtZeroDelayReadsBackWhenTheDelayMoves)
{
    constexpr int zeroDelayFor = 3000;   // about three times round the line

    const auto renderWith = [] (int chainMode, int hostBlock, float stereo, bool stereoMS, bool reference)
    {
        EngineFixture f (rate, hostBlock);
        f.bareNotches();
        f.params.sweep.notches = 12;
        f.params.chain.mode = chainMode;
        f.params.delay.stereo = stereo;
        f.params.delay.stereoMS = stereoMS;
        f.engine->forcePerSample = reference;
        f.prepare();

        Stereo s { EngineFixture::sine (330.0, rate, length), EngineFixture::sine (510.0, rate, length, 0.4f) };

        for (int from = 0; from < length; from += hostBlock)
        {
            f.params.delay.ms = from < zeroDelayFor ? 0.0f : 5.0f;
            f.runBlock (s.left, s.right, from, std::min (hostBlock, length - from));
        }

        return s;
    };

    struct StereoDelay { float amount; bool midSide; };

    for (int chainMode : { 0, 2 })
        for (int hostBlock : { 7, 512 })
            for (const auto st : { StereoDelay { 0.0f, false }, StereoDelay { 60.0f, false }, StereoDelay { -60.0f, true } })
            {
                SCOPED_TRACE (testing::Message() << "chain " << chainMode << " block " << hostBlock << " stereo "
                                                 << st.amount << (st.midSide ? " M/S" : " L/R"));
                const auto reference = renderWith (chainMode, hostBlock, st.amount, st.midSide, true);
                const auto fast = renderWith (chainMode, hostBlock, st.amount, st.midSide, false);
                float worst = 0.0f, peak = 0.0f;

                for (std::size_t i = static_cast<std::size_t> (zeroDelayFor); i < reference.left.size(); ++i)
                {
                    worst = std::max ({ worst, std::abs (reference.left[i] - fast.left[i]),
                                        std::abs (reference.right[i] - fast.right[i]) });
                    peak = std::max ({ peak, std::abs (reference.left[i]), std::abs (reference.right[i]) });
                }

                EXPECT_GT (peak, 0.05f);
                EXPECT_LE (worst, settledSteps * floatStep * peak);
            }
}
