/*
 * Checks what a host sees of the processor: its fixed answers, the bus layouts it takes, its
 * output before being prepared, and how parameters map, snap and print. Tests build their own
 * processors and call them directly, without a host. Engine options are the exception to that
 * isolation: they go through a settings file shared by instances, so the test that changes them
 * has to put them back. Tables of cases carry a label that is traced on failure.
 */
#include "processor/OrvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Builds a layout with exactly one input and one output bus; a disabled set still counts as a bus,
// with no channels.
Layout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    Layout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}
} // namespace

TEST (Processor, IdentityAndHostAnswers)
{
    OrvaneAudioProcessor p;
    EXPECT_EQ (p.getName(), "Orvane");
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // The answer while no preset has been loaded; a load replaces it with the preset's name.
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getParameters().size(), 162);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (static_cast<int> (p.parameters.state.getProperty ("mxDstSchema")), 1);
}

TEST (Processor, BusLayouts)
{
    OrvaneAudioProcessor p;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto disabled = juce::AudioChannelSet::disabled();

    struct Case { const char* what; Layout layout; bool accepted; };

    for (const auto& c : std::initializer_list<Case> {
             { "stereo", layoutOf (stereo, stereo), true },
             { "mono", layoutOf (mono, mono), true },
             { "mono in, stereo out (a mono track with a stereo output)", layoutOf (mono, stereo), true },
             { "stereo in, mono out", layoutOf (stereo, mono), false },
             { "disabled input", layoutOf (disabled, stereo), false },
             { "disabled both", layoutOf (disabled, disabled), false },
             { "quad", layoutOf (juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic()), false },
             { "5.1", layoutOf (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1()), false } })
    {
        SCOPED_TRACE (c.what);
        // The accepted cases are mono or stereo with an output at least as wide as the input.
        // Stereo into mono is refused, and so is a disabled input even when the output is stereo.
        EXPECT_EQ (p.checkBusesLayoutSupported (c.layout), c.accepted);
    }
}

TEST (Processor, SilenceBeforePrepare)
{
    OrvaneAudioProcessor p;
    // Filled with 0.5 below, so silence has to be written by processBlock: a call that returned
    // early without touching the buffer would leave a magnitude of 0.5.
    juce::AudioBuffer<float> buffer (2, 256);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (c, i, 0.5f);

    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (Processor, SettingsAreReadAgainByEachNewInstance)
{
    {
        // The inner scope destroys this instance before the second is built, so the changed
        // options can reach the second through stored settings alone. The three expectations rely
        // on no earlier test having left other values behind.
        OrvaneAudioProcessor first;
        EXPECT_TRUE (first.lfoHostSync.load());
        EXPECT_TRUE (first.fbInputClamp.load());
        EXPECT_FALSE (first.hqSweepInterp.load());

        // what the options menu does when the user turns an option over
        first.presetManager.setIntSetting ("hqSweepInterp", 1);
        first.presetManager.setIntSetting ("fbInputClamp", 0);
    }

    OrvaneAudioProcessor second;
    EXPECT_TRUE (second.hqSweepInterp.load());
    EXPECT_FALSE (second.fbInputClamp.load());
    EXPECT_TRUE (second.lfoHostSync.load());

    // Restores the defaults, because the stored settings outlive this test and later processors
    // would start with the changed options.
    second.presetManager.setIntSetting ("hqSweepInterp", 0);
    second.presetManager.setIntSetting ("fbInputClamp", 1);
}

// The framework's parameter objects map, snap and print exactly as the parameter table says.
TEST (Processor, FrameworkParametersFollowTheTable)
{
    OrvaneAudioProcessor p;

    // The plain value asked for, the raw value the processor then holds, and the text shown. The
    // last two can round differently: 0.6 stays 0.6 in a slot amount but prints as "+1%".
    struct Case { const char* what; const char* id; float set; float stored; const char* text; };

    for (const auto& c : std::initializer_list<Case> {
             { "delay snaps to 0.0001 ms", "delay", 3.14159f, 3.1416f, "3.1416" },
             { "fsShift snaps tiny values to 0", "fsShift", 0.02f, 0.0f, "0.00" },
             { "lfoSpeed keeps them", "lfoSpeed", 0.02f, 0.02f, "0.02" },
             { "mxLfoSpeed clamps", "mxLfoSpeed", 8.0f, 4.0f, "4.00\xc3\x97" },
             { "centre text switches unit on the raw value", "center", 999.6f, 999.6f, "1000 Hz" },
             { "slot amount", "mxS2Amt", 0.6f, 0.6f, "+1%" },
             { "slot rate off", "mxS2Rate", 0.004f, 0.004f, "Off" },
             { "formula one decimal", "formula", 12.34f, 12.3f, "12.3" },
             { "choice", "chainMode", 2.0f, 2.0f, "x4" } })
    {
        SCOPED_TRACE (c.what);
        auto* param = p.parameters.getParameter (c.id);
        ASSERT_NE (param, nullptr);
        // Goes through the normalised position as a host does, so clamping and snapping happen on
        // the way: 8 for mxLfoSpeed ends up as 4.
        param->setValueNotifyingHost (param->convertTo0to1 (c.set));
        EXPECT_NEAR (p.parameters.getRawParameterValue (c.id)->load(), c.stored, 2e-4f);
        EXPECT_EQ (param->getCurrentValueAsText(), juce::String::fromUTF8 (c.text));
    }

    // the middle of the centre's travel is the geometric mean of its ends
    auto* centre = p.parameters.getParameter ("center");
    centre->setValueNotifyingHost (0.5f);
    // The square root of 70 times 18500 is about 1138, which prints as "1.14 kHz"; a linear range
    // would have its middle at 9285.
    EXPECT_NEAR (p.parameters.getRawParameterValue ("center")->load(), std::sqrt (70.0f * 18500.0f), 0.05f);
    EXPECT_EQ (centre->getCurrentValueAsText(), "1.14 kHz");

    auto* delay = p.parameters.getParameter ("delay");
    delay->setValueNotifyingHost (0.51f);
    // Position 0.51 must give 0.02, although the same parameter also reaches 3.1416 in the table
    // above.
    EXPECT_NEAR (p.parameters.getRawParameterValue ("delay")->load(), 0.02f, 1e-6f);
}
