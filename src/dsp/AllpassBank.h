#pragma once

#include "dsp/SectionRamp.h"

#include <array>

// One stage's states of the 36 allpass sections, for both channels. Each section's output is
// mixed with its input by the section's weight; a section of weight 0 is skipped and keeps
// its state.
namespace orvane
{
class AllpassBank
{
public:
    void reset() noexcept;

    // One sample through the active sections at the ramp's current values.
    void processSample (float& left, float& right, const SectionRamp&) noexcept;

    // A run of samples, section by section, with the coefficients the ramp will take over the
    // next `numSamples` steps (the ramp itself is advanced by the caller afterwards).
    void processRun (float* left, float* right, int numSamples, const SectionRamp&) noexcept;

private:
    struct SectionState
    {
        std::array<float, maxSections> x1 {}, x2 {}, y1 {}, y2 {};
    };

    std::array<SectionState, 2> channels;
};
} // namespace orvane
