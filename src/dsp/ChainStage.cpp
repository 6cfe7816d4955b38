#include "dsp/ChainStage.h"

#include "dsp/DspMath.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
// Whether every sample's controls pass `test`, counted rather than stopped at the first
// failure so the loop needs no branch.
template <typename Test>
bool everySample (const StageControls* controls, int n, Test test) noexcept
{
    // An empty run passes any test, since 0 samples passed equals n = 0.
    int passed = 0;

    for (int i = 0; i < n; ++i)
        passed += test (controls[i]) ? 1 : 0;

    return passed == n;
}
} // namespace

void ChainStage::prepare (double sampleRate)
{
    delayLine.prepare (sampleRate);
    bank.prepare (sampleRate);
    freqShifter.prepare (sampleRate);
    reset();
}

// Leaves the order and the run buffers alone. Clearing taps is enough for those, because each
// feedback run copies its starting values from there.
void ChainStage::reset() noexcept
{
    delayLine.reset();
    bank.reset();
    freqShifter.reset();

    for (auto& t : taps)
        t.fill (0.0f);
}

// A running stage keeps its order while the shifter is active, so the shifter does not jump to the
// other side of the bank in mid-signal. The refused order is not remembered: on false the caller
// has to ask again.
bool ChainStage::followOrder (StageOrder wanted, bool running) noexcept
{
    if (wanted != order && (! running || ! freqShifter.isActive()))
        order = wanted;

    return order == wanted;
}

// Every wet-tap slot over the run at once: their taps are known for the whole run, and a
// clipper's memory is just its tap one sample earlier.
void ChainStage::sumWetTapFeedback (int n, const SlotRuns& values, const MatrixBlock& m, FeedbackLanes& lanes,
                                    int stageIndex) noexcept
{
    for (auto& sum : wetSum)
        std::fill (sum.begin(), sum.begin() + n, 0.0f);

    std::array<float, maxRun> previous;

    for (int j = 0; j < m.numWetTapFeedback; ++j)
    {
        const int position = m.wetTapFeedback[static_cast<std::size_t> (j)];
        const auto k = static_cast<std::size_t> (position);
        const auto& e = m.sampleSlots[k];

        const float* slotRun = values[k].data();

        for (int c = 0; c < 2; ++c)
        {
            // The pointer starts at index 0, which holds the tap from before the run, so sum[i] is
            // fed by sample i - 1. For n = 4 it reads indices 0 to 3; index 4, the run's last
            // sample, is left to start the next run.
            const float* x = tapRun[static_cast<std::size_t> (e.tap)][static_cast<std::size_t> (c)].data();
            float* sum = wetSum[static_cast<std::size_t> (c)].data();

            if (e.clipper == ClipperType::none)
            {
                for (int i = 0; i < n; ++i)
                    sum[i] += x[i] * slotRun[i];

                continue;
            }

            // Each slot has its own memory per stage and channel, found by the slot's position and
            // not by j.
            auto& memory = lanes.memory (position, FeedbackLanes::laneOf (stageIndex, c));
            // The result goes to a separate buffer because several slots may read the same tap,
            // and each needs it unclipped.
            clippers::processRunInPlace (e.clipper, x, n, memory, e.threshold, previous.data(), clipped.data());

            for (int i = 0; i < n; ++i)
                sum[i] += clipped[static_cast<std::size_t> (i)] * e.makeUp * slotRun[i];
        }
    }
}

void ChainStage::readWetTaps (int n, const StageControls* controls) noexcept
{
    runOnTarget<&ChainStage::readWetTapsBody> (this, n, controls);
}

// The wet taps reach only into the line as it was before the run. A run's delays lie above
// 0 (its taps reach into the line before it), so where no sample reads cubic the whole run
// takes the linear reads without a branch a sample.
void ChainStage::readWetTapsBody (int n, const StageControls* controls) noexcept
{
    auto& [gL, gR] = tapRun[wetTap];

    // Index 0 of each run takes the tap of the sample before it, and the run's own samples follow
    // at 1 to n. endRunWithFeedback closes the circle by copying index n back.
    for (std::size_t j = 0; j < numTaps; ++j)
        for (std::size_t c = 0; c < 2; ++c)
            tapRun[j][c][0] = taps[j][c];

    std::array<float, maxRun> delays;
    int cubicReads = 0;

    for (int i = 0; i < n; ++i)
    {
        delays[static_cast<std::size_t> (i)] = controls[i].tapB;
        // The cubic flag counts only from a delay of 2 samples up: 1.5 adds nothing, 2.0 adds one.
        // A single counted sample sends the whole run through the reads that choose per sample.
        cubicReads += controls[i].cubic && controls[i].tapB >= 2.0f ? 1 : 0;
    }

    if (cubicReads == 0)
        delayLine.readRunAheadLinear (n, delays.data(), gL.data() + 1, gR.data() + 1);
    else
        for (int i = 0; i < n; ++i)
        {
            const auto s = static_cast<std::size_t> (i);
            // The line does not advance in this loop, so i tells it how far ahead of its position
            // the sample lies.
            delayLine.readPairAhead (i, controls[i].tapB, controls[i].cubic, gL[s + 1], gR[s + 1]);
        }

    // The bank takes its run interleaved, left at 2 * s and right at 2 * s + 1.
    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        h[2 * s] = gL[s + 1];
        h[2 * s + 1] = gR[s + 1];
    }

    // Remembered for finishWetRun, which has to pick the matching bank input and must not shift a
    // second time.
    wetRunShifted = shiftsFirst();

    if (wetRunShifted)
        shiftWetRun (gL.data() + 1, gR.data() + 1, n);
}

// The shifter-first order: the wet tap's run through the shifter becomes the bank's input.
void ChainStage::shiftWetRun (const float* wetL, const float* wetR, int n) noexcept
{
    // Shifts a copy, since the wet tap itself is still read unshifted by the feedback slots and by
    // the next run's start.
    auto& [sL, sR] = shiftedWet;
    std::copy_n (wetL, n, sL.begin() + 1);
    std::copy_n (wetR, n, sR.begin() + 1);
    freqShifter.processRun (sL.data() + 1, sR.data() + 1, n);

    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        h[2 * s] = sL[s + 1];
        h[2 * s + 1] = sR[s + 1];
    }
}

// The run's notch and peak outputs from the bank's interleaved output h and its input g. The
// phaser's choice is made outside the loop and every array is the function's own (restrict),
// or the loop does not vectorise.
template <bool phaser>
ORVANE_ALWAYS_INLINE void ChainStage::notchAndPeakRun (int n, const float* __restrict h, const float* __restrict gL,
                                                       const float* __restrict gR, const RunGains& gains,
                                                       const RunOutputs& out) noexcept
{
    const float* __restrict notchGain = gains.notch;
    const float* __restrict peakGain = gains.peak;
    const float* __restrict phaserLR = gains.phaserLR;
    const float* __restrict phaserMS = gains.phaserMS;
    float* __restrict notchL = out.notchL;
    float* __restrict notchR = out.notchR;
    float* __restrict peakL = out.peakL;
    float* __restrict peakR = out.peakR;
    float* __restrict outL = out.outL;
    float* __restrict outR = out.outR;

    for (int i = 0; i < n; ++i)
    {
        const float g[2] { gL[i], gR[i] };
        const auto o = notchAndPeak (h[2 * i], h[2 * i + 1], g, notchGain[i], peakGain[i], phaserLR[i], phaserMS[i], phaser);
        notchL[i] = o.notch[0];
        notchR[i] = o.notch[1];
        peakL[i] = o.peak[0];
        peakR[i] = o.peak[1];
        outL[i] = o.out[0];
        outR[i] = o.out[1];
    }
}

// Turns values, which holds numMatrixSlots entries per sample, into one contiguous run per slot.
// Sample 2 of slot 3 comes from index 2 * numMatrixSlots + 3. Runs of slots outside wetTapFeedback
// are not written.
void ChainStage::gatherWetSlotRuns (int n, const float* values, const MatrixBlock& m, SlotRuns& runs) noexcept
{
    for (int j = 0; j < m.numWetTapFeedback; ++j)
    {
        const auto k = static_cast<std::size_t> (m.wetTapFeedback[static_cast<std::size_t> (j)]);

        for (int i = 0; i < n; ++i)
            runs[k][static_cast<std::size_t> (i)] = values[static_cast<std::size_t> (i) * numMatrixSlots + k];
    }
}

void ChainStage::finishWetRun (int n, const RunGains& gains, const SlotRuns* values, const StageBlock& b,
                               FeedbackLanes& lanes, int stageIndex) noexcept
{
    const auto& m = *b.matrix;
    const bool phaser = b.stereo && m.anyStereo;

    const auto& input = wetRunShifted ? shiftedWet : tapRun[wetTap];
    // The outputs start at index 1 too, so that index 0 keeps the taps from before the run for
    // sumWetTapFeedback.
    const RunOutputs out { tapRun[notchTap][0].data() + 1, tapRun[notchTap][1].data() + 1, tapRun[peakTap][0].data() + 1,
                           tapRun[peakTap][1].data() + 1,  tapRun[outputTap][0].data() + 1, tapRun[outputTap][1].data() + 1 };

    if (phaser)
        notchAndPeakRun<true> (n, h.data(), input[0].data() + 1, input[1].data() + 1, gains, out);
    else
        notchAndPeakRun<false> (n, h.data(), input[0].data() + 1, input[1].data() + 1, gains, out);

    float* outL = out.outL;
    float* outR = out.outR;

    // Has to come before the feedback sum, because slots on the output tap hear the shifted
    // output.
    if (! wetRunShifted && freqShifter.isActive())
        freqShifter.processRun (outL, outR, n);

    // Without values wetSum is left as it was.
    if (values != nullptr)
        sumWetTapFeedback (n, *values, m, lanes, stageIndex);
}

// Expects n to be at most maxRun. It fills the wet, notch, peak and output runs and, given values,
// wetSum, but neither writes the delay line nor mixes an output. endRunWithFeedback must follow
// before the next run begins, or that run starts from stale taps.
void ChainStage::beginRunWithFeedback (int n, const StageControls* controls, const RunGains& gains,
                                       const SlotRuns* values, const StageBlock& b, const SectionRamp& ramp,
                                       FeedbackLanes& lanes, int stageIndex) noexcept
{
    readWetTaps (n, controls);
    bank.processRun (h.data(), n, ramp);
    runOnTarget<&ChainStage::finishWetRun> (this, n, gains, values, b, lanes, stageIndex);
}

// Stages' wet runs do not depend on each other, so two or four stages' banks share the
// vector lanes: the banks' run holds each stage's left and right in turn.
template <std::size_t count>
void ChainStage::beginRunsWithFeedback (const std::array<ChainStage*, count>& stages, int n,
                                        const StageControls* controls, const RunGains& gains, const SlotRuns* values,
                                        const StageBlock& b, const SectionRamp& ramp, FeedbackLanes& lanes,
                                        int firstIndex) noexcept
{
    static_assert (count == 2 || count == 4);
    // The first stage lends its buffer to the whole group.
    auto& shared = stages[0]->lanesRun;
    const auto samples = static_cast<std::size_t> (n);

    for (std::size_t k = 0; k < count; ++k)
    {
        stages[k]->readWetTaps (n, controls);

        // One sample takes 2 * count floats. With four stages, the right channel of stage 2 at
        // sample 3 lies at 2 * 4 * 3 + 2 * 2 + 1 = 29.
        for (std::size_t s = 0; s < samples; ++s)
            for (std::size_t c = 0; c < 2; ++c)
                shared[2 * count * s + 2 * k + c] = stages[k]->h[2 * s + c];
    }

    if constexpr (count == 2)
        AllpassBank::processRuns (stages[0]->bank, stages[1]->bank, shared.data(), n, ramp);
    else
        AllpassBank::processRuns ({ &stages[0]->bank, &stages[1]->bank, &stages[2]->bank, &stages[3]->bank },
                                  shared.data(), n, ramp);

    for (std::size_t k = 0; k < count; ++k)
    {
        for (std::size_t s = 0; s < samples; ++s)
            for (std::size_t c = 0; c < 2; ++c)
                stages[k]->h[2 * s + c] = shared[2 * count * s + 2 * k + c];

        // The stage's index in the chain selects its clipper memories: with firstIndex = 2 the
        // pair uses those of stages 2 and 3.
        runOnTarget<&ChainStage::finishWetRun> (stages[k], n, gains, values, b, lanes, firstIndex + static_cast<int> (k));
    }
}

// The template's body is in this source file, so other sources can link only against the sizes
// instantiated here.
template void ChainStage::beginRunsWithFeedback<2> (const std::array<ChainStage*, 2>&, int, const StageControls*,
                                                    const RunGains&, const SlotRuns*, const StageBlock&, const SectionRamp&, FeedbackLanes&,
                                                    int) noexcept;
template void ChainStage::beginRunsWithFeedback<4> (const std::array<ChainStage*, 4>&, int, const StageControls*,
                                                    const RunGains&, const SlotRuns*, const StageBlock&, const SectionRamp&, FeedbackLanes&,
                                                    int) noexcept;

// Copies the dry tap along with the others, though the begin methods set only its index 0: its run
// has to be filled up to index n before this call.
void ChainStage::endRunWithFeedback (int n) noexcept
{
    const auto last = static_cast<std::size_t> (n);

    for (std::size_t j = 0; j < numTaps; ++j)
        for (std::size_t c = 0; c < 2; ++c)
            taps[j][c] = tapRun[j][c][last];
}

// The feed-forward path: input and output share left and right. n must be at least 1, because the
// last sample's taps are read at n - 1.
void ChainStage::processRun (float* left, float* right, int n, const StageControls* controls, const StageBlock& b,
                             const RampPieces& ramps, FeedbackLanes& lanes, int stageIndex) noexcept
{
    runOnTarget<&ChainStage::processRunBody> (this, left, right, n, controls, b, ramps, lanes, stageIndex);
}

void ChainStage::processRunBody (float* left, float* right, int n, const StageControls* controls, const StageBlock& b,
                                 const RampPieces& ramps, FeedbackLanes& lanes, int stageIndex) noexcept
{
    const auto& m = *b.matrix;
    // With sample slots present, each input sample gets a decay value from the stage's lanes
    // added, which rules out writing the run in one go.
    const bool decaying = m.numSampleSlots > 0;
    const int laneL = FeedbackLanes::laneOf (stageIndex, 0), laneR = FeedbackLanes::laneOf (stageIndex, 1);
    // Here sample i lies at index i of the tap runs, not at i + 1 as in the feedback runs.
    auto& [aL, aR] = tapRun[dryTap];
    auto& [gL, gR] = tapRun[wetTap];
    auto& [outL, outR] = tapRun[outputTap];

    // with both taps at zero delay each reads the sample just written: the line takes the run
    // in one go, and the taps are what it stored
    const bool atZeroDelay = ! decaying
                             && everySample (controls, n, [] (const StageControls& c) { return c.tapA == 0.0f && c.tapB == 0.0f; });

    if (atZeroDelay)
    {
        delayLine.writeRun (left, right, n, aL.data(), aR.data());

        for (int i = 0; i < n; ++i)
        {
            const auto s = static_cast<std::size_t> (i);
            h[2 * s] = aL[s];
            h[2 * s + 1] = aR[s];
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto& c = controls[i];
            float inL = left[i], inR = right[i];

            if (decaying)
            {
                inL += lanes.decay (laneL, b.dcPole, c.gate);
                inR += lanes.decay (laneR, b.dcPole, c.gate);
            }

            float a[2], g[2];
            writeAndReadTaps (inL, inR, c, a, g);
            const auto s = static_cast<std::size_t> (i);
            aL[s] = a[0]; aR[s] = a[1];
            gL[s] = g[0]; gR[s] = g[1];
            h[2 * s] = g[0];
            h[2 * s + 1] = g[1];
        }
    }

    // at zero delay the wet tap is the dry one, read from where the line stored it
    const float* wetL = atZeroDelay ? aL.data() : gL.data();
    const float* wetR = atZeroDelay ? aR.data() : gR.data();
    const bool shifterFirst = shiftsFirst();

    // Overwrites h with the shifted signal, so it has to run after h is filled and before the
    // bank.
    if (shifterFirst)
        shiftWetRun (wetL, wetR, n);

    // the bank's input: the wet tap, or its shifted copy, which starts at index 1 as in the feedback runs
    const float* inputL = shifterFirst ? shiftedWet[0].data() + 1 : wetL;
    const float* inputR = shifterFirst ? shiftedWet[1].data() + 1 : wetR;
    // A run may span several ramp pieces. Offsets into h are doubled for the two channels: a piece
    // from sample 16 starts at float 32.
    ramps.forEach (n, [this] (int first, int samples, const SectionRamp& ramp)
                   { bank.processRun (h.data() + 2 * first, samples, ramp); });

    const bool phaser = b.stereo && m.anyStereo;

    // without bias or stereo phaser the notch and peak outputs add back up to h
    const bool plainOutputs = ! phaser
                              && everySample (controls, n, [] (const StageControls& c) { return c.notchGain == 1.0f && c.peakGain == 1.0f; });

    if (plainOutputs)
    {
        for (int i = 0; i < n; ++i)
        {
            const auto s = static_cast<std::size_t> (i);
            outL[s] = h[2 * s];
            outR[s] = h[2 * s + 1];
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto s = static_cast<std::size_t> (i);

            if (! phaser && controls[i].notchGain == 1.0f && controls[i].peakGain == 1.0f)
            {
                outL[s] = h[2 * s];
                outR[s] = h[2 * s + 1];
                continue;
            }

            // This must be the signal the bank really received, shifted if the shifter comes
            // first, or notch and peak no longer add up to h.
            const float g[2] { inputL[s], inputR[s] };
            const auto o = notchAndPeak (h[2 * s], h[2 * s + 1], g, controls[i], phaser);
            outL[s] = o.out[0];
            outR[s] = o.out[1];
        }
    }

    // nothing reads the taps inside a feed-forward run: only the last sample's are kept
    const auto lastIndex = static_cast<std::size_t> (n - 1);
    const float lastA[2] { aL[lastIndex], aR[lastIndex] }, lastWet[2] { wetL[lastIndex], wetR[lastIndex] };
    const float lastInput[2] { inputL[lastIndex], inputR[lastIndex] };
    // Computed afresh because the loops above keep only the outputs, and the plain path never
    // forms notch and peak at all.
    auto last = notchAndPeak (h[2 * lastIndex], h[2 * lastIndex + 1], lastInput, controls[n - 1], phaser);

    if (! shifterFirst && freqShifter.isActive())
        freqShifter.processRun (outL.data(), outR.data(), n);

    // The output tap is taken after the shifter, notch and peak before it, as finishSample does
    // for a single sample.
    last.out[0] = outL[lastIndex];
    last.out[1] = outR[lastIndex];
    storeTaps (lastA, lastWet, last);

    // mono, or no stereo delay amount anywhere in the run: each channel is (out + dry) / 2
    if (! b.stereo || everySample (controls, n, [] (const StageControls& c) { return c.delayLR == 0.0f && c.delayMS == 0.0f; }))
    {
        // Overwriting left and right is fine by now: the input has already gone into the delay
        // line, and only the tap runs are read.
        for (int i = 0; i < n; ++i)
        {
            const auto s = static_cast<std::size_t> (i);
            left[i] = (outL[s] + aL[s]) * 0.5f;
            right[i] = (outR[s] + aR[s]) * 0.5f;
        }

        return;
    }

    for (int i = 0; i < n; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        const float a[2] { aL[s], aR[s] }, out[2] { outL[s], outR[s] };
        mixOutput (left[i], right[i], out, a, controls[i], b);
    }
}
} // namespace orvane
