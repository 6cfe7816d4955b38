#pragma once

#include "dsp/SweepGeometry.h"

#include <array>
#include <cstddef>

// The coefficients and weights of the notch sections as they move between sweep updates,
// shared by all four stages.
namespace orvane
{
class SectionRamp
{
public:
    static constexpr float activeWeightFloor = 1.0e-6f;

    void reset() noexcept;

    // New targets from a geometry; `snap` sets them at once (first update after prepare).
    void start (const SweepGeometry&, int rampLength, bool snap) noexcept;

    // One step: the targets are reached exactly on the last step of a ramp.
    void step() noexcept;

    // Advances several steps at once (the stages read the in-between values themselves).
    void advance (int steps) noexcept;

    int activeCount() const noexcept { return active; }
    int remainingSteps() const noexcept { return remaining; }

    // Value of section j after `steps` more steps from now (steps ≥ 0).
    float a1After (int j, int steps) const noexcept { return valueAfter (a1, a1Target, a1Inc, j, steps); }
    float a2After (int j, int steps) const noexcept { return valueAfter (a2, a2Target, a2Inc, j, steps); }
    float mixAfter (int j, int steps) const noexcept { return valueAfter (mix, mixTarget, mixInc, j, steps); }

    using Values = std::array<float, maxSections>;
    const Values& currentA1() const noexcept { return a1; }
    const Values& currentA2() const noexcept { return a2; }
    const Values& currentMix() const noexcept { return mix; }
    const Values& incA1() const noexcept { return a1Inc; }
    const Values& incA2() const noexcept { return a2Inc; }
    const Values& incMix() const noexcept { return mixInc; }
    const Values& targetA1() const noexcept { return a1Target; }
    const Values& targetA2() const noexcept { return a2Target; }
    const Values& targetMix() const noexcept { return mixTarget; }

private:
    void startBody (const SweepGeometry&, int rampLength, bool snap) noexcept;

    float valueAfter (const Values& cur, const Values& target, const Values& inc, int j, int steps) const noexcept
    {
        const auto i = static_cast<std::size_t> (j);

        if (steps >= remaining)
            return remaining > 0 ? target[i] : cur[i];

        return cur[i] + inc[i] * static_cast<float> (steps);
    }

    Values a1 {}, a2 {}, mix {};
    Values a1Inc {}, a2Inc {}, mixInc {};
    Values a1Target {}, a2Target {}, mixTarget {};
    int active = 0;
    int remaining = 0;
};
} // namespace orvane
