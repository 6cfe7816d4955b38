#pragma once

#include "dsp/BlockParams.h"
#include "dsp/EngineShared.h"

namespace orvane
{
// The whole audio path of one plug-in instance, with no framework in it: a test or a
// benchmark drives it exactly as the processor does.
class OrvaneEngine
{
public:
    explicit OrvaneEngine (EngineShared& sharedState) noexcept : shared (sharedState) {}

    void prepare (double sampleRate);   // the only place that allocates
    bool isPrepared() const noexcept { return prepared; }

    // Processes the first two channels in place; further channels are left untouched.
    void process (float* const* channels, int numChannels, int numSamples, const BlockParams&,
                  const HostTransport&, MidiEvents) noexcept;

private:
    void clearOutput (float* const* channels, int numChannels, int numSamples) noexcept;

    EngineShared& shared;
    double sampleRate = 0.0;
    bool prepared = false;
    bool outputClear = false;
};
} // namespace orvane
