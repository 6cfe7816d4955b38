/*
 * Prepares the sweep for a block: beginBlock settles the rate, the on/off state and the phase, and
 * process then steps through them sample by sample. prepare comes first, so that the increment and
 * the fade fit the sample rate.
 */
#include "dsp/MainLfo.h"

#include "dsp/PortableMath.h"
#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
constexpr double activeRateFloor = 1.0e-4;
constexpr float tanSteepness = 3.5f;
} // namespace

void MainLfo::prepare (double sr) noexcept
{
    sampleRate = sr;
    fadeStep = 1.0f / std::max (static_cast<float> (sr * fadeSeconds), 1.0f);
}

float MainLfo::tanValue (double p) noexcept
{
    // Dividing by tanh of the steepness stretches the curve to its full range: phase 0 gives 0,
    // 0.25 gives 0.5 and 0.5 gives 1.
    const double c = portable::cos (dspmath::twoPi * p);
    return static_cast<float> ((1.0 + std::tanh (-tanSteepness * c) / std::tanh (static_cast<double> (tanSteepness))) / 2.0);
}

void MainLfo::beginBlock (const LfoBlockSetup& s) noexcept
{
    const auto recomputeActive = [&s] (float r)
    { return s.syncMode ? std::abs (r) > activeRateFloor : s.params.on; };

    float r = s.syncMode ? static_cast<float> (s.beatsPerSecond * dspmath::ratioCyclesPerBeat (s.params.ratio)) : s.params.speedHz;
    active = recomputeActive (r);

    if (s.delayLfoSum != 0.0f)
    {
        // A sum of 0.5 adds 10 Hz. In sync mode this can start or stop the sweep, so `active` is
        // judged again.
        r = dspmath::clampf (r + maxRateHz * dspmath::clampf (s.delayLfoSum, -1.0f, 1.0f), -maxRateHz, maxRateHz);
        active = recomputeActive (r);
    }

    if (s.globalLfoMult != 0.0f)
        r = dspmath::clampf (r * portable::exp2 (2.0f * s.globalLfoMult), -maxRateHz, maxRateHz);

    increment = static_cast<double> (r) / sampleRate;

    const bool locked = s.hostLocked && s.syncMode && active;
    // Taken from the modulated rate, so that the locked phase and the increment run at one speed.
    const double cyclesPerBeat = static_cast<double> (r) / s.beatsPerSecond;
    phi = lock.update (locked, cyclesPerBeat, s.ppq, phi);

    shape = s.params.shape;
    centerLock = s.params.centerLock;
    anchor = s.params.anchorMs;
}

} // namespace orvane
