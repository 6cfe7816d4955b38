// orvane-render: a small command-line host that renders audio through a VST3 bundle.
#include "PluginHost.h"
#include "RenderOptions.h"
#include "RenderSession.h"
#include "TestSignals.h"

#include "processor/ParameterTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>

#if JUCE_WINDOWS
 #include <io.h>
 #define ORVANE_ISATTY(f) _isatty (_fileno (f))
#else
 #include <unistd.h>
 #define ORVANE_ISATTY(f) isatty (fileno (f))
#endif

using namespace orvane;

namespace
{
constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr double progressAboveSeconds = 5.0;
constexpr int noteVelocity = 100;
constexpr int midiChannel = 1;

struct Failure
{
    juce::String message;
    int code = exitFailure;
};

void printError (const juce::String& message)
{
    std::fprintf (stderr, "orvane-render: error: %s\n", message.toRawUTF8());
}

juce::File defaultPlugin()
{
    const auto here = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    for (const auto& candidate : { here.getChildFile ("VST3/Orvane.vst3"), here.getChildFile ("Orvane.vst3") })
        if (candidate.exists())
            return candidate;

    return here.getChildFile ("VST3/Orvane.vst3");
}

juce::AudioBuffer<float> readInput (render::RenderOptions& o)
{
    if (o.inputFile == juce::File())
    {
        const double seconds = o.seconds > 0.0 ? o.seconds : render::defaultSecondsFor (o.signal);
        const int samples = juce::jmax (1, static_cast<int> (std::lround (seconds * o.sampleRate)));
        juce::AudioBuffer<float> buffer (o.channels, samples);
        render::generateSignal (o.signal, o.sampleRate, buffer);
        return buffer;
    }

    if (! o.inputFile.existsAsFile())
        throw Failure { "input file " + o.inputFile.getFullPathName() + " does not exist" };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (o.inputFile));

    if (reader == nullptr)
        throw Failure { "cannot read " + o.inputFile.getFullPathName() + " as audio (WAV or AIFF expected)" };

    if (reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max() / 2)
        throw Failure { o.inputFile.getFullPathName() + " holds no audio or is too long" };

    o.sampleRate = reader->sampleRate;

    if (! o.channelsGiven)
        o.channels = juce::jlimit (1, 2, static_cast<int> (reader->numChannels));

    juce::AudioBuffer<float> file (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&file, 0, file.getNumSamples(), 0, true, true);

    juce::AudioBuffer<float> buffer (o.channels, file.getNumSamples());

    for (int c = 0; c < o.channels; ++c)
        buffer.copyFrom (c, 0, file, juce::jmin (c, file.getNumChannels() - 1), 0, file.getNumSamples());

    return buffer;
}

juce::MidiBuffer readMidi (const render::RenderOptions& o)
{
    juce::MidiBuffer midi;
    const auto at = [&o] (double seconds) { return static_cast<int> (std::lround (seconds * o.sampleRate)); };

    for (const auto& n : o.notes)
    {
        midi.addEvent (juce::MidiMessage::noteOn (midiChannel, n.note, static_cast<juce::uint8> (noteVelocity)), at (n.startSeconds));
        midi.addEvent (juce::MidiMessage::noteOff (midiChannel, n.note), at (n.startSeconds + n.durationSeconds));
    }

    if (o.midiFile != juce::File())
    {
        juce::FileInputStream stream (o.midiFile);
        juce::MidiFile file;

        if (! stream.openedOk() || ! file.readFrom (stream))
            throw Failure { "cannot read " + o.midiFile.getFullPathName() + " as a standard MIDI file" };

        file.convertTimestampTicksToSeconds();

        for (int t = 0; t < file.getNumTracks(); ++t)
            for (const auto* event : *file.getTrack (t))
                if (event->message.isNoteOnOrOff())
                    midi.addEvent (event->message, at (event->message.getTimeStamp()));
    }

    return midi;
}

juce::MemoryBlock readBinary (const juce::File& f, const juce::String& what)
{
    juce::MemoryBlock data;

    if (! f.existsAsFile() || ! f.loadFileAsData (data) || data.isEmpty())
        throw Failure { "cannot read " + what + " file " + f.getFullPathName() };

    return data;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& id, float normalised)
{
    auto* p = host::findParameter (plugin, id);

    if (p == nullptr)
        throw Failure { "the plug-in has no parameter '" + id + "'" };

    p->setValue (normalised);
}

// A preset sets the parameters it names, each clamped into its range, as loading it in the
// editor does; a file that is not a preset changes nothing.
void applyPreset (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    const auto xml = file.existsAsFile() ? juce::parseXML (file) : nullptr;

    if (xml == nullptr || ! xml->hasTagName ("Parameters"))
        throw Failure { "cannot read " + file.getFullPathName() + " as an Orvane preset" };

    for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        const int index = parameterIndex (child->getStringAttribute ("id").toStdString());

        if (index >= 0)
        {
            const auto& spec = parameterTable()[static_cast<size_t> (index)];
            const auto value = static_cast<float> (child->getDoubleAttribute ("value", spec.defaultValue));
            setParameter (plugin, spec.id, normalisedFor (spec, std::isfinite (value) ? value : spec.defaultValue));
        }
    }
}

void listParameters (juce::AudioPluginInstance& plugin)
{
    for (auto* p : plugin.getParameters())
        std::printf ("%d\t%s\t%s\t%s\n", p->getParameterIndex(), host::stringIdOf (*p).toRawUTF8(),
                     p->getName (1024).toRawUTF8(), p->getText (p->getDefaultValue(), 1024).toRawUTF8());
}

void writeWav (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::TemporaryFile temp (target);
    {
        auto stream = temp.getFile().createOutputStream();

        if (stream == nullptr)
            throw Failure { "cannot write to " + target.getParentDirectory().getFullPathName() };

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), 32, {}, 0));

        if (writer == nullptr)
            throw Failure { "cannot create a WAV writer for " + target.getFullPathName() };

        stream.release();   // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            throw Failure { "writing " + target.getFullPathName() + " failed" };
    }

    if (! temp.overwriteTargetFileWithTemporary())
        throw Failure { "cannot move the finished file to " + target.getFullPathName() };
}

void writeBinary (const juce::File& target, const juce::MemoryBlock& data)
{
    juce::TemporaryFile temp (target);

    if (! temp.getFile().replaceWithData (data.getData(), data.getSize()) || ! temp.overwriteTargetFileWithTemporary())
        throw Failure { "cannot write " + target.getFullPathName() };
}

int run (render::RenderOptions& o)
{
    const auto input = readInput (o);
    const auto midi = readMidi (o);
    const auto state = o.stateFile != juce::File() ? readBinary (o.stateFile, "state") : juce::MemoryBlock();

    host::RenderSettings settings;
    settings.sampleRate = o.sampleRate;
    settings.blockSize = o.blockSize;
    settings.channels = o.channels;
    settings.bpm = o.bpm;
    settings.ppqStart = o.ppq;
    settings.playing = o.playing;
    settings.offline = o.offline;

    auto loaded = host::loadVst3 (o.plugin != juce::File() ? o.plugin : defaultPlugin(), o.sampleRate, o.blockSize);

    if (loaded.instance == nullptr)
        throw Failure { loaded.error };

    auto& plugin = *loaded.instance;

    if (o.listParams)
    {
        listParameters (plugin);
        return exitOk;
    }

    if (! host::prepareInstance (plugin, settings))
        throw Failure { "the plug-in refuses " + juce::String (o.channels) + "-channel input and output" };

    if (! state.isEmpty())
        host::setComponentState (plugin, state);

    if (o.presetFile != juce::File())
        applyPreset (plugin, o.presetFile);

    for (const auto& a : o.params)
        setParameter (plugin, a.id, a.normalised);

    const bool showProgress = ! o.quiet && ORVANE_ISATTY (stderr)
                              && input.getNumSamples() > progressAboveSeconds * o.sampleRate;
    int lastPercent = -1;
    juce::AudioBuffer<float> output;

    host::renderThrough (plugin, settings, input, midi, output, [&] (double done)
    {
        const int percent = static_cast<int> (done * 100.0);

        if (showProgress && percent != lastPercent)
        {
            std::fprintf (stderr, "\rrendering %3d%%", percent);
            lastPercent = percent;
        }
    });

    if (showProgress)
        std::fprintf (stderr, "\n");

    plugin.releaseResources();

    if (o.saveStateFile != juce::File())
        writeBinary (o.saveStateFile, host::componentState (plugin));

    if (o.outputFile != juce::File())
    {
        writeWav (o.outputFile, output, o.sampleRate);
        std::printf ("wrote %s (%d channels, %.2f s at %g Hz)\n", o.outputFile.getFullPathName().toRawUTF8(),
                     output.getNumChannels(), output.getNumSamples() / o.sampleRate, o.sampleRate);
    }

    return exitOk;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    auto parsed = render::parseCommandLine (args);

    if (parsed.error.isNotEmpty())
    {
        printError (parsed.error);
        return exitUsage;
    }

    if (parsed.options.help)
    {
        std::printf ("%s", render::usageText().toRawUTF8());
        return exitOk;
    }

    const juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        return run (parsed.options);
    }
    catch (const Failure& f)
    {
        printError (f.message);
        return f.code;
    }
}
