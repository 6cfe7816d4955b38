// The Windows build, checked from the Linux one: its binaries need nothing beyond Windows, and
// under Wine its render tool loads its bundle, shows the same parameters and renders the same
// audio as the Linux build does, and its editor paints as the Linux build's does.
#include "dsp/InstructionSet.h"
#include "processor/ParameterTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace
{
// Both builds run the same engine forms, chosen from the same processor, with the same block-rate
// math, so their renders agree to the bit; the bound leaves room for rounding alone.
constexpr double maxPeakDifferenceDb = -100.0;
constexpr double silenceDb = -60.0;
constexpr int toolTimeoutMs = 240000;

juce::File linuxArtefacts() { return juce::File (ORVANE_LINUX_ARTEFACTS); }
juce::File windowsArtefacts() { return juce::File (ORVANE_WINDOWS_ARTEFACTS); }
juce::File windowsBundle() { return windowsArtefacts().getChildFile ("VST3/Orvane.vst3"); }
juce::File windowsModule() { return windowsBundle().getChildFile ("Contents/x86_64-win/Orvane.vst3"); }
juce::File resources() { return juce::File (ORVANE_RESOURCES_DIR); }

// A path as a Windows program under Wine sees it: the root of the Linux file system is Z:.
juce::String windowsPath (const juce::File& f) { return "Z:" + f.getFullPathName().replaceCharacter ('/', '\\'); }

struct RunResult
{
    int exitCode = -1;
    juce::String output;
};

RunResult run (const juce::StringArray& args, int channels = juce::ChildProcess::wantStdOut)
{
    juce::ChildProcess process;
    RunResult r;

    if (! process.start (args, channels))
        return r;

    r.output = process.readAllProcessOutput().removeCharacters ("\r");
    process.waitForProcessToFinish (toolTimeoutMs);
    r.exitCode = static_cast<int> (process.getExitCode());
    return r;
}

// `environment` is empty or one VAR=value the tool is started with.
RunResult runLinuxTool (const juce::StringArray& args, const juce::String& environment = {})
{
    juce::StringArray command { "env" };

    if (environment.isNotEmpty())
        command.add (environment);

    command.addArray ({ linuxArtefacts().getChildFile ("orvane-render").getFullPathName(), "--plugin",
                        linuxArtefacts().getChildFile ("VST3/Orvane.vst3").getFullPathName(), "--quiet" });
    command.addArray (args);
    return run (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
}

// A Windows tool under Wine: quiet, in the run's own prefix, without the Mono and Gecko
// installers' prompts.
juce::StringArray wineCommand (const char* tool, const juce::String& prefix = ORVANE_WINE_PREFIX)
{
    return { "env", "WINEPREFIX=" + prefix, "WINEARCH=win64", "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=",
             ORVANE_WINE, windowsPath (windowsArtefacts().getChildFile (tool)) };
}

// The Windows tool is given the bundle folder, as a user would: it finds the module inside.
RunResult runWindowsTool (const juce::StringArray& args, const juce::String& environment = {})
{
    auto command = wineCommand ("orvane-render.exe");

    if (environment.isNotEmpty())
        command.insert (1, environment);   // after `env`: Wine hands its environment to the Windows process

    command.addArray ({ "--plugin", windowsPath (windowsBundle()), "--quiet" });
    command.addArray (args);
    return run (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
}

class WindowsBuild : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (windowsModule().existsAsFile()) << windowsModule().getFullPathName() << " was not built";
        ASSERT_TRUE (linuxArtefacts().getChildFile ("orvane-render").existsAsFile());
        folder = juce::File::createTempFile ("orvane-windows-test");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    juce::File folder;
};

// ----------------------------------------------------------------------------------------
// Windows' own libraries and nothing else: the compiler's runtime, threads and zlib are linked in.
const std::set<juce::String> windowsSystemDlls {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "d2d1.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll",
    "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "opengl32.dll", "rpcrt4.dll",
    "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "uxtheme.dll", "version.dll", "winhttp.dll",
    "wininet.dll", "winmm.dll", "ws2_32.dll", "wsock32.dll", "avrt.dll", "dsound.dll", "ksuser.dll", "mfplat.dll"
};

juce::StringArray importedDlls (const juce::File& binary)
{
    const auto dump = run ({ ORVANE_MINGW_OBJDUMP, "-p", binary.getFullPathName() });
    juce::StringArray dlls;

    for (const auto& line : juce::StringArray::fromLines (dump.output))
        if (line.trim().startsWith ("DLL Name:"))
            dlls.add (line.fromFirstOccurrenceOf ("DLL Name:", false, false).trim().toLowerCase());

    return dlls;
}

TEST_F (WindowsBuild, ItsBinariesImportOnlyWindowsSystemLibraries)
{
    for (const auto& binary : { windowsModule(), windowsArtefacts().getChildFile ("Standalone/Orvane.exe"),
                                windowsArtefacts().getChildFile ("orvane-render.exe") })
    {
        SCOPED_TRACE (binary.getFileName().toStdString());
        ASSERT_TRUE (binary.existsAsFile());
        const auto dlls = importedDlls (binary);

        // every module of this kind imports the kernel: without it the dump was not read
        EXPECT_TRUE (dlls.contains ("kernel32.dll")) << dlls.joinIntoString (" ");

        for (const auto& dll : dlls)
            EXPECT_TRUE (windowsSystemDlls.count (dll) == 1) << dll << " is not part of Windows";
    }
}

// ----------------------------------------------------------------------------------------
juce::StringArray parameterLines (const RunResult& r)
{
    auto lines = juce::StringArray::fromLines (r.output.trim());
    lines.removeEmptyStrings();
    return lines;
}

TEST_F (WindowsBuild, ShowsTheSameParametersAsTheLinuxBuild)
{
    const auto linuxRun = runLinuxTool ({ "--list-params" });
    const auto windowsRun = runWindowsTool ({ "--list-params" });
    ASSERT_EQ (linuxRun.exitCode, 0) << linuxRun.output;
    ASSERT_EQ (windowsRun.exitCode, 0) << windowsRun.output;

    const auto linuxLines = parameterLines (linuxRun), windowsLines = parameterLines (windowsRun);
    ASSERT_EQ (windowsLines.size(), linuxLines.size()) << windowsRun.output;

    // index, ID, name, default text, range, unit: every column the same
    for (int i = 0; i < linuxLines.size(); ++i)
        EXPECT_EQ (windowsLines[i], linuxLines[i]) << "line " << i;

    // and they are ours: every parameter of the table, once each, by its own ID and name
    std::set<std::string> ids;

    for (const auto& line : windowsLines)
    {
        const auto columns = juce::StringArray::fromTokens (line, "\t", {});
        const int index = orvane::parameterIndex (columns[1].toStdString());

        if (index >= 0)
        {
            ids.insert (columns[1].toStdString());
            EXPECT_EQ (columns[2].toStdString(), orvane::parameterTable()[static_cast<size_t> (index)].name);
        }
    }

    EXPECT_EQ (ids.size(), orvane::parameterTable().size());
}

// ----------------------------------------------------------------------------------------
// The editor, built in process by each build's snapshot tool and painted after the same ticks.
// Text is drawn by each system's own font rasteriser, and the spectrogram moves with time, so
// the places compared are fills and faces away from both.
struct Place
{
    const char* what;
    int x, y;
};

const Place editorPlaces[] {
    { "the lit x2 chain chip", 32, 70 },
    { "the x1 chip", 24, 26 },
    { "the top panel", 200, 130 },
    { "the centre knob's face", 250, 90 },
    { "the lower panel", 100, 420 },
    { "the lit LFO shape button", 466, 372 },
    { "the matrix tab's bar", 150, 590 },
};

constexpr int maxChannelDifference = 12;   // of 255: shading rounds differently, a wrong fill does not

TEST_F (WindowsBuild, DrawsItsEditorAsTheLinuxBuildDoes)
{
    const auto linuxPicture = folder.getChildFile ("linux.png"), windowsPicture = folder.getChildFile ("windows.png");
    const juce::StringArray common { "--signal", "noise", "--ticks", "30", "--theme", "0" };

    juce::StringArray linuxCommand { "env", "HOME=" + folder.getFullPathName(),
                                     linuxArtefacts().getChildFile ("orvane-snapshot").getFullPathName() };
    linuxCommand.addArray (common);
    linuxCommand.addArray ({ "--out", linuxPicture.getFullPathName() });
    const auto linuxRun = run (linuxCommand, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ASSERT_EQ (linuxRun.exitCode, 0) << linuxRun.output;

    // Wine's window code wants an X display even for an editor that is never shown: a private one,
    // with a prefix of its own, whose Wine desktop is started there (one started without a display
    // by another test would leave the editor's window code waiting)
    const auto prefix = folder.getChildFile ("prefix").getFullPathName();
    juce::StringArray windowsCommand { "bash", ORVANE_WITH_DISPLAY, "bash", "-c", "bash \"$0\" create \"$1\" && shift && exec \"$@\"",
                                       ORVANE_WINE_PREFIX_SCRIPT, prefix };
    windowsCommand.addArray (wineCommand ("orvane-snapshot.exe", prefix));
    windowsCommand.addArray (common);
    windowsCommand.addArray ({ "--out", windowsPath (windowsPicture) });
    const auto windowsRun = run (windowsCommand, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ASSERT_EQ (windowsRun.exitCode, 0) << windowsRun.output;

    const auto expected = juce::PNGImageFormat::loadFrom (linuxPicture);
    const auto actual = juce::PNGImageFormat::loadFrom (windowsPicture);
    ASSERT_TRUE (expected.isValid() && actual.isValid());
    ASSERT_EQ (actual.getBounds(), expected.getBounds());

    for (const auto& place : editorPlaces)
    {
        SCOPED_TRACE (place.what);
        const auto e = expected.getPixelAt (place.x, place.y), a = actual.getPixelAt (place.x, place.y);
        EXPECT_LE (std::abs (a.getRed() - e.getRed()), maxChannelDifference) << a.toString() << " vs " << e.toString();
        EXPECT_LE (std::abs (a.getGreen() - e.getGreen()), maxChannelDifference) << a.toString() << " vs " << e.toString();
        EXPECT_LE (std::abs (a.getBlue() - e.getBlue()), maxChannelDifference) << a.toString() << " vs " << e.toString();
    }

    // the places tell lit from unlit, so that a picture of one flat colour could not pass
    const auto lit = expected.getPixelAt (editorPlaces[0].x, editorPlaces[0].y);
    const auto unlit = expected.getPixelAt (editorPlaces[1].x, editorPlaces[1].y);
    EXPECT_GT (std::abs (lit.getGreen() - unlit.getGreen()), 4 * maxChannelDifference);
}

// ----------------------------------------------------------------------------------------
struct Setting
{
    const char* name;
    std::vector<const char*> args;   // paths given relative to the resources folder start with '@'
};

const Setting settings[] {
    { "Demo", { "--signal", "demo", "--preset", "@presets/Demo.orvane" } },
    // four stages with the global feedback and two clipped feedback slots; choices by index
    // (x4, DRY FB with Foldback, +-PHASER FB with Hard Clip)
    { "FourStagesWithFeedback", { "--signal", "noise", "--seconds", "3", "--param", "chainMode=2", "--param", "fbGlobal=80",
                                  "--param", "delay=2.5", "--param", "notches=24", "--param", "mxS1Dst=7", "--param",
                                  "mxS1Lfo=8", "--param", "mxS1Amt=60", "--param", "mxS2Dst=0", "--param", "mxS2Lfo=9",
                                  "--param", "mxS2Amt=50", "--param", "mxS2Rate=3" } },
    // 5 Hz in the x20 mode
    { "ShifterAt100Hz", { "--signal", "noise", "--seconds", "3", "--param", "fsShiftMode=0", "--param", "fsShift=5",
                          "--param", "fsFeedback=50", "--param", "fsWidth=100", "--param", "fsPhase=90" } },
    { "ThirtySixNotchesSwept", { "--signal", "noise", "--seconds", "3", "--param", "notches=36", "--param", "spread=80",
                                 "--automate", "center=150@0,9000@2.5" } },
};

// CTest's names show the setting rather than its bytes
void PrintTo (const Setting& s, std::ostream* os) { *os << s.name; }

class WindowsRender : public WindowsBuild, public testing::WithParamInterface<Setting>
{
};

juce::AudioBuffer<float> readWav (const juce::File& f)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (f.createInputStream().release(), true));
    juce::AudioBuffer<float> audio;

    if (reader != nullptr)
    {
        audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    }

    return audio;
}

double toDb (double gain) { return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity(); }

double peakDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    double peak = 0.0;

    for (int i = 0; i < a.getNumSamples(); ++i)
        peak = std::max (peak, std::abs (static_cast<double> (a.getSample (channel, i)) - b.getSample (channel, i)));

    return peak;
}

juce::AudioBuffer<float> swappedChannels (const juce::AudioBuffer<float>& stereo)
{
    juce::AudioBuffer<float> swapped (2, stereo.getNumSamples());
    swapped.copyFrom (0, 0, stereo, 1, 0, stereo.getNumSamples());
    swapped.copyFrom (1, 0, stereo, 0, 0, stereo.getNumSamples());
    return swapped;
}

// Renders a setting with both builds, in the given environment (empty, or a VAR=value that
// both processes get), and checks that they agree; returns the Linux render.
juce::AudioBuffer<float> expectSameRender (const juce::File& folder, const Setting& setting, const juce::String& environment)
{
    const auto linuxOut = folder.getChildFile ("linux.wav"), windowsOut = folder.getChildFile ("windows.wav");

    juce::StringArray linuxArgs, windowsArgs;

    for (const juce::String arg : setting.args)
    {
        const auto resource = resources().getChildFile (arg.substring (1));
        linuxArgs.add (arg.startsWith ("@") ? resource.getFullPathName() : arg);
        windowsArgs.add (arg.startsWith ("@") ? windowsPath (resource) : arg);
    }

    linuxArgs.addArray ({ "--out", linuxOut.getFullPathName() });
    windowsArgs.addArray ({ "--out", windowsPath (windowsOut) });

    const auto linuxRun = runLinuxTool (linuxArgs, environment);
    EXPECT_EQ (linuxRun.exitCode, 0) << linuxRun.output;
    const auto windowsRun = runWindowsTool (windowsArgs, environment);
    EXPECT_EQ (windowsRun.exitCode, 0) << windowsRun.output;

    const auto expected = readWav (linuxOut), actual = readWav (windowsOut);
    EXPECT_EQ (expected.getNumChannels(), 2);
    EXPECT_EQ (actual.getNumChannels(), 2);

    if (expected.getNumChannels() != 2 || actual.getNumChannels() != 2 || actual.getNumSamples() != expected.getNumSamples())
    {
        ADD_FAILURE() << "the renders differ in shape: " << actual.getNumSamples() << " and " << expected.getNumSamples() << " samples";
        return expected;
    }

    // the setting makes sound, and a different sound on each side, so that a swapped or
    // mono-summed Windows render could not pass
    EXPECT_GT (toDb (expected.getMagnitude (0, 0, expected.getNumSamples())), silenceDb);
    EXPECT_GT (toDb (peakDifference (expected, swappedChannels (expected), 0)), silenceDb);

    for (int channel = 0; channel < 2; ++channel)
    {
        const double difference = toDb (peakDifference (expected, actual, channel));
        std::printf ("%s %s, channel %d: peak difference %s\n", setting.name, environment.toRawUTF8(), channel,
                     std::isinf (difference) ? "none (exact)" : (juce::String (difference, 1) + " dBFS").toRawUTF8());
        EXPECT_LT (difference, maxPeakDifferenceDb) << "channel " << channel;
    }

    return expected;
}

TEST_P (WindowsRender, MatchesTheLinuxRender)
{
    expectSameRender (folder, GetParam(), {});
}

INSTANTIATE_TEST_SUITE_P (Settings, WindowsRender, testing::ValuesIn (settings),
                          [] (const testing::TestParamInfo<Setting>& info) { return std::string (info.param.name); });

// ----------------------------------------------------------------------------------------
// Each narrower form of the engine's hot loops works on Windows too: forced from outside in
// both processes, the Windows build renders what the Linux build renders in the same form, and
// the forcing reaches the plug-in (a render differs from the best form's by rounding).
} // namespace

namespace orvane
{
void PrintTo (InstructionSet s, std::ostream* os) { *os << instructionSetName (s); }
} // namespace orvane

namespace
{
class WindowsRenderPerInstructionSet : public WindowsBuild, public testing::WithParamInterface<orvane::InstructionSet>
{
};

TEST_P (WindowsRenderPerInstructionSet, MatchesTheLinuxRenderInTheSameForm)
{
    const auto set = GetParam();

    if (! orvane::isSupported (set) || set == orvane::bestInstructionSet())
        GTEST_SKIP() << "this processor's best form is " << orvane::instructionSetName (orvane::bestInstructionSet())
                     << "; the default renders check it";

    const juce::String environment = juce::String ("ORVANE_ISA=") + orvane::instructionSetName (set);
    bool formShowed = false;   // where two forms fuse the same operations, their renders can agree to the bit

    for (const auto* name : { "FourStagesWithFeedback", "ThirtySixNotchesSwept" })
    {
        const auto& setting = *std::find_if (std::begin (settings), std::end (settings),
                                             [name] (const Setting& s) { return std::strcmp (s.name, name) == 0; });
        SCOPED_TRACE (setting.name);
        const auto best = expectSameRender (folder, setting, {});
        const auto forced = expectSameRender (folder, setting, environment);
        ASSERT_EQ (forced.getNumSamples(), best.getNumSamples());

        double difference = 0.0;

        for (int channel = 0; channel < 2; ++channel)
            difference = std::max (difference, peakDifference (best, forced, channel));

        std::printf ("%s: %s against the best form: %.1f dBFS\n", setting.name, environment.toRawUTF8(), toDb (difference));
        formShowed = formShowed || difference > 0.0;
        EXPECT_LT (toDb (difference), maxPeakDifferenceDb + 40.0) << "the forms differ by more than rounding";
    }

    EXPECT_TRUE (formShowed) << "no render shows the forced form: it was not the one that ran";
}

INSTANTIATE_TEST_SUITE_P (Forms, WindowsRenderPerInstructionSet,
                          testing::Values (orvane::InstructionSet::baseline, orvane::InstructionSet::avx2),
                          [] (const testing::TestParamInfo<orvane::InstructionSet>& info)
                          { return std::string (orvane::instructionSetName (info.param)); });
} // namespace
