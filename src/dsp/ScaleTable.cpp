#include "dsp/ScaleTable.h"

#include <cmath>
#include <cstdint>

namespace orvane
{
namespace
{
// Bit c set: pitch class c above the key is in the scale.
constexpr std::uint16_t scaleMasks[ScaleTable::numScales] {
    0x000,                                                                            // Off (Hz)
    0xfff,                                                                            // Chromatic
    (1 << 0) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 7) | (1 << 9) | (1 << 11),     // Major
    (1 << 0) | (1 << 2) | (1 << 3) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 10),     // Minor
    (1 << 0) | (1 << 2) | (1 << 4) | (1 << 7) | (1 << 9),                            // Penta Maj
    (1 << 0) | (1 << 3) | (1 << 5) | (1 << 7) | (1 << 10),                           // Penta Min
    (1 << 0) | (1 << 2) | (1 << 3) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 11),     // Harm Minor
    (1 << 0) | (1 << 2) | (1 << 4) | (1 << 6) | (1 << 8) | (1 << 10),                // Whole Tone
    (1 << 0) | (1 << 2) | (1 << 3) | (1 << 6) | (1 << 7) | (1 << 8) | (1 << 11),     // Hungarian Min
    (1 << 0) | (1 << 1) | (1 << 4) | (1 << 5) | (1 << 7) | (1 << 8) | (1 << 10),     // Phrygian Dom
    (1 << 0) | (1 << 2) | (1 << 3) | (1 << 7) | (1 << 8),                            // Hirajoshi
};

constexpr double referenceHz = 440.0;
constexpr double referenceNote = 69.0;
constexpr double noteSnapTolerance = 1.0e-4;   // semitones

int pitchClass (long note, int key) noexcept
{
    return static_cast<int> (((note - key) % 12 + 12) % 12);
}
} // namespace

bool ScaleTable::contains (int scale, int pc) noexcept
{
    if (scale <= 0)
        return false;

    const int s = scale >= numScales ? numScales - 1 : scale;
    return (scaleMasks[s] >> pc) & 1;
}

double noteForFrequency (double hz) noexcept
{
    return 12.0 * std::log2 (hz / referenceHz) + referenceNote;
}

double frequencyForNote (double note) noexcept
{
    return referenceHz * std::exp2 ((note - referenceNote) / 12.0);
}

float snapToScale (float x, int scale, int key) noexcept
{
    if (scale <= 0 || ! (x > 0.0f) || ! std::isfinite (x))
        return x;

    double e = noteForFrequency (x);

    // A note's own frequency in float lands a hair off its number; taken as exact, so the
    // candidates are the note and its neighbours, not one more on either side.
    if (std::abs (e - std::round (e)) < noteSnapTolerance)
        e = std::round (e);
    double bestDistance = 1.0e9;
    long best = 0;
    bool found = false;

    for (long i = static_cast<long> (std::floor (e)) - 1; i <= static_cast<long> (std::ceil (e)) + 1; ++i)
    {
        const double distance = std::abs (static_cast<double> (i) - e);

        if (ScaleTable::contains (scale, pitchClass (i, key)) && distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
            found = true;
        }
    }

    return found ? static_cast<float> (frequencyForNote (static_cast<double> (best))) : x;
}
} // namespace orvane
