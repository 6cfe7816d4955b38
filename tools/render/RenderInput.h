#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// Where a render's audio comes from: a generated signal or an audio file, read block by
// block so that memory does not grow with the length.
namespace orvane::render
{
class RenderInput
{
public:
    virtual ~RenderInput() = default;

    virtual double sampleRate() const = 0;
    virtual juce::int64 lengthInSamples() const = 0;
    virtual int numChannels() const = 0;

    // Fills the first `numSamples` samples of the first `channels` channels of `block` with the
    // next samples of the input; a mono input feeds every channel. Throws RenderError when
    // the input cannot be read.
    virtual void read (juce::AudioBuffer<float>& block, int channels, int numSamples) = 0;
};

// An audio file (WAV or AIFF). Throws RenderError for a file that is missing, not audio, empty,
// or holds fewer frames than its header announces.
std::unique_ptr<RenderInput> openAudioFile (const juce::File&);
} // namespace orvane::render
