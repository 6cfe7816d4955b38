#pragma once

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>

namespace orvane::dspmath
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

// x - floor(x): the fractional part, also for negative x.
inline double frac (double x) noexcept { return x - std::floor (x); }

// min and max rather than branches (a NaN passes through either way)
inline float clampf (float x, float lo, float hi) noexcept { return std::min (std::max (x, lo), hi); }
inline double clampd (double x, double lo, double hi) noexcept { return std::min (std::max (x, lo), hi); }

inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

// (1 − cos 2πp) / 2, the sine shape of the LFOs for a phase p in [0, 1), as sin²(πp): in
// float, without the cancellation near p = 0 that 1 − cos has there, and with sin(πp)
// taken on the half of the turn nearer 0, where its series is short.
inline float raisedCosine (double p) noexcept
{
    const double nearer = std::min (std::max (p < 0.5 ? p : 1.0 - p, 0.0), 0.5);
    const float s = fastmath::sinQuarterTurn (static_cast<float> (pi * nearer));
    return s * s;
}

// Cycles per beat of the tempo ratio choices ("OFF", "1:16" … "8:1").
inline double ratioCyclesPerBeat (int index) noexcept
{
    constexpr double table[] { 0.0, 1.0 / 16.0, 1.0 / 8.0, 1.0 / 4.0, 1.0 / 2.0, 1.0, 5.0 / 4.0,
                               4.0 / 3.0, 3.0 / 2.0, 5.0 / 3.0, 2.0, 4.0, 8.0 };
    return table[index < 0 ? 0 : (index > 12 ? 12 : index)];
}

// The matrix and chain feedback scale for 1, 2 or 4 active stages.
inline float feedbackScaleFor (int activeStages) noexcept
{
    return activeStages >= 4 ? 0.64f : (activeStages == 2 ? 0.8f : 1.0f);
}

// Phase lock to the host's song position, shared by the main LFO, the matrix slots and the
// shifter: while locked the phase follows frac(c · ppq + offset); the offset keeps the phase
// continuous when the rate changes during playback.
struct HostPhaseLock
{
    double offset = 0.0;
    double lastCyclesPerBeat = std::nan ("");
    bool wasLocked = false;

    void clear() noexcept
    {
        wasLocked = false;
        lastCyclesPerBeat = std::nan ("");
        offset = 0.0;
    }

    // Returns the new phase; `phase` is the current one.
    double update (bool locked, double cyclesPerBeat, double ppq, double phase) noexcept
    {
        if (locked && std::isfinite (cyclesPerBeat))
        {
            if (wasLocked)
            {
                if (! (cyclesPerBeat == lastCyclesPerBeat))   // also when the last is NaN
                    offset = phase - cyclesPerBeat * ppq;
            }
            else
            {
                offset = 0.0;
            }

            phase = frac (cyclesPerBeat * ppq + offset);
        }

        wasLocked = locked;
        lastCyclesPerBeat = cyclesPerBeat;
        return phase;
    }
};
} // namespace orvane::dspmath
