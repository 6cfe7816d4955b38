#pragma once

// Blocks of noise through a processor on a thread of its own, as a DAW's audio thread runs
// them while the message thread opens and closes editors. The left and right inputs differ.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <thread>

class AudioThread
{
public:
    // `afterBlock` (optional) runs on the audio thread after each block, given the count so far.
    AudioThread (juce::AudioProcessor& p, int samplesPerBlock, std::function<void (int)> afterBlock = {})
        : processor (p), blockSize (samplesPerBlock), onBlock (std::move (afterBlock)), thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    int blocksDone() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (11);

        while (! stop)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                buffer.setSample (0, i, random.nextFloat() - 0.5f);
                buffer.setSample (1, i, 0.25f * (random.nextFloat() - 0.5f));
            }

            processor.processBlock (buffer, midi);

            if (onBlock)
                onBlock (blocks.load());

            ++blocks;
        }
    }

    juce::AudioProcessor& processor;
    const int blockSize;
    const std::function<void (int)> onBlock;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
