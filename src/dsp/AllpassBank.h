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
    // The states need no buffers, whatever the rate: preparing is resetting.
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // One sample through the active sections at the ramp's current values.
    void processSample (float& left, float& right, const SectionRamp&) noexcept;

    // A run of samples (interleaved left, right), section by section, with the coefficients
    // the ramp will take over its next `numSamples` steps; the caller advances the ramp.
    void processRun (float* interleaved, int numSamples, const SectionRamp&) noexcept;

    // Two banks' runs at once, for stages whose inputs do not depend on each other: `quad`
    // holds first's left and right and then second's, four values a sample.
    static void processRuns (AllpassBank& first, AllpassBank& second, float* quad, int numSamples,
                             const SectionRamp&) noexcept;

    // Four banks' runs at once: `lanes` holds each bank's left and right in turn, eight values
    // a sample.
    static void processRuns (const std::array<AllpassBank*, 4>& banks, float* lanes, int numSamples,
                             const SectionRamp&) noexcept;

private:
    friend class StaggeredBanks;   // holds the states of banks on a wavefront of single samples

    void processSampleBody (float& left, float& right, const SectionRamp&) noexcept;

    // Per section both channels' state side by side, so one sample's update of a section is two
    // loads and two stores: inputs {x1 L, x1 R, x2 L, x2 R} and input-minus-output differences
    // {d1 L, d1 R, d2 L, d2 R}.
    struct StoredSection
    {
        float x[4];
        float d[4];
    };

    std::array<StoredSection, maxSections> states {};

    // With one bank the wavefront takes up to 4 · waveGroups sections at once: three groups
    // of four keep enough independent work in flight to hide a step's latency.
    static constexpr int waveGroups = 3;

    template <std::size_t banks>
    struct Run;

    template <std::size_t banks>
    static void runBanks (const std::array<AllpassBank*, banks>&, float* h, int numSamples, const SectionRamp&) noexcept;
};
} // namespace orvane
