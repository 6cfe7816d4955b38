#pragma once

#include "dsp/BlockParams.h"
#include "dsp/DspMath.h"
#include "dsp/FrequencyShifter.h"

// The shifter's engine-level side: the shift frequency and its L/R ratio, the two phase
// trackers that every stage's oscillators are seeded from each block, host lock, resets and
// the fade-out before any phase jump.
namespace orvane
{
struct ShifterInputs
{
    ShifterParams params;
    bool followsNote = false;     // key follow is on and a note came
    float keyFollowHz = 0.0f;     // the note's frequency, used when followsNote
    float shifterHzSum = 0.0f;    // SHIFTER Hz destination
    float shifterPhaseSum = 0.0f; // SHIFTER Phase destination
    float globalLfoMult = 0.0f;   // stored, clamped
    double beatsPerSecond = 2.0;
    double ppq = 0.0;
    bool hostLocked = false;
    int activeStages = 1;
    float gateGain = 1.0f;
    float stageZeroGain = 0.0f;   // stage 0's crossfade gain now
};

class ShifterControl
{
public:
    static constexpr float maxShiftHz = 400.0f;
    static constexpr double silentBelow = 0.001;
    static constexpr double jumpAbove = 0.001;
    static constexpr float feedbackHeadroom = 0.9f;

    static double syncCyclesPerBeat (int index) noexcept;
    static double lrRatio (int index) noexcept;

    void prepare (double sampleRate) noexcept;
    void requestReset() noexcept { resetPending = true; }
    void resync() noexcept;

    double phaseLeft() const noexcept { return phiL; }
    double phaseRight() const noexcept { return phiR; }
    void setPhases (double left, double right) noexcept { phiL = left; phiR = right; }
    bool isJumpPending() const noexcept { return jumpPending; }

    // Computes this block's setup for the stages and advances the trackers by the block.
    ShifterBlockSetup beginBlock (const ShifterInputs&, int numSamples) noexcept;

private:
    double sampleRate = 44100.0;
    double phiL = 0.0, phiR = 0.0;
    dspmath::HostPhaseLock lockL, lockR;
    bool resetPending = false, jumpPending = false;
};
} // namespace orvane
