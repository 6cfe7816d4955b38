#include "dsp/ModMatrix.h"

#include "dsp/PortableMath.h"
#include <chrono>
#include <cmath>

namespace orvane
{
namespace
{
using namespace choices;

constexpr float amountFloor = 1.0e-5f;
constexpr double rateFloor = 1.0e-4;
constexpr double sampleIncrementFloor = 1.0e-9;
constexpr float minMultiplier = 0.0625f;
constexpr float maxMultiplier = 16.0f;
constexpr double smoothingMinHz = 2.0;
constexpr double smoothingMaxHz = 3000.0;
constexpr double smoothingPerHz = 36.0;
constexpr double tanSpan = 2.6;
constexpr int firstClipperShape = shapeFoldback;

bool isClipperShape (int shape) noexcept
{
    return shape >= shapeFoldback && shape <= shapeTube;
}
} // namespace

ModMatrix::ModMatrix()
    : random (std::chrono::steady_clock::now().time_since_epoch().count())
{
}

void ModMatrix::prepare (double sr) noexcept
{
    sampleRate = sr;
    const int ramp = static_cast<int> (std::floor (sr * amountRampSeconds));

    for (auto& s : slots)
    {
        s.amount.reset (ramp);
        s.amount.setCurrentAndTarget (0.0f);
        s.held = s.heldPrevious = 1.0f;
    }

    globalLfoMult = 0.0f;
}

void ModMatrix::resetSlots (std::uint32_t mask) noexcept
{
    for (int i = 0; i < numMatrixSlots; ++i)
        if ((mask >> i) & 1u)
        {
            auto& s = slots[static_cast<std::size_t> (i)];
            s.phase = 0.0;
            s.held = s.heldPrevious = 0.0f;
        }
}

bool ModMatrix::isBlockDestination (int d) noexcept
{
    switch (d)
    {
        case dstSpread: case dstFormula: case dstDelay: case dstCenter: case dstDelayLfo: case dstShifterHz:
        case dstGlobalLfoMult: case dstGlobalWet: case dstGlobalVolume: case dstPhaserBias: case dstShifterPhase:
        case dstGlobalStereo:
            return true;
        default:
            return false;
    }
}

bool ModMatrix::isFeedbackDestination (int d) noexcept
{
    return d == dstPhaserFbBipolar || d == dstShifterFb || d == dstDryFb || d == dstPhaserFbNegative
           || d == dstPhaserFbPositive;
}

int ModMatrix::tapFor (int d) noexcept
{
    switch (d)
    {
        case dstDryFb:            return 0;
        case dstPhaserFbBipolar:  return 1;
        case dstPhaserFbPositive: return 2;
        case dstPhaserFbNegative: return 3;
        case dstShifterFb:        return 4;
        default:                  return 0;
    }
}

float ModMatrix::shapeValue (int shape, double p, float heldPrevious, float heldCurrent) noexcept
{
    switch (shape)
    {
        case shapeTri:    return static_cast<float> (1.0 - std::abs (2.0 * p - 1.0));
        case shapeSaw:    return static_cast<float> (p);
        case shapeSquare: return p < 0.5 ? 0.0f : 1.0f;
        case shapeSampleHold: return heldCurrent;
        case shapeSmoothSampleHold:
            return heldPrevious + (heldCurrent - heldPrevious) * static_cast<float> (p * p * (3.0 - 2.0 * p));
        case shapeTan:
            return static_cast<float> ((std::tan ((p - 0.5) * tanSpan) / std::tan (tanSpan / 2.0) + 1.0) / 2.0);
        default: // Sine, and the clipper shapes wherever they do not clip
            return dspmath::raisedCosine (p);
    }
}

void ModMatrix::advancePhase (SlotState& s, double delta) noexcept
{
    s.phase += delta;

    if (s.phase >= 1.0 || s.phase < 0.0)
    {
        s.heldPrevious = s.held;
        s.held = random.nextDraw();
        s.phase -= std::floor (s.phase);
    }
}

void ModMatrix::beginBlock (const MatrixParams& p, int n, const MatrixTransport& t, int activeStages,
                            MatrixBlock& out) noexcept
{
    out.sums.fill (0.0f);
    out.numSampleSlots = 0;
    out.numDryTapFeedback = 0;
    out.numWetTapFeedback = 0;
    out.anyFeedback = false;
    out.anyStereo = false;
    out.volumeClipper = ClipperType::none;
    out.volumeThreshold = 1.0f;
    out.volumeMix = 0.0f;
    out.hasBandSplit = false;

    const float multiplier = dspmath::clampf (portable::exp2 (2.0f * globalLfoMult) * p.lfoSpeed, minMultiplier, maxMultiplier);
    const float feedbackTarget = dspmath::clampf (p.fbGlobal / 100.0f * dspmath::feedbackScaleFor (activeStages), 0.0f, 1.0f)
                                 * feedbackHeadroom;

    for (int i = 0; i < numMatrixSlots; ++i)
    {
        const auto& sp = p.slots[static_cast<std::size_t> (i)];
        auto& s = slots[static_cast<std::size_t> (i)];
        const int d = sp.destination;
        const int q = sp.shape;
        const float a = dspmath::clampf (sp.amount / 100.0f, -1.0f, 1.0f);
        const double ratio = dspmath::ratioCyclesPerBeat (sp.ratio);

        const double cyclesPerBeat = sp.sync ? multiplier * ratio : 0.0;
        s.phase = s.lock.update (t.hostLocked && sp.sync, cyclesPerBeat, t.ppq, s.phase);

        const double rate = (sp.sync ? t.beatsPerSecond * ratio : static_cast<double> (sp.rate)) * multiplier;

        if (isBlockDestination (d))
        {
            if (d == dstGlobalVolume && isClipperShape (q))
            {
                out.volumeClipper = static_cast<ClipperType> (q - firstClipperShape + 1);
                out.volumeThreshold = clippers::thresholdForRate (sp.rate);
                out.volumeMix = std::abs (a);
                continue;
            }

            if (std::abs (a) > amountFloor)
            {
                float f = 1.0f;

                if (std::abs (rate) > rateFloor && q != shapeStatic)
                {
                    f = 2.0f * shapeValue (q, s.phase, s.heldPrevious, s.held) - 1.0f;
                    advancePhase (s, rate * n / sampleRate);
                }

                out.sums[static_cast<std::size_t> (d)] += d == dstGlobalVolume ? (f * a - std::abs (a)) / 2.0f : f * a;
            }

            continue;
        }

        const bool feedback = isFeedbackDestination (d);
        const bool stereo = d == dstPhaserLR || d == dstPhaserMS;
        const float target = feedback ? feedbackTarget * a : (stereo ? a : 0.0f);
        s.amount.setTarget (target);

        if (d == dstLpHp && ! out.hasBandSplit)
        {
            out.hasBandSplit = true;
            out.bandSplitAmount = sp.amount;
            out.bandSplitRate = sp.rate;
        }

        if (! (feedback || stereo))
            continue;

        if (std::abs (target) > amountFloor || std::abs (s.amount.currentValue()) > amountFloor)
        {
            auto& e = out.sampleSlots[static_cast<std::size_t> (out.numSampleSlots++)];
            e.slot = i;
            e.kind = feedback ? SampleSlot::Kind::feedback
                              : (d == dstPhaserLR ? SampleSlot::Kind::phaserLR : SampleSlot::Kind::phaserMS);
            e.shape = q;
            e.clipper = feedback && isClipperShape (q) ? static_cast<ClipperType> (q - firstClipperShape + 1)
                                                       : ClipperType::none;
            e.increment = rate / sampleRate;
            e.smoothing = static_cast<float> (
                1.0 - portable::exp (-dspmath::twoPi * dspmath::clampd (smoothingPerHz * std::abs (rate), smoothingMinHz, smoothingMaxHz)
                                / sampleRate));
            e.tap = tapFor (d);
            e.threshold = e.clipper != ClipperType::none ? clippers::thresholdForRate (sp.rate) : 1.0f;
            e.makeUp = e.clipper != ClipperType::none ? clippers::makeUpFor (e.threshold) : 1.0f;

            out.anyFeedback = out.anyFeedback || feedback;
            out.anyStereo = out.anyStereo || stereo;

            if (feedback && e.tap == 0)
                out.dryTapFeedback[static_cast<std::size_t> (out.numDryTapFeedback++)] = out.numSampleSlots - 1;
            else if (feedback)
                out.wetTapFeedback[static_cast<std::size_t> (out.numWetTapFeedback++)] = out.numSampleSlots - 1;
        }
    }

    globalLfoMult = dspmath::clampf (out.sums[dstGlobalLfoMult], -1.0f, 1.0f);
}

void ModMatrix::processSample (const MatrixBlock& block, float* values, float& lrSum, float& msSum) noexcept
{
    float lr = 0.0f, ms = 0.0f;

    for (int k = 0; k < block.numSampleSlots; ++k)
    {
        const auto& e = block.sampleSlots[static_cast<std::size_t> (k)];
        auto& s = slots[static_cast<std::size_t> (e.slot)];
        float j = 1.0f;

        if (e.clipper == ClipperType::none)
        {
            if (std::abs (e.increment) > sampleIncrementFloor && e.shape != shapeStatic)
            {
                j = shapeValue (e.shape, s.phase, s.heldPrevious, s.held);
                advancePhase (s, e.increment);
            }

            s.smoothed += (j - s.smoothed) * e.smoothing;
            j = s.smoothed;
        }

        const float amount = s.amount.next();

        if (e.kind == SampleSlot::Kind::feedback)
        {
            values[k] = j * amount;
        }
        else
        {
            const float v = amount * (2.0f * j - 1.0f);
            (e.kind == SampleSlot::Kind::phaserLR ? lr : ms) += v;
            values[k] = v;
        }
    }

    lrSum = dspmath::clampf (lr, -1.0f, 1.0f);
    msSum = dspmath::clampf (ms, -1.0f, 1.0f);
}
} // namespace orvane
