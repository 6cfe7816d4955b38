// Loads the built bundle through the framework's VST3 hosting, exactly as a DAW does.
#include "PluginHost.h"
#include "RenderSession.h"
#include "Vst3Interfaces.h"
#include "support/AudioThread.h"
#include "support/BuiltArtefacts.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

using namespace orvane;

namespace
{
// Loads the built bundle and checks what a host gets from it: its description, its parameters, its
// bus layouts, the audio it renders and the life of its editor. Fixture tests work on the instance
// that SetUp loads, while the bus and topology tests load a new one for each case or render, so no
// setting carries over. The rendering tests prepare an instance, send a whole buffer through
// renderThrough, release the instance and then compare samples. Parameter values are written in
// their own units and become host positions through the parameter table.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Together with the step below this bounds the extra wait for a window: 40 steps of 50 ms, about 2
// s per cycle.
constexpr int settleAttempts = 40;
constexpr int settleStepMs = 50;
constexpr int editorWidth = 560;
constexpr int editorHeight = 601;
constexpr int editorCycles = 50;
constexpr int windowCycles = 5;
constexpr int windowMessageLoopMs = 100;

// GoogleTest builds a new fixture object for each TEST_F, so a parameter or layout changed in one
// test is gone in the next.
class Vst3Hosting : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, which is why the bodies use
        // plugin without a null check.
        ASSERT_TRUE (builtVst3().exists()) << "ORVANE_TEST_ARTEFACTS must name the folder of the built bundle";
        auto loaded = host::loadVst3 (builtVst3(), sampleRate, blockSize);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
        plugin = std::move (loaded.instance);
    }

    // Takes the value in the parameter's own units and finds the range to normalise it with in the
    // table, by the same id. The assertion returns from this helper alone, so after an unknown id
    // the calling test is marked failed but goes on.
    void setParameter (const char* id, float value)
    {
        auto* p = host::findParameter (*plugin, id);
        ASSERT_NE (p, nullptr) << id;
        p->setValue (normalisedFor (parameterTable()[static_cast<size_t> (parameterIndex (id))], value));
    }

    // Editors and the audio thread are locals of the tests, so they are destroyed before the
    // fixture lets go of the instance they use.
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};


bool haveDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }
} // namespace

// The expected texts are literals, so a new version number in the plug-in has to be entered here
// as well.
TEST_F (Vst3Hosting, IdentityAsTheHostSeesIt)
{
    const auto d = plugin->getPluginDescription();
    EXPECT_EQ (d.name, "Orvane");
    EXPECT_EQ (d.manufacturerName, "Harrowvale");
    EXPECT_EQ (d.version, "0.9.92");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.category.contains ("Fx")) << d.category;
    EXPECT_FALSE (d.isInstrument);
    // It is an effect that takes notes: MIDI comes in, yet it is not listed as an instrument and
    // sends none out.
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    // the one program is never a blank row in a host's program list
    EXPECT_EQ (host::programNames (*plugin), juce::StringArray ("Default"));
}

TEST_F (Vst3Hosting, ParametersInHostOrderWithNamesAndDefaultTexts)
{
    const auto& table = parameterTable();
    const auto& hosted = plugin->getParameters();

    // the framework's wrapper adds its own bypass switch after ours
    ASSERT_EQ (hosted.size(), static_cast<int> (table.size()) + 1);
    // With the bypass in last place, position i in the host's list is row i of the table, which
    // the loop below relies on.
    EXPECT_EQ (hosted.getLast(), plugin->getBypassParameter());

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& spec = table[i];
        auto* p = hosted[static_cast<int> (i)];
        SCOPED_TRACE (spec.id);
        EXPECT_EQ (host::stringIdOf (*p), juce::String (spec.id));
        // Names are decoded as UTF-8 because a juce::String made from a plain char pointer expects
        // ASCII. The limit of 1024 leaves room for a name to arrive uncut.
        EXPECT_EQ (p->getName (1024), juce::String::fromUTF8 (spec.name.c_str()));
        EXPECT_TRUE (p->getName (1024).isNotEmpty());
        EXPECT_TRUE (p->isAutomatable());

        // switches, choices and counts reach the host as stepped, so automation snaps to them
        const bool stepped = spec.kind != ParamKind::floating;
        EXPECT_EQ (p->isDiscrete(), stepped);

        // Both ends of the range count as steps: a switch from 0 to 1 has 1 - 0 + 1 = 2, a choice
        // from 0 to 3 has 4.
        if (stepped)
            EXPECT_EQ (p->getNumSteps(), static_cast<int> (spec.range.end - spec.range.start) + 1);

        EXPECT_NEAR (p->getDefaultValue(), normalisedFor (spec, spec.defaultValue), 1e-6f);
        // The text is asked for at the default position, not at the current one, so it does not
        // depend on where the parameter stands.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 1024),
                   juce::String::fromUTF8 (valueTextFor (spec, spec.defaultValue).c_str()));
    }
}

TEST (Vst3Buses, ArrangementsAHostProposes)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();

    // gotIn and gotOut are the layout expected after the proposal, and they are checked for a
    // refused one too.
    struct Case { const char* what; juce::AudioChannelSet in, out; bool accepted; juce::AudioChannelSet gotIn, gotOut; };

    for (const auto& c : std::initializer_list<Case> {
             { "stereo track", stereo, stereo, true, stereo, stereo },
             { "mono track with a mono output", mono, mono, true, mono, mono },
             { "mono track with a stereo output", mono, stereo, true, mono, stereo },
             // refused, the wrapper falls back to the nearest layout the plug-in takes
             { "stereo into mono", stereo, mono, false, mono, mono } })
    {
        SCOPED_TRACE (c.what);
        // Each case starts from a new instance, so the layout left by one proposal cannot
        // influence the answer to the next.
        auto loaded = host::loadVst3 (builtVst3(), sampleRate, blockSize);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;

        const auto got = host::proposeArrangement (*loaded.instance, c.in, c.out);
        EXPECT_EQ (got.accepted, c.accepted);
        EXPECT_EQ (got.input, c.gotIn) << got.input.getDescription();
        EXPECT_EQ (got.output, c.gotOut) << got.output.getDescription();
    }
}

// Renders one signal twice, as a mono track into a stereo output and as a stereo track with equal
// sides, and demands identical samples from both.
TEST_F (Vst3Hosting, AMonoTrackWithAStereoOutputSoundsOnBothSides)
{
    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    // The layout has to be in place before prepareToPlay, which readies the instance for the
    // channels it has at that moment.
    ASSERT_TRUE (plugin->setBusesLayout (monoToStereo));

    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);

    // the mono track's signal, and something else in the output-only channel that must not be heard
    constexpr int length = 8 * blockSize;
    juce::AudioBuffer<float> monoTrack (2, length), centred (2, length);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random random (11);

    for (int i = 0; i < length; ++i)
    {
        const float x = random.nextFloat() - 0.5f;
        monoTrack.setSample (0, i, x);
        monoTrack.setSample (1, i, 0.5f * std::sin (0.01f * static_cast<float> (i)));
        centred.setSample (0, i, x);
        centred.setSample (1, i, x);
    }

    juce::AudioBuffer<float> fromMono, fromStereo;
    host::renderThrough (*plugin, settings, monoTrack, {}, fromMono);
    plugin->releaseResources();

    // the same signal on both sides of a stereo track
    auto stereo = host::loadVst3 (builtVst3(), sampleRate, blockSize);
    ASSERT_NE (stereo.instance, nullptr) << stereo.error;
    ASSERT_TRUE (host::prepareInstance (*stereo.instance, settings));
    host::renderThrough (*stereo.instance, settings, centred, {}, fromStereo);
    stereo.instance->releaseResources();

    // Two silent renders would also be equal. This shows that the right side, which has no input
    // of its own, really sounds.
    EXPECT_GT (fromMono.getMagnitude (1, 0, length), 0.01f);

    // The assertion ends the test at the first unequal sample instead of reporting up to 2048 of
    // them per channel.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (fromMono.getSample (c, i), fromStereo.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST_F (Vst3Hosting, DryAudioPassesUnchanged)
{
    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    ASSERT_TRUE (host::prepareInstance (*plugin, settings));
    // Set after prepareInstance, so the change reaches an instance that is already prepared and is
    // ramped in the first block. Of the 1024 samples rendered per channel, 256 to 1023 are
    // compared.
    setParameter ("globalWet", 0.0f);

    constexpr int blocks = 4;
    juce::AudioBuffer<float> input (2, blocks * blockSize);
    juce::Random random (7);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (c, i, random.nextFloat() - 0.5f);

    juce::AudioBuffer<float> output;
    host::renderThrough (*plugin, settings, input, {}, output);
    plugin->releaseResources();

    // the first block carries the wet ramp down to 0; from then on the input is untouched
    for (int c = 0; c < 2; ++c)
        for (int i = blockSize; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i)) << "channel " << c << " sample " << i;
}


// The stage topology set as a host sets it reaches the engine: with the shifter on, "SSSS"
// sounds unlike "PPPP"; with the shifter off the two are the same to the bit.
TEST (Vst3StageTopology, ShifterFirstSoundsDifferentOnlyWithTheShifterOn)
{
    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;

    constexpr int length = 16 * blockSize;
    juce::AudioBuffer<float> input (2, length);

    for (int i = 0; i < length; ++i)
    {
        // Each channel has its own tone, about 435 Hz on the left and 237 Hz on the right at 48
        // kHz.
        input.setSample (0, i, 0.4f * std::sin (0.057f * static_cast<float> (i)));
        input.setSample (1, i, 0.3f * std::sin (0.031f * static_cast<float> (i)));
    }

    // Loads a new instance per call, so the four renders differ in the two parameters alone and
    // not in leftover state. A lambda that returns a buffer cannot use ASSERT, so a failure is
    // added by hand and an empty buffer goes back, which the length checks below catch.
    const auto render = [&] (float topology, float shifterOn)
    {
        auto loaded = host::loadVst3 (builtVst3(), sampleRate, blockSize);
        juce::AudioBuffer<float> output;

        if (loaded.instance == nullptr || ! host::prepareInstance (*loaded.instance, settings))
        {
            ADD_FAILURE() << loaded.error;
            return output;
        }

        for (const auto& [id, value] : { std::pair { "stageTopo", topology }, std::pair { "fsShiftOn", shifterOn } })
        {
            auto* p = host::findParameter (*loaded.instance, id);

            if (p == nullptr)
            {
                ADD_FAILURE() << id;
                return output;
            }

            p->setValue (normalisedFor (parameterTable()[static_cast<size_t> (parameterIndex (id))], value));
        }

        host::renderThrough (*loaded.instance, settings, input, {}, output);
        loaded.instance->releaseResources();
        return output;
    };

    // Finds the peak difference over both channels. It takes the length from a and reads b at the
    // same places, so the two must be equally long.
    const auto largestDifference = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float worst = 0.0f;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));

        return worst;
    };

    constexpr float notchFirst = 0.0f, shifterFirst = 1.0f;   // "PPPP", "SSSS"
    const auto shiftedP = render (notchFirst, 1.0f), shiftedS = render (shifterFirst, 1.0f);
    const auto plainP = render (notchFirst, 0.0f), plainS = render (shifterFirst, 0.0f);
    // Without these checks two failed renders would both be empty, differ by 0 and pass the exact
    // comparison at the end.
    ASSERT_EQ (shiftedP.getNumSamples(), length);
    ASSERT_EQ (shiftedS.getNumSamples(), length);
    ASSERT_EQ (plainP.getNumSamples(), length);
    ASSERT_EQ (plainS.getNumSamples(), length);

    EXPECT_GT (largestDifference (shiftedP, shiftedS), 0.02f);
    // Makes sure the plain renders are audible, since silence would satisfy the equality below as
    // well.
    EXPECT_GT (plainP.getMagnitude (1, 0, length), 0.05f);
    EXPECT_EQ (largestDifference (plainP, plainS), 0.0f);
}

TEST_F (Vst3Hosting, EditorOpensAndClosesAgainAndAgainWhileAudioRuns)
{
    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    ASSERT_TRUE (host::prepareInstance (*plugin, settings));
    {
        // The inner scope destroys the audio thread object before releaseResources is called on
        // the instance it plays.
        const AudioThread audio (*plugin, blockSize);

        for (int i = 0; i < editorCycles && ! HasFatalFailure(); ++i)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getWidth(), editorWidth);
            EXPECT_EQ (editor->getHeight(), editorHeight);
            // The editor must be gone before the next cycle: createEditorIfNeeded hands back an
            // editor that is still active instead of making a new one.
            editor.reset();
            EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        }

        // Proves that blocks were processed in the meantime; otherwise the cycles would say
        // nothing about editing during playback.
        EXPECT_GT (audio.blocksDone(), 0);
    }
    plugin->releaseResources();
}

// In a real window the plug-in's editor lives in a native window embedded in the host's. This
// needs a display with a window manager (the test script starts a virtual one); with no display
// at all the framework's hosting code would crash putting the window on screen.
TEST_F (Vst3Hosting, EditorShowsInAWindowAndCloses)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display: the hosted editor cannot be put in a window";

    for (int i = 0; i < windowCycles && ! HasFatalFailure(); ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        // A component has a peer once it has a native window, so null here means the window was
        // not made.
        ASSERT_NE (editor->getPeer(), nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (windowMessageLoopMs);

        // the window settles on the size the plug-in's view asks for; the host answers resize
        // requests through its message loop, so a loaded machine may need a little longer
        for (int wait = 0; wait < settleAttempts && editor->getHeight() != editorHeight; ++wait)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (settleStepMs);

        // The wait above watches the height and gives up quietly after its last attempt, so a
        // window that never settles is reported here.
        EXPECT_EQ (editor->getWidth(), editorWidth);
        EXPECT_EQ (editor->getHeight(), editorHeight);
        EXPECT_TRUE (editor->isOnDesktop());
        editor.reset();
        // Gives the messages left by closing 25 ms to be handled before another window opens.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (windowMessageLoopMs / 4);
    }
}
