// orvane-render: a small command-line host that renders audio through a VST3 bundle.
#include "ParameterArguments.h"
#include "PluginHost.h"
#include "RenderError.h"
#include "RenderOptions.h"
#include "RenderSession.h"
#include "TestSignals.h"
#include "WavOutput.h"

#include "params/ParameterTreeType.h"
#include "processor/ParameterTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if JUCE_WINDOWS
 #include <io.h>
 // fileno turns the C stream into the descriptor the terminal test takes; Windows spells both
 // calls with a leading underscore.
 #define ORVANE_ISATTY(f) _isatty (_fileno (f))
#else
 #include <unistd.h>
 #define ORVANE_ISATTY(f) isatty (fileno (f))
#endif

using namespace orvane;
using render::RenderError;

namespace
{
// Seconds of rendered audio, not of elapsed time. On a terminal a render of exactly 5.0 s shows no
// progress unless --progress asks for it; a longer one does.
constexpr double progressAboveSeconds = 5.0;
// Used for notes given as options; notes from a MIDI file keep their own velocity.
constexpr int noteVelocity = 100;
constexpr int midiChannel = 1;

// Errors and warnings go to stderr, which keeps them out of the tab-separated parameter list on
// stdout.
void printError (const juce::String& message)
{
    std::fprintf (stderr, "orvane-render: error: %s\n", message.toRawUTF8());
}

void printWarning (const juce::String& message)
{
    std::fprintf (stderr, "orvane-render: warning: %s\n", message.toRawUTF8());
}

// Looks beside the executable, not in the working directory. With neither bundle present the first
// path is returned all the same, and the failure is left to the load in run.
juce::File defaultPlugin()
{
    const auto here = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    for (const auto& candidate : { here.getChildFile ("VST3/Orvane.vst3"), here.getChildFile ("Orvane.vst3") })
        if (candidate.exists())
            return candidate;

    return here.getChildFile ("VST3/Orvane.vst3");
}

// The input, and with a file the sample rate and channel count it brings.
std::unique_ptr<render::RenderInput> openInput (render::RenderOptions& o)
{
    if (o.inputFile == juce::File())
    {
        const double seconds = o.seconds > 0.0 ? o.seconds : render::defaultSecondsFor (o.signal);
        // Rounded to the nearest sample and never below one: 0.5 s at 44100 Hz gives 22050
        // samples, while 0.00001 s at 48000 Hz is 0.48, rounds to 0 and is raised to 1.
        const auto samples = juce::jmax (juce::int64 { 1 }, static_cast<juce::int64> (std::llround (seconds * o.sampleRate)));
        return render::makeSignal (o.signal, o.sampleRate, samples, o.channels);
    }

    auto input = render::openAudioFile (o.inputFile);

    if (o.sampleRateGiven)
        printWarning ("--sr is ignored with --in: the file's own rate, " + juce::String (input->sampleRate()) + " Hz, is used");

    if (o.seconds > 0.0)
        printWarning ("--seconds is ignored with --in: the whole file, "
                      + juce::String (static_cast<double> (input->lengthInSamples()) / input->sampleRate(), 2)
                      + " s, is rendered");

    // Written back into the options because the MIDI times, the render settings and the WAV header
    // all take the rate from there. This is why run opens the input before it calls readMidi.
    o.sampleRate = input->sampleRate();

    // A file with six channels is rendered with two; --channels overrides the file's count.
    if (! o.channelsGiven)
        o.channels = juce::jlimit (1, 2, input->numChannels());

    return input;
}

// Merges the notes from the options and from the MIDI file into one list ordered by sample
// position. The options' sample rate must be final by now: at 48000 Hz a note at 0.5 s lands on
// sample 24000.
std::vector<host::TimedMidiEvent> readMidi (const render::RenderOptions& o)
{
    std::vector<host::TimedMidiEvent> midi;
    const auto at = [&o] (double seconds) { return static_cast<juce::int64> (std::llround (seconds * o.sampleRate)); };

    for (const auto& n : o.notes)
    {
        midi.push_back ({ at (n.startSeconds), juce::MidiMessage::noteOn (midiChannel, n.note, static_cast<juce::uint8> (noteVelocity)) });
        midi.push_back ({ at (n.startSeconds + n.durationSeconds), juce::MidiMessage::noteOff (midiChannel, n.note) });
    }

    if (o.midiFile != juce::File())
    {
        juce::FileInputStream stream (o.midiFile);
        juce::MidiFile file;

        if (! stream.openedOk() || ! file.readFrom (stream))
            throw RenderError { "cannot read " + o.midiFile.getFullPathName() + " as a standard MIDI file" };

        // From here the timestamps are seconds by the file's own tempo map, so the tempo option
        // does not shift these events.
        file.convertTimestampTicksToSeconds();

        // All tracks are merged, but only note events are taken: controllers, pitch bend and
        // program changes in the file do not reach the plug-in.
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (const auto* event : *file.getTrack (t))
                if (event->message.isNoteOnOrOff())
                    midi.push_back ({ at (event->message.getTimeStamp()), event->message });
    }

    // Stable, so that events on the same sample keep the order they were added in. With notes at
    // 0..1 s and 1..2 s given in that order, the first one's note-off stays ahead of the second
    // one's note-on.
    std::stable_sort (midi.begin(), midi.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    return midi;
}

juce::MemoryBlock readState (const juce::File& f)
{
    const auto path = f.getFullPathName();
    juce::MemoryBlock data;

    if (! f.existsAsFile())
        throw RenderError { "state file " + path + " does not exist" };

    if (! f.loadFileAsData (data))
        throw RenderError { "cannot read state file " + path };

    // Refused because run takes an empty block to mean that no state was given, and would skip it
    // without a word.
    if (data.isEmpty())
        throw RenderError { "state file " + path + " is empty" };

    return data;
}

// Turns a failed lookup into a RenderError, so that callers can use the result without a null
// check.
juce::AudioProcessorParameter& hostedParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    auto* p = host::findParameter (plugin, id);

    if (p == nullptr)
        throw RenderError { "the plug-in has no parameter '" + id + "'" };

    return *p;
}

// A preset sets the parameters it names, each clamped into its range, as loading it in the
// editor does; a file that is not a preset changes nothing.
void applyPreset (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    const auto xml = file.existsAsFile() ? juce::parseXML (file) : nullptr;

    if (xml == nullptr || ! xml->hasTagName (orvane::parameterTreeType))
        throw RenderError { "cannot read " + file.getFullPathName() + " as an Orvane preset" };

    for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        // A negative index means the table has no such parameter; the element is skipped and the
        // rest of the preset still applies.
        const int index = parameterIndex (child->getStringAttribute ("id").toStdString());

        if (index >= 0)
        {
            const auto& spec = parameterTable()[static_cast<size_t> (index)];
            // A missing value attribute falls back to the default here, and a value that is not
            // finite does so on the next line, before it is normalised to the 0..1 that setValue
            // expects.
            const auto value = static_cast<float> (child->getDoubleAttribute ("value", spec.defaultValue));
            hostedParameter (plugin, spec.id).setValue (normalisedFor (spec, std::isfinite (value) ? value : spec.defaultValue));
        }
    }
}

// Today's four columns first (scripts read them), then the range and the unit.
void listParameters (juce::AudioPluginInstance& plugin)
{
    for (auto* p : plugin.getParameters())
    {
        const auto id = host::stringIdOf (*p);
        const int index = parameterIndex (id.toStdString());
        // A hosted parameter outside the table is still listed, with the range 0..1 and a unit
        // judged from its steps: boolean or two steps make a switch, the rest a fraction.
        const auto* spec = index >= 0 ? &parameterTable()[static_cast<size_t> (index)] : nullptr;
        const auto range = spec != nullptr ? render::rangeText (*spec) : juce::String ("0..1");
        const auto unit = spec != nullptr ? render::unitText (*spec) : juce::String (p->isBoolean() || p->getNumSteps() == 2 ? "switch" : "fraction");

        std::printf ("%d\t%s\t%s\t%s\t%s\t%s\n", p->getParameterIndex(), id.toRawUTF8(), p->getName (1024).toRawUTF8(),
                     p->getText (p->getDefaultValue(), 1024).toRawUTF8(), range.toRawUTF8(), unit.toRawUTF8());
    }
}

void writeBinary (const juce::File& target, const juce::MemoryBlock& data)
{
    // The data goes to a temporary file first and replaces the target only when fully written, so
    // a failed write leaves an existing target as it was.
    juce::TemporaryFile temp (target);

    if (! temp.getFile().replaceWithData (data.getData(), data.getSize()) || ! temp.overwriteTargetFileWithTemporary())
        throw RenderError { "cannot write " + target.getFullPathName() };
}

// Sends each lane's value for the coming block through the hosted parameter, as a host's
// automation does, and only when it changes.
class AutomationPlayer
{
public:
    // The lanes are kept by reference, so the options they come from must outlive the player.
    // Looking up each parameter here makes an unknown ID fail before the first block is rendered.
    AutomationPlayer (juce::AudioPluginInstance& plugin, const std::vector<render::AutomationLane>& l, const host::RenderSettings& s)
        : lanes (l), settings (s)
    {
        for (const auto& lane : lanes)
            targets.push_back (&hostedParameter (plugin, lane.id));

        // An empty optional differs from every real value, so a lane's first value is sent even if
        // the parameter already has it.
        sent.assign (lanes.size(), std::nullopt);
    }

    void beforeBlock (juce::int64 blockStart)
    {
        // A lane without a value for this block leaves its parameter alone. One that holds 0.5
        // over ten blocks calls setValue once, on the first of them.
        for (size_t i = 0; i < lanes.size(); ++i)
            if (const auto v = lanes[i].valueForBlock (blockStart, settings.blockSize, settings.sampleRate); v && v != sent[i])
            {
                targets[i]->setValue (*v);
                sent[i] = v;
            }
    }

private:
    const std::vector<render::AutomationLane>& lanes;
    host::RenderSettings settings;
    std::vector<juce::AudioProcessorParameter*> targets;
    std::vector<std::optional<float>> sent;
};

// On a terminal one line that counts up in place; elsewhere (with --progress) a line every
// tenth, so that a log stays readable.
class ProgressLine
{
public:
    ProgressLine (const render::RenderOptions& o, double seconds)
        : onTerminal (ORVANE_ISATTY (stderr) != 0),
          shown (! o.quiet && (o.progress || (onTerminal && seconds > progressAboveSeconds)))
    {
    }

    void update (double done)
    {
        const int percent = static_cast<int> (done * 100.0);
        // At 0.37 done a terminal shows 37, while a log gets 30 and then nothing more until 40.
        const int step = onTerminal ? percent : percent / logStepPercent * logStepPercent;

        if (! shown || step == lastShown)
            return;

        // The carriage return rewrites the same terminal line, and the fixed width of three digits
        // makes each number cover the last.
        std::fprintf (stderr, onTerminal ? "\rrendering %3d%%" : "rendering %3d%%\n", step);
        std::fflush (stderr);
        lastShown = step;
    }

    // The terminal line has no line break of its own; without this one the next message would
    // continue on it.
    void end() const
    {
        if (shown && onTerminal)
            std::fprintf (stderr, "\n");
    }

private:
    static constexpr int logStepPercent = 10;
    // Must stay declared before shown, whose initialiser reads it: members are initialised in the
    // order of declaration.
    const bool onTerminal;
    const bool shown;
    int lastShown = -1;
};

void warnAboutLateAutomation (const render::RenderOptions& o, double seconds)
{
    for (const auto& lane : o.automation)
        if (lane.lastSeconds() >= seconds)
            printWarning ("--automate " + lane.id + " has points at or after the end of the render (" + juce::String (seconds, 2)
                          + " s); they are not reached");
}

// The input, MIDI and state files are read before the plug-in is loaded, so a bad file fails
// early. The input comes first because it may change the sample rate and channel count that the
// later steps use.
int run (render::RenderOptions& o)
{
    std::unique_ptr<render::RenderInput> input;

    // Listing needs no audio, so input stays null in that mode; the return after listParameters
    // keeps it from being used.
    if (! o.listParams)
        input = openInput (o);

    const auto midi = readMidi (o);
    const auto state = o.stateFile != juce::File() ? readState (o.stateFile) : juce::MemoryBlock();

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
        throw RenderError { loaded.error };

    auto& plugin = *loaded.instance;

    if (o.listParams)
    {
        listParameters (plugin);
        return render::exitOk;
    }

    if (! host::prepareInstance (plugin, settings))
        throw RenderError { "the plug-in refuses " + juce::String (o.channels) + "-channel input and output" };

    // State, preset and single parameters are applied in this order, so the later one wins where
    // they overlap: a --param value replaces the one its preset set.
    if (! state.isEmpty())
    {
        host::setComponentState (plugin, state);
        std::printf ("state applied: %d bytes\n", static_cast<int> (state.getSize()));
    }

    if (o.presetFile != juce::File())
        applyPreset (plugin, o.presetFile);

    for (const auto& a : o.params)
        hostedParameter (plugin, a.id).setValue (a.normalised);

    const auto total = input->lengthInSamples();
    const double seconds = static_cast<double> (total) / o.sampleRate;
    warnAboutLateAutomation (o, seconds);

    AutomationPlayer automation (plugin, o.automation, settings);
    std::unique_ptr<render::WavOutput> output;

    // Created before rendering, so that a folder that cannot be written is reported before any
    // block is processed.
    if (o.outputFile != juce::File())
        output = std::make_unique<render::WavOutput> (o.outputFile, o.sampleRate, o.channels);

    ProgressLine progress (o, seconds);

    // The callbacks hold references to the locals above, which must live until renderStream
    // returns. Without an output file writeOutput stays unset.
    host::BlockStream stream;
    stream.readInput = [&] (juce::AudioBuffer<float>& block, int n) { input->read (block, o.channels, n); };
    stream.beforeBlock = [&] (juce::int64 start) { automation.beforeBlock (start); };
    stream.progress = [&] (double done) { progress.update (done); };

    if (output != nullptr)
        stream.writeOutput = [&] (const juce::AudioBuffer<float>& block, int n) { output->write (block, n); };

    try
    {
        host::renderStream (plugin, settings, total, midi, stream);
    }
    catch (...)
    {
        // Ends the progress line first, so that the error printed in main starts on a line of its
        // own.
        progress.end();
        throw;
    }

    progress.end();
    plugin.releaseResources();

    // Asked for after the render, once automation has sent its last values. If this write fails it
    // throws before finish, and the WAV is not renamed to its target.
    if (o.saveStateFile != juce::File())
        writeBinary (o.saveStateFile, host::componentState (plugin));

    if (output != nullptr)
    {
        output->finish();
        std::printf ("wrote %s (%d channels, %.2f s at %g Hz)\n", o.outputFile.getFullPathName().toRawUTF8(), o.channels,
                     seconds, o.sampleRate);
    }

    return render::exitOk;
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
        return render::exitUsage;
    }

    if (parsed.options.help)
    {
        std::printf ("%s", render::usageText().toRawUTF8());
        return render::exitOk;
    }

    // Has to outlive everything run creates, the plug-in included, and so is declared outside the
    // try block. Usage errors and the help text return before it and do not start the framework.
    const juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        return run (parsed.options);
    }
    catch (const RenderError& e)
    {
        printError (e.message);
        return e.exitCode;
    }
}
