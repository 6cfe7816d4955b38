// MIDI notes through the framework's VST3 hosting: each note takes effect on its own sample,
// whatever the host's buffer size.
#include "PluginHost.h"
#include "RenderSession.h"
#include "support/BuiltArtefacts.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;

namespace
{
// Renders the same noise through the plug-in under different block sizes and notes, and compares
// the outputs sample by sample. Each call of render loads its own instance, sets its parameters
// and starts the transport at the same place, so two outputs can differ just through what the
// caller varied. One test holds larger blocks against a render in blocks of 64; the other finds a
// note by the first sample at which it changes the sound.
constexpr double sampleRate = 48000.0;
constexpr int length = 48000;

// on and off are sample positions counted from the start of the render, not from the start of a
// block.
struct Note { int number, on, off; };

juce::AudioBuffer<float> noise()
{
    juce::AudioBuffer<float> b (2, length);
    juce::Random random (5);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));

    return b;
}

// The value is in the parameter's own units. A Settings list does not own its entries, so the
// named lists below are kept at namespace scope, where they outlive the cases that refer to them.
struct Setting { const char* id; float value; };
using Settings = std::initializer_list<Setting>;

// The centre follows the keys with a glide between notes; so does the shifter, or it and the
// main LFO run locked to the playing transport.
const Settings keysSteerTheShifter { { "centerKeyFollow", 1.0f }, { "glideOnset", 0.04f }, { "glideOffset", 0.02f },
                                     { "notches", 24.0f }, { "fsKeyFollow", 1.0f } };
const Settings transportLocked { { "centerKeyFollow", 1.0f }, { "glideOnset", 0.04f }, { "notches", 24.0f },
                                 { "fsShiftMode", 2.0f }, { "fsRatio", 23.0f }, { "delay", 3.0f }, { "lfoRatio", 8.0f } };

juce::AudioBuffer<float> render (int blockSize, std::initializer_list<Note> notes, Settings settingsToUse = keysSteerTheShifter)
{
    auto loaded = host::loadVst3 (builtVst3(), sampleRate, blockSize);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;

    host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    settings.playing = true;
    // Playback begins between two quarter notes, at the same place in each render, so parts locked
    // to the transport start alike.
    settings.ppqStart = 3.3;
    EXPECT_TRUE (host::prepareInstance (plugin, settings));

    for (const auto& s : settingsToUse)
    {
        auto* p = host::findParameter (plugin, s.id);
        EXPECT_NE (p, nullptr) << s.id;
        p->setValue (normalisedFor (parameterTable()[static_cast<size_t> (parameterIndex (s.id))], s.value));
    }

    juce::MidiBuffer midi;

    for (const auto& n : notes)
    {
        // MidiBuffer keeps events at one position in the order they were added: at sample 20000
        // the end of note 69 comes before the start of note 64.
        midi.addEvent (juce::MidiMessage::noteOn (1, n.number, static_cast<juce::uint8> (100)), n.on);
        midi.addEvent (juce::MidiMessage::noteOff (1, n.number), n.off);
    }

    juce::AudioBuffer<float> out;
    host::renderThrough (plugin, settings, noise(), midi, out);
    plugin.releaseResources();
    return out;
}

// Time is the outer loop, so the result is the earliest difference in either channel, or -1 if the
// buffers match exactly.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            if (a.getSample (c, i) != b.getSample (c, i))
                return i;

    return -1;
}
} // namespace

TEST (Vst3NoteTiming, TheSameNotesSoundTheSameAtAnyBufferSize)
{
    // the first note jumps, the others glide from wherever the centre is
    const auto notes = { Note { 57, 3001, 9000 }, Note { 69, 9217, 20000 }, Note { 64, 20000, 30011 },
                         Note { 76, 30013, 47000 } };

    struct Case { const char* what; Settings settings; };

    for (const auto& c : { Case { "keys steer the shifter", keysSteerTheShifter }, Case { "transport locked", transportLocked } })
    {
        const auto reference = render (64, notes, c.settings);

        // The first note, at 3001, lies 57 samples into a block of 64, 441 into one of 512 and
        // 3001 into one of 4096.
        for (const int blockSize : { 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << c.what << ", block " << blockSize);
            const auto out = render (blockSize, notes, c.settings);
            float worst = 0.0f;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    worst = std::max (worst, std::abs (out.getSample (ch, i) - reference.getSample (ch, i)));

            EXPECT_LT (worst, 1.0e-5f);
        }
    }
}

TEST (Vst3NoteTiming, ANoteTakesEffectOnItsOwnSample)
{
    // Position 5077 is 469 samples into its block, 5120 is 10 * 512, 8191 is 2 * 4096 - 1, and
    // 3000 is 952 samples into its block.
    struct Case { int blockSize, position; };

    // inside a block, on a block's first sample, on its last
    for (const auto& c : { Case { 512, 5000 + 77 }, Case { 512, 5120 }, Case { 4096, 8191 }, Case { 1024, 3000 } })
    {
        SCOPED_TRACE (testing::Message() << "block " << c.blockSize << ", note at " << c.position);
        const auto without = render (c.blockSize, {});
        const auto with = render (c.blockSize, { Note { 76, c.position, c.position + 4000 } });
        // A note moved to the start of its block would give 4608 instead of 5077, and one without
        // effect would give -1.
        EXPECT_EQ (firstDifference (without, with), c.position);
    }
}
