#include "EngineFixture.h"

#include "params/ChoiceLists.h"

#include <gtest/gtest.h>

#include <functional>

// Each output stage checked on the audio it writes, against audio the test works out itself
// from a second render or from the documented curve. Left and right always carry different
// signals so that a stage which mixes up the channels shows.

using namespace orvane;
using namespace orvane::choices;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 9600;
constexpr size_t settled = 1024;   // past the first block, where the output ramps start

struct Stereo
{
    std::vector<float> left, right;
};

Stereo twoTones (double leftHz, double rightHz, int n, float leftAmp = 0.4f, float rightAmp = 0.3f)
{
    return { EngineFixture::sine (leftHz, rate, n, leftAmp), EngineFixture::sine (rightHz, rate, n, rightAmp) };
}

// Left a two-tone chord, right a different one: no sample of one equals the other.
Stereo distinctInputs (int n = length)
{
    auto s = twoTones (440.0, 660.0, n, 0.35f, 0.3f);
    const auto l2 = EngineFixture::sine (1230.0, rate, n, 0.2f);
    const auto r2 = EngineFixture::sine (170.0, rate, n, 0.25f);

    for (size_t i = 0; i < s.left.size(); ++i)
    {
        s.left[i] += l2[i];
        s.right[i] += r2[i];
    }

    return s;
}

using Setup = std::function<void (BlockParams&)>;

// A chain that changes the sound and treats the channels differently (the shifter runs).
void processingChain (BlockParams& p)
{
    p.sweep.notches = 12;
    p.center.hz = 800.0f;
    p.sweep.spread = 40.0f;
    p.delay.ms = 0.0f;
    p.lfo.on = false;
    p.shifter.on = true;
    p.shifter.shift = 37.0f;
    p.output.clipOn = false;
    p.output.globalWet = 100.0f;
}

// No notches, no shifter, no delay: the chain passes its input unchanged.
void transparentChain (BlockParams& p)
{
    p.sweep.notches = 0;
    p.delay.ms = 0.0f;
    p.lfo.on = false;
    p.shifter.on = false;
    p.output.clipOn = false;
    p.output.globalWet = 100.0f;
}

Stereo render (const Setup& setup, Stereo in, double sampleRate = rate)
{
    EngineFixture f (sampleRate);
    setup (f.params);
    f.prepare();
    f.run (in.left, in.right);
    return in;
}

Setup with (Setup base, Setup extra)
{
    return [base, extra] (BlockParams& p) { base (p); extra (p); };
}

Setup staticSlot (Setup base, int destination, float amount)
{
    return with (base, [destination, amount] (BlockParams& p) { EngineFixture::setSlot (p, 0, destination, amount, shapeStatic); });
}

void expectClose (const Stereo& out, const Stereo& expected, size_t from, float tolerance)
{
    for (size_t i = from; i < out.left.size(); ++i)
    {
        ASSERT_NEAR (out.left[i], expected.left[i], tolerance) << "left " << i;
        ASSERT_NEAR (out.right[i], expected.right[i], tolerance) << "right " << i;
    }
}

// The complex amplitude of one frequency over a window holding whole cycles.
std::complex<double> phasor (const std::vector<float>& x, double hz, size_t from, size_t count)
{
    std::complex<double> sum = 0.0;

    for (size_t i = 0; i < count; ++i)
        sum += static_cast<double> (x[from + i]) * std::polar (1.0, -2.0 * M_PI * hz * static_cast<double> (from + i) / rate);

    return sum * (2.0 / static_cast<double> (count));
}
} // namespace

TEST (OutputStagesOnAudio, WetDryMixesTheDryInputWithTheWetRender)
{
    const auto in = distinctInputs();
    const auto wetOnly = render (processingChain, in);

    for (float wetPercent : { 0.0f, 25.0f, 50.0f, 80.0f })
    {
        SCOPED_TRACE (wetPercent);
        const auto out = render (with (processingChain, [wetPercent] (BlockParams& p) { p.output.globalWet = wetPercent; }), in);
        const float w = wetPercent / 100.0f;
        Stereo expected = in;

        for (size_t i = 0; i < in.left.size(); ++i)
        {
            expected.left[i] = w * wetOnly.left[i] + (1.0f - w) * in.left[i];
            expected.right[i] = w * wetOnly.right[i] + (1.0f - w) * in.right[i];
        }

        expectClose (out, expected, settled, wetPercent == 0.0f ? 0.0f : 2e-6f);
    }
}

TEST (OutputStagesOnAudio, GlobalStereoScalesTheSideAroundAnUnchangedMid)
{
    const auto in = distinctInputs();
    const auto reference = render (processingChain, in);

    for (const auto& [amount, width] : std::initializer_list<std::pair<float, float>> { { -100.0f, 0.0f }, { -50.0f, 0.5f }, { 100.0f, 2.0f } })
    {
        SCOPED_TRACE (width);
        const auto out = render (staticSlot (processingChain, dstGlobalStereo, amount), in);
        Stereo expected = in;

        for (size_t i = 0; i < in.left.size(); ++i)
        {
            const float mid = (reference.left[i] + reference.right[i]) / 2.0f;
            const float side = (reference.left[i] - reference.right[i]) / 2.0f * width;
            expected.left[i] = mid + side;
            expected.right[i] = mid - side;
        }

        expectClose (out, expected, settled, 2e-6f);

        if (width == 0.0f)
            for (size_t i = settled; i < out.left.size(); ++i)
                ASSERT_EQ (out.left[i], out.right[i]) << i;
    }
}

TEST (OutputStagesOnAudio, GlobalVolumeScalesBothChannels)
{
    const auto in = distinctInputs();
    const auto reference = render (processingChain, in);

    for (const auto& [amount, volume] : std::initializer_list<std::pair<float, float>> { { -50.0f, 0.5f }, { -100.0f, 0.0f }, { 40.0f, 1.0f } })
    {
        SCOPED_TRACE (amount);
        const auto out = render (staticSlot (processingChain, dstGlobalVolume, amount), in);
        Stereo expected = reference;

        for (size_t i = 0; i < in.left.size(); ++i)
        {
            expected.left[i] *= volume;
            expected.right[i] *= volume;
        }

        expectClose (out, expected, settled, 1e-6f);
    }
}

TEST (OutputStagesOnAudio, OutputClipBendsEachChannelOnTheDocumentedCurve)
{
    // transparent below 0.8, a parabola from 0.8 that flattens at 1.16 onto 0.98
    const auto curve = [] (float x)
    {
        const double a = std::abs (static_cast<double> (x));
        const double y = a <= 0.8 ? a : a >= 1.16 ? 0.98 : 0.8 + (a - 0.8) - (a - 0.8) * (a - 0.8) / 0.72;
        return static_cast<float> (std::copysign (y, static_cast<double> (x)));
    };

    const auto in = twoTones (220.0, 330.0, length, 1.4f, 0.95f);   // right only grazes the knee
    const auto reference = render (transparentChain, in);
    const auto out = render (with (transparentChain, [] (BlockParams& p) { p.output.clipOn = true; }), in);
    Stereo expected = reference;

    for (size_t i = 0; i < in.left.size(); ++i)
    {
        expected.left[i] = curve (reference.left[i]);
        expected.right[i] = curve (reference.right[i]);
    }

    expectClose (out, expected, 0, 1e-6f);
    EXPECT_NEAR (*std::max_element (out.left.begin(), out.left.end()), 0.98f, 1e-6f);
    EXPECT_LT (*std::max_element (out.right.begin(), out.right.end()), 0.98f);
}

TEST (OutputStagesOnAudio, TubeVolumeClipperBlocksDcWithTheDocumentedPole)
{
    // A loud DC pins the clipper's drive at its floor within a few hundred samples, so the
    // tube's output is constant and all that moves is the DC blocker decaying toward zero.
    const auto tube = [] (BlockParams& p)
    {
        transparentChain (p);
        EngineFixture::setSlot (p, 0, dstGlobalVolume, -100.0f, shapeTube, 20.0f);
    };

    for (double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const double pole = 1.0 - 220.5 / sampleRate;
        const int n = static_cast<int> (sampleRate / 20.0);   // 50 ms
        const auto out = render (tube, { std::vector<float> (static_cast<size_t> (n), 1.5f), std::vector<float> (static_cast<size_t> (n), -1.2f) },
                                 sampleRate);

        // past the drive's settling, while the decaying level still stands well above the
        // rounding of the mix around the loud input
        const auto from = static_cast<size_t> (sampleRate / 160.0);
        const size_t steps = static_cast<size_t> (sampleRate / 400.0);

        for (const auto* channel : { &out.left, &out.right })
        {
            const auto& y = *channel;
            ASSERT_GT (std::abs (y[from + 2 * steps]), 1e-2f);

            for (size_t k : { steps / 8, steps, 2 * steps })
                EXPECT_NEAR (y[from + k] / y[from] / std::pow (pole, static_cast<double> (k)), 1.0, 1e-3) << k;
        }

        // the left rises and the right falls, each decaying from its own level
        EXPECT_GT (out.left[from], 0.0f);
        EXPECT_LT (out.right[from], 0.0f);
    }
}

TEST (OutputStagesOnAudio, PhaserBiasWeighsNotchAndPeakOfOneSection)
{
    // one section at 1 kHz; the stage adds the delay's dry tap at equal weight to its output
    const auto oneSection = [] (BlockParams& p)
    {
        transparentChain (p);
        p.sweep.notches = 1;
        p.center.hz = 1000.0f;
        p.sweep.spread = 0.0f;
    };

    constexpr double leftHz = 1150.0, rightHz = 810.0;
    constexpr size_t from = 24000, window = 48000;
    const auto in = twoTones (leftHz, rightHz, static_cast<int> (from + window));
    const auto allpass = render (oneSection, in);

    // with no bias the stage gives (H + 1) / 2, H the allpass response at each test tone
    const std::array<double, 2> hz { leftHz, rightHz };
    const std::array<const std::vector<float>*, 2> inputs { &in.left, &in.right };
    std::array<std::complex<double>, 2> h;

    for (size_t c = 0; c < 2; ++c)
    {
        const auto& y = c == 0 ? allpass.left : allpass.right;
        h[c] = 2.0 * phasor (y, hz[c], from, window) / phasor (*inputs[c], hz[c], from, window) - 1.0;
        ASSERT_NEAR (std::abs (h[c]), 1.0, 1e-3);
        ASSERT_GT (std::abs (std::arg (h[c])), 0.5);   // far enough from the section for 1 ± H to differ
    }

    struct Case { float bias, notchWeight, peakWeight; };

    for (const auto& c : std::initializer_list<Case> { { 100.0f, 1.0f, 0.0f }, { -100.0f, 0.0f, 1.0f },
                                                      { 50.0f, 1.0f, 0.5f }, { -25.0f, 0.75f, 1.0f } })
    {
        SCOPED_TRACE (c.bias);
        const auto out = render (staticSlot (oneSection, dstPhaserBias, c.bias), in);

        for (size_t ch = 0; ch < 2; ++ch)
        {
            const auto& y = ch == 0 ? out.left : out.right;
            const auto mixed = 0.5 * (static_cast<double> (c.notchWeight) * (1.0 + h[ch]) + static_cast<double> (c.peakWeight) * (h[ch] - 1.0));
            const auto expected = (mixed + 1.0) / 2.0;
            const auto measured = phasor (y, hz[ch], from, window) / phasor (*inputs[ch], hz[ch], from, window);
            EXPECT_NEAR (measured.real(), expected.real(), 1e-3) << "channel " << ch;
            EXPECT_NEAR (measured.imag(), expected.imag(), 1e-3) << "channel " << ch;

            // the other channel's tone does not leak in
            EXPECT_LT (std::abs (phasor (y, hz[1 - ch], from, window)), 1e-4) << "channel " << ch;
        }
    }
}

TEST (OutputStagesOnAudio, BandSplitAddsTheKeptLowBandBackToItsOwnChannel)
{
    // LP/HP at +100 %: a 250 Hz Butterworth high-pass feeds the chain, its low-pass twin is kept
    const auto split = [] (BlockParams& p)
    {
        transparentChain (p);
        EngineFixture::setSlot (p, 0, dstLpHp, 100.0f, shapeStatic, 20.0f);
    };

    // low-pass plus high-pass at the same cutoff, worked out from the cookbook biquads
    const auto lowPlusHigh = [] (double hz)
    {
        const double w = 2.0 * M_PI * 250.0 / rate, cw = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0);
        const auto z = std::polar (1.0, -2.0 * M_PI * hz / rate);
        const auto den = (1.0 + alpha) - 2.0 * cw * z + (1.0 - alpha) * z * z;
        const auto lp = (1.0 - cw) / 2.0 * (1.0 + 2.0 * z + z * z) / den;
        const auto hp = (1.0 + cw) / 2.0 * (1.0 - 2.0 * z + z * z) / den;
        return lp + hp;
    };

    constexpr double leftHz = 90.0, rightHz = 600.0;
    constexpr size_t from = 24000, window = 48000;
    const auto in = twoTones (leftHz, rightHz, static_cast<int> (from + window));
    const auto out = render (split, in);
    const std::array<double, 2> hz { leftHz, rightHz };
    const std::array<const std::vector<float>*, 2> inputs { &in.left, &in.right };
    const std::array<const std::vector<float>*, 2> outputs { &out.left, &out.right };

    for (size_t c = 0; c < 2; ++c)
    {
        SCOPED_TRACE (c);
        const auto measured = phasor (*outputs[c], hz[c], from, window) / phasor (*inputs[c], hz[c], from, window);
        const auto expected = lowPlusHigh (hz[c]);
        EXPECT_NEAR (measured.real(), expected.real(), 1e-3);
        EXPECT_NEAR (measured.imag(), expected.imag(), 1e-3);
        EXPECT_LT (std::abs (phasor (*outputs[c], hz[1 - c], from, window)), 1e-4);
    }
}

TEST (OutputStagesOnAudio, StereoPhaserCrossesNotchAndPeakBetweenTheChannels)
{
    // delay 0: each stage's wet and dry taps are its input x, so the bank's output H comes back
    // out of a plain render y0 as 2 y0 − x, and notch and peak as (H ± x) / 2
    const auto notches = [] (BlockParams& p)
    {
        transparentChain (p);
        p.sweep.notches = 6;
        p.center.hz = 700.0f;
        p.sweep.spread = 50.0f;
    };

    const auto in = distinctInputs();
    const auto plain = render (notches, in);

    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> slots;   // destination, amount (static)
        double lr, ms;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "L/R full", { { dstPhaserLR, 100.0f } }, 1.0, 0.0 },
             { "M/S full", { { dstPhaserMS, 100.0f } }, 0.0, 1.0 },
             { "both negative", { { dstPhaserLR, -50.0f }, { dstPhaserMS, -30.0f } }, -0.5, -0.3 },
             { "two L/R slots clamp", { { dstPhaserLR, 70.0f }, { dstPhaserLR, 60.0f } }, 1.0, 0.0 } })
    {
        SCOPED_TRACE (c.what);
        const auto out = render (with (notches, [&c] (BlockParams& p)
                                       {
                                           int slot = 0;

                                           for (const auto& [d, a] : c.slots)
                                               EngineFixture::setSlot (p, slot++, d, a, shapeStatic, 20.0f);
                                       }),
                                 in);
        Stereo expected { out.left, out.right };

        for (size_t i = 0; i < in.left.size(); ++i)
        {
            const double x[2] { in.left[i], in.right[i] };
            const double y0[2] { plain.left[i], plain.right[i] };
            double notch[2], peak[2];

            for (int ch = 0; ch < 2; ++ch)
            {
                const double h = 2.0 * y0[ch] - x[ch];
                notch[ch] = (h + x[ch]) / 2.0;
                peak[ch] = (h - x[ch]) / 2.0;
            }

            const double l = (1.0 + c.lr) * peak[0] + (1.0 - c.lr) * notch[0];
            const double r = (1.0 - c.lr) * peak[1] + (1.0 + c.lr) * notch[1];
            const double mid = (l + r) / 2.0;
            const double side = ((notch[0] + notch[1]) / 2.0 - (peak[0] + peak[1]) / 2.0) * (c.ms / 2.0) + (l - r) / 2.0;
            expected.left[i] = static_cast<float> ((mid + side + x[0]) / 2.0);
            expected.right[i] = static_cast<float> ((mid - side + x[1]) / 2.0);
        }

        // past the amounts' 20 ms ramps
        expectClose (out, expected, 2048, 2.0e-5f);
    }
}

TEST (OutputStagesOnAudio, VolumeClipperDrivesBothChannelsTowardTheTargetLevel)
{
    // Hard Clip at threshold 1 (Rate 20 Hz) with the full mix (|amount| 100 %): below the
    // threshold the anti-aliased curve is the mean of a driven sample and the one before, so
    // the output shows the drive the power follower gives at every sample
    const auto clip = [] (BlockParams& p)
    {
        transparentChain (p);
        EngineFixture::setSlot (p, 0, dstGlobalVolume, -100.0f, shapeHardClip, 20.0f);
    };

    // quiet, then a swell slow enough for the drive to keep the peaks below the threshold,
    // then loud: the drive runs from its ceiling down to its floor
    auto in = twoTones (300.0, 470.0, length, 0.05f, 0.04f);
    constexpr size_t swellFrom = 2400, swellTo = 6000;

    for (size_t i = swellFrom; i < in.left.size(); ++i)
    {
        const float swell = static_cast<float> (std::min (i - swellFrom, swellTo - swellFrom)) / static_cast<float> (swellTo - swellFrom);
        in.left[i] *= 1.0f + 15.0f * swell;
        in.right[i] *= 1.0f + 19.0f * swell;
    }

    const auto reference = render (transparentChain, in);
    const auto out = render (clip, in);
    const double coefficient = 1.0 - std::exp (-1.0 / (0.03 * rate));
    double power = 0.0, lowest = 2.0, highest = 0.0;
    std::array<double, 2> previous {};
    Stereo expected = reference;

    for (size_t i = 0; i < in.left.size(); ++i)
    {
        const std::array<double, 2> x { reference.left[i], reference.right[i] };
        power += ((x[0] * x[0] + x[1] * x[1]) / 2.0 - power) * coefficient;
        const double drive = std::clamp (0.25 / (std::sqrt (power) + 1.0e-9), 0.5, 2.0);
        lowest = std::min (lowest, drive);
        highest = std::max (highest, drive);
        expected.left[i] = static_cast<float> ((drive * x[0] + previous[0]) / 2.0);
        expected.right[i] = static_cast<float> ((drive * x[1] + previous[1]) / 2.0);
        previous = { drive * x[0], drive * x[1] };
    }

    EXPECT_EQ (highest, 2.0);
    EXPECT_EQ (lowest, 0.5);
    expectClose (out, expected, 0, 2.0e-6f);
}
