#include "processor/OrvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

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
    EXPECT_EQ (p.getProgramName (0), "");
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
             { "mono in, stereo out", layoutOf (mono, stereo), false },
             { "stereo in, mono out", layoutOf (stereo, mono), false },
             { "disabled input", layoutOf (disabled, stereo), false },
             { "disabled both", layoutOf (disabled, disabled), false },
             { "quad", layoutOf (juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic()), false },
             { "5.1", layoutOf (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1()), false } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (p.checkBusesLayoutSupported (c.layout), c.accepted);
    }
}

TEST (Processor, SilenceBeforePrepare)
{
    OrvaneAudioProcessor p;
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

    second.presetManager.setIntSetting ("hqSweepInterp", 0);
    second.presetManager.setIntSetting ("fbInputClamp", 1);
}
