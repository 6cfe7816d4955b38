#pragma once

#include "dsp/DspMath.h"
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

    // processSample without its dispatch to the processor's instructions, for a per-target
    // body that takes a sample of several stages at a time
    inline void processSampleInPlace (float& left, float& right) noexcept { processOne (left, right); }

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

    static inline void rotate (double& c, double& s, double rc, double rs) noexcept;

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

// Inline: the staggered stages take these a sample of every stage at a time.
inline void FrequencyShifter::rotate (double& c, double& s, double rc, double rs) noexcept
{
    const double nc = c * rc - s * rs;
    const double ns = s * rc + c * rs;
    // one Newton step toward magnitude 1 keeps the oscillator from drifting
    const double k = 1.5 - (nc * nc + ns * ns) * 0.5;
    c = nc * k;
    s = ns * k;
}

inline void FrequencyShifter::processOne (float& left, float& right) noexcept
{
    double xl = left, xr = right;

    // without feedback the loop through the last output is skipped altogether, so successive
    // samples do not wait on each other
    if (feedback != 0.0)
    {
        xl += feedback * prevLeft;
        xr += feedback * prevRight;
    }

    xl = dspmath::clampd (xl, -inputLimit, inputLimit);
    xr = dspmath::clampd (xr, -inputLimit, inputLimit);

    double reL, imL, reR, imR;
    hilbert.process (xl, xr, reL, imL, reR, imR);
    combine (left, right, reL, imL, reR, imR);
}

// Everything after the Hilbert pair: oscillators, offsets, the shifted pair, width and fade.
inline void FrequencyShifter::combine (float& left, float& right, double reL, double imL, double reR, double imR) noexcept
{
    // a shift of 0 Hz leaves the oscillators where they are
    if (rotLeft.s != 0.0 || rotLeft.c != 1.0)
        rotate (oscLeft.c, oscLeft.s, rotLeft.c, rotLeft.s);

    if (rotRight.s != 0.0 || rotRight.c != 1.0)
        rotate (oscRight.c, oscRight.s, rotRight.c, rotRight.s);

    if (offsetCounter > 0)
    {
        offsetLeft.c += offsetIncLeft.c;
        offsetLeft.s += offsetIncLeft.s;
        offsetRight.c += offsetIncRight.c;
        offsetRight.s += offsetIncRight.s;

        // land on the targets exactly: a ramp's sum misses them by rounding, which would set
        // off another ramp at the next block, and another, and keep the run forms off their
        // fastest path for good
        if (--offsetCounter == 0)
        {
            offsetLeft = offsetTargetLeft;
            offsetRight = offsetTargetRight;
        }
    }

    mixShifted (left, right, reL, imL, reR, imR, oscLeft, oscRight);
}

inline void FrequencyShifter::mixShifted (float& left, float& right, double reL, double imL, double reR, double imR,
                                          const Rotor& oscL, const Rotor& oscR) noexcept
{
    const double cl = oscL.c * offsetLeft.c - oscL.s * offsetLeft.s;
    const double sl = oscL.s * offsetLeft.c + oscL.c * offsetLeft.s;
    const double cr = oscR.c * offsetRight.c - oscR.s * offsetRight.s;
    const double sr = oscR.s * offsetRight.c + oscR.c * offsetRight.s;

    const double yl = cl * reL - sl * imL;
    const double yr = cr * reR - sr * imR;
    prevLeft = yl;
    prevRight = yr;

    gain += dspmath::clampd (static_cast<double> (target) - gain, -step, step);

    const double mid = (yl + yr) * 0.5;
    const double side = (yl - yr) * 0.5 * width;
    left = static_cast<float> (left + (mid + side - left) * gain);
    right = static_cast<float> (right + (mid - side - right) * gain);
}
} // namespace orvane
