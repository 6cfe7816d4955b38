#include "dsp/ChainStage.h"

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

void ChainStage::writeAndReadTaps (float inL, float inR, const StageControls& c, float* tapA, float* tapB) noexcept
{
    delayLine.write (inL, inR);

    // both taps at zero delay read back exactly what was just written
    if (c.tapA == 0.0f && c.tapB == 0.0f)
    {
        tapA[0] = tapB[0] = std::isfinite (inL) ? inL : 0.0f;
        tapA[1] = tapB[1] = std::isfinite (inR) ? inR : 0.0f;
    }
    else
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            tapA[ch] = delayLine.read (ch, c.tapA, c.cubic);
            tapB[ch] = delayLine.read (ch, c.tapB, c.cubic);
        }
    }

    delayLine.advance();
}

void ChainStage::finishSample (float& left, float& right, float hl, float hr, const float* g, const float* a,
                               const StageControls& c, const StageBlock& b, bool phaser) noexcept
{
    const float notchL = (hl + g[0]) * 0.5f * c.notchGain, notchR = (hr + g[1]) * 0.5f * c.notchGain;
    const float peakL = (hl - g[0]) * 0.5f * c.peakGain, peakR = (hr - g[1]) * 0.5f * c.peakGain;
    float outL = notchL + peakL, outR = notchR + peakR;

    if (phaser)
    {
        const float lr = c.phaserLR, ms = c.phaserMS;
        const float l = (1.0f + lr) * peakL + (1.0f - lr) * notchL;
        const float r = (1.0f - lr) * peakR + (1.0f + lr) * notchR;
        const float mid = (l + r) * 0.5f;
        const float side = ((notchL + notchR) * 0.5f - (peakL + peakR) * 0.5f) * (ms * 0.5f) + (l - r) * 0.5f;
        outL = mid + side;
        outR = mid - side;
    }

    if (freqShifter.isActive())
        freqShifter.process (outL, outR);

    taps[0] = { a[0], a[1] };
    taps[1] = { g[0], g[1] };
    taps[2] = { notchL, notchR };
    taps[3] = { peakL, peakR };
    taps[4] = { outL, outR };

    if (! b.stereo)
    {
        left = (outL + a[0]) * 0.5f;
        right = (outR + a[1]) * 0.5f;
        return;
    }

    const float alpha = (1.0f + c.delayLR) * 0.5f, beta = (1.0f - c.delayLR) * 0.5f;
    const float l = alpha * outL + beta * a[0];
    const float r = beta * outR + alpha * a[1];
    const float mid = (l + r) * 0.5f;
    const float side = ((a[0] + a[1]) * 0.5f - (outL + outR) * 0.5f) * (c.delayMS * 0.5f) + (l - r) * 0.5f;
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
    finishSample (left, right, hl, hr, g, a, c, b, b.stereo && m.anyStereo);
}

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
        const float a[2] { aL[s], aR[s] };
        const float g[2] { gL[s], gR[s] };
        finishSample (left[i], right[i], h[2 * s], h[2 * s + 1], g, a, controls[i], b, phaser);
    }
}
} // namespace orvane
