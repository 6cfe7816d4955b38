/*
 * Opens an audio file and streams it block by block, once it has proved that the file exists,
 * decodes, holds audio and is as long as its header says. openAudioFile makes these checks in
 * order and throws at the first that fails; then it hands the reader to a FileInput. That object
 * keeps its own read position, so successive reads run forward through the file.
 */
#include "RenderInput.h"

#include "RenderError.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace orvane::render
{
namespace
{
// The frames actually present after the data start: a file cut short keeps its header's
// length, and the framework's reader would pad the missing frames with silence. The
// memory-mapped reader clips its mapping to the file's real size, which tells the two apart
// without reading any audio.
juce::int64 framesPresent (juce::AudioFormatManager& formats, const juce::File& file, const juce::AudioFormatReader& reader)
{
    const auto announced = reader.lengthInSamples;

    // The reader carries its format's name, not the format object, so the name finds the object
    // that can map the file.
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);

        if (format->getFormatName() != reader.getFormatName())
            continue;

        std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format->createMemoryMappedReader (file));

        if (mapped == nullptr)
            continue;

        if (! mapped->mapEntireFile())
            return 0;

        // The section's end is a frame index just past the last mapped frame. With 48000 announced
        // and 30000 mapped the result is 30000, which the caller reports as truncated.
        return juce::jmin (announced, mapped->getMappedSection().getEnd());
    }

    return announced;   // a format without a mapped reader: trust its header
}

class FileInput final : public RenderInput
{
public:
    explicit FileInput (std::unique_ptr<juce::AudioFormatReader> r)
        : reader (std::move (r)), fileBlock (static_cast<int> (reader->numChannels), 0)
    {
    }

    double sampleRate() const override { return reader->sampleRate; }
    juce::int64 lengthInSamples() const override { return reader->lengthInSamples; }
    int numChannels() const override { return static_cast<int> (reader->numChannels); }

    void read (juce::AudioBuffer<float>& block, int channels, int numSamples) override
    {
        // The last argument keeps the existing allocation when a block is shorter than the one
        // before.
        fileBlock.setSize (fileBlock.getNumChannels(), numSamples, false, false, true);

        if (! reader->read (&fileBlock, 0, numSamples, position, true, true))
            throw RenderError { "reading the input failed at " + juce::String (position / reader->sampleRate, 2) + " s" };

        // Clamping to the file's last channel feeds a mono file to both outputs: for c = 1 it
        // gives min(1, 0) = 0.
        for (int c = 0; c < channels; ++c)
            block.copyFrom (c, 0, fileBlock, juce::jmin (c, fileBlock.getNumChannels() - 1), 0, numSamples);

        position += numSamples;
    }

private:
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> fileBlock;
    juce::int64 position = 0;
};
} // namespace

std::unique_ptr<RenderInput> openAudioFile (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (! file.existsAsFile())
        throw RenderError { "input file " + path + " does not exist" };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        throw RenderError { "cannot read " + path + " as audio (WAV or AIFF expected)" };

    // Zero channels must stop here, since read() would otherwise clamp its source channel to -1.
    if (reader->lengthInSamples <= 0 || reader->numChannels == 0)
        throw RenderError { path + " holds no audio" };

    const auto present = framesPresent (formats, file, *reader);

    if (present < reader->lengthInSamples)
        throw RenderError { path + " is truncated: it holds " + juce::String (present) + " of the "
                            + juce::String (reader->lengthInSamples) + " frames its header announces" };

    return std::make_unique<FileInput> (std::move (reader));
}
} // namespace orvane::render
