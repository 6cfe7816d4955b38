#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loading a VST3 bundle through the framework's own VST3 hosting, as a DAW would, and the
// few host-side helpers the render tool and the host tests share.
namespace orvane::host
{
struct LoadResult
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

// Loads the first plug-in class of a bundle. Empty instance and an error text on failure.
LoadResult loadVst3 (const juce::File& bundle, double sampleRate, int blockSize);

// The numeric VST3 parameter ID the framework's wrapper derives from a string ID.
juce::uint32 vst3ParamIdFor (const juce::String& stringId);

// The hosted parameter for one of our string IDs, or nullptr.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& stringId);

// The string ID of a hosted parameter when it is one of ours, else its host-side ID.
juce::String stringIdOf (const juce::AudioProcessorParameter&);

// The raw bytes the plug-in's IComponent::getState writes: what a VST3 host stores.
juce::MemoryBlock componentState (juce::AudioPluginInstance&);

// Gives such bytes back to the plug-in (and its edit controller) as a host does.
void setComponentState (juce::AudioPluginInstance&, const juce::MemoryBlock& rawState);
} // namespace orvane::host
