#pragma once

#include "dsp/SweepGeometry.h"

// Once per block: the smoothed notch count, and whether the sweep changed since the last
// block (then it is interpolated over the block in 32-sample steps).
namespace orvane
{
class SweepPlan
{
public:
    static constexpr int updateInterval = 32;
    static constexpr double countSmoothingSeconds = 0.03;
    static constexpr float countSnapBelow = 0.001f;

    void reset() noexcept { valid = false; smoothedCount = -1.0f; }

    float smoothCount (int target, int numSamples, double sampleRate) noexcept;
    float currentCount() const noexcept { return smoothedCount; }

    // Takes this block's values; true when they differ from the last block's.
    bool update (float centerHz, float spread, float formula, float count) noexcept;

    // True on the first block after a reset: the ramps snap to their targets.
    bool snapNext() const noexcept { return snap; }
    void snapDone() noexcept { snap = false; }

    // The sweep at fraction q (0..1] of the way from the last block to this one.
    SweepInputs interpolated (float q) const noexcept;
    SweepInputs current() const noexcept;

private:
    bool valid = false;
    bool snap = false;
    float smoothedCount = -1.0f;
    float center = 1000, logCenter = 0, spread = 0, formula = 0, count = 0;
    float oldLogCenter = 0, oldSpread = 0, oldFormula = 0, oldCount = 0;
    float formulaDelta = 0;
};
} // namespace orvane
