#pragma once

#include "dsp/AllpassBank.h"
#include "dsp/SectionRamp.h"

#include <array>

// Up to four stages' notch banks in the lanes of one vector, for the samples the chain takes
// one at a time. The stages go down the chain on a wavefront, stage k on the sample k steps
// behind stage 0's: a stage's sample needs only its own previous one and the stage before's
// same one, so one step's banks do not depend on each other, and their sections' chains
// share one vector instead of running one bank after another. Each lane takes the ramp at
// its own sample. While the wavefront runs, the banks' states live here, side by side.
namespace orvane
{
class StaggeredBanks
{
public:
    static constexpr int maxBanks = 4;
    static constexpr int numLanes = 2 * maxBanks;   // bank k's left and right in lanes 2k, 2k + 1
    static constexpr int maxSamples = 32;           // longest wavefront begin takes

    // Takes the banks' states in for a wavefront of `numSamples` samples (at most maxSamples),
    // whose sample i takes the ramp i + 1 steps on from now, as one sample a step would.
    void begin (const std::array<AllpassBank*, maxBanks>&, int numBanks, int numSamples, const SectionRamp&) noexcept;

    // One step: h holds each bank's input and takes its output; bank k runs its sample
    // `step - k` when `first <= k <= last`, and the other lanes are left as they are.
    void step (float* h, int step, int first, int last) noexcept;

    // Hands the states back to the banks.
    void end() noexcept;

private:
    void beginBody (int numSamples, const SectionRamp&) noexcept;
    void stepBody (float* h, int step, int first, int last) noexcept;

    using Lanes = std::array<float, numLanes>;

    struct Section
    {
        Lanes x1, x2, d1, d2;
    };

    // A section's coefficients at each sample of the wavefront, latest first and each twice,
    // so that one load of eight gives every bank's pair at its own sample; past either end
    // they hold the end's value.
    static constexpr int padding = maxBanks;
    static constexpr int sequenceLength = 2 * (maxSamples + 2 * padding);
    using Sequence = std::array<float, sequenceLength>;

    struct Coefficients
    {
        Sequence a1, a2, w;
    };

    std::array<Section, maxSections> sections {};
    std::array<Coefficients, maxSections> coefficients {};
    std::array<bool, maxSections> positiveThroughout {};   // the weight stays above 0 over the wavefront
    std::array<AllpassBank*, maxBanks> banks {};
    int numBanks = 0;
    int count = 0;     // the ramp's active sections
    int samples = 0;
};
} // namespace orvane
