// The engine's hot loops run in a form compiled for each instruction set; every form the
// processor can run must sound like the portable one.
#include "EngineFixture.h"

#include "dsp/InstructionSet.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane;
using namespace orvane::choices;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 9600;

// The forms differ only where a multiply and an add fuse into one rounding (the baseline has
// no fused multiply-add), in float steps (about 1.2e-7) of the output's peak. A settled
// 36-notch path turns a one-step change of its input into up to ~1,400 steps of its output,
// and while the sweep moves each coefficient's step counts too, as in the sample-by-sample
// comparison; a form that drops a section, swaps a channel or misreads a coefficient lands
// orders of magnitude above either bound.
constexpr float floatStep = 1.2e-7f;
constexpr float settledSteps = 3000.0f;
constexpr float movingSteps = 40000.0f;

struct Setting
{
    const char* what;
    int chainMode;   // 0: x1, 1: x2, 2: x4
    int notches;
    bool feedback;
    bool shifter;
    bool moving;
    bool bandSplit;
};

struct Stereo
{
    std::vector<float> left, right;
};

Stereo render (const Setting& c)
{
    EngineFixture f (rate, 256);
    f.params.sweep.notches = c.notches;
    f.params.chain.mode = c.chainMode;
    f.params.center.hz = 900.0f;
    f.params.delay.ms = 4.0f;
    f.params.lfo.on = c.moving;
    f.params.lfo.speedHz = 2.0f;
    f.params.shifter.on = c.shifter;
    f.params.shifter.mode = shiftModeX20;
    f.params.shifter.shift = 3.0f;
    f.params.shifter.feedbackPercent = 30.0f;
    f.params.matrix.fbGlobal = 70.0f;

    if (c.bandSplit)
        EngineFixture::setSlot (f.params, 0, dstLpHp, 100.0f, shapeStatic, 20.0f);

    if (c.feedback)
    {
        EngineFixture::setSlot (f.params, 1, dstDryFb, 60.0f, shapeSaturate, 10.0f);
        EngineFixture::setSlot (f.params, 2, dstPhaserFbPositive, 40.0f, shapeSine, 0.7f);
        EngineFixture::setSlot (f.params, 3, dstPhaserFbBipolar, 30.0f, shapeFoldback, 14.0f);
    }

    f.engine->setRandomSeed (9);
    f.prepare();

    // different signals left and right, so that a swapped or merged channel shows
    Stereo s { EngineFixture::sine (310.0, rate, length), EngineFixture::sine (1730.0, rate, length, 0.3f) };

    for (int from = 0; from < length; from += 256)
    {
        if (c.moving)
            f.params.center.hz = 300.0f + 4000.0f * static_cast<float> (from) / static_cast<float> (length);

        f.runBlock (s.left, s.right, from, std::min (256, length - from));
    }

    return s;
}

// Restores the processor's best set however the test leaves.
struct BestSetAfterwards
{
    ~BestSetAfterwards() { useInstructionSet (bestInstructionSet()); }
};
} // namespace

TEST (InstructionSets, ASetIsForcedOnlyWhereTheProcessorHasIt)
{
    const BestSetAfterwards restore;

    for (const auto s : allInstructionSets)
    {
        SCOPED_TRACE (instructionSetName (s));
        ASSERT_TRUE (useInstructionSet (InstructionSet::baseline));
        EXPECT_EQ (useInstructionSet (s), isSupported (s));
        EXPECT_EQ (activeInstructionSet(), isSupported (s) ? s : InstructionSet::baseline);
    }

    InstructionSet parsed;
    EXPECT_TRUE (instructionSetFromName ("avx2", parsed));
    EXPECT_EQ (parsed, InstructionSet::avx2);
    EXPECT_FALSE (instructionSetFromName ("sse9", parsed));
}

TEST (InstructionSets, EverySupportedSetSoundsLikeTheBaseline)
{
    const BestSetAfterwards restore;

    for (const auto& c : std::initializer_list<Setting> {
             { "defaults, twelve notches", 0, 12, false, false, false, false },
             { "thirty-six notches swept", 0, 36, false, false, true, false },
             { "x2 with the shifter", 1, 24, false, true, false, true },
             { "x4 with feedback", 2, 36, true, false, false, false },
             { "x4, feedback, shifter, swept", 2, 36, true, true, true, true } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (useInstructionSet (InstructionSet::baseline));
        const auto reference = render (c);

        for (const auto s : allInstructionSets)
        {
            if (s == InstructionSet::baseline || ! isSupported (s))
                continue;

            SCOPED_TRACE (instructionSetName (s));
            ASSERT_TRUE (useInstructionSet (s));
            const auto other = render (c);
            float worst = 0.0f, peak = 0.0f;

            for (std::size_t i = 0; i < reference.left.size(); ++i)
            {
                worst = std::max ({ worst, std::abs (reference.left[i] - other.left[i]),
                                    std::abs (reference.right[i] - other.right[i]) });
                peak = std::max ({ peak, std::abs (reference.left[i]), std::abs (reference.right[i]) });
            }

            EXPECT_GT (peak, 0.05f);
            EXPECT_LE (worst, (c.moving ? movingSteps : settledSteps) * floatStep * peak);
        }
    }
}
