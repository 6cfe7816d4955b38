/*
 * Turns the argument list into a SnapshotOptions or the first error text, and builds the help from
 * the same table. parseCommandLine walks the arguments from left to right, looks each name up in
 * optionTable and hands its value to that row's handler, which writes to the options and returns
 * an error text, empty when the value is good. The first error ends the walk, so the options are
 * complete only when the error is empty. Checks that depend on the whole line, such as a missing
 * output, wait until the loop is over.
 */
#include "SnapshotOptions.h"

#include "OpenTargets.h"

#include <functional>
#include <vector>

namespace orvane::snapshot
{
namespace
{
// The highest index accepted is one less than the count: 9 for themes, 6 for palettes. The help
// rows spell these ranges out as text, so change them together.
constexpr int themeCount = 10;
constexpr int spectroPaletteCount = 7;

// The generated inputs of the shared test signals, checked here so that a typo fails at once.
const juce::StringArray signalKinds { "noise", "sine", "impulse", "sweep", "silence", "demo" };

// Leaves `out` alone on failure. " -12 " gives -12, while "+5", "1.5" and a lone "-" are refused.
bool parseWhole (const juce::String& text, int& out)
{
    const auto t = text.trim();
    const auto digits = t.startsWithChar ('-') ? t.substring (1) : t;

    // Nine digits at most, because 999999999 fits a 32-bit int and a ten-digit number might not.
    if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
        return false;

    out = t.getIntValue();
    return true;
}

// `out` is written before the range check: "--ticks 3000" stores 3000 and then returns the error,
// so a caller must not use the value without looking at the text.
juce::String wholeInRange (const juce::String& option, const juce::String& text, int low, int high, int& out)
{
    if (! parseWhole (text, out))
        return option + " needs a whole number, got '" + text + "'";

    if (out < low || out > high)
        return option + " must lie between " + juce::String (low) + " and " + juce::String (high);

    return {};
}

// "X,Y" in whole editor units.
bool parsePair (const juce::String& text, UnitPoint& out)
{
    // Splits at the first comma, so "3,4,5" fails on "4,5". `x` may already be set when `y` fails.
    // Negative numbers pass, since a drag may go left or up; points are held against the editor's
    // bounds later.
    return text.contains (",") && parseWhole (text.upToFirstOccurrenceOf (",", false, false), out.x)
           && parseWhole (text.fromFirstOccurrenceOf (",", false, false), out.y);
}

// The pointer is in one place: a second use of a pointer option is refused.
template <typename Value>
juce::String once (const juce::String& option, const std::optional<Value>& field)
{
    return field.has_value() ? option + " may be given once" : juce::String();
}

juce::String parseHover (const juce::String& text, std::optional<UnitPoint>& out)
{
    if (auto error = once ("--hover", out); error.isNotEmpty())
        return error;

    // Parsed into a local, so that `out` stays empty, and counts as not given, until both numbers
    // are good.
    UnitPoint at;

    if (! parsePair (text, at))
        return "--hover needs X,Y in whole editor units, got '" + text + "'";

    out = at;
    return {};
}

juce::String parsePress (const juce::String& text, std::optional<HeldPress>& out)
{
    if (auto error = once ("--press", out); error.isNotEmpty())
        return error;

    HeldPress press;
    const bool dragged = text.contains (":");

    // Without a colon the first call gets the whole text, so both forms share it. "10,20:5,-3"
    // gives at 10,20 and drag 5,-3; "10,20:" is refused, because the colon promises a drag.
    if (! parsePair (text.upToFirstOccurrenceOf (":", false, false), press.at)
        || (dragged && ! parsePair (text.fromFirstOccurrenceOf (":", false, false), press.drag)))
        return "--press needs X,Y or X,Y:DX,DY in whole editor units, got '" + text + "'";

    out = press;
    return {};
}

juce::String checkSignal (const juce::String& kind)
{
    const auto name = kind.upToFirstOccurrenceOf (":", false, false);

    if (! signalKinds.contains (name))
        return "unknown signal '" + kind + "' (expected noise, sine:FREQ, impulse, sweep, silence or demo)";

    // Text that is no number reads as 0, so a bare "sine" and "sine:abc" are refused here along
    // with zero and negative frequencies.
    if (name == "sine" && kind.fromFirstOccurrenceOf (":", false, false).getDoubleValue() <= 0.0)
        return "sine needs a positive frequency, as in sine:440";

    return {};
}

juce::File fileArgument (const juce::String& path)
{
    // A relative path starts from the working directory; an absolute one is taken as it is.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// One row an option: its name, the value it takes (empty for a switch), its help line, and
// what it does to the options (an error text, empty when the value is good).
struct Option
{
    const char* name;
    // Must point to an empty string for a switch, never be null: the parser reads its first
    // character to decide whether the next argument belongs to the option.
    const char* value;
    const char* help;
    std::function<juce::String (SnapshotOptions&, const juce::String&)> apply;
};

const std::vector<Option>& optionTable()
{
    // Built on the first call and kept until the program ends, so the pointers findOption returns
    // stay valid. The rows appear in the help in this order.
    static const std::vector<Option> table {
        { "--out", "FILE.png", "the picture; written under a temporary name, renamed when done",
          [] (auto& o, auto& v) { o.outputFile = fileArgument (v); return juce::String(); } },
        { "--ticks", "N", "editor timer ticks (16 ms each, audio fed on each) before the picture (default 30)",
          [] (auto& o, auto& v) { return wholeInRange ("--ticks", v, 0, maxTicks, o.ticks); } },
        { "--scale", "PCT", "picture scale in percent; at 100 one editor unit is one pixel (default 100)",
          [] (auto& o, auto& v) { return wholeInRange ("--scale", v, minScalePct, maxScalePct, o.scalePct); } },
        { "--signal", "KIND", "audio fed while the editor runs: noise, sine:FREQ, impulse, sweep, silence, demo (default)",
          [] (auto& o, auto& v)
          {
              auto error = checkSignal (v);
              o.signal = v;
              return error;
          } },
        { "--param", "ID=VALUE", "set a parameter in its own units (a choice by index or name, a switch 0/1); repeatable",
          [] (auto& o, auto& v)
          {
              // Only the "=" is checked here. Repeats add up, and the assignments are applied in
              // this order, so a later one for the same parameter wins.
              o.params.add (v);
              return v.contains ("=") ? juce::String() : "--param needs ID=VALUE, got '" + v + "'";
          } },
        { "--state", "FILE", "component state as a VST3 host stores it (orvane-render --save-state writes one)",
          [] (auto& o, auto& v) { o.stateFile = fileArgument (v); return juce::String(); } },
        { "--preset", "FILE", "load a .orvane preset file",
          [] (auto& o, auto& v) { o.presetFile = fileArgument (v); return juce::String(); } },
        { "--theme", "N", "colour theme 0-9",
          [] (auto& o, auto& v)
          {
              // The optional needs a plain int to parse into. Once set, it tells a chosen theme 0
              // from no choice at all, which leaves the state's own theme in force.
              int n = 0;
              auto error = wholeInRange ("--theme", v, 0, themeCount - 1, n);
              o.theme = n;
              return error;
          } },
        { "--spectro", "N", "spectrogram palette 0-6",
          [] (auto& o, auto& v)
          {
              int n = 0;
              auto error = wholeInRange ("--spectro", v, 0, spectroPaletteCount - 1, n);
              o.spectro = n;
              return error;
          } },
        { "--drawer", "", "the modulation-matrix drawer open",
          [] (auto& o, auto&) { o.drawerOpen = true; return juce::String(); } },
        { "--eq-collapsed", "", "the EQ display collapsed",
          [] (auto& o, auto&) { o.eqCollapsed = true; return juce::String(); } },
        { "--open", "NAME[:N]", "open an overlay, menu or panel before the picture; repeatable",
          [] (auto& o, auto& v)
          {
              o.openTargets.add (v);
              return checkOpenTarget (v);
          } },
        { "--hover", "X,Y", "the mouse over that point (editor units) for the last ticks, for a hover look",
          [] (auto& o, auto& v) { return parseHover (v, o.hover); } },
        { "--press", "X,Y[:DX,DY]", "a left press held there (dragged by DX,DY if given), never released",
          [] (auto& o, auto& v) { return parsePress (v, o.press); } },
        { "--size", "", "print the editor's size in units and in pixels at --scale, then exit",
          [] (auto& o, auto&) { o.printSize = true; return juce::String(); } },
        { "--help", "", "this text",
          [] (auto& o, auto&) { o.help = true; return juce::String(); } },
    };
    return table;
}

// Compares the whole argument, case included, so "--out=a.png" is unknown: a value has to be an
// argument of its own.
const Option* findOption (const juce::String& name)
{
    for (const auto& option : optionTable())
        if (name == option.name)
            return &option;

    return nullptr;
}
} // namespace

ParseResult parseCommandLine (const juce::StringArray& args)
{
    ParseResult r;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto name = args[i] == "-h" ? juce::String ("--help") : args[i];
        const auto* option = findOption (name);

        if (option == nullptr)
        {
            r.error = "unknown option '" + args[i] + "' (see --help)";
            return r;
        }

        const bool takesValue = *option->value != 0;

        // The next argument is taken as the value even if it starts with a dash, otherwise
        // "--hover -5,3" could not reach its own check.
        if (takesValue && i + 1 >= args.size())
        {
            r.error = name + " needs a value (" + option->value + ")";
            return r;
        }

        // Steps `i` past the value, so that the loop does not read it as an option name.
        r.error = option->apply (r.options, takesValue ? args[++i] : juce::String());

        if (r.error.isNotEmpty())
            return r;
    }

    const auto& o = r.options;

    // Runs after the loop because options may come in any order. --help and --size excuse a
    // missing output, but one that is given must still be a .png.
    if (! o.help && ! o.printSize && o.outputFile == juce::File())
        r.error = "no output: give --out FILE.png (or --size)";
    else if (o.outputFile != juce::File() && ! o.outputFile.hasFileExtension ("png"))
        r.error = "--out must name a .png file";

    return r;
}

juce::String usageText()
{
    juce::String text = "orvane-snapshot: builds the plug-in and its editor in this process, feeds it audio, runs\n"
                        "the editor's timer and message loop for a number of ticks and writes a PNG of the editor.\n"
                        "Needs no display.\n\n"
                        "Usage: orvane-snapshot --out FILE.png [options]\n"
                        "       orvane-snapshot --size [options]\n\n";

    // Pads name and value to 22 columns so that the help texts line up; the longest label now,
    // "--press X,Y[:DX,DY]", takes 19. A longer one would not be cut but would push its help text
    // to the right.
    for (const auto& option : optionTable())
        text << "  " << (juce::String (option.name) + " " + option.value).paddedRight (' ', 22) << " " << option.help << "\n";

    // The tick count comes from its constant, but the 60 s and the exit codes are plain text and
    // must follow the constants in main.cpp.
    text << "\nThe state, the preset and the parameters are applied in that order; the theme, the\n"
            "palette, the drawer and the EQ options after them. The pointer acts on the deepest component\n"
            "under its point, in editor units at any scale, after --open and "
         << juce::String (pointerSettleTicks) << " ticks before the picture\n"
            "(before the first tick when there are fewer). Without --theme or --spectro the state's\n"
            "own choice holds, else the first theme and palette (never the user's settings). Exit\n"
            "status: 0 done, 1 failed, 2 bad command line, 3 the watchdog gave up (after 60 s).\n";
    return text;
}
} // namespace orvane::snapshot
