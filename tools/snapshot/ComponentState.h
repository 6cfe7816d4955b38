#pragma once

#include <juce_core/juce_core.h>

// A VST3 host stores the component state that the framework's VST3 wrapper writes: the
// plug-in's own blob followed by the wrapper's private data (its bypass switch), which the
// wrapper strips again before the plug-in sees the blob.
namespace orvane::snapshot
{
// The plug-in's own blob out of such a component state. Data without the wrapper's trailer is
// returned unchanged; a trailer whose sizes do not fit the data gives an empty block.
juce::MemoryBlock pluginStateFromComponentState (const juce::MemoryBlock& componentState);
} // namespace orvane::snapshot
