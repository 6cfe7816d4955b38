/*
 * Turns the matrix slots' settings into modulation, partly once per block and partly once per
 * sample. beginBlock sums the slow destinations and lists the slots that need a value every
 * sample; processSample or processRun then walks that list. Phases, held random values, smoothed
 * values and amount ramps live in the slots and carry over between blocks, so prepare comes first,
 * and beginBlock has to fill the MatrixBlock before samples are asked of it. processRun works slot
 * by slot over short stretches, phases first, random draws second and values last, to arrive at
 * the values of the sample-by-sample form.
 */
#include "dsp/ModMatrix.h"

#include "dsp/InstructionSet.h"
#include "dsp/PortableMath.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvane
{
namespace
{
using namespace choices;

// Amounts no larger than this count as zero: a block slot is skipped with its LFO standing still,
// and a sample slot drops off the list.
constexpr float amountFloor = 1.0e-5f;
constexpr double rateFloor = 1.0e-4;
constexpr double sampleIncrementFloor = 1.0e-9;
constexpr float minMultiplier = 0.0625f;
constexpr float maxMultiplier = 16.0f;
constexpr double smoothingMinHz = 2.0;
constexpr double smoothingMaxHz = 3000.0;
constexpr double smoothingPerHz = 36.0;
// The tangent's argument runs from -1.3 to 1.3, short of the pole of tan at pi/2 (about 1.571).
constexpr double tanSpan = 2.6;
// Clipper shapes map onto ClipperType by their offset from this one: shapeFoldback gives 1, the
// next shape 2. Both lists have to keep the same order.
constexpr int firstClipperShape = shapeFoldback;

// A range test, so the clipper shapes must stay consecutive.
bool isClipperShape (int shape) noexcept
{
    return shape >= shapeFoldback && shape <= shapeTube;
}

bool usesHeldValues (int shape) noexcept
{
    return shape == shapeSampleHold || shape == shapeSmoothSampleHold;
}

// Only an unclipped slot with a shape and a rate runs its LFO; the others hold it at 1.
bool runsLfo (const SampleSlot& e) noexcept
{
    return e.clipper == ClipperType::none && std::abs (e.increment) > sampleIncrementFloor && e.shape != shapeStatic;
}

float triangle (double p) noexcept { return static_cast<float> (1.0 - std::abs (2.0 * p - 1.0)); }
float saw (double p) noexcept { return static_cast<float> (p); }
float square (double p) noexcept { return p < 0.5 ? 0.0f : 1.0f; }
float sine (double p) noexcept { return dspmath::raisedCosine (p); }

// Scaled to run from 0 to 1 over a turn: at p = 0 the quotient is -1 and the result 0, at 0.5 they
// are 0 and 0.5, and towards 1 both near 1.
float tangent (double p) noexcept
{
    return static_cast<float> ((std::tan ((p - 0.5) * tanSpan) / std::tan (tanSpan / 2.0) + 1.0) / 2.0);
}

// One shape over a stretch of phases, in a loop of its own so that it vectorises.
template <float (*shape) (double)>
void fillShape (const double* phase, float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = shape (phase[i]);
}
} // namespace

// The clock seed makes the random shapes differ from run to run; setSeed gives a repeatable
// sequence.
ModMatrix::ModMatrix()
    : random (std::chrono::steady_clock::now().time_since_epoch().count())
{
}

void ModMatrix::prepare (double sr) noexcept
{
    sampleRate = sr;
    // Ramp length in whole samples: 960 at 48 kHz.
    const int ramp = static_cast<int> (std::floor (sr * amountRampSeconds));

    for (auto& s : slots)
    {
        s.amount.reset (ramp);
        // reset alone would settle on the old target; going to 0 makes the amounts ramp up afresh
        // from the next beginBlock.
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
            // The smoothed value and the amount ramp run on, so an unclipped sample slot glides to
            // its restarted LFO instead of jumping.
            auto& s = slots[static_cast<std::size_t> (i)];
            s.phase = 0.0;
            s.held = s.heldPrevious = 0.0f;
        }
}

// dstLpHp is neither here nor among the feedback destinations: beginBlock only passes its amount
// and rate on for the band split.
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

// Destinations without a tap also give 0, the dry tap's number, so the result has a meaning only
// for feedback destinations.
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
        case shapeTri:    return triangle (p);
        case shapeSaw:    return saw (p);
        case shapeSquare: return square (p);
        case shapeSampleHold: return heldCurrent;
        case shapeSmoothSampleHold:
            // The weight is a smoothstep with zero slope at both ends: at p = 0.25 it is 0.15625,
            // so held values 0.2 and 0.8 give 0.29375.
            return heldPrevious + (heldCurrent - heldPrevious) * static_cast<float> (p * p * (3.0 - 2.0 * p));
        case shapeTan:    return tangent (p);
        default: // Sine, and the clipper shapes wherever they do not clip
            return sine (p);
    }
}

// A wrap takes a draw whatever the slot's shape, so each running slot shifts the random sequence
// the others see. drawInSampleOrder depends on this rule.
void ModMatrix::advancePhase (SlotState& s, double delta) noexcept
{
    s.phase += delta;

    if (s.phase >= 1.0 || s.phase < 0.0)
    {
        s.heldPrevious = s.held;
        s.held = random.nextDraw();
        // floor handles both directions and long steps: -0.25 becomes 0.75, and 3.2 becomes 0.2
        // with just one draw taken.
        s.phase -= std::floor (s.phase);
    }
}

void ModMatrix::beginBlock (const MatrixParams& p, int n, const MatrixTransport& t, int activeStages,
                            MatrixBlock& out) noexcept
{
    // The sample slot entries themselves are not cleared; only those below numSampleSlots are
    // valid.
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

    // globalLfoMult is still the previous block's sum, because the slots that feed it need this
    // multiplier themselves. With a sum of 0.5 and a speed of 1 the result is 2; a sum of 1 and a
    // speed of 8 would give 32 and is held at 16.
    const float multiplier = dspmath::clampf (portable::exp2 (2.0f * globalLfoMult) * p.lfoSpeed, minMultiplier, maxMultiplier);
    // The headroom comes after the clamp, so no single slot's feedback target exceeds 0.95 in
    // size.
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
        // Runs for every slot before its phase is read, so the block starts from the locked phase.
        s.phase = s.lock.update (t.hostLocked && sp.sync, cyclesPerBeat, t.ppq, s.phase);

        // Rate in Hz. Synced, 2 beats per second at 0.5 cycles per beat and a multiplier of 2 give
        // 2 Hz.
        const double rate = (sp.sync ? t.beatsPerSecond * ratio : static_cast<double> (sp.rate)) * multiplier;

        if (isBlockDestination (d))
        {
            if (d == dstGlobalVolume && isClipperShape (q))
            {
                // A later clipper slot overwrites an earlier one. Here the rate setting serves as
                // the threshold control and the amount's size as the mix, so the slot adds nothing
                // to the sums and its LFO does not advance.
                out.volumeClipper = static_cast<ClipperType> (q - firstClipperShape + 1);
                out.volumeThreshold = clippers::thresholdForRate (sp.rate);
                out.volumeMix = std::abs (a);
                continue;
            }

            if (std::abs (a) > amountFloor)
            {
                // A static or near-zero rate slot contributes its plain amount.
                float f = 1.0f;

                if (std::abs (rate) > rateFloor && q != shapeStatic)
                {
                    // Read before the phase advances, so the whole block gets the LFO's value at
                    // its first sample.
                    f = 2.0f * shapeValue (q, s.phase, s.heldPrevious, s.held) - 1.0f;
                    advancePhase (s, rate * n / sampleRate);
                }

                // Volume can only be lowered: the term lies between -|a| and 0. With a = 0.6, f =
                // 1 gives 0 and f = -1 gives -0.6; a negative amount swaps the two ends.
                out.sums[static_cast<std::size_t> (d)] += d == dstGlobalVolume ? (f * a - std::abs (a)) / 2.0f : f * a;
            }

            continue;
        }

        const bool feedback = isFeedbackDestination (d);
        const bool stereo = d == dstPhaserLR || d == dstPhaserMS;
        const float target = feedback ? feedbackTarget * a : (stereo ? a : 0.0f);
        // An unchanged target is ignored by setTarget, so calling this every block does not
        // restart a ramp under way.
        s.amount.setTarget (target);

        if (d == dstLpHp && ! out.hasBandSplit)
        {
            out.hasBandSplit = true;
            out.bandSplitAmount = sp.amount;
            out.bandSplitRate = sp.rate;
        }

        if (! (feedback || stereo))
            continue;

        // A slot turned down to 0 stays listed until its ramp has died away; testing the target
        // alone would cut it off with a jump.
        if (std::abs (target) > amountFloor || std::abs (s.amount.currentValue()) > amountFloor)
        {
            auto& e = out.sampleSlots[static_cast<std::size_t> (out.numSampleSlots++)];
            e.slot = i;
            e.kind = feedback ? SampleSlot::Kind::feedback
                              : (d == dstPhaserLR ? SampleSlot::Kind::phaserLR : SampleSlot::Kind::phaserMS);
            e.shape = q;
            // A clipper shape on a stereo slot gets no clipper and runs as a sine instead.
            e.clipper = feedback && isClipperShape (q) ? static_cast<ClipperType> (q - firstClipperShape + 1)
                                                       : ClipperType::none;
            e.increment = rate / sampleRate;
            // One-pole coefficient for a cutoff of 36 times the LFO rate, within 2 to 3000 Hz. At
            // 1 Hz and 48 kHz the cutoff is 36 Hz and the coefficient about 0.0047.
            e.smoothing = static_cast<float> (
                1.0 - portable::exp (-dspmath::twoPi * dspmath::clampd (smoothingPerHz * std::abs (rate), smoothingMinHz, smoothingMaxHz)
                                / sampleRate));
            e.tap = tapFor (d);
            // Takes the raw rate setting, so neither the tempo nor the multiplier moves the
            // threshold.
            e.threshold = e.clipper != ClipperType::none ? clippers::thresholdForRate (sp.rate) : 1.0f;
            e.makeUp = e.clipper != ClipperType::none ? clippers::makeUpFor (e.threshold) : 1.0f;

            out.anyFeedback = out.anyFeedback || feedback;
            out.anyStereo = out.anyStereo || stereo;

            // These lists hold positions in sampleSlots, not slot numbers; the count has already
            // moved past this entry, hence the -1.
            if (feedback && e.tap == 0)
                out.dryTapFeedback[static_cast<std::size_t> (out.numDryTapFeedback++)] = out.numSampleSlots - 1;
            else if (feedback)
                out.wetTapFeedback[static_cast<std::size_t> (out.numWetTapFeedback++)] = out.numSampleSlots - 1;
        }
    }

    // Stored after the loop for the next block. The clamp keeps its factor exp2(2 * sum) between
    // 0.25 and 4.
    globalLfoMult = dspmath::clampf (out.sums[dstGlobalLfoMult], -1.0f, 1.0f);
}

void ModMatrix::processSample (const MatrixBlock& block, float* values, float& lrSum, float& msSum) noexcept
{
    runOnTarget<&ModMatrix::processSampleBody> (this, block, values, lrSum, msSum);
}

void ModMatrix::processSampleBody (const MatrixBlock& block, float* values, float& lrSum, float& msSum) noexcept
{
    float lr = 0.0f, ms = 0.0f;

    for (int k = 0; k < block.numSampleSlots; ++k)
    {
        const auto& e = block.sampleSlots[static_cast<std::size_t> (k)];
        auto& s = slots[static_cast<std::size_t> (e.slot)];
        // Stays 1 for a clipped slot, whose value is then its amount alone.
        float j = 1.0f;

        if (e.clipper == ClipperType::none)
        {
            if (runsLfo (e))
            {
                j = shapeValue (e.shape, s.phase, s.heldPrevious, s.held);
                advancePhase (s, e.increment);
            }

            // A standing LFO is smoothed too, so stopping it glides to 1 rather than stepping.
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
            // Stereo slots swing both ways: an amount of 0.5 with j = 0.25 gives -0.25. Feedback
            // slots above use j as it is and keep the amount's sign.
            const float v = amount * (2.0f * j - 1.0f);
            (e.kind == SampleSlot::Kind::phaserLR ? lr : ms) += v;
            values[k] = v;
        }
    }

    lrSum = dspmath::clampf (lr, -1.0f, 1.0f);
    msSum = dspmath::clampf (ms, -1.0f, 1.0f);
}

void ModMatrix::processRun (const MatrixBlock& block, int count, SlotValues* values, float* lrSums, float* msSums) noexcept
{
    runOnTarget<&ModMatrix::processRunBody> (this, block, count, values, lrSums, msSums);
}

void ModMatrix::processRunBody (const MatrixBlock& block, int count, SlotValues* values, float* lrSums, float* msSums) noexcept
{
    // A count of 150 is taken as 64, 64 and 22; the slots carry their state across the seams.
    for (int from = 0; from < count; from += stretch)
        processStretch (block, std::min (stretch, count - from), values + from, lrSums + from, msSums + from);
}

// Each slot's phase at every sample of the stretch, and the samples after which it wrapped,
// for up to `lanes` slots at a time.
void ModMatrix::advancePhases (const MatrixBlock& block, int n) noexcept
{
    std::array<int, numMatrixSlots> running {};
    int numRunning = 0;

    for (int k = 0; k < block.numSampleSlots; ++k)
    {
        // Cleared for standing slots as well, since drawInSampleOrder looks at every list entry.
        scratch.wraps[static_cast<std::size_t> (k)] = 0;

        if (runsLfo (block.sampleSlots[static_cast<std::size_t> (k)]))
            running[static_cast<std::size_t> (numRunning++)] = k;
    }

    for (int g = 0; g < numRunning; g += lanes)
    {
        int row[lanes];
        double p[lanes], increment[lanes];
        int wraps[lanes] {};

        for (int l = 0; l < lanes; ++l)
        {
            const bool used = g + l < numRunning;
            // Unused lanes share the spare row: six running slots fill one group and half of the
            // next, whose other two lanes write there.
            row[l] = used ? running[static_cast<std::size_t> (g + l)] : spareRow;
            const auto& e = block.sampleSlots[static_cast<std::size_t> (used ? row[l] : 0)];
            p[l] = used ? slots[static_cast<std::size_t> (e.slot)].phase : 0.0;
            increment[l] = used ? e.increment : 0.0;   // a spare lane stays at 0 and never wraps
        }

        double* phase[lanes];
        int* wrapAt[lanes];

        for (int l = 0; l < lanes; ++l)
        {
            phase[l] = scratch.phase[static_cast<std::size_t> (row[l])].data();
            wrapAt[l] = scratch.wrapAt[static_cast<std::size_t> (row[l])].data();
        }

        for (int i = 0; i < n; ++i)
            for (int l = 0; l < lanes; ++l)
            {
                // Stored before the step, as processSample reads the phase before advancing it.
                phase[l][i] = p[l];
                p[l] += increment[l];

                if (p[l] >= 1.0 || p[l] < 0.0)
                {
                    p[l] -= std::floor (p[l]);
                    // Only the sample index is noted, as the draw must wait for its turn among the
                    // slots. One entry at most per sample keeps the list within the stretch.
                    wrapAt[l][wraps[l]++] = i;
                }
            }

        for (int l = 0; l < lanes && g + l < numRunning; ++l)
        {
            scratch.wraps[static_cast<std::size_t> (row[l])] = wraps[l];
            slots[static_cast<std::size_t> (block.sampleSlots[static_cast<std::size_t> (row[l])].slot)].phase = p[l];
        }
    }
}

// The slots share one generator, so its draws go to the wraps in the order the sample-by-sample
// form meets them: by sample, and within a sample by list position.
void ModMatrix::drawInSampleOrder (const MatrixBlock& block) noexcept
{
    std::array<int, numMatrixSlots> taken {};
    // Valid only while entry k has wraps left, which is why the loop below tests the count first.
    const auto nextWrap = [this, &taken] (int k)
    { return scratch.wrapAt[static_cast<std::size_t> (k)][static_cast<std::size_t> (taken[static_cast<std::size_t> (k)])]; };

    for (;;)
    {
        int first = -1;

        // The strict comparison leaves ties to the earlier entry. If entry 0 wraps at 10 and 40
        // and entry 1 at 10 and 20, the draws go to 0, 1, 1, 0.
        for (int k = 0; k < block.numSampleSlots; ++k)
            if (taken[static_cast<std::size_t> (k)] < scratch.wraps[static_cast<std::size_t> (k)]
                && (first < 0 || nextWrap (k) < nextWrap (first)))
                first = k;

        if (first < 0)
            return;

        auto& t = taken[static_cast<std::size_t> (first)];
        scratch.drawn[static_cast<std::size_t> (first)][static_cast<std::size_t> (t++)] = random.nextDraw();
    }
}

// The LFO shape of list entry k over the stretch; the slot's held values take their draws.
void ModMatrix::fillLfo (const SampleSlot& e, int k, int n) noexcept
{
    // Relies on advancePhases and drawInSampleOrder having filled row k for this stretch.
    auto& s = slots[static_cast<std::size_t> (e.slot)];
    const double* phase = scratch.phase[static_cast<std::size_t> (k)].data();
    const auto& wrapAt = scratch.wrapAt[static_cast<std::size_t> (k)];
    const auto& drawn = scratch.drawn[static_cast<std::size_t> (k)];
    const int wraps = scratch.wraps[static_cast<std::size_t> (k)];
    float* v = scratch.value[static_cast<std::size_t> (k)].data();
    int w = 0;

    const auto takeDraw = [&]
    {
        s.heldPrevious = s.held;
        s.held = drawn[static_cast<std::size_t> (w++)];
    };

    if (usesHeldValues (e.shape))
    {
        // a wrap changes the held values from the sample after it on
        for (int i = 0; i < n; ++i)
        {
            v[i] = shapeValue (e.shape, phase[i], s.heldPrevious, s.held);

            if (w < wraps && wrapAt[static_cast<std::size_t> (w)] == i)
                takeDraw();
        }

        return;
    }

    switch (e.shape)
    {
        case shapeTri:    fillShape<triangle> (phase, v, n); break;
        case shapeSaw:    fillShape<saw> (phase, v, n); break;
        case shapeSquare: fillShape<square> (phase, v, n); break;
        case shapeTan:    fillShape<tangent> (phase, v, n); break;
        default:          fillShape<sine> (phase, v, n); break;
    }

    // These shapes ignore the held values, but the draws are still taken so that a later switch to
    // sample and hold finds the state processSample would have left.
    while (w < wraps)
        takeDraw();
}

// The one-pole smoothing of the unclipped slots' values, up to `lanes` slots at a time.
void ModMatrix::smooth (const MatrixBlock& block, int n) noexcept
{
    // Clipped slots are left out, so their rows stay at 1 and their smoothed state is untouched.
    std::array<int, numMatrixSlots> smoothed {};
    int numSmoothed = 0;

    for (int k = 0; k < block.numSampleSlots; ++k)
        if (block.sampleSlots[static_cast<std::size_t> (k)].clipper == ClipperType::none)
            smoothed[static_cast<std::size_t> (numSmoothed++)] = k;

    for (int g = 0; g < numSmoothed; g += lanes)
    {
        float* v[lanes];
        float s[lanes], coefficient[lanes];

        for (int l = 0; l < lanes; ++l)
        {
            const bool used = g + l < numSmoothed;
            const int row = used ? smoothed[static_cast<std::size_t> (g + l)] : spareRow;
            const auto& e = block.sampleSlots[static_cast<std::size_t> (used ? row : 0)];
            v[l] = scratch.value[static_cast<std::size_t> (row)].data();
            s[l] = used ? slots[static_cast<std::size_t> (e.slot)].smoothed : 0.0f;
            coefficient[l] = used ? e.smoothing : 0.0f;
        }

        for (int i = 0; i < n; ++i)
            for (int l = 0; l < lanes; ++l)
            {
                // Overwrites the row in place, each sample building on the last. A spare lane has
                // coefficient 0 and stays at 0.
                s[l] += (v[l][i] - s[l]) * coefficient[l];
                v[l][i] = s[l];
            }

        for (int l = 0; l < lanes && g + l < numSmoothed; ++l)
            slots[static_cast<std::size_t> (block.sampleSlots[static_cast<std::size_t> (smoothed[static_cast<std::size_t> (g + l)])].slot)]
                .smoothed = s[l];
    }
}

// The phases and draws first, then each slot's value, its smoothing, and its amount over the
// whole stretch.
void ModMatrix::processStretch (const MatrixBlock& block, int n, SlotValues* values, float* lrSums, float* msSums) noexcept
{
    advancePhases (block, n);
    drawInSampleOrder (block);

    for (int k = 0; k < block.numSampleSlots; ++k)
    {
        const auto& e = block.sampleSlots[static_cast<std::size_t> (k)];

        if (runsLfo (e))
            fillLfo (e, k, n);
        else
            std::fill_n (scratch.value[static_cast<std::size_t> (k)].begin(), n, 1.0f);
    }

    smooth (block, n);
    std::fill_n (lrSums, n, 0.0f);
    std::fill_n (msSums, n, 0.0f);
    float* amount = scratch.amount.data();

    for (int k = 0; k < block.numSampleSlots; ++k)
    {
        const auto& e = block.sampleSlots[static_cast<std::size_t> (k)];
        auto& s = slots[static_cast<std::size_t> (e.slot)];
        const float* j = scratch.value[static_cast<std::size_t> (k)].data();

        // Once the ramp has ended, next returns the target without changing state, so one call
        // serves the whole stretch.
        if (s.amount.isSmoothing())
            for (int i = 0; i < n; ++i)
                amount[i] = s.amount.next();
        else
            std::fill_n (amount, n, s.amount.next());

        const auto column = static_cast<std::size_t> (k);

        if (e.kind == SampleSlot::Kind::feedback)
        {
            for (int i = 0; i < n; ++i)
                values[i][column] = j[i] * amount[i];
        }
        else
        {
            float* sums = e.kind == SampleSlot::Kind::phaserLR ? lrSums : msSums;

            for (int i = 0; i < n; ++i)
            {
                const float v = amount[i] * (2.0f * j[i] - 1.0f);
                values[i][column] = v;
                sums[i] += v;
            }
        }
    }

    for (int i = 0; i < n; ++i)
    {
        // Clamped only after every slot is added: 0.8 + 0.8 - 0.7 gives 0.9, where clamping along
        // the way would give 0.3.
        lrSums[i] = dspmath::clampf (lrSums[i], -1.0f, 1.0f);
        msSums[i] = dspmath::clampf (msSums[i], -1.0f, 1.0f);
    }
}
} // namespace orvane
