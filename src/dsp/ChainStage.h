#pragma once

#include "dsp/AllpassBank.h"
#include "dsp/DspMath.h"
#include "dsp/FeedbackLanes.h"
#include "dsp/FrequencyShifter.h"
#include "dsp/ModMatrix.h"
#include "dsp/RampPieces.h"
#include "dsp/StageDelayLine.h"
#include "dsp/StageOrder.h"

#include <array>

// One stage of the chain: feedback into the delay line, the two taps, the notch bank, the
// notch/peak outputs with the stereo phaser, the frequency shifter and the stage's output mix.
// The shifter runs after the notch bank or, in the shifter-first order, on the wet tap before
// it; then the bank's input, and with it the notch and peak outputs, are shifted. Either way
// the dry and wet taps are read unshifted and the output tap is the stage's signal before its
// output mix, so with the shifter silent both orders are one and the same path.
namespace orvane
{
// Per-sample values every stage shares.
struct StageControls
{
    float tapA = 0.0f, tapB = 0.0f;    // delays in samples
    bool cubic = false;
    float notchGain = 1.0f, peakGain = 1.0f;
    float phaserLR = 0.0f, phaserMS = 0.0f;
    float delayLR = 0.0f, delayMS = 0.0f;
    float gate = 1.0f;
};

// A run's gains of the notch and peak outputs and its stereo phaser amounts, an array each:
// the run's controls hold the same values, but read sample by sample out of them a run's
// notch and peak outputs do not vectorise.
struct RunGains
{
    const float* notch = nullptr;
    const float* peak = nullptr;
    const float* phaserLR = nullptr;
    const float* phaserMS = nullptr;
};

// Per-block settings every stage shares.
struct StageBlock
{
    const MatrixBlock* matrix = nullptr;
    bool stereo = true;
    float dcPole = 0.995f;
};

class ChainStage
{
public:
    static constexpr int numTaps = FeedbackLanes::numTaps;
    static constexpr int maxRun = 128;   // longest run processRun takes
    using Taps = std::array<std::array<float, 2>, numTaps>;

    void prepare (double sampleRate);
    void reset() noexcept;   // states, delay line, shifter and taps (the feedback lanes clear apart)

    // The order changes only while the stage cannot be heard to change: while its shifter is
    // silent, or while the stage is not running (a stage is cleared before it runs again).
    // Returns whether `wanted` is in place; until it is, the caller fades the shifter out.
    bool followOrder (StageOrder wanted, bool running) noexcept;

    FrequencyShifter& shifter() noexcept { return freqShifter; }
    const FrequencyShifter& shifter() const noexcept { return freqShifter; }

    // The taps of the last sample, which the next sample's feedback reads.
    const Taps& currentTaps() const noexcept { return taps; }

    // One sample pair in place, with the feedback for each channel already computed.
    void processSample (float& left, float& right, float feedbackL, float feedbackR, const StageControls&,
                        const StageBlock&, const SectionRamp&) noexcept;

    // processSample in two halves around the notch bank, for stages whose banks take their
    // samples side by side: beginSample gives the bank's input pair, finishSample takes the
    // bank's output pair and gives the stage's output.
    void beginSample (float left, float right, float feedbackL, float feedbackR, const StageControls&,
                      float* bankInput) noexcept;
    void finishSample (float& left, float& right, const float* bankOutput, const StageControls&,
                       const StageBlock&) noexcept;

    AllpassBank& notchBank() noexcept { return bank; }

    // Each wet-tap slot's values over a run (by list position), gathered once for every stage
    // from each sample's slot values, numMatrixSlots apart.
    using SlotRuns = std::array<std::array<float, maxRun>, numMatrixSlots>;
    static void gatherWetSlotRuns (int numSamples, const float* slotValues, const MatrixBlock&, SlotRuns&) noexcept;

    // A run with feedback slots, for a run no longer than the wet tap's delay: the wet tap then
    // reads only what the line held before the run. beginRunWithFeedback runs everything that
    // follows from the wet tap over the whole run (the notch bank, the shifter and, given the
    // wet-tap slots' values, the sum of those slots, as wetFeedbackSum); then
    // stepRunWithFeedback takes each sample with its feedback into the line and reads the dry
    // tap, and endRunWithFeedback keeps the last taps (stepRunWithFeedback also hands back the
    // dry taps it read, for the next sample's feedback). Without the slots' values the caller
    // sums the wet-tap slots itself, from tapRunOf.
    void beginRunWithFeedback (int numSamples, const StageControls* controls, const RunGains&, const SlotRuns* wetSlotValues,
                               const StageBlock&, const SectionRamp&, FeedbackLanes&, int stageIndex) noexcept;

    // beginRunWithFeedback for two or four stages at once, their notch banks side by side.
    template <std::size_t count>
    static void beginRunsWithFeedback (const std::array<ChainStage*, count>& stages, int numSamples,
                                       const StageControls* controls, const RunGains&, const SlotRuns* wetSlotValues,
                                       const StageBlock&, const SectionRamp&, FeedbackLanes&, int firstIndex) noexcept;

    // A tap's values over the current run, index 0 holding the sample before the run: read
    // from 0, what each sample's feedback sees.
    const float* tapRunOf (int tap, int channel) const noexcept
    {
        return tapRun[static_cast<std::size_t> (tap)][static_cast<std::size_t> (channel)].data();
    }

    float wetFeedbackSum (int channel, int sample) const noexcept
    {
        return wetSum[static_cast<std::size_t> (channel)][static_cast<std::size_t> (sample)];
    }
    void stepRunWithFeedback (int sample, float& left, float& right, float feedbackL, float feedbackR,
                              const StageControls&, const StageBlock&, float& dryL, float& dryR) noexcept;
    void endRunWithFeedback (int numSamples) noexcept;

    // The steps of a run whose dry tap sits at zero delay throughout, for a caller that takes
    // them for several stages at once: nothing in the run then reads what it writes to the
    // line, so the caller reads the run's output taps, mixes each sample with its line input
    // (the dry tap) and hands the inputs back with writeDryRun before endRunWithFeedback.
    const float* outputTapRun (int channel) const noexcept
    {
        return tapRun[outputTap][static_cast<std::size_t> (channel)].data() + 1;
    }
    void writeDryRun (const float* left, const float* right, int numSamples) noexcept
    {
        auto& [aL, aR] = tapRun[dryTap];
        delayLine.writeRun (left, right, numSamples, aL.data() + 1, aR.data() + 1);
    }

    // A run of samples while no slot feeds a tap back (the stage is then feed-forward); with
    // stereo slots in the list the stage's DC blockers decay into the line. The notch bank
    // takes each piece of the run on the piece's own ramp.
    void processRun (float* left, float* right, int numSamples, const StageControls* controls, const StageBlock&,
                     const RampPieces&, FeedbackLanes&, int stageIndex) noexcept;

private:
    // A run's values of each tap; index 0 holds the sample before the run, so that read from 0
    // an array gives what the feedback of each sample of the run sees.
    using RunArray = std::array<float, maxRun + 1>;
    enum Tap { dryTap = 0, wetTap = 1, notchTap = 2, peakTap = 3, outputTap = 4 };

    bool shiftsFirst() const noexcept { return order == StageOrder::shifterFirst && freqShifter.isActive(); }
    void processRunBody (float* left, float* right, int numSamples, const StageControls* controls, const StageBlock&,
                         const RampPieces&, FeedbackLanes&, int stageIndex) noexcept;
    void readWetTaps (int numSamples, const StageControls*) noexcept;
    void readWetTapsBody (int numSamples, const StageControls*) noexcept;
    void shiftWetRun (const float* wetL, const float* wetR, int numSamples) noexcept;
    void finishWetRun (int numSamples, const RunGains&, const SlotRuns* wetSlotValues, const StageBlock&, FeedbackLanes&,
                       int stageIndex) noexcept;
    void sumWetTapFeedback (int numSamples, const SlotRuns&, const MatrixBlock&, FeedbackLanes&, int stageIndex) noexcept;
    void writeAndReadTaps (float inL, float inR, const StageControls&, float* tapA, float* tapB) noexcept;

    struct Outputs
    {
        float notch[2], peak[2], out[2];
    };

    struct RunOutputs
    {
        float *notchL, *notchR, *peakL, *peakR, *outL, *outR;
    };

    template <bool phaser>
    static void notchAndPeakRun (int n, const float* h, const float* gL, const float* gR, const RunGains&,
                                 const RunOutputs&) noexcept;
    static Outputs notchAndPeak (float hL, float hR, const float* g, float notchGain, float peakGain, float phaserLR,
                                 float phaserMS, bool phaser) noexcept;
    static Outputs notchAndPeak (float hL, float hR, const float* g, const StageControls& c, bool phaser) noexcept
    {
        return notchAndPeak (hL, hR, g, c.notchGain, c.peakGain, c.phaserLR, c.phaserMS, phaser);
    }
    void storeTaps (const float* a, const float* wet, const Outputs&) noexcept;
    static void mixOutput (float& left, float& right, const float* out, const float* a, const StageControls&,
                           const StageBlock&) noexcept;

    StageDelayLine delayLine;
    AllpassBank bank;
    FrequencyShifter freqShifter;
    Taps taps {};
    StageOrder order = StageOrder::notchBankFirst;
    bool wetRunShifted = false;   // the current feedback run's bank input went through the shifter

    // what beginSample leaves for finishSample
    struct PendingSample
    {
        float a[2] {}, wet[2] {}, g[2] {};
        bool shifterFirst = false;
    };
    PendingSample pending;

    std::array<std::array<RunArray, 2>, numTaps> tapRun {};
    std::array<std::array<float, maxRun>, 2> wetSum {};
    std::array<RunArray, 2> shiftedWet {};   // the bank's input in the shifter-first order
    std::array<float, maxRun> clipped {};
    std::array<float, 2 * maxRun> h {};   // interleaved left, right
    std::array<float, 8 * maxRun> lanesRun {};   // up to four stages' h side by side
};

// Inline: the feedback run and the staggered stages call these once a stage and sample, on
// the chain's serial path, from the engine's per-target body.
inline void ChainStage::writeAndReadTaps (float inL, float inR, const StageControls& c, float* tapA, float* tapB) noexcept
{
    delayLine.write (inL, inR);
    delayLine.readPair (c.tapA, c.cubic, tapA[0], tapA[1]);
    delayLine.readPair (c.tapB, c.cubic, tapB[0], tapB[1]);
    delayLine.advance();
}

inline ChainStage::Outputs ChainStage::notchAndPeak (float hl, float hr, const float* g, float notchGain, float peakGain,
                                                     float lr, float ms, bool phaser) noexcept
{
    Outputs o;
    o.notch[0] = (hl + g[0]) * 0.5f * notchGain;
    o.notch[1] = (hr + g[1]) * 0.5f * notchGain;
    o.peak[0] = (hl - g[0]) * 0.5f * peakGain;
    o.peak[1] = (hr - g[1]) * 0.5f * peakGain;
    o.out[0] = o.notch[0] + o.peak[0];
    o.out[1] = o.notch[1] + o.peak[1];

    if (phaser)
    {
        const float l = (1.0f + lr) * o.peak[0] + (1.0f - lr) * o.notch[0];
        const float r = (1.0f - lr) * o.peak[1] + (1.0f + lr) * o.notch[1];
        const float mid = (l + r) * 0.5f;
        const float side = ((o.notch[0] + o.notch[1]) * 0.5f - (o.peak[0] + o.peak[1]) * 0.5f) * (ms * 0.5f) + (l - r) * 0.5f;
        o.out[0] = mid + side;
        o.out[1] = mid - side;
    }

    return o;
}

inline void ChainStage::storeTaps (const float* a, const float* wet, const Outputs& o) noexcept
{
    taps[0] = { a[0], a[1] };
    taps[1] = { wet[0], wet[1] };
    taps[2] = { o.notch[0], o.notch[1] };
    taps[3] = { o.peak[0], o.peak[1] };
    taps[4] = { o.out[0], o.out[1] };
}

inline void ChainStage::processSample (float& left, float& right, float feedbackL, float feedbackR, const StageControls& c,
                                       const StageBlock& b, const SectionRamp& ramp) noexcept
{
    float bankSample[2];
    beginSample (left, right, feedbackL, feedbackR, c, bankSample);
    bank.processSample (bankSample[0], bankSample[1], ramp);
    finishSample (left, right, bankSample, c, b);
}

inline void ChainStage::beginSample (float left, float right, float feedbackL, float feedbackR, const StageControls& c,
                                     float* bankInput) noexcept
{
    auto& p = pending;
    writeAndReadTaps (left + feedbackL, right + feedbackR, c, p.a, p.wet);

    p.shifterFirst = shiftsFirst();
    p.g[0] = p.wet[0];
    p.g[1] = p.wet[1];

    if (p.shifterFirst)
        freqShifter.processSampleInPlace (p.g[0], p.g[1]);

    bankInput[0] = p.g[0];
    bankInput[1] = p.g[1];
}

inline void ChainStage::finishSample (float& left, float& right, const float* bankOutput, const StageControls& c,
                                      const StageBlock& b) noexcept
{
    const auto& p = pending;
    auto o = notchAndPeak (bankOutput[0], bankOutput[1], p.g, c, b.stereo && b.matrix->anyStereo);

    if (! p.shifterFirst && freqShifter.isActive())
        freqShifter.processSampleInPlace (o.out[0], o.out[1]);

    storeTaps (p.a, p.wet, o);
    mixOutput (left, right, o.out, p.a, c, b);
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

inline void ChainStage::stepRunWithFeedback (int i, float& left, float& right, float feedbackL, float feedbackR,
                                      const StageControls& c, const StageBlock& b, float& dryL, float& dryR) noexcept
{
    const auto s = static_cast<std::size_t> (i) + 1;
    auto& [aL, aR] = tapRun[dryTap];
    const float inL = left + feedbackL, inR = right + feedbackR;
    delayLine.write (inL, inR);

    // at zero delay the dry tap is the sample just written, without the trip through the line
    if (c.tapA == 0.0f)
    {
        aL[s] = dspmath::finiteOrZero (inL);
        aR[s] = dspmath::finiteOrZero (inR);
    }
    else
    {
        delayLine.readPair (c.tapA, c.cubic, aL[s], aR[s]);
    }

    delayLine.advance();
    dryL = aL[s];
    dryR = aR[s];

    const float a[2] { aL[s], aR[s] };
    const float out[2] { tapRun[outputTap][0][s], tapRun[outputTap][1][s] };
    mixOutput (left, right, out, a, c, b);
}
} // namespace orvane
