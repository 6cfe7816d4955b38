#pragma once

// A processor with its display, stepped tick by tick as the display's timer would, fed either
// straight into the published ring or with audio through the processor.
#include "display/EQDisplay.h"
#include "processor/OrvaneAudioProcessor.h"

#include <cmath>
#include <functional>

namespace display_rig
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 528;
constexpr int samplesPerTick = 1584;   // 33 ms at 48 kHz
constexpr int width = 546, height = 156; // the editor's display with the spectrogram on

using Signal = std::function<float (int)>;   // sample n of a test signal

inline Signal sine (double hz, double amplitude = 1.0)
{
    return [hz, amplitude] (int n)
    { return static_cast<float> (amplitude * std::sin (juce::MathConstants<double>::twoPi * hz * n / sampleRate)); };
}

inline Signal silence()
{
    return [] (int) { return 0.0f; };
}

struct Rig
{
    explicit Rig (int w = width, int h = height) { display.setSize (w, h); }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            display.step (true);
    }

    void setParameter (const char* id, float plainValue)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // Overwrites the whole analysis ring, as if these had been the last 8192 output samples.
    void fillRing (const Signal& left, const Signal& right)
    {
        constexpr int n = orvane::AnalysisFifo::size;
        std::vector<float> l (n), r (n);

        for (int i = 0; i < n; ++i)
        {
            l[static_cast<size_t> (i)] = left (i);
            r[static_cast<size_t> (i)] = right (i);
        }

        processor.analysis().fifo.pushRun (l.data(), r.data(), n);
    }

    void prepare()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Runs `samples` samples of the two signals through the processor, from sample `start`.
    void process (const Signal& left, const Signal& right, int start, int samples)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int done = 0; done < samples; done += blockSize)
        {
            const int n = juce::jmin (blockSize, samples - done);
            buffer.setSize (2, n, false, false, true);

            for (int i = 0; i < n; ++i)
            {
                buffer.setSample (0, i, left (start + done + i));
                buffer.setSample (1, i, right (start + done + i));
            }

            processor.processBlock (buffer, midi);
        }
    }

    OrvaneAudioProcessor processor;
    EQDisplay display { processor };
};
} // namespace display_rig
