/*
 * Checks the modulation matrix at two levels. The first tests run silence through a whole engine
 * and read the targets it worked out for the block. The later ones drive ModMatrix directly:
 * beginBlock fills a MatrixBlock with the list of slots that need values per sample, and
 * processSample or processRun then steps through that block. Phases, ramps and random draws live
 * in the matrix and carry over from block to block, so the order and length of the calls matter.
 */
#include "EngineFixture.h"

#include "dsp/ModMatrix.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::choices;

namespace
{
void setSlot (BlockParams& p, int slot, int destination, float amount, int shape = shapeStatic, float rate = 1.0f)
{
    // Here the shape defaults to shapeStatic, so a slot given only a destination and an amount
    // applies a constant offset.
    EngineFixture::setSlot (p, slot, destination, amount, shape, rate);
}

void runOneBlock (EngineFixture& f, int n = 256)
{
    // The input is silence and the output is dropped, because the callers only read the engine's
    // targets afterwards.
    std::vector<float> l (static_cast<size_t> (n), 0.0f), r (static_cast<size_t> (n), 0.0f);
    f.runBlock (l, r, 0, n);
}
} // namespace

TEST (Matrix, BlockDestinationsAndTheirClamps)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> slots;   // destination, amount (static)
        // A plain function pointer is enough because the lambdas below capture nothing, and it
        // lets each row choose its own getter.
        float (*read) (const OrvaneEngine&);
        float expected;
    };

    const auto centre = [] (const OrvaneEngine& e) { return e.centerHzThisBlock(); };
    const auto spread = [] (const OrvaneEngine& e) { return e.sweepThisBlock().spread; };
    const auto formula = [] (const OrvaneEngine& e) { return e.sweepThisBlock().formula; };
    const auto delay = [] (const OrvaneEngine& e) { return e.delayTargetMs(); };
    const auto wet = [] (const OrvaneEngine& e) { return e.wetTarget(); };
    const auto width = [] (const OrvaneEngine& e) { return e.widthTarget(); };
    const auto notchGain = [] (const OrvaneEngine& e) { return e.notchGainTarget(); };
    const auto peakGain = [] (const OrvaneEngine& e) { return e.peakGainTarget(); };
    const auto volume = [] (const OrvaneEngine& e) { return e.volumeTarget(); };

    // The expected values start from the default parameters. Center starts at 500 Hz: +50 %
    // doubles it to 1000, two slots of +100 % would ask for four octaves but stop at two, giving
    // 2000, and -100 % divides it by four, giving 125. Width starts at 1, so +100 % and +50 %
    // would reach 2.5 and stop at 2.
    for (const auto& c : std::initializer_list<Case> {
             { "+50 % Center is one octave", { { dstCenter, 50.0f } }, centre, 1000.0f },
             { "two +100 % Center slots clamp to two octaves", { { dstCenter, 100.0f }, { dstCenter, 100.0f } }, centre, 2000.0f },
             { "-100 % Center is two octaves down, clamped at 70 Hz", { { dstCenter, -100.0f } }, centre, 125.0f },
             { "Spread clamps at 100", { { dstSpread, 80.0f } }, spread, 100.0f },
             { "Spread clamps at 0", { { dstSpread, -80.0f } }, spread, 0.0f },
             { "Formula wraps", { { dstFormula, 30.0f } }, formula, 30.0f },
             { "DELAY adds up to 10 ms and clamps", { { dstDelay, 100.0f }, { dstDelay, 100.0f } }, delay, 10.0f },
             { "Global Wet clamps at 1", { { dstGlobalWet, 50.0f } }, wet, 1.0f },
             { "Global Wet down", { { dstGlobalWet, -30.0f } }, wet, 0.7f },
             { "Global Stereo widens to 2", { { dstGlobalStereo, 100.0f }, { dstGlobalStereo, 50.0f } }, width, 2.0f },
             { "Global Stereo narrows to 0", { { dstGlobalStereo, -100.0f } }, width, 0.0f },
             { "positive bias removes the peaks", { { dstPhaserBias, 100.0f } }, peakGain, 0.0f },
             { "positive bias keeps the notches", { { dstPhaserBias, 100.0f } }, notchGain, 1.0f },
             { "negative bias removes half the notches", { { dstPhaserBias, -50.0f } }, notchGain, 0.5f },
             { "static Global Volume never raises", { { dstGlobalVolume, 60.0f } }, volume, 1.0f },
             { "static Global Volume with a negative amount lowers", { { dstGlobalVolume, -60.0f } }, volume, 0.4f } })
    {
        SCOPED_TRACE (c.what);
        EngineFixture f;
        int slot = 0;

        // The pairs of a row fill slots 0, 1 and so on, so a row with two pairs tests the sum of
        // two slots on one destination.
        for (const auto& [d, a] : c.slots)
            setSlot (f.params, slot++, d, a);

        f.prepare();
        runOneBlock (f);
        EXPECT_NEAR (c.read (*f.engine), c.expected, 1e-3f);
    }
}

TEST (Matrix, SquareOnFormulaTakesAWholeCycleBackOut)
{
    // At 100 % the square's high half adds a full 100 to Formula, which wraps back to where it
    // began: 37.5 becomes 137.5 and then 37.5 again. A start of 100 is itself a whole cycle and
    // reads 0 in both halves.
    for (const auto& [start, expected] : std::initializer_list<std::pair<float, float>> { { 37.5f, 37.5f }, { 100.0f, 0.0f } })
    {
        EngineFixture f;
        f.params.sweep.formula = start;
        setSlot (f.params, 0, dstFormula, 100.0f, shapeSquare, 3.0f);
        f.prepare();

        // Every block is checked, as a single reading would see only one half of the square.
        for (int b = 0; b < 40; ++b)
        {
            runOneBlock (f);
            ASSERT_NEAR (f.engine->sweepThisBlock().formula, expected, 1e-3f) << "block " << b;
        }
    }
}

TEST (Matrix, GlobalVolumeSineSwingsBetweenSilenceAndFullButNeverAbove)
{
    for (const float amount : { 100.0f, -100.0f })
    {
        SCOPED_TRACE (amount);
        // The target is read once per block, so short blocks are needed to catch the sine close to
        // both of its ends. The 1500 blocks of 64 cover 96000 samples, or two seconds.
        EngineFixture f (48000.0, 64);
        setSlot (f.params, 0, dstGlobalVolume, amount, shapeSine, 5.0f);
        f.prepare();
        // Each bound starts at the opposite end, so neither check can pass unless the volume
        // really got there.
        float lo = 1.0f, hi = 0.0f;

        for (int b = 0; b < 1500; ++b)
        {
            runOneBlock (f, 64);
            lo = std::min (lo, f.engine->volumeTarget());
            hi = std::max (hi, f.engine->volumeTarget());
        }

        EXPECT_LT (lo, 0.01f);
        EXPECT_GT (hi, 0.99f);
        // Exact on purpose: the volume may reach 1 but not pass it, even by a rounding step.
        EXPECT_LE (hi, 1.0f);
    }
}

TEST (Matrix, ShapesAtAFewPhases)
{
    struct Case { int shape; double phase; float value; };

    // Shapes run from 0 to 1 over a phase of 0 to 1, and sine and triangle peak at mid-cycle.
    // Plain sample-and-hold returns the current held value, 0.25, whatever the phase. The smooth
    // one glides there from the previous value: halfway between 0.75 and 0.25 it gives 0.5, and at
    // phase 1 it has arrived at 0.25.
    for (const auto& c : std::initializer_list<Case> {
             { shapeSine, 0.0, 0.0f }, { shapeSine, 0.5, 1.0f }, { shapeTri, 0.25, 0.5f }, { shapeTri, 0.5, 1.0f },
             { shapeSaw, 0.3, 0.3f }, { shapeSquare, 0.49, 0.0f }, { shapeSquare, 0.5, 1.0f },
             { shapeSampleHold, 0.7, 0.25f }, { shapeSmoothSampleHold, 0.5, 0.5f }, { shapeSmoothSampleHold, 1.0, 0.25f },
             { shapeTan, 0.5, 0.5f }, { shapeTan, 0.0, 0.0f }, { shapeTan, 0.999999, 1.0f },
             { shapeFoldback, 0.5, 1.0f }, { shapeTube, 0.25, 0.5f } })
    {
        SCOPED_TRACE (testing::Message() << "shape " << c.shape << " at " << c.phase);
        // held values: previous 0.75, current 0.25
        EXPECT_NEAR (ModMatrix::shapeValue (c.shape, c.phase, 0.75f, 0.25f), c.value, 1e-5f);
    }
}

TEST (Matrix, HostLockedSlotFollowsTheSongPosition)
{
    ModMatrix matrix;
    matrix.prepare (48000.0);
    auto p = defaultBlockParams();
    setSlot (p, 3, dstPhaserLR, 50.0f, shapeSine);
    // The slot helper does not set sync or ratio, so they are written directly.
    p.matrix.slots[3].sync = true;
    p.matrix.slots[3].ratio = 8;   // 3:2
    p.matrix.lfoSpeed = 2.0f;
    MatrixBlock block;

    // The positions jump back and then far ahead, so a phase accumulated from block to block would
    // fail.
    for (const double ppq : { 12.37, 3.01, 250.5 })
    {
        matrix.beginBlock (p.matrix, 512, { true, 2.0, ppq }, 1, block);
        // Cycles per quarter note: LFO speed 2 times the ratio 3:2 gives 3. At position 12.37 that
        // makes 37.11 cycles, so the phase is 0.11.
        const double c = 2.0 * 1.5;
        EXPECT_NEAR (matrix.phase (3), c * ppq - std::floor (c * ppq), 1e-9) << ppq;
    }
}

TEST (Matrix, FadingSlotStaysInTheListUntilItsRampEnds)
{
    ModMatrix matrix;
    matrix.prepare (48000.0);
    auto p = defaultBlockParams();
    p.matrix.fbGlobal = 100.0f;
    setSlot (p, 0, dstDryFb, 100.0f);
    MatrixBlock block;
    std::array<float, numMatrixSlots> values {};
    // Outputs that processSample writes on each call; this test has no use for their values.
    float lr, ms;

    const auto runSamples = [&] (int n)
    {
        for (int i = 0; i < n; ++i)
            matrix.processSample (block, values.data(), lr, ms);
    };

    // The block length given here has to match the number of samples stepped afterwards, here 960,
    // which is 20 ms at 48 kHz.
    matrix.beginBlock (p.matrix, 960, {}, 1, block);
    ASSERT_EQ (block.numSampleSlots, 1);
    runSamples (960);   // the 20 ms ramp to 0.95

    // The new ramp down also takes 960 samples, so it spans two blocks of 480. The slot must be
    // listed in both and be gone in the third.
    p.matrix.slots[0].amount = 0.0f;
    matrix.beginBlock (p.matrix, 480, {}, 1, block);
    EXPECT_EQ (block.numSampleSlots, 1);   // target 0, still fading
    EXPECT_TRUE (block.anyFeedback);
    runSamples (480);

    matrix.beginBlock (p.matrix, 480, {}, 1, block);
    EXPECT_EQ (block.numSampleSlots, 1);
    runSamples (480);

    matrix.beginBlock (p.matrix, 480, {}, 1, block);
    EXPECT_EQ (block.numSampleSlots, 0);   // the ramp has ended
}

TEST (Matrix, ResetMaskRestartsOnlyItsSlots)
{
    ModMatrix matrix;
    matrix.prepare (48000.0);
    matrix.setPhase (0, 0.4);
    matrix.setPhase (5, 0.6);
    // Bit n of the mask stands for slot n, so this restarts slot 5 alone. Slot 0 is compared
    // exactly because its phase must not be touched at all.
    matrix.resetSlots (1u << 5);
    EXPECT_EQ (matrix.phase (0), 0.4);
    EXPECT_EQ (matrix.phase (5), 0.0);
}

TEST (Matrix, SampleAndHoldDrawsFollowTheFrameworksGenerator)
{
    // the framework's Random: 48-bit LCG, next 32 bits of the seed
    ModRandom random (12345);
    std::int64_t seed = 12345;

    for (int i = 0; i < 100; ++i)
    {
        // The mask keeps the state to 48 bits, and the shift below takes the upper 32 of them as
        // the draw. From seed 12345 the first draw is about 0.106.
        seed = (seed * 0x5deece66dLL + 11) & 0xffffffffffffLL;
        // Rounding to float can turn the largest draws into exactly 1, so the minimum holds them
        // at the largest float below 1.
        const float expected = std::min (static_cast<float> (static_cast<std::uint32_t> (seed >> 16) / 4294967296.0), 0.99999988f);
        ASSERT_EQ (random.nextDraw(), expected);
    }
}

// The run form hands out, sample for sample, what the sample-by-sample form does: every shape,
// the smoothing, the amount ramps, and the shared generator's draws in the order the wrapping
// slots meet them.
TEST (Matrix, RunFormMatchesTheSampleBySampleForm)
{
    struct Slot { int destination; float amount; int shape; float rate; };
    auto p = defaultBlockParams();
    p.matrix.fbGlobal = 90.0f;
    p.matrix.lfoSpeed = 16.0f;
    int index = 0;

    for (const auto& s : std::initializer_list<Slot> {
             { dstPhaserFbPositive, 50.0f, shapeSine, 3.0f },
             { dstPhaserLR, 70.0f, shapeSampleHold, 20.0f },
             { dstPhaserMS, -40.0f, shapeSmoothSampleHold, 20.0f },   // wraps on the same samples as the slot before
             { dstDryFb, 60.0f, shapeFoldback, 12.0f },
             { dstPhaserLR, 30.0f, shapeTri, 7.0f },
             { dstShifterFb, -30.0f, shapeSaw, 11.0f },
             { dstPhaserMS, 80.0f, shapeTan, 5.0f },
             { dstPhaserFbNegative, 45.0f, shapeSquare, 13.0f },
             { dstPhaserFbBipolar, 25.0f, shapeStatic, 1.0f },
             { dstPhaserLR, -90.0f, shapeSampleHold, 0.3f } })
        setSlot (p, index++, s.destination, s.amount, s.shape, s.rate);

    // Each form needs its own matrix, since both advance phases, ramps and the generator. They
    // start from the same seed and phases, so any later difference comes from the form.
    ModMatrix bySample, byRun;

    for (auto* m : { &bySample, &byRun })
    {
        m->prepare (48000.0);
        m->setSeed (77);
        m->setPhase (9, 0.9999);   // wraps within the first run, alone
    }

    std::vector<float> seenLR;
    int block = 0;

    // Uneven lengths, down to a single sample, make wraps and ramps fall at different places
    // within a run.
    for (const int n : { 1, 7, 64, 65, 128, 300, 31, 128, 128, 2, 500 })
    {
        SCOPED_TRACE (testing::Message() << "block " << block << " of " << n);

        // amounts that ramp across block ends, one of them down to nothing
        if (block == 3)
            p.matrix.slots[0].amount = -20.0f;

        if (block == 6)
            p.matrix.slots[4].amount = 0.0f;

        MatrixBlock a, b;
        bySample.beginBlock (p.matrix, n, {}, 4, a);
        byRun.beginBlock (p.matrix, n, {}, 4, b);
        ASSERT_EQ (a.numSampleSlots, b.numSampleSlots);
        // Ten slots are set and one is later turned down to nothing, so at least nine must stay
        // listed for the comparison to mean much.
        ASSERT_GT (a.numSampleSlots, 8);

        std::vector<ModMatrix::SlotValues> values (static_cast<std::size_t> (n));
        std::vector<float> lrSums (static_cast<std::size_t> (n)), msSums (static_cast<std::size_t> (n));
        byRun.processRun (b, n, values.data(), lrSums.data(), msSums.data());

        for (int i = 0; i < n; ++i)
        {
            const auto s = static_cast<std::size_t> (i);
            ModMatrix::SlotValues v {};
            float lr = 0.0f, ms = 0.0f;
            bySample.processSample (a, v.data(), lr, ms);

            // Values are indexed by position in the block's list, not by matrix slot number. The
            // comparison is exact, so the run form must round just as the sample form does.
            for (int k = 0; k < a.numSampleSlots; ++k)
                ASSERT_EQ (values[s][static_cast<std::size_t> (k)], v[static_cast<std::size_t> (k)]) << "sample " << i << " entry " << k;

            ASSERT_EQ (lrSums[s], lr) << "sample " << i;
            ASSERT_EQ (msSums[s], ms) << "sample " << i;
            seenLR.push_back (lr);
        }

        // Equal outputs could still hide a phase that has drifted and would only show in a later
        // block.
        for (int slot = 0; slot < numMatrixSlots; ++slot)
            ASSERT_EQ (byRun.phase (slot), bySample.phase (slot)) << "slot " << slot;

        ++block;
    }

    // the held values did change along the way
    std::sort (seenLR.begin(), seenLR.end());
    EXPECT_GT (std::unique (seenLR.begin(), seenLR.end()) - seenLR.begin(), 100);
}
