#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// The render's output: a 32-bit float WAV written block by block under a temporary name in the
// target's folder and renamed only once complete, so that a failed render (a full disk
// above all) leaves nothing half-written behind.
namespace orvane::render
{
class WavOutput
{
public:
    // Throws RenderError when the folder cannot be written.
    WavOutput (const juce::File& target, double sampleRate, int channels);
    ~WavOutput();

    // Throws RenderError when the disk refuses the samples.
    void write (const juce::AudioBuffer<float>& block, int numSamples);

    // Completes the header, flushes and renames. Throws RenderError on failure.
    void finish();

private:
    [[noreturn]] void fail() const;

    juce::File target;
    double sampleRate;
    juce::TemporaryFile temp;
    juce::FileOutputStream* stream = nullptr;   // owned by the writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::int64 samplesWritten = 0;
};
} // namespace orvane::render
