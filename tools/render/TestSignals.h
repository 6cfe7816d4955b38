#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace orvane::render
{
// Default length of a generated signal, in seconds.
double defaultSecondsFor (const juce::String& kind);

// Fills a buffer with one of the generated inputs: noise (fixed seed), sine:FREQ, impulse,
// sweep (20 Hz to 20 kHz, logarithmic), silence or demo (a short musical phrase).
void generateSignal (const juce::String& kind, double sampleRate, juce::AudioBuffer<float>& out);
} // namespace orvane::render
