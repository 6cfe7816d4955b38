/*
 * Turns the argument list into a RenderOptions, or into one message saying what is wrong.
 * parseCommandLine walks the arguments once from left to right and stops at the first error;
 * helpers take the structured values and return an empty string for success. Parameter IDs and
 * values are resolved against the parameter table on the way, so the options carry normalised
 * values. Rules that involve several options are checked after the loop, when order no longer
 * matters. Paths become File objects here but are not opened.
 */
#include "RenderOptions.h"

#include "ParameterArguments.h"

#include <cmath>

namespace orvane::render
{
namespace
{
// These limits feed both the checks and the error messages, so changing one here keeps the two in
// step.
constexpr double maxSeconds = 3600.0;
constexpr double minSampleRate = 8000.0;
constexpr double maxSampleRate = 768000.0;
constexpr int maxBlockSize = 65536;
// The names have to match those makeSignal tests for. A kind added here alone would pass the check
// and then render as silence.
const juce::StringArray signalKinds { "noise", "sine", "impulse", "sweep", "silence", "demo" };

// Reads the number as a double and accepts it if it has no fractional part, leaving `out`
// untouched on failure. The bound of 1e9 lies inside the range of int, so the cast below cannot
// overflow; infinity fails the bound, and NaN fails the comparison with its own floor.
bool parseInteger (const juce::String& text, int& out)
{
    double d = 0.0;

    if (! parseNumber (text, d) || d != std::floor (d) || std::abs (d) > 1.0e9)
        return false;

    out = static_cast<int> (d);
    return true;
}

// Returns an empty string for a usable kind. The part before the colon is the name, and without a
// colon the whole text is, so "sine:440" and "sine" both get past the name test.
juce::String checkSignal (const juce::String& kind)
{
    const auto name = kind.upToFirstOccurrenceOf (":", false, false);

    if (! signalKinds.contains (name))
        return "unknown signal '" + kind + "' (expected noise, sine:FREQ, impulse, sweep, silence or demo)";

    // A bare "sine" has to be caught here, since it has no frequency to fall back on. The options
    // keep the text as typed, and makeSignal extracts the frequency from it again.
    if (name == "sine")
    {
        double f = 0.0;

        if (! kind.contains (":") || ! parseNumber (kind.fromFirstOccurrenceOf (":", false, false), f) || f <= 0.0)
            return "sine needs a positive frequency, as in sine:440";
    }

    return {};
}

// The table's row for an ID, or an error naming the unknown ID.
juce::String findSpec (const juce::String& id, const ParamSpec*& spec)
{
    const int index = parameterIndex (id.toStdString());

    if (index < 0)
        return "unknown parameter ID '" + id + "' (see --list-params)";

    // `spec` is set on success alone, so callers have to test the returned error before they
    // dereference it.
    spec = &parameterTable()[static_cast<size_t> (index)];
    return {};
}

// Splits at the first '=', so any later one belongs to the value: "a=b=c" gives the ID "a" and the
// value "b=c". The value is kept as typed, apart from outer spaces, next to its normalised form.
juce::String parseParam (const juce::String& text, ParamAssignment& out)
{
    if (! text.contains ("="))
        return "--param needs ID=VALUE, got '" + text + "'";

    out.id = text.upToFirstOccurrenceOf ("=", false, false).trim();
    out.asGiven = text.fromFirstOccurrenceOf ("=", false, false).trim();
    const ParamSpec* spec = nullptr;

    if (auto error = findSpec (out.id, spec); error.isNotEmpty())
        return error;

    return parseParameterValue (*spec, out.asGiven, out.normalised);
}

// `what` names the option at the start of the error, which lets --automate and --note share this
// check. Zero is a valid time: the start of the render.
juce::String parseSeconds (const juce::String& text, const juce::String& what, double& out)
{
    if (! parseNumber (text, out) || out < 0.0)
        return what + " needs a time in seconds (0 or more), got '" + text + "'";

    return {};
}

// Builds one lane from text such as "x=1@0,4@2": ID "x", with value 1 at 0 s and value 4 at 2 s,
// each value normalised through the parameter's own row. `earlier` holds the lanes already
// accepted. On an error `out` may be partly filled, and the caller drops it.
juce::String parseAutomation (const juce::String& text, const std::vector<AutomationLane>& earlier, AutomationLane& out)
{
    const auto syntax = "--automate needs ID=VALUE@SECONDS[,VALUE@SECONDS...], got '" + text + "'";

    if (! text.contains ("="))
        return syntax;

    out.id = text.upToFirstOccurrenceOf ("=", false, false).trim();
    const ParamSpec* spec = nullptr;

    if (auto error = findSpec (out.id, spec); error.isNotEmpty())
        return error;

    // One lane per parameter means the time-order check below sees all of its points; two lanes
    // for one ID could contradict each other.
    for (const auto& lane : earlier)
        if (lane.id == out.id)
            return "--automate " + out.id + " is given twice: list all its points in one option";

    const auto what = "--automate " + out.id;

    // Commas separate points before anything else is looked at, so a value cannot contain one. A
    // stray comma at the end yields an empty point, which fails the '@' test.
    for (const auto& point : juce::StringArray::fromTokens (text.fromFirstOccurrenceOf ("=", false, false), ",", ""))
    {
        if (! point.contains ("@"))
            return syntax;

        AutomationPoint p;
        // The last '@' separates value from time, so a choice name may itself contain one: "a@b@2"
        // means the value "a@b" at 2 s.
        const auto value = point.upToLastOccurrenceOf ("@", false, false).trim();

        if (auto error = parseSeconds (point.fromLastOccurrenceOf ("@", false, false), what, p.seconds); error.isNotEmpty())
            return error;

        if (auto error = parseParameterValue (*spec, value, p.normalised); error.isNotEmpty())
            return error;

        // Only a step back in time is refused. Two points at the same time pass and keep the order
        // in which they were typed.
        if (! out.points.empty() && p.seconds < out.points.back().seconds)
            return what + ": the points must come in time order (" + juce::String (p.seconds) + " s follows "
                   + juce::String (out.points.back().seconds) + " s)";

        out.points.push_back (p);
    }

    return {};
}

juce::String parseNote (const juce::String& text, NoteSpec& out)
{
    if (! text.contains ("@"))
        return "--note needs NUMBER@SECONDS[:DURATION], got '" + text + "'";

    const auto number = text.upToFirstOccurrenceOf ("@", false, false);
    const auto timing = text.fromFirstOccurrenceOf ("@", false, false);

    if (! parseInteger (number, out.note))
        return "--note needs a whole note number before the @, got '" + number + "'";

    if (out.note < 0 || out.note > 127)
        return "note " + number.trim() + " is out of range 0..127";

    if (auto error = parseSeconds (timing.upToFirstOccurrenceOf (":", false, false), "--note " + number.trim(),
                                   out.startSeconds);
        error.isNotEmpty())
        return error;

    // The duration is optional, but a colon commits the user to one: "60@1:" is an error, not a
    // request for the default.
    if (timing.contains (":")
        && (! parseNumber (timing.fromFirstOccurrenceOf (":", false, false), out.durationSeconds)
            || out.durationSeconds <= 0.0))
        return "--note " + number.trim() + " needs a duration in seconds above 0 after the ':', got '"
               + timing.fromFirstOccurrenceOf (":", false, false) + "'";

    return {};
}

// Resolves a relative path against the working directory, as a shell user expects; getChildFile
// returns an absolute path as it is.
juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

// `args` must not include the program name, because each element is taken as an option or as the
// value of the one before. Repeating a single-valued option replaces its earlier value, while
// --param, --automate and --note add to their lists. The options are meaningful only when `error`
// is empty.
ParseResult parseCommandLine (const juce::StringArray& args)
{
    ParseResult r;
    auto& o = r.options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Takes the next argument whatever it looks like, so "--ppq -1" reaches the range check
        // with its minus sign. Advancing `i` keeps the loop from reading the value as an option;
        // at the end of the list it sets the error, and the caller just returns.
        const auto needsValue = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= args.size())
            {
                r.error = arg + " needs a value";
                return false;
            }

            value = args[++i];
            return true;
        };

        juce::String v;
        double number = 0.0;

        // --help and --list-params set a flag and let the loop go on, so a bad argument beside
        // them is still reported as an error.
        if (arg == "--help" || arg == "-h")          o.help = true;
        else if (arg == "--list-params")             o.listParams = true;
        else if (arg == "--playing")                 o.playing = true;
        else if (arg == "--offline")                 o.offline = true;
        else if (arg == "--quiet")                   o.quiet = true;
        else if (arg == "--progress")                o.progress = true;
        else if (arg == "--plugin")                  { if (! needsValue (v)) return r; o.plugin = fileArgument (v); }
        else if (arg == "--in")                      { if (! needsValue (v)) return r; o.inputFile = fileArgument (v); }
        else if (arg == "--out")                     { if (! needsValue (v)) return r; o.outputFile = fileArgument (v); }
        else if (arg == "--state")                   { if (! needsValue (v)) return r; o.stateFile = fileArgument (v); }
        else if (arg == "--save-state")              { if (! needsValue (v)) return r; o.saveStateFile = fileArgument (v); }
        else if (arg == "--preset")                  { if (! needsValue (v)) return r; o.presetFile = fileArgument (v); }
        else if (arg == "--midi")                    { if (! needsValue (v)) return r; o.midiFile = fileArgument (v); }
        else if (arg == "--signal")
        {
            if (! needsValue (v)) return r;
            // The assignment inside the condition stores the helper's result: an empty string
            // clears the way, anything else is already in place as the error to return.
            if ((r.error = checkSignal (v)).isNotEmpty()) return r;
            o.signal = v;
        }
        else if (arg == "--seconds" || arg == "--sr" || arg == "--tempo" || arg == "--ppq")
        {
            if (! needsValue (v)) return r;

            if (! parseNumber (v, number))
            {
                r.error = arg + " needs a number, got '" + v + "'";
                return r;
            }

            // Zero is refused for --seconds and --tempo but allowed for --ppq, where it means the
            // start of the song. Both ends of the --sr range are accepted.
            if (arg == "--seconds" && (number <= 0.0 || number > maxSeconds))
                r.error = "--seconds must be above 0 and at most " + juce::String (maxSeconds);
            else if (arg == "--sr" && (number < minSampleRate || number > maxSampleRate))
                r.error = "--sr must lie between " + juce::String (minSampleRate) + " and " + juce::String (maxSampleRate);
            else if (arg == "--tempo" && (number <= 0.0 || number > 999.0))
                r.error = "--tempo must lie between 0 and 999 BPM";
            else if (arg == "--ppq" && number < 0.0)
                r.error = "--ppq must not be negative";

            if (r.error.isNotEmpty())
                return r;

            // Values are stored after the range checks, so a refused number does not reach the
            // options. The extra flag tells a typed 48000 from the default 48000; --channels below
            // keeps one for the same reason.
            if (arg == "--seconds") o.seconds = number;
            else if (arg == "--sr") { o.sampleRate = number; o.sampleRateGiven = true; }
            else if (arg == "--tempo") o.bpm = number;
            else o.ppq = number;
        }
        else if (arg == "--channels" || arg == "--block")
        {
            if (! needsValue (v)) return r;
            int n = 0;

            if (! parseInteger (v, n))
                r.error = arg + " needs a whole number, got '" + v + "'";
            else if (arg == "--channels" && n != 1 && n != 2)
                r.error = "--channels must be 1 or 2";
            else if (arg == "--block" && (n < 1 || n > maxBlockSize))
                r.error = "--block must lie between 1 and " + juce::String (maxBlockSize);

            if (r.error.isNotEmpty())
                return r;

            if (arg == "--channels") { o.channels = n; o.channelsGiven = true; }
            else o.blockSize = n;
        }
        else if (arg == "--param")
        {
            if (! needsValue (v)) return r;
            ParamAssignment a;
            if ((r.error = parseParam (v, a)).isNotEmpty()) return r;
            o.params.push_back (a);
        }
        else if (arg == "--automate")
        {
            if (! needsValue (v)) return r;
            AutomationLane lane;
            // The lane joins the list after parsing, so the duplicate test compares it with
            // earlier lanes and not with itself.
            if ((r.error = parseAutomation (v, o.automation, lane)).isNotEmpty()) return r;
            o.automation.push_back (lane);
        }
        else if (arg == "--note")
        {
            if (! needsValue (v)) return r;
            NoteSpec n;
            if ((r.error = parseNote (v, n)).isNotEmpty()) return r;
            o.notes.push_back (n);
        }
        else
        {
            r.error = "unknown option '" + arg + "' (see --help)";
            return r;
        }
    }

    // Help and the parameter list need neither input nor output, so they leave before the rules
    // below can object.
    if (o.help || o.listParams)
        return r;

    // A default-constructed File stands for an option that was not given. Exactly one source is
    // required, while --save-state counts as an output by itself, so a run may omit --out.
    if (o.inputFile != juce::File() && o.signal.isNotEmpty())
        r.error = "give either --in or --signal, not both";
    else if (o.inputFile == juce::File() && o.signal.isEmpty())
        r.error = "nothing to render: give --in FILE.wav or --signal KIND";
    else if (o.outputFile == juce::File() && o.saveStateFile == juce::File())
        r.error = "no output: give --out FILE.wav";

    return r;
}

// The defaults and limits in this text are typed by hand. A change to RenderOptions' initial
// values, to the limits at the top or to defaultSecondsFor has to be repeated here.
juce::String usageText()
{
    return juce::String::fromUTF8 (R"(orvane-render: renders audio through a VST3 plug-in, block by block, as a DAW would.

Usage: orvane-render (--in FILE.wav | --signal KIND) --out FILE.wav [options]

Input
  --in FILE.wav           audio file to process (WAV or AIFF), at its own sample rate and
                          length: --sr and --seconds are ignored with a warning. A file that
                          holds fewer frames than its header announces (a cut-short copy) is
                          refused: nothing is rendered
  --signal KIND           generated input: noise, sine:FREQ, impulse, sweep, silence, demo
  --seconds S             length of a generated signal (default 2, demo 6; at most 3600)
  --sr RATE               sample rate of a generated signal (default 48000)
  --channels 1|2          channel count (default 2; a file keeps its own, at most 2)
Output
  --out FILE.wav          32-bit float WAV; written under a temporary name, renamed when done.
                          If the disk fills, the render stops with an error and leaves no file
  --block N               block size (default 512)
Plug-in
  --plugin PATH           the .vst3 bundle (default: Orvane.vst3 built beside this tool)
  --param ID=VALUE        set a parameter before the first block, in its own units
                          (a choice by index or by name, a switch as 0/1); repeatable
  --automate ID=VALUE@SECONDS[,VALUE@SECONDS...]
                          move a parameter during the render, as a host's automation does, and
                          through the same path: each value lands on the block that contains
                          its time; between two points the parameter moves in even steps of its
                          normalised value, one step a block (so a logarithmic parameter such as
                          center moves in even steps of pitch); before the first point it keeps
                          its value, after the last it holds. Values as for --param, times in
                          seconds, in order; repeatable, once per parameter
  --state FILE            set the component state (as a VST3 host stores it) before rendering;
                          an empty or unreadable file is refused. The tool reports the bytes it
                          gave ("state applied: N bytes"); a state the plug-in does not accept
                          is ignored by the plug-in, as in a DAW
  --save-state FILE       write the component state after rendering
  --preset FILE           load a .orvane preset before rendering (after --state, before --param)
  --list-params           list the parameters, one a line, tab-separated: index, ID, name,
                          default text, range (in the units --param takes) and unit (Hz, ms,
                          %, fraction for 0..1, switch, integer, "choice: ..." with the
                          choices, or - for a plain number)
Host
  --tempo BPM             host tempo (default 120)
  --playing               the host transport is playing
  --ppq START             song position in quarter notes at the start (default 0)
  --offline               render non-realtime, as a DAW's export does
  --note N@S[:D]          MIDI note N (0..127) at S seconds for D seconds (default 0.5); repeatable
  --midi FILE.mid         MIDI notes from a standard MIDI file
Other
  --progress              show the progress line even when stderr is not a terminal
  --quiet                 no progress line (otherwise shown on a terminal for renders over 5 s)
  --help                  this text

Input, processing and output stream block by block: memory stays the same whatever the
length. Exit status: 0 when the render is written, 1 when it fails, 2 for a wrong command line.
)");
}
} // namespace orvane::render
