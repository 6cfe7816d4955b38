#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The matrix drawer's lists, opened for a picture.
namespace orvane::snapshot
{
// Opens the destination list of matrix slot `slot` (1 to 20) above its row, scrolling the
// row into view first. The drawer must be open and the slot listed; an error text otherwise.
juce::String openMatrixDestination (juce::AudioProcessorEditor& editor, int slot);
} // namespace orvane::snapshot
