#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Writes from the controls that hold a parameter themselves. Each write is one complete host
// gesture, so a host recording automation sees begin, the value and end, and never a stray value.
namespace orvane::gesture
{
// An on/off parameter reads as on above the middle of its range.
inline bool isOn (const juce::AudioProcessorParameter& p) { return p.getValue() > 0.5f; }

inline void setNormalised (juce::AudioProcessorParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}

// Off when it is on, on otherwise.
inline void toggle (juce::AudioProcessorParameter& p) { setNormalised (p, isOn (p) ? 0.0f : 1.0f); }
} // namespace orvane::gesture
