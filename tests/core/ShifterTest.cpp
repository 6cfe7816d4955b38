/*
 * Checks the frequency shifter at two levels. The FrequencyShifter tests run sines, loud tones or
 * silence through a whole engine and judge spectra, sample steps, peaks and saved phases. The
 * ShifterControl tests drive the control object alone, block by block, playing the engine's part
 * by setting the stage's gain themselves. That gain closes a loop: the control asks for a target
 * of 0, waits until the gain reports silence, and only then moves its phases.
 */
#include "EngineFixture.h"

#include "dsp/ShifterControl.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::choices;

namespace
{
// The shifter alone in the chain: no notches, no delay, no LFO, no clip. The stage output is
// (shifted + dry) / 2, so the input stays in the output at half level beside the shifted copy.
void shifterOnly (EngineFixture& f, int mode, float shift)
{
    f.bareNotches();
    f.params.sweep.notches = 0;
    f.params.shifter.on = true;
    f.params.shifter.mode = mode;
    // This is the knob value, not hertz: 5 means 5 Hz in free mode and 100 Hz in the x20 mode.
    f.params.shifter.shift = shift;
}

struct Spectrum
{
    std::vector<float> left, right;
    double sr;

    double at (double hz, bool rightSide = false) const
    {
        return EngineFixture::magnitudeAt (rightSide ? right : left, hz, sr);
    }
};

// Feeds the same sine to both sides and keeps the last of two seconds. The default ratio index 16
// is "1:1"; the tests also use 7 for "-1:1" and 21 for "2:1".
Spectrum shiftedSine (double sr, int mode, float shift, double input, int lrRatio = 16, float phase = 0.0f)
{
    EngineFixture f (sr);
    shifterOnly (f, mode, shift);
    f.params.shifter.lrRatio = lrRatio;
    f.params.shifter.phaseDeg = phase;
    f.prepare();

    const int length = static_cast<int> (sr);   // 1 s: whole-hertz frequencies fall on bins
    auto l = EngineFixture::sine (input, sr, 2 * length), r = l;
    f.run (l, r);

    // skip the first second (the crossfade and the Hilbert pair settle)
    return { std::vector<float> (l.begin() + length, l.end()), std::vector<float> (r.begin() + length, r.end()), sr };
}

// For amplitude ratios: 100 gives 40 dB, 2 gives about 6 dB.
double db (double ratio) { return 20.0 * std::log10 (ratio); }
} // namespace

TEST (FrequencyShifter, SingleSidebandWithTheImageFarDown)
{
    const auto s = shiftedSine (44100.0, shiftModeX20, 5.0f, 1000.0);
    // The wanted sideband is 1000 + 100 Hz and its image 1000 - 100 Hz. The 40 dB asked for below
    // means an image under a hundredth of the amplitude.
    EXPECT_NEAR (db (s.at (1100.0) / s.at (1000.0)), 0.0, 0.5);   // shifted and dry at equal level
    EXPECT_GT (db (s.at (1100.0) / s.at (900.0)), 40.0);
}

TEST (FrequencyShifter, ImageRejectionAcrossShiftsInputsAndRates)
{
    // `hz` is the shift that `mode` and `knob` together should give, so the three must be changed
    // together.
    struct Case { int mode; float knob; double hz; };
    double worst = 1e9;

    for (const double sr : { 44100.0, 96000.0 })
        for (const auto& c : std::initializer_list<Case> { { shiftModeFree, 5.0f, 5.0 }, { shiftModeFree, -5.0f, -5.0 },
                                                           { shiftModeX20, 5.0f, 100.0 }, { shiftModeX20, -5.0f, -100.0 },
                                                           { shiftModeX20, 20.0f, 400.0 } })
            for (const double input : { 100.0, 300.0, 1000.0, 3000.0, 8000.0, 15000.0 })
            {
                // Skips a 100 Hz input shifted by -100 Hz, whose wanted sideband would land on 0
                // Hz.
                if (input + c.hz <= 0.0)
                    continue;

                SCOPED_TRACE (testing::Message() << sr << " Hz, shift " << c.hz << ", input " << input);
                const auto s = shiftedSine (sr, c.mode, c.knob, input);
                // The sign of the shift picks the sides by itself: 1000 Hz shifted by -100
                // compares 900 with the image at 1100.
                const double rejection = db (s.at (input + c.hz) / s.at (input - c.hz));
                worst = std::min (worst, rejection);
                std::cout << "  " << sr << " Hz  shift " << c.hz << "  input " << input << ": image " << rejection << " dB down\n";
                EXPECT_GT (rejection, 30.0);
            }

    std::cout << "worst image rejection " << worst << " dB\n";
}

TEST (FrequencyShifter, LeftRightRatioAndPhase)
{
    // "1:1": both sides identical whatever the phase offset
    const auto same = shiftedSine (48000.0, shiftModeX20, 5.0f, 1000.0, 16, 77.0f);
    // Exact equality is intended: with equal inputs and one shared phase, even the 77 degree
    // offset must leave no rounding difference.
    EXPECT_EQ (same.left, same.right);

    // "-1:1": the right side shifts the other way
    const auto mirrored = shiftedSine (48000.0, shiftModeX20, 5.0f, 1000.0, 7, 40.0f);
    EXPECT_GT (db (mirrored.at (1100.0) / mirrored.at (900.0)), 40.0);
    EXPECT_GT (db (mirrored.at (900.0, true) / mirrored.at (1100.0, true)), 40.0);
}

TEST (ShifterControl, FrequencyFromModeKeysAndMatrix)
{
    // One control and one set of inputs serve the whole sequence, so a setting stays in force
    // until a later step changes it.
    ShifterControl c;
    c.prepare (48000.0);
    ShifterInputs in;
    in.params.shift = 2.0f;

    in.params.mode = shiftModeX20;
    EXPECT_DOUBLE_EQ (c.beginBlock (in, 512).frequencyHz, 40.0);
    in.params.mode = shiftModeFree;
    EXPECT_DOUBLE_EQ (c.beginBlock (in, 512).frequencyHz, 2.0);

    in.followsNote = true;
    in.keyFollowHz = 123.0f;
    EXPECT_DOUBLE_EQ (c.beginBlock (in, 512).frequencyHz, 123.0);   // the knob has no say

    in.params.mode = shiftModeSync;   // key follow ignored; 120 bpm · "2:1"
    in.params.syncRatio = 23;
    EXPECT_DOUBLE_EQ (c.beginBlock (in, 512).frequencyHz, 4.0);

    in.params.mode = shiftModeFree;
    in.followsNote = false;
    in.shifterHzSum = 0.5f;
    // The matrix sum of 0.5 adds 10 Hz to the knob's 2; the multiplier in the next step makes that
    // 4 × 12 = 48.
    EXPECT_DOUBLE_EQ (c.beginBlock (in, 512).frequencyHz, 12.0);
    in.globalLfoMult = 1.0f;   // × 4, clamped to ±400 Hz
    EXPECT_DOUBLE_EQ (c.beginBlock (in, 512).frequencyHz, 48.0);
    in.params.shift = 20.0f;
    in.params.mode = shiftModeX20;
    EXPECT_DOUBLE_EQ (c.beginBlock (in, 512).frequencyHz, 400.0);

    // a tempo of 0 in sync mode disables the shifter
    in = {};
    // Starting from fresh inputs drops the matrix sum and multiplier left by the steps above.
    in.params.mode = shiftModeSync;
    in.beatsPerSecond = 0.0;
    const auto s = c.beginBlock (in, 512);
    EXPECT_EQ (s.target, 0.0f);
    EXPECT_TRUE (std::isfinite (c.phaseLeft()));
}

TEST (ShifterControl, RelocationWhileAudibleFadesBeforeTheJump)
{
    ShifterControl c;
    c.prepare (48000.0);
    ShifterInputs in;
    in.params.mode = shiftModeSync;
    // At one cycle per beat the locked phase is the fractional part of the beat position, which is
    // why 10.3 must end at 0.3.
    in.params.syncRatio = 18;   // 1:1
    in.hostLocked = true;
    in.beatsPerSecond = 2.0;
    in.ppq = 0.0;
    in.stageZeroGain = 1.0f;   // audible

    auto s = c.beginBlock (in, 512);
    EXPECT_EQ (s.target, 1.0f);

    // A 512-sample block at 2 beats per second covers only about 0.02 beats, so this position
    // cannot be ordinary playback.
    in.ppq = 10.3;   // a relocation
    const double before = c.phaseLeft();
    s = c.beginBlock (in, 512);
    EXPECT_EQ (s.target, 0.0f);
    EXPECT_TRUE (c.isJumpPending());
    EXPECT_NEAR (s.phaseLeft, before, 1e-12);   // not moved yet

    // The test reports the silence that the engine's fade would reach; until then the jump stays
    // pending.
    in.stageZeroGain = 0.0f;   // faded out: now it moves
    s = c.beginBlock (in, 512);
    EXPECT_FALSE (c.isJumpPending());
    EXPECT_EQ (s.target, 1.0f);
    EXPECT_NEAR (s.phaseLeft, 0.3, 1e-9);
}

TEST (ShifterControl, ResetAndResync)
{
    ShifterControl c;
    c.prepare (48000.0);
    ShifterInputs in;
    in.params.shift = 3.0f;
    in.params.lrRatio = 21;   // 2:1
    in.stageZeroGain = 1.0f;

    // At 2:1 the right phase runs ahead of the left, giving resync() a difference to remove.
    for (int b = 0; b < 7; ++b)
        c.beginBlock (in, 512);

    ASSERT_NE (c.phaseLeft(), c.phaseRight());
    c.resync();
    EXPECT_EQ (c.phaseLeft(), c.phaseRight());

    // Unlike resync(), which acts at once, a reset is only requested here: it waits for the gain
    // to reach 0 and is carried out in beginBlock.
    c.requestReset();
    auto s = c.beginBlock (in, 512);
    EXPECT_EQ (s.target, 0.0f);       // fade out first
    EXPECT_NE (s.phaseLeft, 0.0);

    in.stageZeroGain = 0.0f;
    s = c.beginBlock (in, 512);
    EXPECT_EQ (s.phaseLeft, 0.0);     // zeroed at silence
    EXPECT_EQ (s.phaseRight, 0.0);
    EXPECT_EQ (s.target, 1.0f);
}

TEST (FrequencyShifter, SwitchingRampsOver15msWithoutAStep)
{
    EngineFixture f;
    shifterOnly (f, shiftModeX20, 5.0f);
    // The first 2400 samples run with the shifter off, so the switch falls exactly on the join
    // between the two runs.
    f.params.shifter.on = false;
    f.prepare();
    auto l = EngineFixture::sine (200.0, 48000.0, 9600), r = l;
    std::vector<float> firstL (l.begin(), l.begin() + 2400), firstR (firstL);
    f.run (firstL, firstR);

    f.params.shifter.on = true;
    std::vector<float> secondL (l.begin() + 2400, l.end()), secondR (secondL);
    f.run (secondL, secondR);
    // The second run lasts 7200 samples and the 15 ms ramp 720, so the gain must have arrived.
    EXPECT_NEAR (f.engine->stage (0).shifter().crossfadeGain(), 1.0f, 1e-6f);

    std::vector<float> joined (firstL);
    joined.insert (joined.end(), secondL.begin(), secondL.end());
    // The window spans the join at 2400 and the ramp up to 3120. With 200 Hz dry and 300 Hz
    // shifted at half level each, the steady steps reach about (1 + 1.5) / 2 = 1.25 times the
    // input's, so a limit of 2 leaves room for them but not for a jump.
    EXPECT_LT (EngineFixture::largestStep (joined, 2300, 4000), 2.0f * EngineFixture::largestStep (l, 0, l.size()));
}

TEST (FrequencyShifter, WidthZeroSendsTheShiftedMidToBothSides)
{
    EngineFixture f;
    shifterOnly (f, shiftModeX20, 5.0f);
    f.params.shifter.widthPercent = 0.0f;
    f.prepare();
    auto l = EngineFixture::sine (500.0, 48000.0, 9600);
    auto r = EngineFixture::sine (1300.0, 48000.0, 9600);
    // The run overwrites its buffers, so the dry signals are kept for the comparison.
    const auto inL = l, inR = r;
    f.run (l, r);

    // both outputs are (mid + own dry) / 2: their difference is the dry difference / 2
    for (size_t i = 4800; i < l.size(); ++i)
        ASSERT_NEAR (l[i] - r[i], (inL[i] - inR[i]) / 2.0f, 1e-5f);
}

TEST (FrequencyShifter, FullFeedbackWithLoudInputStaysBounded)
{
    EngineFixture f;
    shifterOnly (f, shiftModeX20, 5.0f);
    f.params.shifter.feedbackPercent = 100.0f;
    // With this clamp off, the bound has to come from the limits inside the stage.
    f.shared.fbInputClamp = false;
    f.prepare();
    std::vector<float> l (48000, 3.0f), r (48000, -3.0f);

    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = 3.0f * static_cast<float> (std::sin (0.07 * static_cast<double> (i)));

    f.run (l, r);

    for (float v : l)
        ASSERT_LT (std::abs (v), 8.0f);   // (4 + 3) / 2 at the very most
}

TEST (FrequencyShifter, TheSavedPhasesAreTheTrackers)
{
    EngineFixture f;
    shifterOnly (f, shiftModeX20, 5.0f);
    f.params.shifter.lrRatio = 21;   // 2:1
    f.prepare();
    // Silence is enough, since the phases advance with time and not with the input.
    std::vector<float> l (4800, 0.0f), r (4800, 0.0f);
    f.run (l, r);

    const auto& c = f.engine->shifterControl();
    ASSERT_GT (f.engine->stage (0).shifter().crossfadeGain(), 0.0f);
    EXPECT_EQ (f.shared.fsOscPhases[0].load(), c.phaseLeft());
    EXPECT_EQ (f.shared.fsOscPhases[1].load(), c.phaseRight());
    // Phases wrap at 1, so 0.9999 and 0 are 0.0001 apart, not 0.9999.
    const auto circular = [] (double a, double b) { const double d = std::abs (a - b); return std::min (d, 1.0 - d); };
    EXPECT_LT (circular (c.phaseLeft(), 0.0), 1e-9);    // 100 Hz for 0.1 s: whole cycles
    EXPECT_LT (circular (c.phaseRight(), 0.0), 1e-9);

    // a restored phase survives the next prepare once
    f.shared.fsOscPhases[0] = 0.25;
    // The flag holds for one prepare: the first keeps 0.25, the second starts again from 0 though
    // the test sets nothing in between.
    f.shared.stateRestored = true;
    f.prepare();
    EXPECT_EQ (f.shared.fsOscPhases[0].load(), 0.25);
    f.prepare();
    EXPECT_EQ (f.shared.fsOscPhases[0].load(), 0.0);
}
