#pragma once

#include "dsp/SectionRamp.h"

#include <algorithm>

// The sections' ramps over one run of the stages. A moving sweep is recomputed every few
// samples, and each piece of the run between two updates has a ramp of its own; the stages
// still take the run as a whole, so that what a run costs them apart from its samples (the
// line's set-up, the copies, the shifter's and the mix's passes) is paid once for all pieces.
namespace orvane
{
struct RampPieces
{
    const SectionRamp* ramps = nullptr;   // one a piece, in order
    int count = 1;
    int pieceLength = 0;                  // samples a piece; the last may have fewer

    // A whole run on one ramp.
    static RampPieces single (const SectionRamp& ramp, int numSamples) noexcept { return { &ramp, 1, numSamples }; }

    // f (first sample, samples, ramp) for each piece of a run of n samples.
    template <typename F>
    void forEach (int n, F&& f) const noexcept
    {
        for (int p = 0; p < count; ++p)
        {
            const int first = p * pieceLength;
            const int samples = std::min (pieceLength, n - first);

            if (samples > 0)
                f (first, samples, ramps[p]);
        }
    }
};
} // namespace orvane
