#include "processor/OrvaneAudioProcessor.h"

#include "processor/ParameterLayout.h"
#include "processor/ParameterSnapshot.h"

namespace
{
const juce::Identifier stateType { "Parameters" };
const juce::Identifier mxDstSchema { "mxDstSchema" };
constexpr int currentDestinationSchema = 1;
const char* const defaultProgramName = "Default";
} // namespace

juce::AudioProcessor::BusesProperties OrvaneAudioProcessor::defaultBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

OrvaneAudioProcessor::OrvaneAudioProcessor()
    : juce::AudioProcessor (defaultBuses()),
      parameters (*this, nullptr, stateType, orvane::createParameterLayout()),
      presetManager (parameters)
{
    const auto& table = orvane::parameterTable();

    for (size_t i = 0; i < table.size(); ++i)
        rawValues[i] = parameters.getRawParameterValue (juce::String (table[i].id));

    parameters.state.setProperty (mxDstSchema, currentDestinationSchema, nullptr);

    presetManager.onBeforeLoad = [] (juce::ValueTree& tree) { migrateState (tree); };
    presetManager.onAfterLoad = [this] { ++stateGeneration; };

    readEngineOptions();
}

OrvaneAudioProcessor::~OrvaneAudioProcessor() = default;

void OrvaneAudioProcessor::readEngineOptions()
{
    lfoHostSync.store (presetManager.intSetting (orvane::settingKeys::lfoHostSync, 1) != 0, std::memory_order_relaxed);
    fbInputClamp.store (presetManager.intSetting (orvane::settingKeys::fbInputClamp, 1) != 0, std::memory_order_relaxed);
    hqSweepInterp.store (presetManager.intSetting (orvane::settingKeys::hqSweepInterp, 0) != 0, std::memory_order_relaxed);
}

const juce::String OrvaneAudioProcessor::getName() const { return "Orvane"; }

void OrvaneAudioProcessor::prepareToPlay (double sampleRate, int)
{
    engine.prepare (sampleRate, static_cast<int> (rawValues[orvane::param::chainMode]->load (std::memory_order_relaxed)));

    if (getLatencySamples() != 0)
        setLatencySamples (0);
}

void OrvaneAudioProcessor::releaseResources() {}

void OrvaneAudioProcessor::readParameterValues() noexcept
{
    for (size_t i = 0; i < rawValues.size(); ++i)
        blockValues[i] = rawValues[i]->load (std::memory_order_relaxed);
}

void OrvaneAudioProcessor::collectMidi (const juce::MidiBuffer& midi) noexcept
{
    midiEventCount = 0;

    for (const auto metadata : midi)
    {
        if (midiEventCount >= maxMidiEventsPerBlock || metadata.numBytes < 1)
            continue;

        auto& e = midiEvents[static_cast<size_t> (midiEventCount++)];
        e.status = metadata.data[0];
        e.data1 = metadata.numBytes > 1 ? metadata.data[1] : 0;
        e.data2 = metadata.numBytes > 2 ? metadata.data[2] : 0;
    }
}

// Mono in, stereo out: the one input feeds both sides of the chain, so the output is what a
// stereo track gets from the same signal on both channels.
void OrvaneAudioProcessor::spreadMonoInput (juce::AudioBuffer<float>& buffer) noexcept
{
    if (getTotalNumInputChannels() == 1 && buffer.getNumChannels() >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

orvane::HostTransport OrvaneAudioProcessor::readTransport() noexcept
{
    orvane::HostTransport t;
    t.offline = isNonRealtime();

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            t.bpm = position->getBpm().orFallback (t.bpm);
            t.ppq = position->getPpqPosition().orFallback (t.ppq);
            t.playing = position->getIsPlaying();
        }
    }

    return t;
}

void OrvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    spreadMonoInput (buffer);
    collectMidi (midi);
    readParameterValues();

    const auto params = orvane::makeBlockParams (blockValues.data());
    const int channels = juce::jmin (buffer.getNumChannels(), 2);

    engine.process (buffer.getArrayOfWritePointers(), channels, buffer.getNumSamples(), params, readTransport(),
                    { midiEvents.data(), midiEventCount });
}

double OrvaneAudioProcessor::getTailLengthSeconds() const { return tailSeconds; }
bool OrvaneAudioProcessor::acceptsMidi() const { return true; }
bool OrvaneAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* OrvaneAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool OrvaneAudioProcessor::hasEditor() const { return true; }
int OrvaneAudioProcessor::getNumPrograms() { return 1; }
int OrvaneAudioProcessor::getCurrentProgram() { return 0; }
void OrvaneAudioProcessor::setCurrentProgram (int) {}
// The one program stands for whatever is loaded, so a host's program list never shows a
// blank row.
const juce::String OrvaneAudioProcessor::getProgramName (int)
{
    const auto name = presetManager.currentPresetName();
    return name.isNotEmpty() ? name : juce::String (defaultProgramName);
}

void OrvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OrvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    const auto in = layouts.getMainInputChannelSet(), out = layouts.getMainOutputChannelSet();

    if (out != mono && out != stereo)
        return false;

    // A mono track whose output stays stereo asks for mono in, stereo out. Refusing it left the
    // wrapper at stereo in, and the host then fed silence to the right input.
    return in == out || (in == mono && out == stereo);
}

void OrvaneAudioProcessor::migrateState (juce::ValueTree& state)
{
    if (! state.isValid())
        return;

    // Schema 1 is the only numbering of the matrix destinations so far; a tree without the
    // property was written with it.
    state.setProperty (mxDstSchema, currentDestinationSchema, nullptr);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvaneAudioProcessor();
}
