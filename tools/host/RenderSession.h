#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace orvane::host
{
struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2;
    double bpm = 120.0;
    double ppqStart = 0.0;
    bool playing = false;
    bool offline = false;
};

// A play head that moves on by each rendered block, as a sequencer's transport does.
class TransportPlayHead : public juce::AudioPlayHead
{
public:
    explicit TransportPlayHead (const RenderSettings&);
    juce::Optional<PositionInfo> getPosition() const override;
    void advance (int numSamples) noexcept;

private:
    RenderSettings settings;
    juce::int64 samplePosition = 0;
};

// A MIDI event at a sample position counted from the start of the render; 64 bits, so that
// an hour at a high sample rate still counts right.
struct TimedMidiEvent
{
    juce::int64 sample = 0;
    juce::MidiMessage message;
};

// What a streamed render asks of its caller, block by block. Every buffer holds at least
// `RenderSettings::channels` channels; only the first `numSamples` samples count.
struct BlockStream
{
    std::function<void (juce::AudioBuffer<float>& block, int numSamples)> readInput;     // the next input samples
    std::function<void (juce::int64 blockStart)> beforeBlock;                            // host automation, if any
    std::function<void (const juce::AudioBuffer<float>& block, int numSamples)> writeOutput;
    std::function<void (double fractionDone)> progress;
};

// Sets the bus layout (mono or stereo in and out) and prepares the instance. False when the
// plug-in refuses the layout.
bool prepareInstance (juce::AudioPluginInstance&, const RenderSettings&);

// Streams `totalSamples` through the prepared instance block by block, with the events of
// `midi` (sorted by sample) delivered in the blocks they fall into. Memory does not grow
// with the length: one block is held at a time.
void renderStream (juce::AudioPluginInstance&, const RenderSettings&, juce::int64 totalSamples,
                   const std::vector<TimedMidiEvent>& midi, const BlockStream&);

// The same for a whole buffer held in memory, for tests.
void renderThrough (juce::AudioPluginInstance&, const RenderSettings&, const juce::AudioBuffer<float>& input,
                    const juce::MidiBuffer& midi, juce::AudioBuffer<float>& output,
                    const std::function<void (double fractionDone)>& progress = {});
} // namespace orvane::host
