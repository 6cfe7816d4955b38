/*
 * Counts held MIDI notes, keeps the last one struck and turns it into a notch centre or a shifter
 * frequency. A block's scan comes before its centerFor, so that a new note is taken up at once;
 * centerFor then moves one step per call towards that note on a log2 frequency scale.
 */
#include "dsp/KeyFollow.h"

#include "dsp/PortableMath.h"
#include "dsp/DspMath.h"
#include "dsp/ScaleTable.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr std::uint8_t noteOnStatus = 0x90;
constexpr std::uint8_t noteOffStatus = 0x80;
constexpr double glideSpan = 0.75;          // seconds at full knob
constexpr double glideFloor = 0.001;        // seconds, so a glide never takes zero time
constexpr double kneeLimit = 0.001;
constexpr double noteChangeFloor = 1.0e-6;
constexpr double ratioReferenceHz = 1000.0;
constexpr float shifterBaseHz = 80.0f;
} // namespace

void KeyFollow::scan (MidiEvents midi) noexcept
{
    for (int i = 0; i < midi.count; ++i)
    {
        const auto& e = midi.events[i];
        const auto kind = static_cast<std::uint8_t> (e.status & 0xf0);

        if (kind == noteOnStatus && e.data2 != 0)
        {
            note = e.data1;
            ++held;
        }
        else if (kind == noteOffStatus || kind == noteOnStatus)
        {
            // The count stops at 0 on a stray note-off, and `note` keeps the last key after its
            // release.
            held = held >= 2 ? held - 1 : 0;
        }
    }
}

float KeyFollow::centerFor (bool follow, float center, float onset, float offset, int n, double sr) noexcept
{
    if (! follow || note < 0)
    {
        // The next followed call then starts on the note itself, without a glide.
        initialised = false;
        return center;
    }

    const double tau = portable::log2 (frequencyForNote (note));

    if (! initialised)
    {
        current = start = target = tau;
        progress = 1.0;
        initialised = true;
    }

    if (std::abs (tau - target) > noteChangeFloor)
    {
        // A change in mid-glide sets off from the pitch reached so far, so the centre does not
        // jump.
        start = current;
        target = tau;
        progress = 0.0;
    }

    if (progress < 1.0)
    {
        const double t1 = glideSpan * onset + glideFloor;
        const double t2 = glideSpan * offset + glideFloor;
        const double total = t1 + t2;
        progress = std::fmin (progress + n / (total * sr), 1.0);
        // Equal knobs put the knee at 0.5; the limits keep both divisors in glideShape above zero.
        const double w = dspmath::clampd (t1 / total, kneeLimit, 1.0 - kneeLimit);
        const double p = progress;
        current = start + glideShape (p, w) * (target - start);
    }
    else
    {
        current = target;
    }

    // A 440 Hz note with `center` at 2000 gives 880 Hz before the clamp.
    return dspmath::clampf (static_cast<float> (portable::exp2 (current) * (center / ratioReferenceHz)), minCenterHz, maxCenterHz);
}

float KeyFollow::shifterFrequencyFor (int n, int scale, int root, int octave) noexcept
{
    const float y = snapToScale (static_cast<float> (frequencyForNote (n)), scale, root);
    const long h = std::lround (noteForFrequency (y));
    // The second % 12 lifts a negative remainder: h 0 over root 2 gives -2, then 10.
    const int pc = static_cast<int> (((h - root) % 12 + 12) % 12);
    return shifterBaseHz * portable::exp2 (static_cast<float> (octave)) * portable::exp2 (static_cast<float> (pc) / 12.0f);
}
} // namespace orvane
