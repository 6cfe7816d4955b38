#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane
{
// The host parameters, built once from the parameter table in host order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace orvane
