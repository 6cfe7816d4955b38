#pragma once

#include <array>
#include <vector>

// A stage's two-channel delay line: written once per sample, read at two fractional taps.
namespace orvane
{
class StageDelayLine
{
public:
    static constexpr double maxDelaySeconds = 0.02;
    static constexpr int guardSamples = 8;

    static int lengthFor (double sampleRate) noexcept;

    void prepare (double sampleRate);   // the only place that allocates
    void reset() noexcept;              // zeroes the buffers and the write position

    int length() const noexcept { return len; }
    int maxTapDelay() const noexcept { return len - 2; }

    // Stores the pair at the write position (non-finite values as 0).
    void write (float left, float right) noexcept;

    // Reads `delaySamples` behind the sample just written; cubic (Catmull-Rom) when asked and
    // the delay is at least 2 samples, else linear.
    float read (int channel, float delaySamples, bool cubic) const noexcept;

    // Both channels at one delay: the position arithmetic once for the pair. A delay of 0
    // returns the sample just written.
    void readPair (float delaySamples, bool cubic, float& left, float& right) const noexcept;

    // Moves the write position on; call after both taps are read.
    void advance() noexcept { writeIndex = writeIndex + 1 == len ? 0 : writeIndex + 1; }

private:
    std::array<std::vector<float>, 2> buffers;
    int len = 0;
    int writeIndex = 0;
};
} // namespace orvane
