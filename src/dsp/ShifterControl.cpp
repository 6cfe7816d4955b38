/*
 * Turns one block's inputs into the stages' shifter setup, while two phase trackers, counted in
 * cycles, carry on from block to block. beginBlock settles the frequency first, then lets a
 * pending reset and the host lock move the trackers, and last advances them by the block. A sudden
 * phase move is held back while stage 0 still sounds: the target drops to 0, and the move is tried
 * again each block until the gain has faded.
 */
#include "dsp/ShifterControl.h"

#include "params/ChoiceLists.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr double tempoFloor = 1.0e-4;
constexpr float x20Factor = 20.0f;
constexpr float hzRange = 20.0f;
constexpr float phaseRangeDeg = 180.0f;

// Phases wrap at 1, so the shorter way round counts: 0.98 and 0.01 lie 0.03 apart, not 0.97.
double circularDistance (double a, double b) noexcept
{
    const double d = std::abs (a - b);
    return std::fmin (d, 1.0 - d);
}
} // namespace

double ShifterControl::syncCyclesPerBeat (int index) noexcept
{
    constexpr double table[] { -16.0, -8.0, -4.0, -2.0, -5.0 / 3.0, -3.0 / 2.0, -4.0 / 3.0, -5.0 / 4.0, -1.0,
                               -1.0 / 2.0, -1.0 / 4.0, -1.0 / 8.0, -1.0 / 16.0, 0.0, 1.0 / 16.0, 1.0 / 8.0,
                               1.0 / 4.0, 1.0 / 2.0, 1.0, 5.0 / 4.0, 4.0 / 3.0, 3.0 / 2.0, 5.0 / 3.0, 2.0, 4.0,
                               8.0, 16.0 };
    return table[index < 0 ? 0 : (index > 26 ? 26 : index)];
}

double ShifterControl::lrRatio (int index) noexcept
{
    constexpr double table[] { -8.0, -4.0, -2.0, -5.0 / 3.0, -3.0 / 2.0, -4.0 / 3.0, -5.0 / 4.0, -1.0,
                               -1.0 / 2.0, -1.0 / 4.0, -1.0 / 8.0, -1.0 / 16.0, 1.0 / 16.0, 1.0 / 8.0,
                               1.0 / 4.0, 1.0 / 2.0, 1.0, 5.0 / 4.0, 4.0 / 3.0, 3.0 / 2.0, 5.0 / 3.0, 2.0,
                               4.0, 8.0 };
    return table[index < 0 ? 0 : (index > 23 ? 23 : index)];
}

void ShifterControl::prepare (double sr) noexcept
{
    sampleRate = sr;
    lockL.clear();
    lockR.clear();
    jumpPending = false;
    resetPending = false;
}

void ShifterControl::resync() noexcept
{
    phiR = phiL;
    // NaN equals no number, so whatever rate comes next differs from the stored one.
    lockR.lastCyclesPerBeat = std::nan ("");
}

ShifterBlockSetup ShifterControl::beginBlock (const ShifterInputs& in, int n) noexcept
{
    const bool sync = in.params.mode == choices::shiftModeSync;
    double f;

    if (sync)
    {
        f = in.beatsPerSecond * syncCyclesPerBeat (in.params.syncRatio);
    }
    else
    {
        f = in.params.mode == choices::shiftModeX20 ? in.params.shift * x20Factor : in.params.shift;

        if (in.followsNote)
            f = in.keyFollowHz;
    }

    if (in.shifterHzSum != 0.0f)
        f += hzRange * dspmath::clampf (in.shifterHzSum, -1.0f, 1.0f);

    // Two octaves either way at full depth: 50 Hz becomes 200 at 1 and 12.5 at -1. The limit
    // applies only when this modulation is active.
    if (in.globalLfoMult != 0.0f)
        f = dspmath::clampd (f * std::exp2 (2.0 * in.globalLfoMult), -maxShiftHz, maxShiftHz);

    const double rho = lrRatio (in.params.lrRatio);
    const double thetaL = in.shifterPhaseSum != 0.0f
                              ? in.params.phaseDeg + phaseRangeDeg * dspmath::clampf (in.shifterPhaseSum, -1.0f, 1.0f)
                              : in.params.phaseDeg;
    const bool enabled = in.params.on && (! sync || in.beatsPerSecond > tempoFloor);

    // the trackers
    const double oldL = phiL, oldR = phiR;
    const bool silent = in.stageZeroGain <= silentBelow;

    // A reset waits for silence; until then resetPending holds the target at 0 below.
    if (resetPending && silent)
    {
        phiL = phiR = 0.0;
        lockL.wasLocked = lockR.wasLocked = false;
        resetPending = false;
    }

    const bool locked = in.hostLocked && sync && enabled;
    // Cycles per beat with the modulation included; a tempo near 0 gives 0 instead of a huge
    // quotient.
    const double c = in.beatsPerSecond > tempoFloor ? f / in.beatsPerSecond : 0.0;
    phiL = lockL.update (locked, c, in.ppq, phiL);
    phiR = lockR.update (locked, c * rho, in.ppq, phiR);

    // Going back to the old phases lets the fade-out run on without a break. Once silent, the new
    // phases pass unchecked.
    if (! silent && (circularDistance (phiL, oldL) > jumpAbove || circularDistance (phiR, oldR) > jumpAbove))
    {
        jumpPending = true;
        phiL = oldL;
        phiR = oldR;
    }
    else
    {
        jumpPending = false;
    }

    ShifterBlockSetup s;
    s.frequencyHz = f;
    s.ratio = rho;
    s.phaseOffsetLeftDeg = thetaL;
    s.phaseOffsetRightDeg = thetaL * rho;
    s.width = in.params.widthPercent / 100.0;
    s.feedback = in.params.feedbackPercent / 100.0 * dspmath::feedbackScaleFor (in.activeStages) * in.gateGain * feedbackHeadroom;
    s.target = enabled && ! jumpPending && ! resetPending ? 1.0f : 0.0f;
    s.phaseLeft = phiL;
    s.phaseRight = phiR;

    // The setup holds the phases at the block's start; only the trackers move on: 10 Hz over 480
    // samples at 48 kHz adds 0.1 cycle.
    phiL = dspmath::frac (phiL + f / sampleRate * n);
    phiR = dspmath::frac (phiR + f * rho / sampleRate * n);
    return s;
}
} // namespace orvane
