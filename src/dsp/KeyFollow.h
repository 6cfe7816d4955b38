#pragma once

#include "dsp/EngineShared.h"
#include "params/ParameterRanges.h"

// MIDI notes steering the notch centre (with a two-part glide) and the shifter frequency.
namespace orvane
{
class KeyFollow
{
public:
    void scan (MidiEvents) noexcept;

    int lastNote() const noexcept { return note; }
    int heldNotes() const noexcept { return held; }

    // True while a followed centre is still on its way to the last note.
    bool gliding() const noexcept { return initialised && progress < 1.0; }

    // The centre before modulation: the note's frequency times center / 1000 Hz, gliding
    // between notes, when key follow is on and a note has come; else `center` itself.
    float centerFor (bool follow, float center, float glideOnset, float glideOffset, int numSamples, double sampleRate) noexcept;

    // The glide's two-part quadratic at progress p with the knee at w: slope 2 at the knee.
    static double glideShape (double p, double w) noexcept
    {
        return p < w ? p * p / w : 1.0 - (1.0 - p) * (1.0 - p) / (1.0 - w);
    }

    // The shift frequency a note gives: its pitch class above the root within one octave
    // from 80 · 2^octave Hz.
    static float shifterFrequencyFor (int note, int scale, int root, int octave) noexcept;

private:
    int note = -1;
    int held = 0;
    bool initialised = false;
    double current = 0.0, start = 0.0, target = 0.0, progress = 1.0;
};
} // namespace orvane
