/*
 * Speaks to the plug-in's VST3 component directly, past the framework's hosting. Each public
 * function first fetches the component pointer through a visitor, and two of them then query it
 * for a further interface; if either is missing, they return false or an empty result. A queried
 * interface is released by its guard object, while the component pointer is borrowed from the
 * instance and is not released here.
 */
#include "Vst3Interfaces.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/common/memorystream.h>

namespace orvane::host
{
namespace
{
namespace Vst = Steinberg::Vst;

Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    };

    // getExtensions calls the visitor back before it returns. An instance of another plug-in
    // format does not reach visitVST3Client, and the pointer stays null.
    Visitor visitor;
    instance.getExtensions (visitor);
    return visitor.component;
}

// An interface of the component, released when it goes out of scope.
template <typename Interface>
struct Queried
{
    explicit Queried (Vst::IComponent* component)
    {
        // A successful query hands over a reference of its own, which the destructor gives back.
        if (component != nullptr)
            component->queryInterface (Interface::iid, reinterpret_cast<void**> (&pointer));
    }

    ~Queried()
    {
        if (pointer != nullptr)
            pointer->release();
    }

    // A copy would release the same reference twice.
    Queried (const Queried&) = delete;
    Queried& operator= (const Queried&) = delete;

    Interface* operator->() const noexcept { return pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

    Interface* pointer = nullptr;
};

juce::String textOf (const Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

Vst::SpeakerArrangement arrangementFor (const juce::AudioChannelSet& set)
{
    if (set == juce::AudioChannelSet::mono())
        return Vst::SpeakerArr::kMono;

    if (set == juce::AudioChannelSet::stereo())
        return Vst::SpeakerArr::kStereo;

    // Mono, stereo and disabled are the sets expected here. A debug build asserts on others; a
    // release build proposes them as no speakers.
    jassert (set.isDisabled());
    return Vst::SpeakerArr::kEmpty;
}

juce::AudioChannelSet setFor (Vst::SpeakerArrangement arrangement)
{
    if (arrangement == Vst::SpeakerArr::kMono)
        return juce::AudioChannelSet::mono();

    if (arrangement == Vst::SpeakerArr::kStereo)
        return juce::AudioChannelSet::stereo();

    // Other arrangements keep their channel count but lose their speaker positions. An empty one
    // becomes a set of 0 channels, which counts as disabled.
    return juce::AudioChannelSet::discreteChannels (Vst::SpeakerArr::getChannelCount (arrangement));
}
} // namespace

bool setProcessorState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& rawState)
{
    auto* component = componentOf (instance);

    if (component == nullptr)
        return false;

    // the stream is reference counted; the plug-in may keep it while it reads
    auto* stream = new Steinberg::MemoryStream (const_cast<void*> (rawState.getData()),
                                                static_cast<Steinberg::TSize> (rawState.getSize()));
    const bool accepted = component->setState (stream) == Steinberg::kResultOk;
    // Gives up the reference that new started with; the stream deletes itself here unless the
    // plug-in has added one.
    stream->release();
    return accepted;
}

juce::StringArray programNames (juce::AudioPluginInstance& instance)
{
    juce::StringArray names;
    const Queried<Vst::IUnitInfo> units (componentOf (instance));

    // Queried accepts a null component, so this test covers a missing component and a missing
    // interface alike.
    if (! units)
        return names;

    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Vst::ProgramListInfo info {};

        // A list without info is skipped, as is a program without a name below, so a position in
        // the result need not match a program index.
        if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            Vst::String128 name {};

            if (units->getProgramName (info.id, program, name) == Steinberg::kResultOk)
                names.add (textOf (name));
        }
    }

    return names;
}

Arrangement proposeArrangement (juce::AudioPluginInstance& instance, const juce::AudioChannelSet& input,
                                const juce::AudioChannelSet& output)
{
    Arrangement result;
    auto* component = componentOf (instance);
    const Queried<Vst::IAudioProcessor> processor (component);

    if (component == nullptr || ! processor)
        return result;

    // A disabled set switches its bus off and is then proposed as an empty arrangement.
    component->activateBus (Vst::kAudio, Vst::kInput, 0, ! input.isDisabled());
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, ! output.isDisabled());

    auto in = arrangementFor (input), out = arrangementFor (output);
    result.accepted = processor->setBusArrangements (&in, 1, &out, 1) == Steinberg::kResultTrue;

    // Read back even after a refusal, to show what the plug-in settled on. A side whose query
    // fails keeps its default, disabled set.
    Vst::SpeakerArrangement reported = 0;

    if (processor->getBusArrangement (Vst::kInput, 0, reported) == Steinberg::kResultTrue)
        result.input = setFor (reported);

    if (processor->getBusArrangement (Vst::kOutput, 0, reported) == Steinberg::kResultTrue)
        result.output = setFor (reported);

    return result;
}
} // namespace orvane::host
