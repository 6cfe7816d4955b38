#pragma once

#include "dsp/BlockParams.h"
#include "dsp/DspMath.h"
#include "params/ParameterRanges.h"

#include <algorithm>
#include <cmath>

// The main LFO: sweeps the delay between the anchor and the delay setting, free running or
// on the host tempo, with a 15 ms fade when switched or reset.
namespace orvane
{
enum class LfoShape { sine = 0, triangle = 1, tan = 2 };

struct LfoBlockSetup
{
    LfoParams params;
    bool syncMode = false;
    float delayLfoSum = 0.0f;        // DELAY LFO destination
    float globalLfoMult = 0.0f;      // stored, clamped Global LFO Mult sum
    bool hostLocked = false;
    double beatsPerSecond = 2.0;
    double ppq = 0.0;
};

class MainLfo
{
public:
    static constexpr double fadeSeconds = 0.015;
    static constexpr float maxRateHz = 20.0f;

    void prepare (double sampleRate) noexcept;
    void requestReset() noexcept { resetPending = true; }

    double phase() const noexcept { return phi; }
    void setPhase (double p) noexcept { phi = p; }
    float fadeGain() const noexcept { return gain; }
    bool isActive() const noexcept { return active; }

    // The sweep stays where it is sample after sample: silent and not coming in, or fully in
    // and not moving.
    bool isStanding() const noexcept
    {
        if (resetPending)
            return false;

        return active ? (gain >= 1.0f && increment == 0.0) : gain <= 0.0f;
    }

    void beginBlock (const LfoBlockSetup&) noexcept;

    // The swept delay for a smoothed delay d (ms); also tells whether the sweep is moving.
    float process (float delayMs, bool& moving) noexcept;

    static float shapeValue (int shape, double phase) noexcept;

private:
    static float tanValue (double phase) noexcept;

    double sampleRate = 44100.0;
    double phi = 0.0;
    double increment = 0.0;
    dspmath::HostPhaseLock lock;
    float gain = 0.0f;
    float fadeStep = 1.0f;
    bool active = false;
    bool resetPending = false;
    int shape = 0;
    bool centerLock = false;
    float anchor = 0.0f;

    // the shape at the last phase: a standing LFO costs no cosine per sample
    double cachedPhase = -1.0;
    int cachedShape = -1;
    float cachedValue = 0.0f;
};
// Inline: it runs once per sample for the whole engine.
inline float MainLfo::process (float d, bool& moving) noexcept
{
    if (resetPending && gain <= 0.0f)
    {
        phi = 0.0;
        resetPending = false;
    }

    const bool fadingOut = ! active || resetPending;
    gain = fadingOut ? std::max (gain - fadeStep, 0.0f) : std::min (gain + fadeStep, 1.0f);

    if (! (gain > 0.0f))
    {
        moving = false;
        return d;
    }

    if (phi != cachedPhase || shape != cachedShape)
    {
        cachedValue = shapeValue (shape, phi);
        cachedPhase = phi;
        cachedShape = shape;
    }

    float v = cachedValue;

    if (centerLock)
        v = 2.0f * v - 1.0f;

    const float o = dspmath::clampf (anchor + v * (d - anchor), -maxDelayMs, maxDelayMs);
    const float w = d + gain * (o - d);

    moving = fadingOut || gain < 1.0f || increment != 0.0;

    if (active && increment != 0.0)
    {
        // within the turn, frac would subtract exactly 0: the step's chain skips its floor
        const double next = phi + increment;
        phi = next >= 0.0 && next < 1.0 ? next : dspmath::frac (next);
    }

    return w;
}

// Inline, as process: the sine and the triangle come every sample of a moving sweep.
inline float MainLfo::shapeValue (int s, double p) noexcept
{
    switch (static_cast<LfoShape> (s))
    {
        case LfoShape::triangle: return static_cast<float> (1.0 - std::abs (2.0 * p - 1.0));
        case LfoShape::tan:      return tanValue (p);
        case LfoShape::sine:     break;
    }

    return dspmath::raisedCosine (p);
}
} // namespace orvane
