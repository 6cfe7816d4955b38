// Cost of one tick of the display on one thread: the analysis of both channels, the scroll,
// the response curve of 36 sections and the paint, at both analysis sizes and both scales.
#include "EditorFramework.h"
#include "display/EQDisplay.h"
#include "processor/OrvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int displayWidth = 546, displayHeight = 156;   // as the editor lays it out
constexpr int splashTicks = 70;

void setParameter (OrvaneAudioProcessor& p, const char* id, float plainValue)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// A processor that has run noise and a tone through 36 notch sections, so that the ring holds
// real output and the snapshot 36 sections.
struct Fixture
{
    explicit Fixture (int bands)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        setParameter (processor, "notches", 36.0f);

        juce::Random random (7);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const double t = (block * blockSize + i) / sampleRate;
                buffer.setSample (0, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));
                buffer.setSample (1, i, static_cast<float> (0.5 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t)));
            }

            processor.processBlock (buffer, midi);
        }

        display.setSize (displayWidth, displayHeight);
        display.setSpectrumBands (bands);
        display.mouseOverArea = true;

        for (int i = 0; i < splashTicks; ++i)
            display.step (true);
    }

    EditorFrameworkFirst frameworkFirst;
    OrvaneAudioProcessor processor;
    EQDisplay display { processor };
};

void paintInto (EQDisplay& display, juce::Image& image, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    display.paintEntireComponent (g, true);
}

void tick (benchmark::State& state, bool withPaint, float scale)
{
    Fixture f (static_cast<int> (state.range (0)));

    if (f.processor.analysis().response.sections() != 36)
        state.SkipWithError ("the snapshot does not hold 36 sections");

    juce::Image image (juce::Image::ARGB, juce::roundToInt (displayWidth * scale), juce::roundToInt (displayHeight * scale), true,
                       juce::SoftwareImageType());

    for (auto _ : state)
    {
        f.display.step (true);

        if (withPaint)
            paintInto (f.display, image, scale);
    }
}

// The whole tick at 100 %: what the budget of 3 ms covers.
void DisplayTick (benchmark::State& state) { tick (state, true, 1.0f); }
// The same at 200 %, for reference.
void DisplayTickScale2 (benchmark::State& state) { tick (state, true, 2.0f); }
// The analysis and scroll alone.
void DisplayStep (benchmark::State& state) { tick (state, false, 1.0f); }

// A tick during the wordmark splash, which renders its texture each tick.
void DisplaySplashTick (benchmark::State& state)
{
    Fixture f (4096);
    juce::Image image (juce::Image::ARGB, displayWidth, displayHeight, true, juce::SoftwareImageType());
    int ticks = 0;

    for (auto _ : state)
    {
        if (ticks++ % 50 == 0)
        {
            f.display.step (false);   // hidden and shown again: the splash starts over
        }

        f.display.step (true);
        paintInto (f.display, image, 1.0f);
    }
}
} // namespace

BENCHMARK (DisplayTick)->Arg (4096)->Arg (8192)->Unit (benchmark::kMillisecond);
BENCHMARK (DisplayTickScale2)->Arg (4096)->Arg (8192)->Unit (benchmark::kMillisecond);
BENCHMARK (DisplayStep)->Arg (4096)->Arg (8192)->Unit (benchmark::kMillisecond);
BENCHMARK (DisplaySplashTick)->Unit (benchmark::kMillisecond);
