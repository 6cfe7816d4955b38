/*
 * Tests the band split that keeps lows or highs away from the chain, and the key handling that
 * turns MIDI notes and scales into frequencies. The split is checked inside a whole engine, on its
 * own, and with its run form against its per-sample form on each available instruction set. The
 * key tests feed small MIDI events to a KeyFollow and then ask for the centre, since the scan has
 * to come before the note can count. The scale tests work on frequencies alone.
 */
#include "EngineFixture.h"

#include "dsp/BandSplit.h"
#include "dsp/InstructionSet.h"
#include "dsp/KeyFollow.h"
#include "dsp/ScaleTable.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvane;
using namespace orvane::choices;

namespace
{
// Lies between the two figures measured for the run form: above the 6e-5 that rounding causes and
// far below the 1e-2 of a misplaced sample.
constexpr float fusedRounding = 2.5e-4f;

// The tests steer both filters through one slot: the amount moves the high-pass, which is off at
// -100, and the rate moves the low-pass, which is off at 20.
void lpHpSlot (BlockParams& p, float amount, float rate)
{
    p.matrix.slots[0].destination = dstLpHp;
    p.matrix.slots[0].amount = amount;
    p.matrix.slots[0].rate = rate;
}
} // namespace

TEST (BandSplit, KeptLowsAreAddedBackAroundTheChain)
{
    EngineFixture f;
    f.bareNotches();
    f.params.sweep.notches = 0;   // the chain passes its band through
    f.params.bandSplit.pole24 = true;
    lpHpSlot (f.params, 100.0f, 20.0f);
    f.prepare();

    // A second of silence at 48 kHz gives the cutoff time to reach its target, so the impulse
    // response is taken from settled filters.
    std::vector<float> warm (48000, 0.0f), warmR (48000, 0.0f);
    f.run (warm, warmR);
    EXPECT_NEAR (f.engine->bandSplit().highPassHz(), 250.0f, 1e-3f);
    EXPECT_TRUE (f.engine->bandSplit().highPassActive());
    EXPECT_FALSE (f.engine->bandSplit().lowPassActive());

    // the kept low band and the chain's high band add up to the input's magnitude
    const auto ir = f.impulseResponse (48000);

    // The list includes the crossover at 250 Hz, where bands that are out of phase would leave a
    // dip. Only the magnitude is compared, so the sum may still turn the phase.
    for (const double hz : { 30.0, 100.0, 200.0, 250.0, 300.0, 1000.0, 8000.0 })
        EXPECT_NEAR (20.0 * std::log10 (EngineFixture::magnitudeAt (ir, hz, 48000.0)), 0.0, 0.05) << hz;
}

TEST (BandSplit, RestsBypassedAndALowPassFromTheRate)
{
    BandSplit split;
    split.prepare (48000.0);

    // 200 blocks of 512 samples are a little over two seconds at 48 kHz, long enough for the
    // cutoffs to arrive.
    for (int b = 0; b < 200; ++b)
        split.beginBlock (true, -100.0f, 20.0f, false, 512);

    // Compared exactly, because the cutoffs have to end on their resting values and not merely
    // close to them.
    EXPECT_EQ (split.highPassHz(), 0.0f);
    EXPECT_EQ (split.lowPassHz(), 18500.0f);
    EXPECT_FALSE (split.isActive());

    for (int b = 0; b < 200; ++b)
        split.beginBlock (true, -100.0f, 1.0f, false, 512);   // position 1/3: 250 · 74^(1/3)

    // 250 * 74 is 18500, the resting cutoff, so a third of the way on a logarithmic scale is about
    // 1050 Hz.
    EXPECT_NEAR (split.lowPassHz(), 250.0f * std::pow (74.0f, 1.0f / 3.0f), 1.0f);
    EXPECT_TRUE (split.lowPassActive());
    EXPECT_FALSE (split.highPassActive());
}

TEST (BandSplit, SlopeToggleClearsOnlyTheSecondBiquads)
{
    BandSplit split;
    split.prepare (48000.0);

    for (int b = 0; b < 100; ++b)
    {
        // An amount of 0 and a rate of 3 switch on both filters, and the steeper slope puts the
        // second biquads to work, so there is state to clear.
        split.beginBlock (true, 0.0f, 3.0f, true, 64);

        for (int i = 0; i < 64; ++i)
        {
            float band, kept;
            const float x = static_cast<float> (std::sin (0.05 * (b * 64 + i)));
            split.process (0, x, band, kept);
            split.process (1, x, band, kept);
        }
    }

    const float first = split.stateMagnitude (false);
    // Both magnitudes must be above zero first, or finding zero after the toggle would prove
    // nothing.
    ASSERT_GT (first, 0.0f);
    ASSERT_GT (split.stateMagnitude (true), 0.0f);

    // Only the slope differs from the earlier calls, and no sample is processed in between, so the
    // first biquads must keep exactly the same state.
    split.beginBlock (true, 0.0f, 3.0f, false, 64);
    EXPECT_EQ (split.stateMagnitude (true), 0.0f);
    EXPECT_EQ (split.stateMagnitude (false), first);
}

TEST (BandSplit, NonFiniteInputDoesNotStayInTheFilters)
{
    BandSplit split;
    split.prepare (48000.0);
    split.beginBlock (true, 50.0f, 5.0f, true, 64);
    float band = 0, kept = 0;
    // In a recursive filter one NaN kept in the state would spoil all later output, so the check
    // is made on the ordinary sample that follows.
    split.process (0, std::nanf (""), band, kept);
    split.process (0, 0.5f, band, kept);
    EXPECT_TRUE (std::isfinite (band));
    EXPECT_TRUE (std::isfinite (kept));
}

// The run form gives, sample for sample, what the per-sample form does, on both channels
// with different inputs: each filter combination and slope, runs shorter than the filters'
// depth, a slope change and non-finite samples on one channel, with either slope. The
// baseline's run form rounds as the per-sample form does; the wider sets' forms fuse
// multiplies and adds that the per-sample form rounds apart, which moved these signals
// (peak about 0.6) by at most 6e-5, while a misplaced sample or a wrong lane is off by
// more than 1e-2.
TEST (BandSplit, RunFormMatchesThePerSampleForm)
{
    struct Setting { const char* what; float amount, rate; };

    for (const auto set : allInstructionSets)
    {
        // Sets that cannot be selected are skipped, so the coverage depends on the machine.
        if (! useInstructionSet (set))
            continue;

        SCOPED_TRACE (instructionSetName (set));
        // A tolerance of 0 makes the comparisons below demand equal values for the baseline.
        const float tolerance = set == InstructionSet::baseline ? 0.0f : fusedRounding;

        for (const auto& c : std::initializer_list<Setting> { { "high-pass only", 60.0f, 20.0f },
                                                              { "low-pass only", -100.0f, 4.0f },
                                                              { "both", 20.0f, 12.0f } })
        {
            SCOPED_TRACE (c.what);
            // Both splits live through all the blocks, so an error in the state that one run
            // leaves behind shows up in the next.
            BandSplit bySample, byRun;
            int block = 0, at = 0;

            for (auto* s : { &bySample, &byRun })
                s->prepare (48000.0);

            // The short runs of 1, 2, 3, 5 and 7 come between long ones, and 65 and 31 are lengths
            // that do not divide evenly into groups of samples.
            for (const int n : { 64, 1, 2, 3, 5, 64, 65, 128, 200, 7, 128, 128, 31, 96 })
            {
                SCOPED_TRACE (testing::Message() << "block " << block << " of " << n);
                // The slope changes every two blocks: 0 and 1 use the gentler one, 2 and 3 the
                // steeper one.
                const bool slope24 = block % 4 >= 2;

                for (auto* s : { &bySample, &byRun })
                    s->beginBlock (true, c.amount, c.rate, slope24, n);

                ASSERT_EQ (bySample.highPassActive(), c.amount > -100.0f);
                ASSERT_EQ (bySample.lowPassActive(), c.rate < 20.0f);

                std::array<std::vector<float>, 2> in, band, kept;

                for (int ch = 0; ch < 2; ++ch)
                {
                    in[ch].resize (static_cast<std::size_t> (n));
                    band[ch].resize (static_cast<std::size_t> (n));
                    kept[ch].resize (static_cast<std::size_t> (n));

                    // Counting from at keeps the sines continuous across block borders. The
                    // channels differ in frequency, level and offset, so mixed-up lanes cannot
                    // cancel out.
                    for (int i = 0; i < n; ++i)
                        in[ch][static_cast<std::size_t> (i)] = ch == 0 ? 0.5f * std::sin (0.031f * static_cast<float> (at + i))
                                                                       : 0.3f * std::sin (0.27f * static_cast<float> (at + i)) + 0.1f;
                }

                // Block 9 has 7 samples and the gentler slope, since 9 % 4 is 1. The NaN goes into
                // block 7, which has 128 samples and the steeper slope, since 7 % 4 is 3.
                if (block == 9)
                    in[0][3] = std::numeric_limits<float>::infinity();

                if (block == 7)
                    in[1][100] = std::numeric_limits<float>::quiet_NaN();

                byRun.process ({ { in[0].data(), in[1].data() }, { band[0].data(), band[1].data() },
                                 { kept[0].data(), kept[1].data() } },
                               n);

                for (int i = 0; i < n; ++i)
                    for (int ch = 0; ch < 2; ++ch)
                    {
                        const auto s = static_cast<std::size_t> (i);
                        float b, k;
                        bySample.process (ch, in[ch][s], b, k);
                        ASSERT_NEAR (band[ch][s], b, tolerance) << "sample " << i << " channel " << ch;
                        ASSERT_NEAR (kept[ch][s], k, tolerance) << "sample " << i << " channel " << ch;
                    }

                // each a sum of 64 state magnitudes
                ASSERT_NEAR (byRun.stateMagnitude (false), bySample.stateMagnitude (false), 64.0f * tolerance);
                ASSERT_NEAR (byRun.stateMagnitude (true), bySample.stateMagnitude (true), 64.0f * tolerance);
                at += n;
                ++block;
            }

            // Guards against a pass in which both forms merely agreed on silence.
            EXPECT_GT (bySample.stateMagnitude (false), 0.0f);
        }
    }

    // The selection outlasts this test, so the best set is put back for those that follow.
    useInstructionSet (bestInstructionSet());
}

namespace
{
// Uses a new KeyFollow for each call, so the note is its first and there is no earlier pitch to
// glide from. 0x90 is a note-on, here with velocity 100.
float centreFor (int note, float center)
{
    KeyFollow keys;
    const MidiEvent on { 0x90, static_cast<std::uint8_t> (note), 100 };
    keys.scan ({ &on, 1 });
    return keys.centerFor (true, center, 0.0f, 0.0f, 512, 48000.0);
}
} // namespace

TEST (KeyFollow, TheNoteSetsTheCentre)
{
    // The centre acts as a factor relative to 1000 Hz. Note 69 is 440 Hz, so a centre of 500 gives
    // 220, and note 81 at 880 Hz with a centre of 2000 gives 1760.
    EXPECT_NEAR (centreFor (69, 1000.0f), 440.0f, 1e-3f);
    EXPECT_NEAR (centreFor (69, 500.0f), 220.0f, 1e-3f);
    EXPECT_NEAR (centreFor (21, 1000.0f), 70.0f, 1e-3f);   // 27.5 Hz clamped
    EXPECT_NEAR (centreFor (81, 2000.0f), 1760.0f, 1e-2f);

    KeyFollow keys;
    EXPECT_EQ (keys.centerFor (true, 800.0f, 0, 0, 512, 48000.0), 800.0f);   // no note yet
}

TEST (KeyFollow, MidiScanCountsNotesAndTakesVelocityZeroAsOff)
{
    KeyFollow keys;
    // Notes 60 and 64 go on, then 64 ends through velocity 0 and 60 through a note-off on another
    // channel, so channels are not told apart. The note-off for 1, which was never held, must not
    // take the count below zero, and the controller message is ignored.
    const MidiEvent events[] { { 0x93, 60, 90 }, { 0x90, 64, 80 }, { 0x90, 64, 0 }, { 0x8f, 60, 0 }, { 0x80, 1, 0 }, { 0xb0, 7, 100 } };
    keys.scan ({ events, 6 });
    EXPECT_EQ (keys.lastNote(), 64);   // note-offs do not change it
    EXPECT_EQ (keys.heldNotes(), 0);
}

TEST (KeyFollow, GlideTakesAtLeastTwoMillisecondsAndBendsSmoothly)
{
    KeyFollow keys;
    const MidiEvent a { 0x90, 57, 100 }, b { 0x90, 69, 100 };
    keys.scan ({ &a, 1 });
    // The first note sets the starting pitch of 220 Hz; the result is not needed, but without this
    // call the second note would have nothing to glide from.
    keys.centerFor (true, 1000.0f, 0.0f, 0.0f, 48, 48000.0);
    keys.scan ({ &b, 1 });

    // 48 samples at 48 kHz are 1 ms, so the first call ends inside the glide and the next one
    // completes it.
    const float halfway = keys.centerFor (true, 1000.0f, 0.0f, 0.0f, 48, 48000.0);   // 1 ms of 2
    EXPECT_GT (halfway, 220.0f);
    EXPECT_LT (halfway, 440.0f);
    EXPECT_NEAR (keys.centerFor (true, 1000.0f, 0.0f, 0.0f, 48, 48000.0), 440.0f, 1e-3f);

    // the two quadratics meet with slope 2 at the knee
    for (const double w : { 0.2, 0.5, 0.8 })
    {
        // One-sided differences estimate the slope on each side of the knee at w. A step of 1e-6
        // keeps their error well below the tolerance of 1e-4.
        constexpr double e = 1e-6;
        const double below = (KeyFollow::glideShape (w, w) - KeyFollow::glideShape (w - e, w)) / e;
        const double above = (KeyFollow::glideShape (w + e, w) - KeyFollow::glideShape (w, w)) / e;
        EXPECT_NEAR (below, 2.0, 1e-4);
        EXPECT_NEAR (above, 2.0, 1e-4);
        EXPECT_NEAR (KeyFollow::glideShape (1.0, w), 1.0, 1e-12);
    }
}

TEST (ScaleSnap, Cases)
{
    struct Case { const char* what; float in; int scale, key; float out; };
    // Note 65 is both the input and the expected result, so this case passes only if the frequency
    // is left as it is.
    const float f = static_cast<float> (frequencyForNote (65.0));

    // Note 61 is equally far from 60 and 62, which fixes the direction of a tie. Note 70.2 lies
    // 1.2 semitones above A and 1.8 below C, so it goes to A.
    for (const auto& c : std::initializer_list<Case> {
             { "450 Hz in C major is A", 450.0f, 2, 0, 440.0f },
             { "F in Hirajoshi on C has no scale note near enough", f, 10, 0, f },
             { "C# between C and D in whole tone goes down", static_cast<float> (frequencyForNote (61.0)), 7, 0,
               static_cast<float> (frequencyForNote (60.0)) },
             { "off leaves it", 451.0f, 0, 0, 451.0f },
             { "scales past the table use the last", 450.0f, 42, 9, 440.0f },
             { "in A minor pentatonic", static_cast<float> (frequencyForNote (70.2)), 5, 9,
               static_cast<float> (frequencyForNote (69.0)) } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (snapToScale (c.in, c.scale, c.key), c.out, 1e-2f);
    }
}

TEST (ScaleSnap, EveryScaleKeepsItsNotesAndMovesOthersIntoIt)
{
    // Starts at 1 because scale 0 means off.
    for (int scale = 1; scale < ScaleTable::numScales; ++scale)
        for (int key = 0; key < 12; ++key)
            for (int note = 40; note < 90; ++note)
            {
                // The note's distance above the key within one octave: note 60 in key 9 gives 51 %
                // 12 = 3.
                const int pc = ((note - key) % 12 + 12) % 12;
                // 0.3 of a semitone sharp is still closest to the note itself, so a note of the
                // scale must be pulled back to exactly its pitch.
                const float in = static_cast<float> (frequencyForNote (note + 0.3));
                const float out = snapToScale (in, scale, key);
                // A note outside the scale may stay where it is when no scale note is near enough.
                // A result within 1e-3 of a whole note therefore counts as snapped, and only then
                // must it belong to the scale.
                const double snapped = noteForFrequency (out);

                if (ScaleTable::contains (scale, pc))
                    ASSERT_NEAR (snapped, note, 1e-3) << scale << "/" << key << "/" << note;
                else if (std::abs (snapped - std::round (snapped)) < 1e-3)
                    ASSERT_TRUE (ScaleTable::contains (scale, ((static_cast<int> (std::round (snapped)) - key) % 12 + 12) % 12));
            }
}

TEST (KeyFollow, ShifterFrequencyDependsOnThePitchClassOnly)
{
    // Note 64 is four semitones above C, so 80 * 2^(4/12) gives about 100.79 Hz, and note 76 an
    // octave higher gives the same. The last argument shifts by octaves: 1 doubles the result, and
    // -1 takes C from 80 to 40 Hz.
    const float e = KeyFollow::shifterFrequencyFor (64, 1, 0, 0);
    EXPECT_NEAR (e, 80.0f * std::pow (2.0f, 4.0f / 12.0f), 1e-3f);
    EXPECT_NEAR (e, 100.79f, 1e-2f);
    EXPECT_EQ (KeyFollow::shifterFrequencyFor (76, 1, 0, 0), e);
    EXPECT_NEAR (KeyFollow::shifterFrequencyFor (64, 1, 0, 1), 2.0f * e, 1e-3f);
    EXPECT_NEAR (KeyFollow::shifterFrequencyFor (60, 1, 0, -1), 40.0f, 1e-4f);
}
