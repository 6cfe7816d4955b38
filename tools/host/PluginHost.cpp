/*
 * Loads a VST3 bundle into a hosted instance, and translates between the plug-in's own string IDs
 * and raw state and the forms the framework's hosting uses for them. Parameter lookups hash the
 * string ID; since a hash cannot be turned back, stringIdOf hashes the table's entries until one
 * matches. State travels inside an XML wrapper, which setComponentState builds and componentState
 * opens.
 */
#include "PluginHost.h"

#include "processor/ParameterTable.h"


namespace orvane::host
{
namespace
{
const char* const hostStateTag = "VST3PluginState";
const char* const componentTag = "IComponent";

// The framework's VST3 hosting on Windows finds nothing given a bundle folder; it takes the
// module inside it, which carries the bundle's own name. Elsewhere the folder is the module.
juce::File moduleOf (const juce::File& bundle)
{
   #if JUCE_WINDOWS
    if (bundle.isDirectory())
        return bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName());
   #endif
    return bundle;
}
} // namespace

LoadResult loadVst3 (const juce::File& bundle, double sampleRate, int blockSize)
{
    LoadResult result;

    if (! bundle.exists())
    {
        result.error = "no plug-in bundle at " + bundle.getFullPathName();
        return result;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, moduleOf (bundle).getFullPathName());

    if (found.isEmpty())
    {
        result.error = bundle.getFullPathName() + " is not a VST3 plug-in";
        return result;
    }

    juce::String error;
    result.instance = format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);

    if (result.instance == nullptr)
        result.error = "could not create the plug-in: " + (error.isNotEmpty() ? error : juce::String ("unknown error"));

    return result;
}

// The lower 31 bits of the hash survive, so a hash of -1 becomes 2147483647. Two string IDs whose
// hashes differ just in the top bit would share one ID.
juce::uint32 vst3ParamIdFor (const juce::String& stringId)
{
    // the wrapper clears the top bit for hosts that dislike negative IDs
    return static_cast<juce::uint32> (stringId.hashCode()) & 0x7fffffffu;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& stringId)
{
    // Hosted parameters give their numeric ID as decimal text, so the comparison is made between
    // strings.
    const auto wanted = juce::String (vst3ParamIdFor (stringId));

    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == wanted)
                return p;

    return nullptr;
}

juce::String stringIdOf (const juce::AudioProcessorParameter& p)
{
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&p);

    // Without a hosted ID there is nothing to look up, so the parameter's index stands in.
    if (hosted == nullptr)
        return juce::String (p.getParameterIndex());

    const auto hostId = hosted->getParameterID();

    for (const auto& spec : parameterTable())
        if (juce::String (vst3ParamIdFor (spec.id)) == hostId)
            return spec.id;

    return hostId;
}

juce::MemoryBlock componentState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostBlob;
    instance.getStateInformation (hostBlob);

    juce::MemoryBlock raw;

    // A blob that does not parse, or has no component element, leaves raw empty.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), static_cast<int> (hostBlob.getSize())))
        if (auto* component = xml->getChildByName (componentTag))
            raw.fromBase64Encoding (component->getAllSubText());

    return raw;
}

void setComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& rawState)
{
    juce::XmlElement state (hostStateTag);
    // This base64 form is the framework's own and starts with the byte count, so it has to be read
    // back with fromBase64Encoding, as componentState does.
    state.createNewChildElement (componentTag)->addTextElement (rawState.toBase64Encoding());

    juce::MemoryBlock hostBlob;
    juce::AudioProcessor::copyXmlToBinary (state, hostBlob);
    instance.setStateInformation (hostBlob.getData(), static_cast<int> (hostBlob.getSize()));
}
} // namespace orvane::host
