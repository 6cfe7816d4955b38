#include "TestSignals.h"

#include <cmath>

namespace orvane::render
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float noiseLevel = 0.25f;
constexpr float toneLevel = 0.5f;
constexpr juce::int64 noiseSeed = 0x0a11ce;
constexpr double sweepFrom = 20.0;
constexpr double sweepTo = 20000.0;
constexpr double defaultSeconds = 2.0;
constexpr double demoSeconds = 6.0;

void noise (juce::AudioBuffer<float>& out)
{
    juce::Random random (noiseSeed);

    for (int i = 0; i < out.getNumSamples(); ++i)
        for (int c = 0; c < out.getNumChannels(); ++c)
            out.setSample (c, i, noiseLevel * (2.0f * random.nextFloat() - 1.0f));
}

void sine (double frequency, double sampleRate, juce::AudioBuffer<float>& out)
{
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        const auto v = static_cast<float> (toneLevel * std::sin (twoPi * frequency * i / sampleRate));

        for (int c = 0; c < out.getNumChannels(); ++c)
            out.setSample (c, i, v);
    }
}

void sweep (double sampleRate, juce::AudioBuffer<float>& out)
{
    const double seconds = out.getNumSamples() / sampleRate;
    const double k = std::log (sweepTo / sweepFrom);

    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        const double phase = twoPi * sweepFrom * seconds / k * (std::exp (t / seconds * k) - 1.0);
        const auto v = static_cast<float> (toneLevel * std::sin (phase));

        for (int c = 0; c < out.getNumChannels(); ++c)
            out.setSample (c, i, v);
    }
}

// A bass line of bright, slightly detuned saw tones over soft noise hats: broadband enough
// that the notches and the shifter are plain to hear.
void demo (double sampleRate, juce::AudioBuffer<float>& out)
{
    constexpr double notes[] { 55.0, 55.0, 65.41, 73.42, 55.0, 82.41, 73.42, 65.41 };
    constexpr double noteSeconds = 0.375;
    constexpr double detune = 1.006;
    juce::Random random (noiseSeed);
    double phaseA = 0.0, phaseB = 0.0;

    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        const auto step = static_cast<int> (t / noteSeconds);
        const double inNote = t - step * noteSeconds;
        const double f = notes[step % 8] * (step % 16 < 8 ? 1.0 : 2.0);

        phaseA += f / sampleRate;
        phaseB += f * detune / sampleRate;
        phaseA -= std::floor (phaseA);
        phaseB -= std::floor (phaseB);

        const double envelope = std::exp (-3.0 * inNote) * std::min (1.0, inNote * 200.0);
        const double saw = (2.0 * phaseA - 1.0) + (2.0 * phaseB - 1.0);
        const double hat = std::exp (-40.0 * std::fmod (t, noteSeconds / 2.0)) * (2.0 * random.nextDouble() - 1.0);
        const auto v = static_cast<float> (0.22 * envelope * saw + 0.06 * hat);

        for (int c = 0; c < out.getNumChannels(); ++c)
            out.setSample (c, i, v);
    }
}
} // namespace

double defaultSecondsFor (const juce::String& kind)
{
    return kind == "demo" ? demoSeconds : defaultSeconds;
}

void generateSignal (const juce::String& kind, double sampleRate, juce::AudioBuffer<float>& out)
{
    out.clear();
    const auto name = kind.upToFirstOccurrenceOf (":", false, false);

    if (name == "noise")
        noise (out);
    else if (name == "sine")
        sine (kind.fromFirstOccurrenceOf (":", false, false).getDoubleValue(), sampleRate, out);
    else if (name == "impulse")
        for (int c = 0; c < out.getNumChannels(); ++c)
            out.setSample (c, 0, 1.0f);
    else if (name == "sweep")
        sweep (sampleRate, out);
    else if (name == "demo")
        demo (sampleRate, out);
}
} // namespace orvane::render
