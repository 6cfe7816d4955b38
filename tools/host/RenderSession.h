#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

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

// Sets the bus layout (mono or stereo in and out) and prepares the instance. False when the
// plug-in refuses the layout.
bool prepareInstance (juce::AudioPluginInstance&, const RenderSettings&);

// Streams `input` through the prepared instance block by block, with the events of `midi`
// (sample positions from the start) delivered in the blocks they fall into.
void renderThrough (juce::AudioPluginInstance&, const RenderSettings&, const juce::AudioBuffer<float>& input,
                    const juce::MidiBuffer& midi, juce::AudioBuffer<float>& output,
                    const std::function<void (double fractionDone)>& progress = {});
} // namespace orvane::host
