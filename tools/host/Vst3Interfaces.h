#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What other hosts ask a plug-in's VST3 interfaces directly and the framework's hosting does
// not show: the processor's own state restore, the program list, and the bus arrangements a
// host proposes.
namespace orvane::host
{
// IComponent::setState with raw component state, and nothing else: the plug-in's own restore,
// before a host tells the edit controller (which the framework's own restore does next).
bool setProcessorState (juce::AudioPluginInstance&, const juce::MemoryBlock& rawState);

// The names of every program in every program list of the component's unit info.
juce::StringArray programNames (juce::AudioPluginInstance&);

struct Arrangement
{
    bool accepted = false;          // what setBusArrangements answered
    juce::AudioChannelSet input;    // the main buses as the plug-in reports them afterwards
    juce::AudioChannelSet output;
};

// Proposes one main input and one main output arrangement to the inactive plug-in exactly as
// a host that knows only its own track's channels does: the buses are activated, then
// IAudioProcessor::setBusArrangements is called and getBusArrangement read back.
Arrangement proposeArrangement (juce::AudioPluginInstance&, const juce::AudioChannelSet& input,
                                const juce::AudioChannelSet& output);
} // namespace orvane::host
