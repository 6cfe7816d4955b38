// The render tool as a user runs it: a child process with a command line.
#include "support/BuiltArtefacts.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/MeasuredChild.h"
#include "support/Spectrum.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct RunResult
{
    // Stays at -1 when the tool could not be started, which differs from success and from the
    // tool's own error code 1.
    int exitCode = -1;
    juce::String output;
};

// The extra arguments come last. A case can thus name a second --plugin after the built one, as
// the "not a plug-in" case does, or end the command line on an option that lacks its value.
juce::StringArray toolCommand (const juce::StringArray& extraArgs)
{
    juce::StringArray args { builtRenderTool().getFullPathName(), "--plugin", builtVst3().getFullPathName() };
    args.addArray (extraArgs);
    return args;
}

RunResult runTool (const juce::StringArray& extraArgs)
{
    const auto args = toolCommand (extraArgs);

    juce::ChildProcess process;
    RunResult r;

    // Both streams go into one string, so a test that counts lines sees errors and normal output
    // together.
    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return r;

    // Reading comes before waiting: it lasts until the child closes its output, whereas a child
    // whose pipe is full would block and never finish while it was waited for.
    r.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    r.exitCode = static_cast<int> (process.getExitCode());
    return r;
}

class RenderTool : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. The folder is new for each test,
    // which is why tests can count the files in it to find leftovers.
    void SetUp() override
    {
        ASSERT_TRUE (builtRenderTool().existsAsFile()) << "ORVANE_TEST_ARTEFACTS must name the folder of the render tool";
        folder = uniqueTemporaryFolder ("orvane-render-test");
        ASSERT_TRUE (folder.isDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File inFolder (const char* name) const { return folder.getChildFile (name); }

    juce::File folder;
};

std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& f)
{
    juce::WavAudioFormat wav;
    // The format takes over the released stream; `true` makes it delete the stream when it cannot
    // open a reader for it, and a reader that does open owns it from then on.
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (f.createInputStream().release(), true));
}

// A file that no reader opens gives an empty buffer with 0 channels and 0 samples, so compare the
// length before indexing into the result.
juce::AudioBuffer<float> readWav (const juce::File& f)
{
    const auto reader = openWav (f);
    juce::AudioBuffer<float> audio;

    if (reader != nullptr)
    {
        audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    }

    return audio;
}

bool writeWav (const juce::File& f, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::WavAudioFormat wav;
    // At 32 bits JUCE writes floating-point samples, so the file holds exactly the values of the
    // buffer and a test can compare a render with its input in memory. The writer completes the
    // file when it is destroyed on return, before the tool is started on it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (f.createOutputStream().release(), sampleRate,
                                                                          static_cast<unsigned int> (audio.getNumChannels()), 32, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Independent noise on each channel, so that a swapped or merged channel shows.
juce::AudioBuffer<float> stereoNoise (int samples)
{
    juce::AudioBuffer<float> audio (2, samples);

    for (int c = 0; c < 2; ++c)
    {
        // Fixed seeds, 1234 and 1235, give the same noise in every run.
        juce::Random random (1234 + c);

        // nextFloat lies in 0 to 1 with 1 excluded, so the samples lie between -0.3 and 0.3.
        for (int i = 0; i < samples; ++i)
            audio.setSample (c, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));
    }

    return audio;
}

// The plain sum of squares over all channels, not divided by the length: it means something as a
// ratio between buffers of equal size. The cast makes the product a double before it is added.
double energy (const juce::AudioBuffer<float>& a)
{
    double sum = 0.0;

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            sum += static_cast<double> (a.getSample (c, i)) * a.getSample (c, i);

    return sum;
}

// Mid (or side) of a stereo buffer as a new mono buffer.
juce::AudioBuffer<float> midOrSide (const juce::AudioBuffer<float>& a, float sign)
{
    juce::AudioBuffer<float> m (1, a.getNumSamples());

    // A sign of 1 gives the mid and -1 the side. Left 0.2 and right 0.1 give 0.15 and 0.05; two
    // equal channels give a side of exactly 0.
    for (int i = 0; i < a.getNumSamples(); ++i)
        m.setSample (0, i, 0.5f * (a.getSample (0, i) + sign * a.getSample (1, i)));

    return m;
}

// For ratios of power, hence the factor 10: 0.01 gives -20 dB. The small addend turns a ratio of 0
// into -300 dB instead of minus infinity.
double decibels (double ratio) { return 10.0 * std::log10 (ratio + 1.0e-30); }

// Divides by the number of values, not by one less. The vector must not be empty, or the mean
// would be 0 / 0.
double standardDeviation (const std::vector<double>& v)
{
    double mean = 0.0, square = 0.0;

    for (auto x : v) mean += x;
    mean /= static_cast<double> (v.size());

    for (auto x : v) square += (x - mean) * (x - mean);
    return std::sqrt (square / static_cast<double> (v.size()));
}

// How much the gain from one signal to another moves over time: per frame the gain in dB of
// third-octave bands from 200 Hz to 12.8 kHz (floored at -30 dB, where deep notches would only
// add noise), then the spread of each band's gain over the frames, averaged over the bands.
// A static filter gives nearly 0.
double movementDb (const juce::AudioBuffer<float>& from, const juce::AudioBuffer<float>& to, double sampleRate)
{
    // 18 third-octaves are 6 octaves, and 200 Hz times 64 is 12.8 kHz.
    constexpr int frame = 8192, bands = 18;
    constexpr double lowestBandHz = 200.0, floorDb = -30.0;
    // The first spectrum bin of a band, rounded down. At 48 kHz edge 0 gives 34 and edge 1 gives
    // 43, so the lowest band sums bins 34 to 42 and the next one starts where it ends. Half the
    // sample rate has to lie above 12.8 kHz for the top band to exist.
    const auto bin = [=] (int edge)
    { return static_cast<size_t> (lowestBandHz * std::pow (2.0, edge / 3.0) * frame / sampleRate); };
    std::vector<std::vector<double>> gains (bands);

    // Frames do not overlap, and a rest shorter than a frame is dropped: 288000 samples give 35
    // frames. `to` must be at least as long as `from`, whose length alone sets the loop.
    for (int start = 0; start + frame <= from.getNumSamples(); start += frame)
    {
        const auto px = powerSpectrum (from.getReadPointer (0, start), frame);
        const auto py = powerSpectrum (to.getReadPointer (0, start), frame);

        for (int b = 0; b < bands; ++b)
        {
            double ex = 0.0, ey = 0.0;

            for (auto k = bin (b); k < bin (b + 1); ++k)
            {
                ex += px[k];
                ey += py[k];
            }

            // The power is summed over the band before the ratio is taken, so one weak bin does
            // not dominate. A ratio of 0.00001, -50 dB, is raised to -30.
            gains[static_cast<size_t> (b)].push_back (std::max (floorDb, decibels (ey / ex)));
        }
    }

    double sum = 0.0;

    // The spread is taken within a band first and averaged afterwards. Gains that differ from band
    // to band but hold still therefore add nothing.
    for (const auto& g : gains)
        sum += standardDeviation (g);

    return sum / bands;
}

juce::StringArray columns (const juce::String& line)
{
    // The empty last argument means that no quote characters are recognised, so a quote in a name
    // stays plain text; an empty column still counts as one.
    return juce::StringArray::fromTokens (line, "\t", "");
}
} // namespace

TEST_F (RenderTool, RendersAFloatWavOfTheRightLength)
{
    const auto out = inFolder ("sine.wav");
    // One parameter is set by its number and one by the name of a choice.
    const auto r = runTool ({ "--signal", "sine:440", "--seconds", "0.5", "--sr", "44100", "--out", out.getFullPathName(),
                              "--param", "center=1000", "--param", "fsShiftMode=Sync", "--quiet" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains (out.getFullPathName())) << r.output;

    const auto reader = openWav (out);
    ASSERT_NE (reader, nullptr);
    // 0.5 s at 44100 Hz.
    EXPECT_EQ (reader->lengthInSamples, 22050);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 44100.0);
    // The output alone: no temporary file may remain beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (RenderTool, ProcessesAFileInMonoWithMidiAndSavesTheState)
{
    const auto first = inFolder ("noise.wav");
    ASSERT_EQ (runTool ({ "--signal", "noise", "--seconds", "0.25", "--channels", "1", "--out", first.getFullPathName() }).exitCode, 0);

    const auto second = inFolder ("again.wav");
    const auto state = inFolder ("state.bin");
    const auto r = runTool ({ "--in", first.getFullPathName(), "--out", second.getFullPathName(), "--note", "69@0.05:0.1",
                              "--tempo", "90", "--playing", "--ppq", "4", "--offline", "--block", "100",
                              "--save-state", state.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto reader = openWav (second);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 1u);
    // 0.25 s at 48000 Hz, the rate used when --sr is absent. With --block 100 that is 120 whole
    // blocks, and the length must come out the same.
    EXPECT_EQ (reader->lengthInSamples, 12000);

    juce::MemoryBlock saved;
    ASSERT_TRUE (state.loadFileAsData (saved));
    // Fatal, so that the four bytes read next are sure to exist.
    ASSERT_GT (saved.getSize(), 9u);
    EXPECT_EQ (juce::String (static_cast<const char*> (saved.getData()), 4), "VC2!");

    // the saved state is given back whole, and the tool says how much it gave
    const auto third = inFolder ("restored.wav");
    const auto restored = runTool ({ "--signal", "impulse", "--seconds", "0.1", "--state", state.getFullPathName(), "--out",
                                     third.getFullPathName() });
    EXPECT_EQ (restored.exitCode, 0) << restored.output;
    EXPECT_TRUE (restored.output.contains ("state applied: " + juce::String (saved.getSize()) + " bytes")) << restored.output;
}

TEST_F (RenderTool, NamesTheOptionsAFileOverrules)
{
    const auto in = inFolder ("in.wav"), out = inFolder ("out.wav");
    // 4410 frames at 44100 Hz are 0.1 s, far from the 96000 Hz and 3 s asked for below, so an
    // option that did take effect would show in the output.
    ASSERT_TRUE (writeWav (in, stereoNoise (4410), 44100.0));
    const auto r = runTool ({ "--in", in.getFullPathName(), "--sr", "96000", "--seconds", "3", "--out", out.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("warning: --sr is ignored with --in")) << r.output;
    EXPECT_TRUE (r.output.contains ("warning: --seconds is ignored with --in")) << r.output;

    // the file's own rate and length win
    const auto reader = openWav (out);
    ASSERT_NE (reader, nullptr);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->lengthInSamples, 4410);

    const auto quiet = runTool ({ "--in", in.getFullPathName(), "--out", out.getFullPathName() });
    EXPECT_FALSE (quiet.output.contains ("warning")) << quiet.output;

    // automation beyond the file's end would go unheard
    const auto late = runTool ({ "--in", in.getFullPathName(), "--out", out.getFullPathName(), "--automate", "center=100@0,900@2" });
    // The point at 2 s lies beyond 0.1 s of audio. That earns a warning but no failure, so the
    // exit code stays 0.
    EXPECT_EQ (late.exitCode, 0) << late.output;
    EXPECT_TRUE (late.output.contains ("warning: --automate center has points at or after the end")) << late.output;
}

TEST_F (RenderTool, LoadsAPresetBeforeRendering)
{
    const auto preset = inFolder ("Dry.orvane");
    ASSERT_TRUE (preset.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Parameters presetName=\"Dry\">"
                                         "<PARAM id=\"globalWet\" value=\"0\"/></Parameters>"));
    const auto noise = inFolder ("noise.wav"), out = inFolder ("dry.wav");
    ASSERT_EQ (runTool ({ "--signal", "noise", "--seconds", "0.2", "--out", noise.getFullPathName() }).exitCode, 0);
    const auto r = runTool ({ "--in", noise.getFullPathName(), "--out", out.getFullPathName(), "--preset", preset.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    // a preset at 0 % wet passes the input through once the wet ramp has ended
    const auto in = openWav (noise), processed = openWav (out);
    // 0.2 s at 48000 Hz.
    juce::AudioBuffer<float> a (2, 9600), b (2, 9600);
    in->read (&a, 0, 9600, 0, true, true);
    processed->read (&b, 0, 9600, 0, true, true);

    // The comparison is exact, without a tolerance, and starts after the first 512 samples, where
    // the wet ramp runs. ASSERT stops at the first difference instead of reporting thousands.
    for (int i = 512; i < 9600; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;

    const auto bad = inFolder ("Bad.orvane");
    // Well-formed XML with the wrong root element: the preset has to be refused before any output
    // file appears.
    ASSERT_TRUE (bad.replaceWithText ("<Other/>"));
    EXPECT_NE (runTool ({ "--signal", "noise", "--out", inFolder ("x.wav").getFullPathName(), "--preset", bad.getFullPathName() }).exitCode, 0);
    EXPECT_FALSE (inFolder ("x.wav").exists());
}

TEST_F (RenderTool, ReadsNotesFromAMidiFile)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 45, static_cast<juce::uint8> (100)), 0.0);
    // 480 ticks at 960 per quarter note are half a quarter. Without a tempo event a MIDI file runs
    // at 120 quarters per minute, so the note ends at 0.25 s, halfway through the render.
    track.addEvent (juce::MidiMessage::noteOff (1, 45), 480.0);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);

    const auto midi = inFolder ("notes.mid");
    {
        // The inner scope closes the stream, so the whole file is on disk before the tool opens
        // it.
        juce::FileOutputStream out (midi);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (file.writeTo (out));
    }

    const auto follows = inFolder ("follows.wav"), plain = inFolder ("plain.wav");
    // Shared by both runs, key follow included, so the note is what sets the two command lines
    // apart, besides the output's name.
    const juce::StringArray common { "--signal", "noise", "--seconds", "0.5", "--param", "centerKeyFollow=1" };
    auto withMidi = common;
    withMidi.addArray ({ "--midi", midi.getFullPathName(), "--out", follows.getFullPathName() });
    auto without = common;
    without.addArray ({ "--out", plain.getFullPathName() });
    ASSERT_EQ (runTool (withMidi).exitCode, 0);
    ASSERT_EQ (runTool (without).exitCode, 0);

    // note 45 moves the notches to 110 Hz · (500 / 1000): the renders differ
    juce::MemoryBlock a, b;
    ASSERT_TRUE (follows.loadFileAsData (a));
    ASSERT_TRUE (plain.loadFileAsData (b));
    // Both renders have the same length and format, so the files agree in size and the difference
    // has to lie in their content.
    EXPECT_EQ (a.getSize(), b.getSize());
    EXPECT_NE (a, b);

    const auto junk = inFolder ("junk.mid");
    ASSERT_TRUE (junk.replaceWithText ("not midi"));
    const auto r = runTool ({ "--signal", "noise", "--midi", junk.getFullPathName(), "--out", inFolder ("x.wav").getFullPathName() });
    EXPECT_NE (r.exitCode, 0);
    EXPECT_TRUE (r.output.startsWith ("orvane-render: error: ")) << r.output;
    EXPECT_FALSE (inFolder ("x.wav").exists());
}

TEST_F (RenderTool, ListsTheParametersWithRangeAndUnit)
{
    const auto r = runTool ({ "--list-params" });
    ASSERT_EQ (r.exitCode, 0);
    const auto lines = juce::StringArray::fromLines (r.output.trimEnd());
    // Fatal, since the table below indexes lines up to 161. The first column counts from 0, so the
    // last of the 163 lines has index 162.
    ASSERT_EQ (lines.size(), 163);   // ours and the wrapper's bypass

    for (const auto& line : lines)
        ASSERT_EQ (columns (line).size(), 6) << line;

    // the first four columns stay as scripts know them; range and unit follow
    struct Case { int index; const char* line; };

    for (const auto& c : std::initializer_list<Case> {
             { 0, "0\tcenter\tCenter\t500 Hz\t70..18500\tHz" },
             { 4, "4\tglideOnset\tNote Glide Onset\t0%\t0..1\tfraction" },
             { 7, "7\tnotches\tNotches\t12\t0..36\tinteger" },
             { 11, "11\tdelay\tDelay\t0.0000\t-10..10\tms" },
             { 20, "20\tlfoSpeed\tLFO Speed\t0.00\t-20..20\tHz" },
             { 25, "25\tlfoAnchor\tLFO Anchor\t0.0000ms\t-10..10\tms" },
             { 26, "26\tmxLfoSpeed\tMatrix LFO Mult\t1.00\u00d7\t0.25..4\t\u00d7" },
             { 28, "28\tdlyStereo\tDLY Stereo\t0%\t-100..100\t%" },
             { 37, "37\tmxS1Rate\tSlot 1 Rate\t1.00Hz\t0..20\tHz" },
             { 154, "154\tchainMode\tChain\tx1\t0..2\tchoice: x1, x2, x4" },
             { 161, "161\tdryLpPole24\tDry LP 24 dB/oct\tOff\t0..1\tswitch" } })
    {
        EXPECT_EQ (lines[c.index], juce::String::fromUTF8 (c.line));
    }
}

TEST_F (RenderTool, BadInputGivesOneErrorLineAndNoOutput)
{
    const auto notAudio = inFolder ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("this is not audio"));
    const auto notAPlugin = inFolder ("Fake.vst3");
    // The folder has the outer shape of a plug-in bundle but nothing to load in it.
    ASSERT_TRUE (notAPlugin.getChildFile ("Contents").createDirectory());
    const auto emptyState = inFolder ("empty.bin");
    ASSERT_TRUE (emptyState.create());

    // a WAV cut short after its header: the header still announces the whole length
    const auto whole = inFolder ("whole.wav"), cut = inFolder ("cut.wav");
    ASSERT_TRUE (writeWav (whole, stereoNoise (144000), 48000.0));
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (whole.loadFileAsData (bytes));
        // The whole file takes 144000 frames of two 4-byte samples, 1152000 bytes; 1000 of them
        // keep the header and a few frames.
        ASSERT_TRUE (cut.replaceWithData (bytes.getData(), 1000));
        ASSERT_TRUE (whole.deleteFile());
    }

    const auto out = inFolder ("out.wav").getFullPathName();
    // `says` is a fragment of the message, enough to tell that the run failed for the reason meant
    // and not for another one.
    struct Case { const char* what; juce::StringArray args; const char* says; };

    for (const auto& c : std::initializer_list<Case> {
             { "missing input file", { "--in", inFolder ("missing.wav").getFullPathName(), "--out", out }, "does not exist" },
             { "unreadable input", { "--in", notAudio.getFullPathName(), "--out", out }, "as audio" },
             { "truncated input", { "--in", cut.getFullPathName(), "--out", out }, "of the 144000 frames its header announces" },
             { "unknown parameter", { "--signal", "noise", "--param", "nonsense=1", "--out", out }, "unknown parameter ID 'nonsense'" },
             { "value out of range", { "--signal", "noise", "--param", "center=5", "--out", out }, "out of range 70..18500" },
             { "value not a number", { "--signal", "noise", "--param", "spread=lots", "--out", out }, "not a number" },
             { "choice out of range", { "--signal", "noise", "--param", "chainMode=3", "--out", out }, "its choices: x1, x2, x4" },
             { "unknown choice", { "--signal", "noise", "--param", "chainMode=x3", "--out", out }, "(x1, x2, x4)" },
             { "not a plug-in", { "--signal", "noise", "--out", out, "--plugin", notAPlugin.getFullPathName() }, "not a VST3 plug-in" },
             { "unknown option", { "--signal", "noise", "--out", out, "--loud" }, "unknown option" },
             { "unknown signal", { "--signal", "pink", "--out", out }, "unknown signal" },
             { "note out of range", { "--signal", "noise", "--out", out, "--note", "200@0" }, "note 200 is out of range 0..127" },
             { "note without time", { "--signal", "noise", "--out", out, "--note", "60" }, "NUMBER@SECONDS" },
             { "note at a negative time", { "--signal", "noise", "--out", out, "--note", "60@-1" }, "seconds" },
             { "missing state file", { "--signal", "noise", "--out", out, "--state", inFolder ("none.bin").getFullPathName() }, "does not exist" },
             { "empty state file", { "--signal", "noise", "--out", out, "--state", emptyState.getFullPathName() }, "is empty" },
             { "automation without time", { "--signal", "noise", "--out", out, "--automate", "center=100" }, "ID=VALUE@SECONDS" },
             { "automation out of order", { "--signal", "noise", "--out", out, "--automate", "center=100@1,200@0.5" }, "time order" },
             { "automation value out of range", { "--signal", "noise", "--out", out, "--automate", "center=100@0,5@1" }, "out of range 70..18500" },
             { "automation of an unknown ID", { "--signal", "noise", "--out", out, "--automate", "centre=100@0" }, "unknown parameter ID" },
             { "automation given twice", { "--signal", "noise", "--out", out, "--automate", "center=100@0", "--automate", "center=200@1" }, "given twice" },
             { "missing value", { "--signal", "noise", "--out" }, "needs a value" } })
    {
        SCOPED_TRACE (c.what);
        const auto r = runTool (c.args);
        EXPECT_NE (r.exitCode, 0);
        const auto lines = juce::StringArray::fromLines (r.output.trimEnd());
        // Counted over both output streams: neither usage text nor a second message may follow the
        // error.
        EXPECT_EQ (lines.size(), 1) << r.output;
        EXPECT_TRUE (r.output.startsWith ("orvane-render: error: ")) << r.output;
        EXPECT_TRUE (r.output.contains (c.says)) << r.output;
        EXPECT_FALSE (juce::File (out).exists());
    }

    // nothing half-written: only the fixtures are left in the folder
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 4);
}

// A host's automation at its block rate: each point lands on the block that holds its time,
// the blocks between two points step evenly, and before the first point the value set with
// --param holds. Global wet mixes the input and the processed path linearly and ramps to its
// block's value by the block's last sample, so each block's value can be read off the audio.
TEST_F (RenderTool, AutomationLandsOnItsBlocksInEvenSteps)
{
    // No --block is passed below, so this has to equal the tool's default block size, or the fit
    // would straddle two ramps.
    constexpr int blockSize = 512;
    const auto in = inFolder ("in.wav"), wet = inFolder ("wet.wav"), moved = inFolder ("moved.wav");
    const auto input = stereoNoise (24000);
    ASSERT_TRUE (writeWav (in, input, 48000.0));

    // Fully wet, this render is the processed path alone, the reference for taking the mix apart.
    ASSERT_EQ (runTool ({ "--in", in.getFullPathName(), "--out", wet.getFullPathName(), "--param", "globalWet=100" }).exitCode, 0);
    const auto r = runTool ({ "--in", in.getFullPathName(), "--out", moved.getFullPathName(), "--param", "globalWet=50",
                              "--automate", "globalWet=0@0.1,100@0.3" });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto processed = readWav (wet), mixed = readWav (moved);
    ASSERT_EQ (mixed.getNumSamples(), input.getNumSamples());

    // 0.1 s is sample 4800, in block 9; 0.3 s is sample 14400, in block 28
    const auto expected = [] (int block)
    {
        if (block < 9) return 0.5;
        if (block >= 28) return 1.0;
        // 19 steps lead from block 9 to block 28: block 9 gives 0, block 10 gives 1/19 or about
        // 0.053, and block 28 would reach 1. The jump from 0.5 to 0 at block 9 is wanted, as the
        // first point takes over there.
        return (block - 9) / 19.0;
    };

    // Whole blocks only: 24000 / 512 gives 46, and the shorter rest is not measured.
    for (int block = 0; block < input.getNumSamples() / blockSize; ++block)
    {
        // mixed - input = w (processed - input), w a straight line over the block: fit w = a + b j
        double s00 = 0, s01 = 0, s11 = 0, t0 = 0, t1 = 0;

        // Both channels feed one fit, as the wet value is the same for them. The sums are those of
        // a least-squares line in which each sample weighs by the square of e, so samples where
        // both paths nearly agree hardly count.
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < blockSize; ++j)
            {
                const int i = block * blockSize + j;
                const double e = processed.getSample (c, i) - input.getSample (c, i);
                const double d = mixed.getSample (c, i) - input.getSample (c, i);
                s00 += e * e; s01 += e * e * j; s11 += e * e * j * j; t0 += d * e; t1 += d * e * j;
            }

        // Needs processed and input to differ at two or more positions of the block; otherwise the
        // determinant is 0 and the division fails.
        const double det = s00 * s11 - s01 * s01;
        const double a = (t0 * s11 - t1 * s01) / det, b = (s00 * t1 - s01 * t0) / det;
        // Evaluated at j = 511, the last sample of the block, where the ramp has arrived at the
        // block's value.
        EXPECT_NEAR (a + b * (blockSize - 1), expected (block), 0.002) << "block " << block;
    }
}

// The demo preset shows the product: the notches sweep, the sound moves between left and
// right, and the shifter takes part. The input is the same on both channels, so that every
// difference between them is the preset's; the default patch, dual mono and static, shows
// that the measures see nothing where nothing moves.
TEST_F (RenderTool, TheDemoPresetSweepsMovesInStereoAndShifts)
{
    const auto preset = juce::File (ORVANE_RESOURCES_DIR).getChildFile ("presets/Demo.orvane");
    ASSERT_TRUE (preset.existsAsFile());

    constexpr double rate = 48000.0;
    // 6 s, long enough for 35 frames in movementDb.
    auto input = stereoNoise (6 * 48000);
    input.copyFrom (1, 0, input, 0, 0, input.getNumSamples());
    const auto in = inFolder ("in.wav");
    ASSERT_TRUE (writeWav (in, input, rate));

    const auto render = [&] (const char* name, juce::StringArray extra)
    {
        const auto out = inFolder (name);
        extra.addArray ({ "--in", in.getFullPathName(), "--out", out.getFullPathName() });
        const auto r = runTool (extra);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a lambda that returns
        // a value.
        EXPECT_EQ (r.exitCode, 0) << r.output;
        return readWav (out);
    };

    const auto plain = render ("plain.wav", {});
    const auto demo = render ("demo.wav", { "--preset", preset.getFullPathName() });
    // The same preset with one parameter changed after it: --param has to win over the preset for
    // this comparison to work.
    const auto unshifted = render ("unshifted.wav", { "--preset", preset.getFullPathName(), "--param", "fsShiftOn=0" });
    // Fatal, because the subtraction and the frame loop below rely on these lengths.
    ASSERT_EQ (demo.getNumSamples(), input.getNumSamples());
    ASSERT_EQ (unshifted.getNumSamples(), input.getNumSamples());

    const auto inMid = midOrSide (input, 1.0f);
    const auto mid = midOrSide (demo, 1.0f), side = midOrSide (demo, -1.0f);
    const auto plainMid = midOrSide (plain, 1.0f), plainSide = midOrSide (plain, -1.0f);
    auto shifterPart = demo;

    // Demo minus unshifted, sample by sample. What both renders share cancels out, and what
    // switching the shifter changes is left.
    for (int c = 0; c < 2; ++c)
        shifterPart.addFrom (c, 0, unshifted, c, 0, unshifted.getNumSamples(), -1.0f);

    // with the shifter off, whose own motion would count as well
    EXPECT_GT (movementDb (inMid, midOrSide (unshifted, 1.0f), rate), 1.5) << "the LFOs sweep the delay and the notches";
    EXPECT_LT (movementDb (inMid, plainMid, rate), 1.0) << "the default patch stands still";

    // -12 dB is about a sixteenth of the mid's energy, so the side has to carry at least a quarter
    // of the mid's level.
    EXPECT_GT (decibels (energy (side) / energy (mid)), -12.0) << "left and right differ";
    // From mid to side: a fixed stereo image keeps this ratio constant in each band and would
    // score near 0 however wide it is.
    EXPECT_GT (movementDb (mid, side, rate), 1.5) << "and the difference moves";
    // Exact, not approximate: two bit-identical channels subtract to 0 at every sample.
    EXPECT_EQ (energy (plainSide), 0.0) << "the default patch is dual mono";

    // -6 dB is about a quarter of the demo's energy.
    EXPECT_GT (decibels (energy (shifterPart) / energy (demo)), -6.0) << "switching the shifter off changes the sound";
}

// Input, processing and output stream: a render 1200 times longer than another needs no more
// memory, where holding its input and output would take 77 MB more. A long render shows its
// progress.
TEST_F (RenderTool, MemoryStaysFlatWhateverTheLength)
{
    // The low rate of 8000 Hz keeps the long render quick: 600 s are 4.8 million frames. Both runs
    // write the same out.wav, and the second replaces the first.
    const auto measure = [this] (const char* seconds)
    {
        return runMeasured (toolCommand ({ "--signal", "noise", "--sr", "8000", "--seconds", seconds, "--param", "chainMode=x4",
                                           "--out", inFolder ("out.wav").getFullPathName(), "--progress" }));
    };

    // The short run goes first, so a system that cannot measure skips the test before the long one
    // is started.
    const auto brief = measure ("0.5");

    if (! brief.measured)
        GTEST_SKIP() << "peak memory of a child is measured on POSIX systems only";

    const auto longer = measure ("600");
    ASSERT_EQ (brief.exitCode, 0) << brief.output;
    ASSERT_EQ (longer.exitCode, 0) << longer.output;

    // 16 MB leaves room for variation between runs and still lies well below the 77 MB that a
    // buffered render would add.
    constexpr long toleranceKilobytes = 16 * 1024;
    EXPECT_LT (longer.peakKilobytes, brief.peakKilobytes + toleranceKilobytes)
        << "peak " << longer.peakKilobytes << " kB for 600 s against " << brief.peakKilobytes << " kB for 0.5 s";

    // Two successive lines pin the step of 10 % and show that nothing is printed between them.
    EXPECT_TRUE (longer.output.contains ("rendering  50%\nrendering  60%\n")) << longer.output;
    EXPECT_TRUE (longer.output.contains ("rendering 100%")) << longer.output;
    // Read after both runs, so this is the length of the longer one.
    EXPECT_EQ (openWav (inFolder ("out.wav"))->lengthInSamples, 600 * 8000);
}

TEST_F (RenderTool, AFullDiskEndsWithAnErrorAndNoFile)
{
    // 1 MiB, while 10 s of two float channels at 48000 Hz need 3.84 MB: the write fails partway,
    // after a good part of the file is already on disk.
    constexpr juce::int64 diskRoomBytes = 1 << 20;
    const auto out = inFolder ("big.wav");
    const auto r = runMeasured (toolCommand ({ "--signal", "noise", "--seconds", "10", "--out", out.getFullPathName() }),
                                diskRoomBytes);

    if (! r.measured)
        GTEST_SKIP() << "a file size limit is set on POSIX systems only";

    // Exactly 1: the tool has to notice the failed write and end by itself with its own error
    // code.
    EXPECT_EQ (r.exitCode, 1) << r.output;
    const auto lines = juce::StringArray::fromLines (r.output.trimEnd());
    ASSERT_EQ (lines.size(), 1) << r.output;
    // The message goes on after "failed after "; that rest is left open, so the test does not
    // depend on how far the write came.
    EXPECT_TRUE (lines[0].startsWith ("orvane-render: error: writing " + out.getFullPathName() + " failed after ")) << r.output;
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "no output and no temporary file";
}
