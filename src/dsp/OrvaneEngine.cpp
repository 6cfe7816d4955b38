#include "dsp/OrvaneEngine.h"

#include <algorithm>

namespace orvane
{
void OrvaneEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    prepared = true;
    outputClear = false;
}

void OrvaneEngine::clearOutput (float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + numSamples, 0.0f);
}

void OrvaneEngine::process (float* const* channels, int numChannels, int numSamples, const BlockParams&,
                            const HostTransport&, MidiEvents) noexcept
{
    if (! prepared)
    {
        clearOutput (channels, numChannels, numSamples);
        return;
    }
}
} // namespace orvane
