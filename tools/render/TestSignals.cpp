/*
 * Computes the test signals one frame at a time from a running index, so nothing is stored for the
 * whole length. Generator::read asks nextFrame for each frame; MonoGenerator narrows that to one
 * value copied to every channel, and the concrete classes supply the formula. Noise and Demo also
 * carry state from frame to frame, so frames have to be produced in order and once each.
 */
#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane::render
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float noiseLevel = 0.25f;
constexpr float toneLevel = 0.5f;
// Noise and Demo both start from this fixed seed, so repeated runs with the same settings give the
// same samples.
constexpr juce::int64 noiseSeed = 0x0a11ce;
constexpr double sweepFrom = 20.0;
constexpr double sweepTo = 20000.0;
constexpr double defaultSeconds = 2.0;
constexpr double demoSeconds = 6.0;

// A generator computes one frame of its signal at a time, keeping whatever state the signal
// needs between blocks.
class Generator : public RenderInput
{
public:
    // `channels` must be at least 1, because read() clamps to the last element of `frame`.
    Generator (double rate, juce::int64 length, int channels)
        : sr (rate), total (length), frame (static_cast<size_t> (channels))
    {
    }

    double sampleRate() const override { return sr; }
    juce::int64 lengthInSamples() const override { return total; }
    int numChannels() const override { return static_cast<int> (frame.size()); }

    // `position` carries over between calls, so the block size does not alter the signal. Nothing
    // here stops at `total`; the caller counts the frames.
    void read (juce::AudioBuffer<float>& block, int channels, int numSamples) override
    {
        for (int i = 0; i < numSamples; ++i, ++position)
        {
            nextFrame (position, frame);

            for (int c = 0; c < channels; ++c)
                block.setSample (c, i, frame[static_cast<size_t> (juce::jmin (c, numChannels() - 1))]);
        }
    }

protected:
    virtual void nextFrame (juce::int64 index, std::vector<float>& values) = 0;

    const double sr;
    const juce::int64 total;

private:
    std::vector<float> frame;
    juce::int64 position = 0;
};

// Most signals are the same on every channel.
class MonoGenerator : public Generator
{
public:
    using Generator::Generator;

protected:
    virtual float next (juce::int64 index) = 0;

private:
    void nextFrame (juce::int64 index, std::vector<float>& values) override
    {
        // next() runs once per frame whatever the channel count, which keeps Demo's phases at the
        // right speed.
        std::fill (values.begin(), values.end(), next (index));
    }
};

// Noise differs between the channels.
class Noise final : public Generator
{
public:
    using Generator::Generator;

private:
    void nextFrame (juce::int64, std::vector<float>& values) override
    {
        // Maps 0..1 to -0.25..0.25. Each channel takes its own draw in turn, so the first channel
        // of a stereo render differs from a mono one.
        for (auto& v : values)
            v = noiseLevel * (2.0f * random.nextFloat() - 1.0f);
    }

    juce::Random random { noiseSeed };
};

class Sine final : public MonoGenerator
{
public:
    Sine (double frequency, double rate, juce::int64 length, int channels)
        : MonoGenerator (rate, length, channels), cyclesPerSample (frequency / rate)
    {
    }

private:
    float next (juce::int64 index) override
    {
        // the phase from the index alone, reduced to one cycle, stays exact over an hour
        const double cycles = static_cast<double> (index) * cyclesPerSample;
        // At 12000 Hz and a rate of 48000, index 5 is 1.25 cycles; the fraction 0.25 gives the
        // peak, 0.5.
        return static_cast<float> (toneLevel * std::sin (twoPi * (cycles - std::floor (cycles))));
    }

    const double cyclesPerSample;
};

class Impulse final : public MonoGenerator
{
public:
    using MonoGenerator::MonoGenerator;

private:
    float next (juce::int64 index) override { return index == 0 ? 1.0f : 0.0f; }
};

class Silence final : public MonoGenerator
{
public:
    using MonoGenerator::MonoGenerator;

private:
    float next (juce::int64) override { return 0.0f; }
};

class Sweep final : public MonoGenerator
{
public:
    using MonoGenerator::MonoGenerator;

private:
    float next (juce::int64 index) override
    {
        const double seconds = static_cast<double> (total) / sr;
        const double k = std::log (sweepTo / sweepFrom);
        const double t = static_cast<double> (index) / sr;
        // This is the integral of the frequency 20·exp(k·t/seconds), times 2π; putting the
        // momentary frequency straight into sin(2πft) would sweep too fast. Over 2 s the pitch
        // passes about 632 Hz at 1 s and reaches 20 kHz at the end. The length must be above 0.
        const double phase = twoPi * sweepFrom * seconds / k * (std::exp (t / seconds * k) - 1.0);
        return static_cast<float> (toneLevel * std::sin (phase));
    }
};

// A bass line of bright, slightly detuned saw tones over soft noise hats: broadband enough
// that the notches and the shifter are plain to hear.
class Demo final : public MonoGenerator
{
public:
    using MonoGenerator::MonoGenerator;

private:
    float next (juce::int64 index) override
    {
        static constexpr double notes[] { 55.0, 55.0, 65.41, 73.42, 55.0, 82.41, 73.42, 65.41 };
        constexpr double noteSeconds = 0.375;
        constexpr double detune = 1.006;

        const double t = static_cast<double> (index) / sr;
        const auto step = static_cast<juce::int64> (t / noteSeconds);
        const double inNote = t - static_cast<double> (step) * noteSeconds;
        // The line plays eight notes, then repeats them an octave higher: step 9 is 55 · 2 = 110
        // Hz. Sixteen steps of 0.375 s last 6 s, exactly the demo's default length.
        const double f = notes[step % 8] * (step % 16 < 8 ? 1.0 : 2.0);

        // The phases accumulate instead of coming from the index, so a change of pitch does not
        // make them jump.
        phaseA += f / sr;
        phaseB += f * detune / sr;
        phaseA -= std::floor (phaseA);
        phaseB -= std::floor (phaseB);

        // Each note rises from zero in 5 ms, which hides the change of pitch, and has decayed to
        // about a third by its end.
        const double envelope = std::exp (-3.0 * inNote) * std::min (1.0, inNote * 200.0);
        const double saw = (2.0 * phaseA - 1.0) + (2.0 * phaseB - 1.0);
        const double hat = std::exp (-40.0 * std::fmod (t, noteSeconds / 2.0)) * (2.0 * random.nextDouble() - 1.0);
        // `saw` stays within ±2 and `hat` within ±1, so the sum cannot exceed 0.22 · 2 + 0.06 =
        // 0.5.
        return static_cast<float> (0.22 * envelope * saw + 0.06 * hat);
    }

    juce::Random random { noiseSeed };
    double phaseA = 0.0, phaseB = 0.0;
};
} // namespace

double defaultSecondsFor (const juce::String& kind)
{
    return kind == "demo" ? demoSeconds : defaultSeconds;
}

std::unique_ptr<RenderInput> makeSignal (const juce::String& kind, double sampleRate, juce::int64 length, int channels)
{
    const auto name = kind.upToFirstOccurrenceOf (":", false, false);

    if (name == "noise")   return std::make_unique<Noise> (sampleRate, length, channels);
    if (name == "impulse") return std::make_unique<Impulse> (sampleRate, length, channels);
    if (name == "sweep")   return std::make_unique<Sweep> (sampleRate, length, channels);
    if (name == "demo")    return std::make_unique<Demo> (sampleRate, length, channels);

    if (name == "sine")
        return std::make_unique<Sine> (kind.fromFirstOccurrenceOf (":", false, false).getDoubleValue(), sampleRate,
                                       length, channels);

    // Any name not matched above also ends here without an error, so `kind` has to be checked
    // beforehand.
    return std::make_unique<Silence> (sampleRate, length, channels);
}
} // namespace orvane::render
