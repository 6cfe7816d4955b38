#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/EngineShared.h"
#include "dsp/OrvaneEngine.h"
#include "presets/PresetManager.h"
#include "processor/ParameterTable.h"

#include <array>
#include <atomic>

class OrvaneAudioProcessor;

// Made by the editor's own code, so the processor names no editor type and the folders depend
// one way only: the editor on the processor.
juce::AudioProcessorEditor* createOrvaneEditor (OrvaneAudioProcessor&);

// One plug-in instance: owner of the parameters, the presets and settings, and the engine.
class OrvaneAudioProcessor : public juce::AudioProcessor
{
public:
    OrvaneAudioProcessor();
    ~OrvaneAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // What the engine publishes for the editor's display, meters and marks.
    orvane::AnalysisFeed& analysis() noexcept { return engine.analysis(); }

    // Brings a restored or loaded state tree to the current numbering.
    static void migrateState (juce::ValueTree& state);

    // --- shared with the editor (message thread) and the engine (audio thread)
    orvane::EngineShared engineShared;
    std::atomic<bool>& lfoHostSync = engineShared.lfoHostSync;
    std::atomic<bool>& fbInputClamp = engineShared.fbInputClamp;
    std::atomic<bool>& hqSweepInterp = engineShared.hqSweepInterp;
    std::atomic<int>& stateGeneration = engineShared.stateGeneration;
    std::atomic<bool>& stateRestored = engineShared.stateRestored;
    orvane::EngineRequests& requests = engineShared.requests;

    int uiTheme = -1;
    int uiSpectro = -1;
    int uiSpectroSwap = -1;
    int uiScalePct = -1;

    juce::AudioProcessorValueTreeState parameters;
    orvane::PresetManager presetManager;

private:
    static BusesProperties defaultBuses();
    void readEngineOptions();
    void alignParameterPositions();
    void readParameterValues() noexcept;
    void spreadMonoInput (juce::AudioBuffer<float>&) noexcept;
    void collectNotes (const juce::MidiBuffer&, int numSamples) noexcept;
    orvane::HostTransport readTransport() noexcept;
    int subBlockEnd (int from, int numSamples, int firstEvent, int& nextEvent, bool centreFollowsKeys) const noexcept;
    void processSubBlock (juce::AudioBuffer<float>&, int from, int to, const orvane::BlockParams&,
                          orvane::HostTransport, orvane::MidiEvents notes) noexcept;

    static constexpr double tailSeconds = 2.0;
    static constexpr int maxMidiEventsPerBlock = 1024;

    // While a followed centre glides, sub-blocks end on this grid of samples counted from
    // prepare, so the glide moves in the same steps whatever the host's buffer size.
    static constexpr int glideGrid = 64;

    orvane::OrvaneEngine engine { engineShared };
    std::array<std::atomic<float>*, orvane::param::count> rawValues {};
    std::array<float, orvane::param::count> blockValues {};
    std::array<orvane::MidiEvent, maxMidiEventsPerBlock> midiEvents {};
    std::array<int, maxMidiEventsPerBlock> midiPositions {};
    int midiEventCount = 0;
    std::int64_t samplesSincePrepare = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessor)
};
