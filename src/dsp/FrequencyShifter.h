#pragma once

#include "dsp/HilbertPair.h"

// One stage's single-sideband frequency shifter: an analytic signal per channel times a
// complex oscillator, with phase offsets, an inner feedback loop, stereo width and a 15 ms
// crossfade into the stage signal. Double precision inside.
namespace orvane
{
struct ShifterBlockSetup
{
    double frequencyHz = 0.0;        // left; the right runs at frequencyHz · ratio
    double ratio = 1.0;
    double phaseOffsetLeftDeg = 0.0;
    double phaseOffsetRightDeg = 0.0;
    double width = 1.0;
    double feedback = 0.0;
    float target = 0.0f;             // crossfade target, 0 or 1
    double phaseLeft = 0.0;          // the trackers' phases, 0..1
    double phaseRight = 0.0;
};

class FrequencyShifter
{
public:
    static constexpr double fadeSeconds = 0.015;
    static constexpr double inputLimit = 4.0;
    static constexpr float activeGainFloor = 1.0e-4f;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    void beginBlock (const ShifterBlockSetup&, int numSamples) noexcept;

    bool isActive() const noexcept { return gain > activeGainFloor || target > 0.0f; }
    float crossfadeGain() const noexcept { return static_cast<float> (gain); }

    void processSample (float& left, float& right) noexcept;

    // A run of samples, stopping where the shifter falls silent; in one loop the processor
    // overlaps one sample's Hilbert sections with the next one's.
    void processRun (float* left, float* right, int numSamples) noexcept;

private:
    void processRunBody (float* left, float* right, int numSamples) noexcept;
    inline void processOne (float& left, float& right) noexcept;
    inline void hilbertTwo (const float* left, const float* right, double out[2][4]) noexcept;
    struct Analytic;
    inline void hilbertStretch (const float* left, const float* right, int count, Analytic&) noexcept;
    inline void combine (float& left, float& right, double reL, double imL, double reR, double imR) noexcept;

    struct Rotor
    {
        double c = 1.0, s = 0.0;
    };

    static constexpr int oscillatorStretch = 32;   // samples whose oscillator values come at once

    // A stretch of the Hilbert pair's outputs, each a row of its own so that a pass over them
    // vectorises.
    struct Analytic
    {
        double reL[oscillatorStretch], imL[oscillatorStretch], reR[oscillatorStretch], imR[oscillatorStretch];

        void keep (int k, const double* out) noexcept
        {
            reL[k] = out[0];
            imL[k] = out[1];
            reR[k] = out[2];
            imR[k] = out[3];
        }
    };
    static void oscillatorRun (const Rotor& start, const Rotor& rotation, int count, Rotor* out) noexcept;
    inline void mixShifted (float& left, float& right, double reL, double imL, double reR, double imR, const Rotor& oscL,
                            const Rotor& oscR) noexcept;

    double sampleRate = 44100.0;
    HilbertPair hilbert;   // both sides
    Rotor oscLeft, oscRight, rotLeft, rotRight;
    Rotor offsetLeft, offsetRight, offsetIncLeft { 0.0, 0.0 }, offsetIncRight { 0.0, 0.0 };
    Rotor offsetTargetLeft, offsetTargetRight;
    int offsetCounter = 0;
    double prevLeft = 0.0, prevRight = 0.0;
    double width = 1.0, feedback = 0.0;
    double gain = 0.0, step = 1.0;
    float target = 0.0f;
};
} // namespace orvane
