#pragma once

// Musical scales and the snap of a frequency to the nearest note of a scale in a key. Pure
// and without state: the engine and the editor's note read-out share it.
namespace orvane
{
struct ScaleTable
{
    static constexpr int numScales = 11;   // index 0 is "Off (Hz)"

    // Whether pitch class pc (0..11 above the key) belongs to the scale.
    static bool contains (int scale, int pitchClass) noexcept;
};

float snapToScale (float frequencyHz, int scale, int key) noexcept;

// Fractional MIDI note of a frequency, and back (A4 = note 69 = 440 Hz).
double noteForFrequency (double hz) noexcept;
double frequencyForNote (double note) noexcept;
} // namespace orvane
