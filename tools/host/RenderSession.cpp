#include "RenderSession.h"

namespace orvane::host
{
TransportPlayHead::TransportPlayHead (const RenderSettings& s) : settings (s) {}

juce::Optional<juce::AudioPlayHead::PositionInfo> TransportPlayHead::getPosition() const
{
    PositionInfo info;
    const double seconds = static_cast<double> (samplePosition) / settings.sampleRate;
    info.setBpm (settings.bpm);
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds (seconds);
    info.setIsPlaying (settings.playing);
    info.setPpqPosition (settings.ppqStart + (settings.playing ? seconds * settings.bpm / 60.0 : 0.0));
    info.setTimeSignature (TimeSignature {});
    return info;
}

void TransportPlayHead::advance (int numSamples) noexcept
{
    samplePosition += numSamples;
}

bool prepareInstance (juce::AudioPluginInstance& instance, const RenderSettings& s)
{
    const auto set = s.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! instance.setBusesLayout (layout))
        return false;

    instance.setNonRealtime (s.offline);
    instance.setRateAndBufferSizeDetails (s.sampleRate, s.blockSize);
    instance.prepareToPlay (s.sampleRate, s.blockSize);
    return true;
}

void renderThrough (juce::AudioPluginInstance& instance, const RenderSettings& s, const juce::AudioBuffer<float>& input,
                    const juce::MidiBuffer& midi, juce::AudioBuffer<float>& output,
                    const std::function<void (double)>& progress)
{
    const int total = input.getNumSamples();
    const int channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels(),
                                     input.getNumChannels());
    output.setSize (input.getNumChannels(), total);

    TransportPlayHead playHead (s);
    instance.setPlayHead (&playHead);

    juce::AudioBuffer<float> block (channels, s.blockSize);
    juce::MidiBuffer blockMidi;

    for (int start = 0; start < total; start += s.blockSize)
    {
        const int n = juce::jmin (s.blockSize, total - start);
        block.setSize (channels, n, false, false, true);
        block.clear();

        for (int c = 0; c < input.getNumChannels(); ++c)
            block.copyFrom (c, 0, input, c, start, n);

        blockMidi.clear();
        blockMidi.addEvents (midi, start, n, -start);

        instance.processBlock (block, blockMidi);

        for (int c = 0; c < output.getNumChannels(); ++c)
            output.copyFrom (c, start, block, c, 0, n);

        playHead.advance (n);

        if (progress)
            progress (static_cast<double> (start + n) / juce::jmax (total, 1));
    }

    instance.setPlayHead (nullptr);
}
} // namespace orvane::host
