/*
 * Runs audio through a hosted plug-in block by block, under a play head that counts the samples
 * done. prepareInstance must have succeeded first with matching settings, because it fixes the
 * layout and block size the rendering relies on. For each block renderStream gathers input, MIDI
 * and automation, processes in place and passes the result on through the BlockStream callbacks.
 * renderThrough is built on it, with callbacks that copy from and to whole buffers.
 */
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
    // A stopped transport stays at ppqStart, though its sample and time positions still move on.
    // While playing, 2 seconds at 120 bpm add 4 quarter notes.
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
    // A channel count other than 1 asks for stereo.
    const auto set = s.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! instance.setBusesLayout (layout))
        return false;

    // Set before prepareToPlay, so that the plug-in knows the mode while it prepares.
    instance.setNonRealtime (s.offline);
    instance.setRateAndBufferSizeDetails (s.sampleRate, s.blockSize);
    instance.prepareToPlay (s.sampleRate, s.blockSize);
    return true;
}

void renderStream (juce::AudioPluginInstance& instance, const RenderSettings& s, juce::int64 totalSamples,
                   const std::vector<TimedMidiEvent>& midi, const BlockStream& stream)
{
    // processBlock takes input and leaves output in the same channels, so the buffer must fit the
    // wider side of the plug-in as well as the caller's channels.
    const int channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels(), s.channels);

    TransportPlayHead playHead (s);
    instance.setPlayHead (&playHead);

    juce::AudioBuffer<float> block (channels, s.blockSize);
    juce::MidiBuffer blockMidi;
    auto nextEvent = midi.begin();

    for (juce::int64 start = 0; start < totalSamples; start += s.blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 512 run as 512, then 488.
        const int n = static_cast<int> (juce::jmin (static_cast<juce::int64> (s.blockSize), totalSamples - start));
        block.setSize (channels, n, false, false, true);
        block.clear();

        if (stream.readInput)
            stream.readInput (block, n);

        blockMidi.clear();

        // The iterator carries on from block to block, so the events must be sorted. With blocks
        // of 512, an event at sample 700 lands at offset 188 of the second block; one with a
        // negative time is clamped to offset 0.
        for (; nextEvent != midi.end() && nextEvent->sample < start + n; ++nextEvent)
            blockMidi.addEvent (nextEvent->message, static_cast<int> (juce::jmax (juce::int64 {}, nextEvent->sample - start)));

        if (stream.beforeBlock)
            stream.beforeBlock (start);

        instance.processBlock (block, blockMidi);

        if (stream.writeOutput)
            stream.writeOutput (block, n);

        // Moved after processing, so that during processBlock the play head shows the block's
        // first sample.
        playHead.advance (n);

        if (stream.progress)
            stream.progress (static_cast<double> (start + n) / static_cast<double> (totalSamples));
    }

    // The play head is local to this function, so the instance must not keep its address.
    instance.setPlayHead (nullptr);
}

void renderThrough (juce::AudioPluginInstance& instance, const RenderSettings& s, const juce::AudioBuffer<float>& input,
                    const juce::MidiBuffer& midi, juce::AudioBuffer<float>& output,
                    const std::function<void (double)>& progress)
{
    const int total = input.getNumSamples();
    const int ioChannels = input.getNumChannels();
    output.setSize (ioChannels, total);

    std::vector<TimedMidiEvent> events;

    for (const auto m : midi)
        events.push_back ({ m.samplePosition, m.getMessage() });

    // The channel count follows the input buffer, not s, so that the copies below stay within the
    // block's channels.
    auto settings = s;
    settings.channels = ioChannels;
    int position = 0;

    BlockStream stream;
    stream.readInput = [&] (juce::AudioBuffer<float>& block, int n)
    {
        for (int c = 0; c < ioChannels; ++c)
            block.copyFrom (c, 0, input, c, position, n);
    };
    stream.writeOutput = [&] (const juce::AudioBuffer<float>& block, int n)
    {
        for (int c = 0; c < ioChannels; ++c)
            output.copyFrom (c, position, block, c, 0, n);

        // Reading and writing a block share this position, so it moves on after the write.
        position += n;
    };
    stream.progress = progress;

    renderStream (instance, settings, total, events, stream);
}
} // namespace orvane::host
