#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// `ID=VALUE` read through the processor's own parameters: the value in the parameter's own
// units, a choice by index or by name, a switch as 0 or 1.
namespace orvane::snapshot
{
struct Assignment
{
    juce::RangedAudioParameter* parameter = nullptr;
    float normalised = 0.0f;
    juce::String error;   // empty when the assignment is good
};

Assignment resolveAssignment (juce::AudioProcessorValueTreeState& parameters, const juce::String& text);
} // namespace orvane::snapshot
