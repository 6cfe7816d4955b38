/*
 * Sizes and clears the two-channel ring; prepare sets the length before it resets, so writing
 * starts at index 0 over silence.
 */
#include "dsp/StageDelayLine.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
int StageDelayLine::lengthFor (double sampleRate) noexcept
{
    return static_cast<int> (std::ceil (sampleRate * maxDelaySeconds)) + guardSamples;
}

void StageDelayLine::prepare (double sampleRate)
{
    len = lengthFor (sampleRate);

    // Buffers only grow; at a lower rate len alone shortens the ring.
    for (auto& b : buffers)
        if (static_cast<int> (b.size()) < len)
            b.resize (static_cast<std::size_t> (len));

    reset();
}

void StageDelayLine::reset() noexcept
{
    for (auto& b : buffers)
        std::fill (b.begin(), b.end(), 0.0f);

    writeIndex = 0;
}
} // namespace orvane
