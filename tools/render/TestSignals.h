#pragma once

#include "RenderInput.h"

namespace orvane::render
{
// Default length of a generated signal, in seconds.
double defaultSecondsFor (const juce::String& kind);

// One of the generated inputs, produced block by block: noise (fixed seed, its own on each
// channel), sine:FREQ, impulse, sweep (20 Hz to 20 kHz, logarithmic over the whole length),
// silence or demo (a short musical phrase); all but the noise are the same on every channel.
std::unique_ptr<RenderInput> makeSignal (const juce::String& kind, double sampleRate, juce::int64 lengthInSamples,
                                         int channels);
} // namespace orvane::render
