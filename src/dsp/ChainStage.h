#pragma once

#include "dsp/AllpassBank.h"
#include "dsp/FrequencyShifter.h"
#include "dsp/ModMatrix.h"
#include "dsp/StageDelayLine.h"

#include <array>

// One stage of the chain: feedback into the delay line, the two taps, the notch bank, the
// notch/peak outputs with the stereo phaser, the frequency shifter and the stage's output mix.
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
    static constexpr int numTaps = 5;
    static constexpr int maxRun = 128;   // longest run processRun takes

    void prepare (double sampleRate);
    void clear() noexcept;   // states, delay line, shifter, taps, DC blocker and clipper memories

    FrequencyShifter& shifter() noexcept { return freqShifter; }
    const FrequencyShifter& shifter() const noexcept { return freqShifter; }

    // One sample pair in place; slotValues are this sample's values of the block's sample slots.
    void processSample (float& left, float& right, const StageControls&, const float* slotValues, const StageBlock&,
                        const SectionRamp&) noexcept;

    // A run of samples with feedback slots, for a run no longer than the wet tap's delay: the
    // wet tap then reads only what the line held before the run, so the notch bank and the
    // shifter run over the whole run first and only the feedback into the line, the line
    // writes and the dry tap go sample by sample. slotValues holds each sample's slot values,
    // numMatrixSlots apart.
    void processRunWithFeedback (float* left, float* right, int numSamples, const StageControls* controls,
                                 const float* slotValues, const StageBlock&, const SectionRamp&) noexcept;

    // A run of samples while no slot feeds a tap back (the stage is then feed-forward).
    void processRun (float* left, float* right, int numSamples, const StageControls* controls, const StageBlock&,
                     const SectionRamp&) noexcept;

private:
    float feedbackFor (int channel, const float* slotValues, const StageBlock&, float gate) noexcept;
    float decayingFeedback (int channel, const StageBlock&, float gate) noexcept;
    void writeAndReadTaps (float inL, float inR, const StageControls&, float* tapA, float* tapB) noexcept;
    struct Outputs
    {
        float notch[2], peak[2], out[2];
    };

    static Outputs notchAndPeak (float hL, float hR, const float* g, const StageControls&, bool phaser) noexcept;
    void storeTaps (const float* a, const float* g, const Outputs&) noexcept;
    static void mixOutput (float& left, float& right, const float* out, const float* a, const StageControls&,
                           const StageBlock&) noexcept;

    StageDelayLine delayLine;
    AllpassBank bank;
    FrequencyShifter freqShifter;
    std::array<std::array<float, 2>, numTaps> taps {};
    std::array<float, 2> dcX1 {}, dcY1 {};
    std::array<std::array<clippers::Memory, 2>, numMatrixSlots> clipMemory {};

    std::array<float, maxRun> gL {}, gR {}, aL {}, aR {}, outL {}, outR {};
    std::array<float, maxRun> notchL {}, notchR {}, peakL {}, peakR {};
    std::array<float, 2 * maxRun> h {};   // interleaved left, right
};
} // namespace orvane
