#include "processor/OrvaneAudioProcessor.h"

#include "editor/OrvaneAudioProcessorEditor.h"

#include "processor/ParameterLayout.h"
#include "processor/ParameterSnapshot.h"

namespace
{
const juce::Identifier stateType { "Parameters" };
const juce::Identifier mxDstSchema { "mxDstSchema" };
constexpr int currentDestinationSchema = 1;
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
    return new OrvaneAudioProcessorEditor (*this);
}

bool OrvaneAudioProcessor::hasEditor() const { return true; }
int OrvaneAudioProcessor::getNumPrograms() { return 1; }
int OrvaneAudioProcessor::getCurrentProgram() { return 0; }
void OrvaneAudioProcessor::setCurrentProgram (int) {}
const juce::String OrvaneAudioProcessor::getProgramName (int) { return {}; }
void OrvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OrvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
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
