#include "dsp/OrvaneEngine.h"

#include "dsp/PortableMath.h"
#include "dsp/DcBlocker.h"
#include "dsp/DenormalGuard.h"
#include "dsp/FeedbackEvaluation.h"
#include "dsp/FeedbackWavefront.h"
#include "dsp/DspMath.h"
#include "dsp/OutputClip.h"
#include "dsp/ScaleTable.h"
#include "dsp/InstructionSet.h"
#include "params/ChoiceLists.h"
#include "params/ParameterRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane
{
namespace
{
using namespace choices;

constexpr float centerOctaves = 2.0f;
constexpr float wetOffBelow = 1.0e-5f;
constexpr float wetFullAbove = 0.99999f;
constexpr float delayMovingAbove = 1.0e-4f;
constexpr float unsetDelayAbove = 1.0e8f;
constexpr float formulaCycle = 100.0f;

// The largest magnitude of a run, in independent lanes so the maximum need not wait on
// the one before it; a non-finite sample is passed over, as the meter's own maximum does.
inline float peakLevel (const float* x, int n) noexcept
{
    constexpr int lanes = 8;
    float lane[lanes] {};
    int i = 0;

    for (; i + lanes <= n; i += lanes)
        for (int j = 0; j < lanes; ++j)
            lane[j] = std::max (lane[j], std::abs (x[i + j]));

    float level = 0.0f;

    for (; i < n; ++i)
        level = std::max (level, std::abs (x[i]));

    for (float v : lane)
        level = std::max (level, v);

    return level;
}

// the symmetric clamp a stage's output meets before the next stage
inline void clampBetweenStages (float& left, float& right, float limit) noexcept
{
    left = dspmath::clampf (left, -limit, limit);
    right = dspmath::clampf (right, -limit, limit);
}
} // namespace

struct OrvaneEngine::BlockState
{
    bool stereo = true;
    bool sweepChanged = false;
    bool hq = false;
    bool perSample = false;
    bool referenceOnly = false;   // every chunk goes sample by sample, whichever faster path fits
    bool clipOn = true;
    int total = 1;   // the block's samples, at least 1, for the sweep's interpolation
    float stageLimit = 4.0f;
    float maxTap = 0.0f;
    float clipMeter = 0.0f;
    StageBlock stage;
};

OrvaneEngine::OrvaneEngine (EngineShared& s) noexcept : shared (s) {}

void OrvaneEngine::prepare (double newSampleRate, int chainMode)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    sr = static_cast<float> (sampleRate);
    delayLen = StageDelayLine::lengthFor (sampleRate);

    for (auto& s : stages)
        s.prepare (sampleRate);

    standingControls = 0;

    feedbackLanes.clear();

    ramp.reset();
    chainFade.prepare (sampleRate, chainMode);
    plan.reset();
    smoothedDelay = unsetDelay;
    delayCoefficient = static_cast<float> (1.0 - portable::exp (-1.0 / (delaySmoothingSeconds * sampleRate)));

    volumeClipper.prepare (sampleRate);
    matrix.prepare (sampleRate);

    if (! shared.stateRestored.exchange (false, std::memory_order_relaxed))
    {
        shared.lfoPhase.store (0.0, std::memory_order_relaxed);

        for (auto& p : shared.fsOscPhases)
            p.store (0.0, std::memory_order_relaxed);

        for (auto& p : shared.mxLfoPhases)
            p.store (0.0, std::memory_order_relaxed);
    }

    lfo.prepare (sampleRate);
    shifterCtl.prepare (sampleRate);

    reloadFade.reset (static_cast<int> (std::floor (sampleRate * reloadFadeSeconds)));
    reloadFade.setCurrentAndTarget (1.0f);
    lastGeneration = shared.stateGeneration.load (std::memory_order_relaxed);

    stereoSmoother.reset (static_cast<int> (std::floor (sampleRate * stereoRampSeconds)));
    stereoSmoother.setCurrentAndTarget (0.0f);

    split.prepare (sampleRate);
    gate.prepare (sampleRate);
    gate.reset();
}

void OrvaneEngine::consumeRequests() noexcept
{
    auto& r = shared.requests;

    if (r.resyncShifterPhase.exchange (false))
        shifterCtl.resync();

    if (r.resetShifterPhase.exchange (false))
        shifterCtl.requestReset();

    if (r.resetLfoPhase.exchange (false))
        lfo.requestReset();

    if (const auto mask = r.slotLfoResetMask.exchange (0))
        matrix.resetSlots (mask);
}

void OrvaneEngine::loadPhases() noexcept
{
    lfo.setPhase (shared.lfoPhase.load (std::memory_order_relaxed));
    shifterCtl.setPhases (shared.fsOscPhases[0].load (std::memory_order_relaxed),
                          shared.fsOscPhases[1].load (std::memory_order_relaxed));

    for (int i = 0; i < numMatrixSlots; ++i)
        matrix.setPhase (i, shared.mxLfoPhases[static_cast<std::size_t> (i)].load (std::memory_order_relaxed));
}

void OrvaneEngine::storePhases() noexcept
{
    shared.lfoPhase.store (lfo.phase(), std::memory_order_relaxed);
    shared.fsOscPhases[0].store (shifterCtl.phaseLeft(), std::memory_order_relaxed);
    shared.fsOscPhases[1].store (shifterCtl.phaseRight(), std::memory_order_relaxed);

    for (int i = 0; i < numMatrixSlots; ++i)
        shared.mxLfoPhases[static_cast<std::size_t> (i)].store (matrix.phase (i), std::memory_order_relaxed);
}

void OrvaneEngine::applyDestinations (const BlockParams& p, const HostTransport& t, int n, BlockState& b) noexcept
{
    const auto& sums = matrixBlock.sums;
    const auto sum = [&sums] (int d) { return sums[static_cast<std::size_t> (d)]; };
    const double bps = t.bpm / 60.0;
    const bool hostLocked = t.playing && shared.lfoHostSync.load (std::memory_order_relaxed);
    const float u = matrix.storedGlobalLfoMult();

    // centre, spread, formula
    const auto& centre = p.center;
    float center = keys.centerFor (centre.keyFollow, centre.hz, centre.glideOnset, centre.glideOffset, n, sampleRate);

    if (sum (dstCenter) != 0.0f)
        center = dspmath::clampf (center * portable::exp2 (centerOctaves * dspmath::clampf (sum (dstCenter), -1.0f, 1.0f)),
                                  minCenterHz, maxCenterHz);

    if (centre.snapScale >= 1)
        center = snapToScale (center, centre.snapScale, centre.snapKey);

    float spread = p.sweep.spread;

    if (sum (dstSpread) != 0.0f)
        spread = dspmath::clampf (spread + 100.0f * sum (dstSpread), 0.0f, 100.0f);

    float formula = p.sweep.formula;

    if (sum (dstFormula) != 0.0f)
    {
        formula += 100.0f * sum (dstFormula);
        formula -= formulaCycle * std::floor (formula / formulaCycle);
    }

    blockCenter = center;

    // delay and the main LFO
    float delay = p.delay.ms;

    if (sum (dstDelay) != 0.0f)
        delay = dspmath::clampf (delay + maxDelayMs * dspmath::clampf (sum (dstDelay), -1.0f, 1.0f), -maxDelayMs, maxDelayMs);

    delayTarget = dspmath::clampf (delay, -maxDelayMs, maxDelayMs);

    LfoBlockSetup ls;
    ls.params = p.lfo;
    ls.syncMode = p.shifter.mode == shiftModeSync;
    ls.delayLfoSum = sum (dstDelayLfo);
    ls.globalLfoMult = u;
    ls.hostLocked = hostLocked;
    ls.beatsPerSecond = bps;
    ls.ppq = t.ppq;
    lfo.beginBlock (ls);

    if (! lfo.isActive())
        feed.liveDelayMs.store (std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);

    stereoSmoother.setTarget (dspmath::clampf (p.delay.stereo / 100.0f, -1.0f, 1.0f));

    // the five output ramps
    const float bias = sum (dstPhaserBias);
    wetRamp.start (dspmath::clampf (p.output.globalWet / 100.0f + sum (dstGlobalWet), 0.0f, 1.0f), n);
    volumeRamp.start (dspmath::clampf (1.0f + sum (dstGlobalVolume), 0.0f, 1.0f), n);
    widthRamp.start (dspmath::clampf (1.0f + sum (dstGlobalStereo), 0.0f, 2.0f), n);
    notchGainRamp.start (dspmath::clampf (1.0f + std::min (bias, 0.0f), 0.0f, 1.0f), n);
    peakGainRamp.start (dspmath::clampf (1.0f - std::max (bias, 0.0f), 0.0f, 1.0f), n);

    b.hq = t.offline || shared.hqSweepInterp.load (std::memory_order_relaxed);

    split.beginBlock (matrixBlock.hasBandSplit, matrixBlock.bandSplitAmount, matrixBlock.bandSplitRate, p.bandSplit.pole24,
                      n);

    // per-block constants: gate, shifter, chain
    const bool clamp = shared.fbInputClamp.load (std::memory_order_relaxed);

    if (! clamp)
        gate.open();

    ShifterInputs si;
    si.params = p.shifter;
    si.followsNote = p.shifter.keyFollow && keys.lastNote() >= 0;
    si.keyFollowHz = si.followsNote ? KeyFollow::shifterFrequencyFor (keys.lastNote(), p.shifter.keySnapScale,
                                                                     p.shifter.keyRoot, p.shifter.keyOct)
                                    : 0.0f;
    si.shifterHzSum = sum (dstShifterHz);
    si.shifterPhaseSum = sum (dstShifterPhase);
    si.globalLfoMult = u;
    si.beatsPerSecond = bps;
    si.ppq = t.ppq;
    si.hostLocked = hostLocked;
    si.activeStages = chainFade.activeStages();
    si.gateGain = clamp ? gate.currentGain() : 1.0f;
    si.stageZeroGain = stages[0].shifter().crossfadeGain();

    const auto setup = shifterCtl.beginBlock (si, n);

    for (int k = 0; k < numStages; ++k)
    {
        auto& stage = stages[static_cast<std::size_t> (k)];
        auto stageSetup = setup;

        // a change of order waits for the shifter to fade out, as a switch-off does
        if (! stage.followOrder (stageOrderFor (p.chain.topo, k), k < chainFade.activeStages()))
            stageSetup.target = 0.0f;

        stage.shifter().beginBlock (stageSetup, n);
    }

    chainFade.beginBlock (p.chain.mode);
    b.stageLimit = p.chain.squash ? squashLimit : stageLimit;
    b.maxTap = static_cast<float> (delayLen - 2);

    if (smoothedDelay > unsetDelayAbove)
        smoothedDelay = delayTarget;

    volumeClipper.setBlock (matrixBlock.volumeClipper, matrixBlock.volumeThreshold, matrixBlock.volumeMix);

    const float count = plan.smoothCount (p.sweep.notches, n, sampleRate);
    b.sweepChanged = plan.update (center, spread, formula, count);
}

void OrvaneEngine::publishGeometry (const SweepInputs& in, int rampLength) noexcept
{
    computeSweepGeometry (in, sr, geometry);
    ramp.start (geometry, rampLength, plan.snapNext());
    plan.snapDone();
    feed.response.publish (geometry);
}

// The updates of a moving sweep for every piece of the run from `from` to `to`, each ramp
// starting where the one before it ends.
void OrvaneEngine::publishPieces (int from, int to, int total) noexcept
{
    numPieces = 0;

    for (int start = from; start < to; start += chunk)
    {
        if (numPieces > 0)
            ramp.advance (chunk);

        const int end = std::min (start + chunk, total);
        publishGeometry (plan.interpolated (static_cast<float> (end) / static_cast<float> (total)), end - start);
        pieceRamps[static_cast<std::size_t> (numPieces++)] = ramp;
    }
}

// The longest run from `from` whose wet taps all reach only into the line as it was before it:
// sample j of the run reads j samples ahead of the line's write position, so its tap must lie
// more than j + 1 samples back for the linear read (j + 2 for the cubic one, which takes one
// more sample on the far side); the margin keeps a whole sample more against the rounding of
// the read position.
int OrvaneEngine::feedbackRunLength (int from, int count) const noexcept
{
    int length = 0;

    while (from + length < count)
    {
        const auto& c = signals.controls[static_cast<std::size_t> (from + length)];
        const int reach = c.cubic ? cubicReadReach : linearReadReach;

        // a run's dry tap is its line's input: see FeedbackWavefront
        if (! (c.tapB >= static_cast<float> (length + reach + wetTapMargin)) || c.tapA != 0.0f)
            break;

        ++length;
    }

    return length;
}

// Feedback runs wherever the wet tap is long enough for one, the samples between them one by
// one, on a wavefront of the stages where more than one runs.
void OrvaneEngine::runStagesWithFeedbackOver (int begin, int end, BlockState& b) noexcept
{
    const auto startsRun = [this, end] (int at)
    { return feedbackRunLength (at, std::min (end, at + minFeedbackRun)) >= minFeedbackRun; };

    for (int from = begin; from < end;)
    {
        if (startsRun (from))
        {
            const int length = feedbackRunLength (from, end);
            runStagesWithFeedback (from, length, b);
            from += length;
            continue;
        }

        int length = 1;

        while (from + length < end && length < StaggeredBanks::maxSamples && ! startsRun (from + length))
            ++length;

        if (chainFade.activeStages() > 1)
            runStagesStaggered (from, length, b);
        else
            runStagesPerSample (from, length, b);

        from += length;
    }
}

// Every active stage's taps of the last sample, lane by lane, for their next feedback.
void OrvaneEngine::gatherTaps (int activeStages, FeedbackTaps& lanes) const noexcept
{
    for (int k = 0; k < activeStages; ++k)
    {
        const auto& t = stages[static_cast<std::size_t> (k)].currentTaps();

        for (std::size_t j = 0; j < t.size(); ++j)
            for (int c = 0; c < 2; ++c)
                lanes[j][static_cast<std::size_t> (FeedbackLanes::laneOf (k, c))] = t[j][static_cast<std::size_t> (c)];
    }
}

// Each stage runs what follows from its wet tap over the whole run first. Then the line
// writes, dry taps and mixes go down the chain with stage k on sample step − k: a stage's
// sample needs only its own previous one and the stage before's same one, so the stages of
// a step are independent and their serial chains overlap, and one vector computes the
// feedback of all of them.
void OrvaneEngine::runStagesWithFeedback (int from, int count, BlockState& b) noexcept
{
    const int active = chainFade.activeStages();
    const auto& m = matrixBlock;
    const auto first = static_cast<std::size_t> (from);

    const auto* controls = signals.controls.data() + from;
    const float* values = signals.slotValues[first].data();
    const RunGains gains { signals.notchGain.data() + from, signals.peakGain.data() + from, signals.phaserLR.data() + from,
                           signals.phaserMS.data() + from };
    ChainStage::SlotRuns wetSlotValues;
    ChainStage::gatherWetSlotRuns (count, values, m, wetSlotValues);

    // with vector lanes the wavefront sums every stage's wet-tap slots at once
#if ORVANE_HAS_VECTOR_LANES
    const ChainStage::SlotRuns* stageSums = nullptr;
#else
    const ChainStage::SlotRuns* stageSums = &wetSlotValues;
#endif

    if (active == 4)
        ChainStage::beginRunsWithFeedback<4> ({ &stages[0], &stages[1], &stages[2], &stages[3] }, count, controls, gains,
                                              stageSums, b.stage, ramp, feedbackLanes, 0);
    else if (active == 2)
        ChainStage::beginRunsWithFeedback<2> ({ &stages[0], &stages[1] }, count, controls, gains, stageSums, b.stage, ramp,
                                              feedbackLanes, 0);
    else
        stages[0].beginRunWithFeedback (count, controls, gains, stageSums, b.stage, ramp, feedbackLanes, 0);

    FeedbackLanes::Inputs in;
    gatherTaps (active, in.taps);

#if ORVANE_HAS_VECTOR_LANES
    FeedbackWavefront::Run run;
    run.stages = { &stages[0], &stages[1], &stages[2], &stages[3] };
    run.active = active;
    run.count = count;
    run.left = signals.left.data() + from;
    run.right = signals.right.data() + from;
    run.controls = controls;
    run.slotValues = signals.slotValues.data() + from;
    run.wetSlotValues = &wetSlotValues;
    run.matrix = &m;
    run.block = &b.stage;
    run.stageLimit = b.stageLimit;
    FeedbackWavefront::run (run, feedbackLanes, in.taps[0]);
#else
    FeedbackLanes::Lanes feedback {};
    in.slotValues.fill (signals.slotValues[first].data());

    for (int step = 0; step < count + active - 1; ++step)
    {
        const int lo = std::max (0, step - count + 1), hi = std::min (active - 1, step);

        for (int k = lo; k <= hi; ++k)
        {
            const int i = step - k;
            const auto s = first + static_cast<std::size_t> (i);
            in.slotValues[static_cast<std::size_t> (k)] = signals.slotValues[s].data();

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto lane = static_cast<std::size_t> (FeedbackLanes::laneOf (k, ch));
                in.base[lane] = stages[static_cast<std::size_t> (k)].wetFeedbackSum (ch, i);
                in.gate[lane] = signals.controls[s].gate;
            }
        }

        in.beginLane = FeedbackLanes::laneOf (lo, 0);
        in.endLane = FeedbackLanes::laneOf (hi + 1, 0);
        feedbackLanes.evaluateInPlace (m, m.dryTapFeedback.data(), m.numDryTapFeedback, nullptr, 0, in, b.stage.dcPole, feedback);

        for (int k = lo; k <= hi; ++k)
        {
            const int i = step - k;
            const auto s = first + static_cast<std::size_t> (i);
            const auto lane = static_cast<std::size_t> (FeedbackLanes::laneOf (k, 0));
            float l = signals.left[s], r = signals.right[s];

            if (k > 0)
                clampBetweenStages (l, r, b.stageLimit);

            stages[static_cast<std::size_t> (k)].stepRunWithFeedback (i, l, r, feedback[lane], feedback[lane + 1],
                                                                      signals.controls[s], b.stage, in.taps[0][lane],
                                                                      in.taps[0][lane + 1]);
            signals.left[s] = l;
            signals.right[s] = r;
        }
    }

#endif

    for (int k = 0; k < active; ++k)
        stages[static_cast<std::size_t> (k)].endRunWithFeedback (count);

    ramp.advance (count);

    for (int i = from; i < from + count; ++i)
        chainFade.process (signals.left[static_cast<std::size_t> (i)], signals.right[static_cast<std::size_t> (i)]);
}

void OrvaneEngine::runStagesPerSample (int from, int count, BlockState& b) noexcept
{
    const auto& m = matrixBlock;
    const bool anySlots = m.numSampleSlots > 0;
    FeedbackLanes::Inputs in;
    FeedbackLanes::Lanes feedback {};

    for (int i = from; i < from + count; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        const auto& c = signals.controls[s];
        const int active = chainFade.activeStages();
        ramp.step();

        // with no slot in the list the stages' inputs are written unchanged
        feedback.fill (0.0f);

        if (anySlots)
        {
            gatherTaps (active, in.taps);
            in.slotValues.fill (signals.slotValues[s].data());
            in.gate.fill (c.gate);
            in.endLane = FeedbackLanes::laneOf (active, 0);
            feedbackLanes.evaluateInPlace (m, m.wetTapFeedback.data(), m.numWetTapFeedback, m.dryTapFeedback.data(),
                                           m.numDryTapFeedback, in, b.stage.dcPole, feedback);
        }

        float l = signals.left[s], r = signals.right[s];

        for (int k = 0; k < active; ++k)
        {
            if (k > 0)
                clampBetweenStages (l, r, b.stageLimit);

            stages[static_cast<std::size_t> (k)].processSample (l, r, feedback[static_cast<std::size_t> (2 * k)],
                                                               feedback[static_cast<std::size_t> (2 * k + 1)], c, b.stage,
                                                               ramp);
        }

        // the chain fade may clear the extra stages before the next sample runs them
        if (chainFade.process (l, r))
            for (int k = 1; k < numStages; ++k)
            {
                stages[static_cast<std::size_t> (k)].reset();
                feedbackLanes.clearStage (k);
            }

        signals.left[s] = l;
        signals.right[s] = r;
    }
}

// The samples one by one, but with the stages on a wavefront as in a feedback run: stage k on
// sample step − k, so that one vector computes every stage's feedback and the stages' notch
// banks take their samples side by side.
void OrvaneEngine::runStagesStaggered (int from, int count, BlockState& b) noexcept
{
    const int active = chainFade.activeStages();
    const auto& m = matrixBlock;
    const bool anySlots = m.numSampleSlots > 0;
    FeedbackLanes::Inputs in;
    FeedbackLanes::Lanes feedback {};
    std::array<float, StaggeredBanks::numLanes> h {};
    in.slotValues.fill (signals.slotValues[static_cast<std::size_t> (from)].data());   // the lanes that wait read something

    staggeredBanks.begin ({ &stages[0].notchBank(), &stages[1].notchBank(), &stages[2].notchBank(), &stages[3].notchBank() },
                          active, count, ramp);

    for (int step = 0; step < count + active - 1; ++step)
    {
        const int lo = std::max (0, step - count + 1), hi = std::min (active - 1, step);

        if (anySlots)
        {
            gatherTaps (active, in.taps);

            for (int k = lo; k <= hi; ++k)
            {
                const auto s = static_cast<std::size_t> (from + step - k);
                in.slotValues[static_cast<std::size_t> (k)] = signals.slotValues[s].data();

                for (int ch = 0; ch < 2; ++ch)
                    in.gate[static_cast<std::size_t> (FeedbackLanes::laneOf (k, ch))] = signals.controls[s].gate;
            }

            in.beginLane = FeedbackLanes::laneOf (lo, 0);
            in.endLane = FeedbackLanes::laneOf (hi + 1, 0);
            feedbackLanes.evaluateInPlace (m, m.wetTapFeedback.data(), m.numWetTapFeedback, m.dryTapFeedback.data(),
                                           m.numDryTapFeedback, in, b.stage.dcPole, feedback);
        }

        for (int k = lo; k <= hi; ++k)
        {
            const auto s = static_cast<std::size_t> (from + step - k);
            const auto lane = static_cast<std::size_t> (FeedbackLanes::laneOf (k, 0));
            float l = signals.left[s], r = signals.right[s];

            if (k > 0)
                clampBetweenStages (l, r, b.stageLimit);

            stages[static_cast<std::size_t> (k)].beginSample (l, r, feedback[lane], feedback[lane + 1], signals.controls[s],
                                                              h.data() + lane);
        }

        staggeredBanks.step (h.data(), step, lo, hi);

        for (int k = lo; k <= hi; ++k)
        {
            const auto s = static_cast<std::size_t> (from + step - k);
            const auto lane = static_cast<std::size_t> (FeedbackLanes::laneOf (k, 0));
            stages[static_cast<std::size_t> (k)].finishSample (signals.left[s], signals.right[s], h.data() + lane,
                                                               signals.controls[s], b.stage);
        }
    }

    staggeredBanks.end();
    ramp.advance (count);

    for (int i = from; i < from + count; ++i)
        chainFade.process (signals.left[static_cast<std::size_t> (i)], signals.right[static_cast<std::size_t> (i)]);
}

void OrvaneEngine::runStagesInRuns (int count, BlockState& b) noexcept
{
    float* l = signals.left.data();
    float* r = signals.right.data();
    const auto ramps = numPieces > 0 ? RampPieces { pieceRamps.data(), numPieces, chunk } : RampPieces::single (ramp, count);
    stages[0].processRun (l, r, count, signals.controls.data(), b.stage, ramps, feedbackLanes, 0);

    for (int k = 1; k < chainFade.activeStages(); ++k)
    {
        for (int i = 0; i < count; ++i)
            clampBetweenStages (l[i], r[i], b.stageLimit);

        stages[static_cast<std::size_t> (k)].processRun (l, r, count, signals.controls.data(), b.stage, ramps,
                                                         feedbackLanes, k);
    }

    // in pieces, `ramp` stands at the last one's start, and the run reaches its end
    ramp.advance (count);
    numPieces = 0;

    // no change of chain size is pending in this path, so the fade only moves toward 1
    if (! chainFade.isSettled())
        for (int i = 0; i < count; ++i)
            chainFade.process (l[i], r[i]);
}

namespace
{
// every control but the gate, which the input's own pass writes for each run
bool sameControls (const StageControls& a, const StageControls& b) noexcept
{
    return a.tapA == b.tapA && a.tapB == b.tapB && a.cubic == b.cubic && a.notchGain == b.notchGain
           && a.peakGain == b.peakGain && a.phaserLR == b.phaserLR && a.phaserMS == b.phaserMS && a.delayLR == b.delayLR
           && a.delayMS == b.delayMS;
}
} // namespace

void OrvaneEngine::prepareControls (int count, const BlockParams& p, const BlockState& b) noexcept
{
    const float msPerSample = sr / 1000.0f;
    auto& c = signals.controls;

    const bool gainsSettled = notchGainRamp.remaining == 0 && peakGainRamp.remaining == 0;
    notchGainRamp.fill (signals.notchGain.data(), count);
    peakGainRamp.fill (signals.peakGain.data(), count);

    // the delay sweep: a settled delay under a standing LFO gives the first sample's taps all
    // run long
    const bool standing = smoothedDelay == delayTarget && lfo.isStanding();
    const int sweptSamples = standing ? std::min (count, 1) : count;

    // The smoothed delay and the LFO run in local copies: written through the controls'
    // pointers, members would be stored and reloaded every sample, in the middle of their
    // serial chains. The display reads the live delay at its own pace, so the run's last
    // value is the one it needs.
    float smoothed = smoothedDelay;
    MainLfo sweep = lfo;
    float liveDelay = 0.0f;
    bool anyLive = false;

    for (int i = 0; i < sweptSamples; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        smoothed += (delayTarget - smoothed) * delayCoefficient;
        bool lfoMoving = false;
        const float swept = sweep.process (smoothed, lfoMoving);

        if (sweep.fadeGain() > 0.0f)
        {
            liveDelay = swept;
            anyLive = true;
        }

        c[s].tapA = dspmath::clampf (std::max (-swept, 0.0f) * msPerSample, 0.0f, b.maxTap);
        c[s].tapB = dspmath::clampf (std::max (swept, 0.0f) * msPerSample, 0.0f, b.maxTap);
        c[s].cubic = b.hq && (lfoMoving || std::abs (smoothed - delayTarget) > delayMovingAbove);
    }

    smoothedDelay = smoothed;
    lfo = sweep;

    if (anyLive)
        feed.liveDelayMs.store (liveDelay, std::memory_order_relaxed);

    const bool anySlots = matrixBlock.numSampleSlots > 0;
    auto& phaserLR = signals.phaserLR;
    auto& phaserMS = signals.phaserMS;

    if (anySlots)
        matrix.processRun (matrixBlock, count, signals.slotValues.data(), phaserLR.data(), phaserMS.data());

    // A run whose every control stands still is its first sample's controls throughout; the
    // samples after the first then still hold them from the run before when that one stood
    // just as still, and are not written again (the gate, written per run, aside).
    auto& first = c[0];
    first.notchGain = signals.notchGain[0];
    first.peakGain = signals.peakGain[0];
    first.phaserLR = anySlots ? phaserLR[0] : 0.0f;
    first.phaserMS = anySlots ? phaserMS[0] : 0.0f;
    const float firstStereo = dspmath::clampf (stereoSmoother.next(), -1.0f, 1.0f);
    first.delayLR = p.delay.stereoMS ? 0.0f : firstStereo;
    first.delayMS = p.delay.stereoMS ? firstStereo : 0.0f;

    const bool still = sweptSamples <= 1 && gainsSettled && ! anySlots && ! stereoSmoother.isSmoothing();

    if (still)
    {
        // past what is written now the samples may hold another value
        if (standingControls < count || ! sameControls (first, c[1]))
        {
            std::fill (c.begin() + 1, c.begin() + count, first);
            standingControls = count;
        }

        return;
    }

    standingControls = 0;

    // the rest of each sample's controls in one pass; a settled smoother hands out its target
    // from then on
    float stereoAmount = firstStereo;

    for (int i = 1; i < count; ++i)
    {
        const auto s = static_cast<std::size_t> (i);
        c[s].notchGain = signals.notchGain[s];
        c[s].peakGain = signals.peakGain[s];

        if (i >= sweptSamples)
        {
            c[s].tapA = c[0].tapA;
            c[s].tapB = c[0].tapB;
            c[s].cubic = c[0].cubic;
        }

        c[s].phaserLR = anySlots ? phaserLR[i] : 0.0f;
        c[s].phaserMS = anySlots ? phaserMS[i] : 0.0f;

        if (stereoSmoother.isSmoothing())
            stereoAmount = dspmath::clampf (stereoSmoother.next(), -1.0f, 1.0f);

        c[s].delayLR = p.delay.stereoMS ? 0.0f : stereoAmount;
        c[s].delayMS = p.delay.stereoMS ? stereoAmount : 0.0f;
    }
}

void OrvaneEngine::readInputs (float* const* channels, int numChannels, int from, int count) noexcept
{
    const float* inL = channels[0] + from;
    std::copy_n (inL, count, signals.inLeft.begin());

    if (numChannels >= 2)
        std::copy_n (channels[1] + from, count, signals.inRight.begin());
    else
        std::fill_n (signals.inRight.begin(), count, 0.0f);

    auto& c = signals.controls;

    if (shared.fbInputClamp.load (std::memory_order_relaxed))
        gate.updateRun (signals.inLeft.data(), signals.inRight.data(), signals.gate.data(), count);
    else
        std::fill_n (signals.gate.begin(), count, gate.currentGain());

    for (int i = 0; i < count; ++i)
        c[static_cast<std::size_t> (i)].gate = signals.gate[static_cast<std::size_t> (i)];

    if (! split.isActive())
    {
        std::copy_n (signals.inLeft.begin(), count, signals.left.begin());
        std::copy_n (signals.inRight.begin(), count, signals.right.begin());
        return;
    }

    split.process ({ { signals.inLeft.data(), signals.inRight.data() }, { signals.left.data(), signals.right.data() },
                     { signals.keptLeft.data(), signals.keptRight.data() } },
                   count);
}

// The output stage, one step over the whole run at a time: each step only looks at its own
// sample (or its own state), so the order of samples within a step is all that counts.
void OrvaneEngine::finishOutput (float* const* channels, int numChannels, int from, int count, BlockState& b) noexcept
{
    float* l = signals.left.data();
    float* r = signals.right.data();

    if (split.isActive())
        for (int i = 0; i < count; ++i)
        {
            l[i] += signals.keptLeft[static_cast<std::size_t> (i)];
            r[i] += signals.keptRight[static_cast<std::size_t> (i)];
        }

    const bool volumeIsOne = volumeRamp.remaining == 0 && volumeRamp.current == 1.0f;
    const bool widthIsOne = widthRamp.remaining == 0 && widthRamp.current == 1.0f;
    const bool fullyWet = wetRamp.remaining == 0 && wetRamp.current >= wetFullAbove;
    volumeRamp.fill (signals.volume.data(), count);
    widthRamp.fill (signals.width.data(), count);
    wetRamp.fill (signals.wet.data(), count);

    if (! volumeIsOne)
        for (int i = 0; i < count; ++i)
        {
            const float v = signals.volume[static_cast<std::size_t> (i)];

            if (v != 1.0f)
            {
                l[i] *= v;
                r[i] *= v;
            }
        }

    if (volumeClipper.isActive())
        volumeClipper.process (l, r, count);

    if (! widthIsOne)
        for (int i = 0; i < count; ++i)
        {
            const float width = signals.width[static_cast<std::size_t> (i)];

            if (width != 1.0f)
            {
                const float m = (l[i] + r[i]) * 0.5f, side = (l[i] - r[i]) * 0.5f * width;
                l[i] = m + side;
                r[i] = m - side;
            }
        }

    if (b.clipOn)
    {
        // the meter rises with the level, so the run's loudest sample gives its highest reading
        const float loudest = std::max (peakLevel (l, count), numChannels >= 2 ? peakLevel (r, count) : 0.0f);
        b.clipMeter = std::max (b.clipMeter, outputclip::meter (loudest));

        for (int i = 0; i < count; ++i)
        {
            l[i] = outputclip::apply (l[i]);
            r[i] = outputclip::apply (r[i]);
        }
    }

    if (reloadFade.isSmoothing() || reloadFade.currentValue() != 1.0f)
        for (int i = 0; i < count; ++i)
        {
            const float fade = reloadFade.next();
            l[i] *= fade;
            r[i] *= fade;
        }

    if (! fullyWet)
        for (int i = 0; i < count; ++i)
        {
            const auto s = static_cast<std::size_t> (i);
            const float wet = signals.wet[s];
            const float xl = signals.inLeft[s], xr = signals.inRight[s];

            if (wet <= wetOffBelow)
            {
                l[i] = xl;
                r[i] = xr;
            }
            else if (wet < wetFullAbove)
            {
                l[i] = wet * l[i] + (1.0f - wet) * xl;
                r[i] = wet * r[i] + (1.0f - wet) * xr;
            }
        }

    std::copy_n (l, count, channels[0] + from);

    if (numChannels >= 2)
        std::copy_n (r, count, channels[1] + from);

    feed.fifo.pushRun (l, numChannels >= 2 ? r : l, count);
}

void OrvaneEngine::renderChunk (float* const* channels, int numChannels, int from, int to, const BlockParams& p,
                                BlockState& b) noexcept
{
    const int count = to - from;
    prepareControls (count, p, b);
    readInputs (channels, numChannels, from, count);

    if (b.perSample)
        runStagesSampleWise (from, count, b);
    else
        runStagesInRuns (count, b);

    finishOutput (channels, numChannels, from, count, b);
}

// The stages of a chunk that starts `from` samples into the block, sample by sample or in
// feedback runs. They take a moving sweep's 32-sample pieces one after another, each on its
// own ramp, while the controls and the output around them take the whole chunk at once.
void OrvaneEngine::runStagesSampleWise (int from, int count, BlockState& b) noexcept
{
    const int piece = b.sweepChanged ? chunk : count;

    for (int begin = 0; begin < count; begin += piece)
    {
        const int end = std::min (begin + piece, count);

        if (b.sweepChanged)
            publishGeometry (plan.interpolated (static_cast<float> (from + end) / static_cast<float> (b.total)),
                             end - begin);

        if (! chainFade.isPending() && ! b.referenceOnly)
            runStagesWithFeedbackOver (begin, end, b);
        else
            runStagesPerSample (begin, end - begin, b);
    }
}

void OrvaneEngine::process (float* const* channels, int numChannels, int n, const BlockParams& p,
                            const HostTransport& t, MidiEvents midi) noexcept
{
    const DenormalGuard denormals;

    keys.scan (midi);

    const int generation = shared.stateGeneration.load (std::memory_order_relaxed);

    if (generation != lastGeneration)
    {
        lastGeneration = generation;
        reloadFade.setCurrentAndTarget (0.0f);
        reloadFade.setTarget (1.0f);
    }

    consumeRequests();

    if (! isPrepared())
    {
        for (int c = 0; c < numChannels; ++c)
            std::fill (channels[c], channels[c] + n, 0.0f);

        return;
    }

    numChannels = std::min (numChannels, 2);
    loadPhases();

    BlockState b;
    b.stereo = numChannels >= 2;
    b.clipOn = p.output.clipOn;
    b.stage.matrix = &matrixBlock;
    b.stage.stereo = b.stereo;
    b.stage.dcPole = dcBlockerPole (sampleRate);

    MatrixTransport mt;
    mt.hostLocked = t.playing && shared.lfoHostSync.load (std::memory_order_relaxed);
    mt.beatsPerSecond = t.bpm / 60.0;
    mt.ppq = t.ppq;
    matrix.beginBlock (p.matrix, n, mt, chainFade.activeStages(), matrixBlock);

    applyDestinations (p, t, n, b);

    if (! b.sweepChanged)
        publishGeometry (plan.current(), std::min (std::max (n, 1), chunk));

    // Feedback makes every stage depend on its own last sample, and a pending chain change
    // clears stages mid-block: both need the sample-by-sample path.
    // Tests can force the sample-by-sample path, the reference every faster form is held to.
    b.referenceOnly = forcePerSample;
    b.perSample = b.referenceOnly || matrixBlock.anyFeedback || chainFade.isPending();

    b.total = std::max (n, 1);

    // A moving sweep is recomputed every 32 samples. A settled one ramps over the first 32
    // samples at most, after which longer runs spread each run's fixed costs further. A moving
    // sweep's pieces go into longer runs too: without feedback the stages take them in one
    // run, with feedback one after another (runStagesSampleWise).
    for (int from = 0; from < n;)
    {
        const bool shortRun = from == 0 && ! b.sweepChanged;
        const int to = std::min (from + (shortRun ? chunk : maxRun), n);

        if (b.sweepChanged && ! b.perSample)
            publishPieces (from, to, b.total);

        runOnTarget<&OrvaneEngine::renderChunk> (this, channels, numChannels, from, to, p, b);
        from = to;
    }

    feed.clipLevel.store (b.clipOn && n > 0 ? b.clipMeter : 0.0f, std::memory_order_relaxed);
    storePhases();
}
} // namespace orvane
