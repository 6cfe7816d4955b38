/*
 * Writes the render to a temporary file and gives it the target's name only in finish(), so an
 * abandoned render leaves an existing target as it was. The order is construction, any number of
 * write() calls, then finish() once; after that the writer is gone.
 */
#include "WavOutput.h"

#include "RenderError.h"

namespace orvane::render
{
namespace
{
constexpr int floatBits = 32;
}

WavOutput::WavOutput (const juce::File& t, double rate, int channels) : target (t), sampleRate (rate), temp (t)
{
    auto file = std::make_unique<juce::FileOutputStream> (temp.getFile());

    if (file->failedToOpen())
        throw RenderError { "cannot write to " + target.getParentDirectory().getFullPathName() + ": "
                            + file->getStatus().getErrorMessage() };

    juce::WavAudioFormat wav;
    // If this returns null, `file` still owns the stream and closes it, so ownership is released
    // after the check.
    writer.reset (wav.createWriterFor (file.get(), sampleRate, static_cast<unsigned int> (channels), floatBits, {}, 0));

    if (writer == nullptr)
        throw RenderError { "cannot create a WAV writer for " + target.getFullPathName() };

    stream = file.release();   // the writer owns it now
}

WavOutput::~WavOutput() = default;   // an unfinished temporary file is deleted with `temp`

void WavOutput::write (const juce::AudioBuffer<float>& block, int numSamples)
{
    if (! writer->writeFromAudioSampleBuffer (block, 0, numSamples) || stream->getStatus().failed())
        fail();

    samplesWritten += numSamples;
}

void WavOutput::finish()
{
    // the stream buffers what it writes: flush now, while a failure can still be reported
    writer->flush();
    stream->flush();

    if (stream->getStatus().failed())
        fail();

    // Destroying the writer also deletes the stream, closing the file before it is renamed.
    writer.reset();
    stream = nullptr;

    if (! temp.overwriteTargetFileWithTemporary())
        throw RenderError { "cannot move the finished file to " + target.getFullPathName() };
}

// Needs a live `stream`. The block that failed is not counted in the reported time.
void WavOutput::fail() const
{
    const auto reason = stream->getStatus().failed() ? stream->getStatus().getErrorMessage() : juce::String ("the disk may be full");
    throw RenderError { "writing " + target.getFullPathName() + " failed after "
                        + juce::String (static_cast<double> (samplesWritten) / sampleRate, 2) + " s of audio: " + reason };
}
} // namespace orvane::render
