#pragma once

#include "dsp/DspMath.h"

// The main LFO: sweeps the delay between the anchor and the delay setting, free running or
// on the host tempo, with a 15 ms fade when switched or reset.
namespace orvane
{
enum class LfoShape { sine = 0, triangle = 1, tan = 2 };

struct LfoBlockSetup
{
    bool syncMode = false;
    int ratio = 0;
    float speedHz = 0.0f;
    bool on = true;
    float delayLfoSum = 0.0f;        // DELAY LFO destination
    float globalLfoMult = 0.0f;      // stored, clamped Global LFO Mult sum
    bool hostLocked = false;
    double beatsPerSecond = 2.0;
    double ppq = 0.0;
    int shape = 0;
    bool centerLock = false;
    float anchorMs = 0.0f;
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
    float rateHz() const noexcept { return rate; }

    void beginBlock (const LfoBlockSetup&) noexcept;

    // The swept delay for a smoothed delay d (ms); also tells whether the sweep is moving.
    float process (float delayMs, bool& moving) noexcept;

    static float shapeValue (int shape, double phase) noexcept;

private:
    double sampleRate = 44100.0;
    double phi = 0.0;
    double increment = 0.0;
    dspmath::HostPhaseLock lock;
    float gain = 0.0f;
    float fadeStep = 1.0f;
    float rate = 0.0f;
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
} // namespace orvane
