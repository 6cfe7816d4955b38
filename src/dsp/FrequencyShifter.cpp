#include "dsp/FrequencyShifter.h"

#include "dsp/PortableMath.h"
#include "dsp/DspMath.h"
#include "dsp/InstructionSet.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
constexpr double degreesToRadians = dspmath::pi / 180.0;
} // namespace

void FrequencyShifter::prepare (double sr) noexcept
{
    sampleRate = sr > 0.0 ? sr : 44100.0;
    step = 1.0 / (sampleRate * fadeSeconds);
}

void FrequencyShifter::reset() noexcept
{
    hilbert.reset();
    prevLeft = prevRight = 0.0;
    oscLeft = oscRight = Rotor {};
    offsetLeft = offsetRight = offsetTargetLeft = offsetTargetRight = Rotor {};
    offsetIncLeft = offsetIncRight = Rotor { 0.0, 0.0 };
    offsetCounter = 0;
}

void FrequencyShifter::beginBlock (const ShifterBlockSetup& s, int n) noexcept
{
    const double wl = dspmath::twoPi * s.frequencyHz / sampleRate;
    const double wr = dspmath::twoPi * s.frequencyHz * s.ratio / sampleRate;
    rotLeft = { portable::cos (wl), portable::sin (wl) };
    rotRight = { portable::cos (wr), portable::sin (wr) };

    const Rotor targetLeft { portable::cos (s.phaseOffsetLeftDeg * degreesToRadians), portable::sin (s.phaseOffsetLeftDeg * degreesToRadians) };
    const Rotor targetRight { portable::cos (s.phaseOffsetRightDeg * degreesToRadians), portable::sin (s.phaseOffsetRightDeg * degreesToRadians) };

    const bool offsetsMove = targetLeft.c != offsetLeft.c || targetLeft.s != offsetLeft.s
                             || targetRight.c != offsetRight.c || targetRight.s != offsetRight.s;

    offsetTargetLeft = targetLeft;
    offsetTargetRight = targetRight;

    if (n >= 2 && offsetsMove)
    {
        const double inv = 1.0 / static_cast<double> (n);
        offsetIncLeft = { (targetLeft.c - offsetLeft.c) * inv, (targetLeft.s - offsetLeft.s) * inv };
        offsetIncRight = { (targetRight.c - offsetRight.c) * inv, (targetRight.s - offsetRight.s) * inv };
        offsetCounter = n;
    }
    else
    {
        offsetLeft = targetLeft;
        offsetRight = targetRight;
        offsetCounter = 0;
    }

    width = s.width;
    feedback = s.feedback;
    target = s.target;
    oscLeft = { portable::cos (dspmath::twoPi * s.phaseLeft), portable::sin (dspmath::twoPi * s.phaseLeft) };
    oscRight = { portable::cos (dspmath::twoPi * s.phaseRight), portable::sin (dspmath::twoPi * s.phaseRight) };
}

void FrequencyShifter::processSample (float& left, float& right) noexcept
{
    runOnTarget<&FrequencyShifter::processOne> (this, left, right);
}

void FrequencyShifter::processRun (float* left, float* right, int n) noexcept
{
    runOnTarget<&FrequencyShifter::processRunBody> (this, left, right, n);
}

void FrequencyShifter::processRunBody (float* left, float* right, int n) noexcept
{
    int i = 0;

    // Without feedback two samples go through the Hilbert pair at once, as long as the
    // shifter stays audible for both (once silent its state must stay as it was).
    const auto activeForTwo = [this] { return target > 0.0f || gain - 2.0 * step > activeGainFloor; };

    // Oscillators standing still (0 Hz, offsets not ramping) and the fade settled at full:
    // the combined angle is the same for the whole run.
    const bool rotating = rotLeft.s != 0.0 || rotLeft.c != 1.0 || rotRight.s != 0.0 || rotRight.c != 1.0;

    if (feedback == 0.0 && ! rotating && offsetCounter == 0 && gain == 1.0 && target == 1.0f)
    {
        const double cl = oscLeft.c * offsetLeft.c - oscLeft.s * offsetLeft.s;
        const double sl = oscLeft.s * offsetLeft.c + oscLeft.c * offsetLeft.s;
        const double cr = oscRight.c * offsetRight.c - oscRight.s * offsetRight.s;
        const double sr = oscRight.s * offsetRight.c + oscRight.c * offsetRight.s;

        // the Hilbert pair a stretch at a time, then the mix of the whole stretch in one pass
        // that vectorises, since with nothing moving no sample of it waits on another
        for (; i + 1 < n;)
        {
            const int count = std::min ((n - i) & ~1, oscillatorStretch);
            Analytic a;
            hilbertStretch (left + i, right + i, count, a);

            for (int k = 0; k < count; ++k)
            {
                const double yl = cl * a.reL[k] - sl * a.imL[k];
                const double yr = cr * a.reR[k] - sr * a.imR[k];
                const double mid = (yl + yr) * 0.5, side = (yl - yr) * 0.5 * width;
                left[i + k] = static_cast<float> (mid + side);
                right[i + k] = static_cast<float> (mid - side);
                a.reL[k] = yl;   // kept for the last sample's value below
                a.reR[k] = yr;
            }

            prevLeft = a.reL[count - 1];
            prevRight = a.reR[count - 1];
            i += count;
        }
    }

    // Without feedback or moving offsets the oscillators' values for a stretch of samples come
    // first, from chains the processor overlaps (see oscillatorRun).
    if (feedback == 0.0 && offsetCounter == 0)
    {
        Rotor oscL[oscillatorStretch], oscR[oscillatorStretch];

        while (i + 1 < n && activeForTwo())
        {
            const int count = std::min ((n - i) & ~1, oscillatorStretch);
            const Rotor startL = oscLeft, startR = oscRight;
            oscillatorRun (oscLeft, rotLeft, count, oscL);
            oscillatorRun (oscRight, rotRight, count, oscR);
            int k = 0;

            // fading in or held: audible for the whole stretch, whose Hilbert pair goes first
            if (target > 0.0f)
            {
                Analytic a;
                hilbertStretch (left + i, right + i, count, a);

                for (; k < count; ++k)
                    mixShifted (left[i + k], right[i + k], a.reL[k], a.imL[k], a.reR[k], a.imR[k], oscL[k], oscR[k]);
            }

            for (; k < count && activeForTwo(); k += 2)
            {
                double out[2][4];
                hilbertTwo (left + i + k, right + i + k, out);

                for (int m = 0; m < 2; ++m)
                    mixShifted (left[i + k + m], right[i + k + m], out[m][0], out[m][1], out[m][2], out[m][3],
                                oscL[k + m], oscR[k + m]);
            }

            // a shifter that fell silent inside the stretch keeps its oscillators where it stopped
            oscLeft = k > 0 ? oscL[k - 1] : startL;
            oscRight = k > 0 ? oscR[k - 1] : startR;
            i += k;

            if (k < count)
                break;
        }
    }

    if (feedback == 0.0)
    {
        for (; i + 1 < n && activeForTwo(); i += 2)
        {
            double out[2][4];
            hilbertTwo (left + i, right + i, out);
            combine (left[i], right[i], out[0][0], out[0][1], out[0][2], out[0][3]);
            combine (left[i + 1], right[i + 1], out[1][0], out[1][1], out[1][2], out[1][3]);
        }
    }

    for (; i < n && isActive(); ++i)
        processOne (left[i], right[i]);
}

// An even count of samples, limited, through the Hilbert pair, its outputs a row each.
inline void FrequencyShifter::hilbertStretch (const float* left, const float* right, int count, Analytic& a) noexcept
{
    double inL[oscillatorStretch], inR[oscillatorStretch], out[oscillatorStretch][4];

    for (int k = 0; k < count; ++k)
    {
        inL[k] = dspmath::clampd (left[k], -inputLimit, inputLimit);
        inR[k] = dspmath::clampd (right[k], -inputLimit, inputLimit);
    }

    hilbert.processStretch (inL, inR, count, out);

    for (int k = 0; k < count; ++k)
        a.keep (k, out[k]);
}

// Two samples of each channel, limited, through the Hilbert pair at once.
inline void FrequencyShifter::hilbertTwo (const float* left, const float* right, double out[2][4]) noexcept
{
    double inL[2], inR[2];

    for (int k = 0; k < 2; ++k)
    {
        inL[k] = dspmath::clampd (left[k], -inputLimit, inputLimit);
        inR[k] = dspmath::clampd (right[k], -inputLimit, inputLimit);
    }

    hilbert.processTwo (inL, inR, out);
}

// The oscillators' values of `count` samples, as rotating them sample by sample gives them up
// to rounding: four chains, each stepping four samples at once, instead of one chain whose
// every step waits on the last.
void FrequencyShifter::oscillatorRun (const Rotor& start, const Rotor& rotation, int count, Rotor* out) noexcept
{
    constexpr int chains = 4;

    if (rotation.s == 0.0 && rotation.c == 1.0)
    {
        std::fill (out, out + count, start);
        return;
    }

    Rotor chain[chains], stride = rotation;

    for (int m = 0; m < chains; ++m)
    {
        chain[m] = m == 0 ? start : chain[m - 1];
        rotate (chain[m].c, chain[m].s, rotation.c, rotation.s);

        if (m > 0)
        {
            const Rotor s = stride;
            stride = { s.c * rotation.c - s.s * rotation.s, s.s * rotation.c + s.c * rotation.s };
        }
    }

    for (int i = 0; i < count; i += chains)
        for (int m = 0; m < chains && i + m < count; ++m)
        {
            out[i + m] = chain[m];
            rotate (chain[m].c, chain[m].s, stride.c, stride.s);
        }
}

} // namespace orvane
