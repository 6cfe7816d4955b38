// The audio path allocates nothing after prepare: the processor's processBlock over blocks
// of many sizes, with parameter changes and MIDI between them.
#include "AllocationCounter.h"

#include "processor/OrvaneAudioProcessor.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
void setParameter (OrvaneAudioProcessor& p, const char* id, float value)
{
    // A failed assertion leaves only this helper; the test itself goes on with its next step.
    auto* param = p.parameters.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}
} // namespace

TEST (RealtimeSafety, ProcessBlockAllocatesNothingAfterPrepare)
{
    OrvaneAudioProcessor processor;
    // 4096 is the largest block the loop sends, so no later size exceeds what was prepared.
    processor.setRateAndBufferSizeDetails (48000.0, 4096);
    processor.prepareToPlay (48000.0, 4096);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    juce::Random random (11);

    struct Change { const char* id; float value; };
    const Change changes[] {
        { "notches", 36.0f }, { "center", 3000.0f }, { "chainMode", 2.0f }, { "lfoSpeed", 3.0f },
        { "mxS1Dst", 7.0f }, { "mxS1Amt", 80.0f }, { "fbGlobal", 90.0f }, { "mxS2Dst", 5.0f },
        { "mxS2Amt", -60.0f }, { "mxS2Lfo", 1.0f }, { "mxS3Dst", 20.0f }, { "mxS3Amt", 40.0f },
        { "mxS4Dst", 16.0f }, { "mxS4Lfo", 11.0f }, { "mxS4Amt", 50.0f }, { "fsShiftMode", 0.0f },
        { "fsShift", 5.0f }, { "fsFeedback", 70.0f }, { "centerKeyFollow", 1.0f }, { "fsKeyFollow", 1.0f },
        { "delay", -4.0f }, { "chainMode", 1.0f }, { "dryLpPole24", 1.0f }, { "chainSquash", 1.0f },
    };

    long allocations = 0;
    int step = 0;

    for (int round = 0; round < 6; ++round)
    {
        for (const int size : { 1, 7, 32, 512, 4096, 0, 333 })
        {
            // The 42 blocks walk through 24 changes, so the first 18 come twice, each time with
            // another block size: "notches" meets size 1 at step 0 and size 512 at step 24.
            const auto& change = changes[static_cast<size_t> (step++) % std::size (changes)];
            setParameter (processor, change.id, change.value);

            // The last argument keeps the memory already allocated for 4096 samples and only
            // changes the size in use.
            buffer.setSize (2, size, false, false, true);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);

            midi.clear();

            // notes split the block where they fall: at its start, inside it, on its last sample
            if (size > 0)
            {
                // step has already moved on here. For 333 samples the events fall at 0, 111 and
                // 332; for one sample all three fall at 0. The note-off ends the first note, while
                // the second gets none in this block.
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + step % 40, static_cast<juce::uint8> (100)), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 50 + step % 30, static_cast<juce::uint8> (90)), size / 3);
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + step % 40), size - 1);
            }

            if ((step % 5) == 0)
                processor.requests.resetLfoPhase = true;

            // Created only now, so that the parameter change and the MIDI events, which may
            // allocate, stay out of the count. Each new counter starts from zero, hence the sum
            // over the blocks.
            AllocationCounter counter;
            processor.processBlock (buffer, midi);
            allocations += counter.count();
        }
    }

    EXPECT_EQ (allocations, 0);
}
