#include "processor/OrvaneAudioProcessor.h"

#include "processor/ParameterLayout.h"
#include "processor/ParameterSnapshot.h"
#include "params/ParameterTreeType.h"

namespace
{
const juce::Identifier stateType { orvane::parameterTreeType };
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
    presetManager.onAfterLoad = [this]
    {
        alignParameterPositions();
        ++stateGeneration;
    };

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
    samplesSincePrepare = 0;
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

// Only notes steer the engine; their sample positions are where the block is split.
void OrvaneAudioProcessor::collectNotes (const juce::MidiBuffer& midi, int numSamples) noexcept
{
    constexpr std::uint8_t noteOff = 0x80, noteOn = 0x90;
    midiEventCount = 0;

    for (const auto metadata : midi)
    {
        if (midiEventCount >= maxMidiEventsPerBlock || metadata.numBytes < 1)
            continue;

        const auto kind = static_cast<std::uint8_t> (metadata.data[0] & 0xf0);

        if (kind != noteOn && kind != noteOff)
            continue;

        const auto index = static_cast<size_t> (midiEventCount++);
        auto& e = midiEvents[index];
        e.status = metadata.data[0];
        e.data1 = metadata.numBytes > 1 ? metadata.data[1] : 0;
        e.data2 = metadata.numBytes > 2 ? metadata.data[2] : 0;
        midiPositions[index] = juce::jlimit (0, juce::jmax (numSamples - 1, 0), metadata.samplePosition);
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

// Where the sub-block that starts at `from` ends: at the next note, or earlier on the glide
// grid while the centre follows the keys and moves. nextEvent moves past the notes at `from`.
int OrvaneAudioProcessor::subBlockEnd (int from, int numSamples, int firstEvent, int& nextEvent,
                                       bool centreFollowsKeys) const noexcept
{
    while (nextEvent < midiEventCount && midiPositions[static_cast<size_t> (nextEvent)] <= from)
        ++nextEvent;

    int to = nextEvent < midiEventCount ? midiPositions[static_cast<size_t> (nextEvent)] : numSamples;

    if (centreFollowsKeys && (nextEvent > firstEvent || engine.keyFollow().gliding()))
    {
        const auto offset = static_cast<int> ((samplesSincePrepare + from) % glideGrid);
        to = juce::jmin (to, from + glideGrid - offset);
    }

    return juce::jmax (to, from);
}

// One engine block over samples [from, to) of the host's block, with the transport as it
// stands at the first of them.
void OrvaneAudioProcessor::processSubBlock (juce::AudioBuffer<float>& buffer, int from, int to,
                                            const orvane::BlockParams& params, orvane::HostTransport transport,
                                            orvane::MidiEvents notes) noexcept
{
    float* channels[2] {};
    const int numChannels = juce::jmin (buffer.getNumChannels(), 2);

    for (int c = 0; c < numChannels; ++c)
        channels[c] = buffer.getArrayOfWritePointers()[c] + from;

    if (transport.playing)
        transport.ppq += from * transport.bpm / 60.0 / juce::jmax (getSampleRate(), 1.0);

    engine.process (channels, numChannels, to - from, params, transport, notes);
}

// The engine works at block rate. The block is split at every note, so that each note takes
// effect on its own sample and a render's notes do not depend on the host's buffer size.
void OrvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    spreadMonoInput (buffer);
    collectNotes (midi, numSamples);
    readParameterValues();

    const auto params = orvane::makeBlockParams (blockValues.data());
    const auto transport = readTransport();
    int from = 0, event = 0;

    do   // once even for an empty block: the engine's block-rate work still runs
    {
        const int first = event;
        const int to = subBlockEnd (from, numSamples, first, event, params.center.keyFollow);
        processSubBlock (buffer, from, to, params, transport, { midiEvents.data() + first, event - first });
        from = to;
    }
    while (from < numSamples);

    samplesSincePrepare += numSamples;
}

double OrvaneAudioProcessor::getTailLengthSeconds() const { return tailSeconds; }
bool OrvaneAudioProcessor::acceptsMidi() const { return true; }
bool OrvaneAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* OrvaneAudioProcessor::createEditor()
{
    return createOrvaneEditor (*this);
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
