#include "dsp/ChainStage.h"

#include "dsp/TargetClones.h"

#include <cmath>

namespace orvane
{
void ChainStage::prepare (double sampleRate)
{
    delayLine.prepare (sampleRate);
    freqShifter.prepare (sampleRate);
    clear();
}

void ChainStage::clear() noexcept
{
    delayLine.reset();
    bank.reset();
    freqShifter.reset();

    for (auto& t : taps)
        t.fill (0.0f);

    dcX1.fill (0.0f);
    dcY1.fill (0.0f);

    for (auto& m : clipMemory)
        m.fill ({});
}

float ChainStage::feedbackFor (int ch, const float* values, const StageBlock& b, float gate) noexcept
{
    const auto c = static_cast<std::size_t> (ch);
    const auto& m = *b.matrix;
    float s = 0.0f;

    for (int k = 0; k < m.numSampleSlots; ++k)
    {
        const auto& e = m.sampleSlots[static_cast<std::size_t> (k)];

        if (e.kind != SampleSlot::Kind::feedback)
            continue;

        const float tap = taps[static_cast<std::size_t> (e.tap)][c];

        if (e.clipper == ClipperType::none)
            s += tap * values[k];
        else
            s += clippers::process (e.clipper, tap, clipMemory[static_cast<std::size_t> (k)][c], e.threshold) * e.makeUp * values[k];
    }

    const float f = std::tanh (s);
    float y = b.dcPole * dcY1[c] + (f - dcX1[c]);

    if (std::isfinite (y))
    {
        dcX1[c] = f;
    }
    else
    {
        dcX1[c] = 0.0f;
        y = 0.0f;
    }

    dcY1[c] = y;
    return y * gate;
}

// With only stereo slots in the list the DC blocker still runs on silence and decays
// whatever it held into the line.
float ChainStage::decayingFeedback (int ch, const StageBlock& b, float gate) noexcept
{
    const auto c = static_cast<std::size_t> (ch);
    const float y = b.dcPole * dcY1[c] - dcX1[c];
    dcX1[c] = 0.0f;
    dcY1[c] = std::isfinite (y) ? y : 0.0f;
    return dcY1[c] * gate;
}

inline void ChainStage::writeAndReadTaps (float inL, float inR, const StageControls& c, float* tapA, float* tapB) noexcept
{
    delayLine.write (inL, inR);
    delayLine.readPair (c.tapA, c.cubic, tapA[0], tapA[1]);
    delayLine.readPair (c.tapB, c.cubic, tapB[0], tapB[1]);
    delayLine.advance();
}

inline ChainStage::Outputs ChainStage::notchAndPeak (float hl, float hr, const float* g, const StageControls& c, bool phaser) noexcept
{
    Outputs o;
    o.notch[0] = (hl + g[0]) * 0.5f * c.notchGain;
    o.notch[1] = (hr + g[1]) * 0.5f * c.notchGain;
    o.peak[0] = (hl - g[0]) * 0.5f * c.peakGain;
    o.peak[1] = (hr - g[1]) * 0.5f * c.peakGain;
    o.out[0] = o.notch[0] + o.peak[0];
    o.out[1] = o.notch[1] + o.peak[1];

    if (phaser)
    {
        const float lr = c.phaserLR, ms = c.phaserMS;
        const float l = (1.0f + lr) * o.peak[0] + (1.0f - lr) * o.notch[0];
        const float r = (1.0f - lr) * o.peak[1] + (1.0f + lr) * o.notch[1];
        const float mid = (l + r) * 0.5f;
        const float side = ((o.notch[0] + o.notch[1]) * 0.5f - (o.peak[0] + o.peak[1]) * 0.5f) * (ms * 0.5f) + (l - r) * 0.5f;
        o.out[0] = mid + side;
        o.out[1] = mid - side;
    }

    return o;
}

inline void ChainStage::storeTaps (const float* a, const float* g, const Outputs& o) noexcept
{
    taps[0] = { a[0], a[1] };
    taps[1] = { g[0], g[1] };
    taps[2] = { o.notch[0], o.notch[1] };
    taps[3] = { o.peak[0], o.peak[1] };
    taps[4] = { o.out[0], o.out[1] };
}

inline void ChainStage::mixOutput (float& left, float& right, const float* out, const float* a, const StageControls& c,
                            const StageBlock& b) noexcept
{
    // mono, or no stereo delay amount: each channel is (out + dry) / 2
    if (! b.stereo || (c.delayLR == 0.0f && c.delayMS == 0.0f))
    {
        left = (out[0] + a[0]) * 0.5f;
        right = (out[1] + a[1]) * 0.5f;
        return;
    }

    const float alpha = (1.0f + c.delayLR) * 0.5f, beta = (1.0f - c.delayLR) * 0.5f;
    const float l = alpha * out[0] + beta * a[0];
    const float r = beta * out[1] + alpha * a[1];
    const float mid = (l + r) * 0.5f;
    const float side = ((a[0] + a[1]) * 0.5f - (out[0] + out[1]) * 0.5f) * (c.delayMS * 0.5f) + (l - r) * 0.5f;
    left = mid + side;
    right = mid - side;
}

void ChainStage::processSample (float& left, float& right, const StageControls& c, const float* values,
                                const StageBlock& b, const SectionRamp& ramp) noexcept
{
    const auto& m = *b.matrix;
    float inL = left, inR = right;

    if (m.numSampleSlots > 0)
    {
        inL += feedbackFor (0, values, b, c.gate);
        inR += feedbackFor (1, values, b, c.gate);
    }

    float a[2], g[2];
    writeAndReadTaps (inL, inR, c, a, g);

    float hl = g[0], hr = g[1];
    bank.processSample (hl, hr, ramp);

    auto o = notchAndPeak (hl, hr, g, c, b.stereo && m.anyStereo);

    if (freqShifter.isActive())
        freqShifter.process (o.out[0], o.out[1]);

    storeTaps (a, g, o);
    mixOutput (left, right, o.out, a, c, b);
}

ORVANE_TARGET_CLONES
void ChainStage::processRunWithFeedback (float* left, float* right, int n, const StageControls* controls,
                                         const float* values, const StageBlock& b, const SectionRamp& ramp) noexcept
{
    const auto& m = *b.matrix;
    const bool phaser = b.stereo && m.anyStereo;

    // the wet taps first: they reach only into the line as it was before the run
    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        delayLine.readPairAhead (i, controls[i].tapB, controls[i].cubic, gL[s], gR[s]);
        h[2 * s] = gL[s];
        h[2 * s + 1] = gR[s];
    }

    bank.processRun (h.data(), n, ramp);

    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        const float g[2] { gL[s], gR[s] };
        const auto o = notchAndPeak (h[2 * s], h[2 * s + 1], g, controls[i], phaser);
        notchL[s] = o.notch[0];
        notchR[s] = o.notch[1];
        peakL[s] = o.peak[0];
        peakR[s] = o.peak[1];
        outL[s] = o.out[0];
        outR[s] = o.out[1];
    }

    if (freqShifter.isActive())
        freqShifter.processRun (outL.data(), outR.data(), n);

    // then, in order, what each sample feeds back from the one before
    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        const auto& c = controls[i];
        const float* v = values + static_cast<std::size_t> (i) * numMatrixSlots;
        const float inL = left[i] + feedbackFor (0, v, b, c.gate);
        const float inR = right[i] + feedbackFor (1, v, b, c.gate);

        delayLine.write (inL, inR);
        float a[2];
        delayLine.readPair (c.tapA, c.cubic, a[0], a[1]);
        delayLine.advance();

        const float g[2] { gL[s], gR[s] };
        const Outputs o { { notchL[s], notchR[s] }, { peakL[s], peakR[s] }, { outL[s], outR[s] } };
        storeTaps (a, g, o);
        mixOutput (left[i], right[i], o.out, a, c, b);
    }
}

ORVANE_TARGET_CLONES
void ChainStage::processRun (float* left, float* right, int n, const StageControls* controls, const StageBlock& b,
                             const SectionRamp& ramp) noexcept
{
    const auto& m = *b.matrix;
    const bool decaying = m.numSampleSlots > 0;

    for (int i = 0; i < n; ++i)
    {
        const auto& c = controls[i];
        float inL = left[i], inR = right[i];

        if (decaying)
        {
            inL += decayingFeedback (0, b, c.gate);
            inR += decayingFeedback (1, b, c.gate);
        }

        float a[2], g[2];
        writeAndReadTaps (inL, inR, c, a, g);
        const auto s = static_cast<std::size_t> (i);
        aL[s] = a[0]; aR[s] = a[1];
        gL[s] = g[0]; gR[s] = g[1];
        h[2 * s] = g[0];
        h[2 * s + 1] = g[1];
    }

    bank.processRun (h.data(), n, ramp);

    const bool phaser = b.stereo && m.anyStereo;

    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);

        // without bias or stereo phaser the notch and peak outputs add back up to h
        if (! phaser && controls[i].notchGain == 1.0f && controls[i].peakGain == 1.0f)
        {
            outL[s] = h[2 * s];
            outR[s] = h[2 * s + 1];
            continue;
        }

        const float g[2] { gL[s], gR[s] };
        const auto o = notchAndPeak (h[2 * s], h[2 * s + 1], g, controls[i], phaser);
        outL[s] = o.out[0];
        outR[s] = o.out[1];
    }

    // nothing reads the taps inside a feed-forward run: only the last sample's are kept
    const auto lastIndex = static_cast<std::size_t> (n - 1);
    const float lastA[2] { aL[lastIndex], aR[lastIndex] }, lastG[2] { gL[lastIndex], gR[lastIndex] };
    auto last = notchAndPeak (h[2 * lastIndex], h[2 * lastIndex + 1], lastG, controls[n - 1], phaser);

    if (freqShifter.isActive())
        freqShifter.processRun (outL.data(), outR.data(), n);

    last.out[0] = outL[lastIndex];
    last.out[1] = outR[lastIndex];
    storeTaps (lastA, lastG, last);

    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        const float a[2] { aL[s], aR[s] }, out[2] { outL[s], outR[s] };
        mixOutput (left[i], right[i], out, a, controls[i], b);
    }
}
} // namespace orvane
