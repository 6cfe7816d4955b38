#pragma once

#include "dsp/ForceInline.h"
#include "dsp/LaneMath.h"

#include <algorithm>
#include <array>
#include <cmath>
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

    // The same read as it will be `ahead` samples from now, before those samples are written:
    // valid for delays long enough to reach only samples written before now.
    void readPairAhead (int ahead, float delaySamples, bool cubic, float& left, float& right) const noexcept;

    // n linear reads, sample i as readPairAhead (i, delays[i], false, …) gives it for a delay
    // above 0, in one loop without branches.
    void readRunAheadLinear (int n, const float* delays, float* left, float* right) const noexcept;

    // n pairs written one after another, as write and advance would each sample; the stored
    // values (non-finite ones as 0), which a tap at zero delay reads, also go to storedLeft
    // and storedRight.
    void writeRun (const float* left, const float* right, int n, float* storedLeft, float* storedRight) noexcept;

    // Moves the write position on; call after both taps are read.
    void advance() noexcept { writeIndex = writeIndex + 1 == len ? 0 : writeIndex + 1; }

private:
    // The sample `delay` behind write position w: index i, the one after it i1 and the
    // fraction f; written once for a float and for vector lanes.
    template <typename F, typename I>
    ORVANE_ALWAYS_INLINE void positionOf (I w, F delay, I& i, I& i1, F& f) const noexcept
    {
        using lanes::select;
        const auto length = I (len);
        const F back = lanes::toFloat (w) - delay;
        const F p = select (back < F (0.0f), back + lanes::toFloat (length), back);
        const I at = lanes::truncated (p);
        const auto inside = at < length;
        f = select (inside, p - lanes::toFloat (at), F (0.0f));
        i = select (inside, at, at - length);
        i1 = select (i + I (1) == length, I (0), i + I (1));
    }

    std::array<std::vector<float>, 2> buffers;
    int len = 0;
    int writeIndex = 0;
};

// Inline: every stage calls these for every sample.
inline void StageDelayLine::write (float left, float right) noexcept
{
    const auto w = static_cast<std::size_t> (writeIndex);
    buffers[0][w] = std::isfinite (left) ? left : 0.0f;
    buffers[1][w] = std::isfinite (right) ? right : 0.0f;
}

inline void StageDelayLine::writeRun (const float* left, const float* right, int n, float* storedLeft,
                                      float* storedRight) noexcept
{
    float* l = buffers[0].data();
    float* r = buffers[1].data();

    // up to the buffer's end, then on from its start
    for (int done = 0; done < n;)
    {
        const int span = std::min (n - done, len - writeIndex);

        for (int j = 0; j < span; ++j)
        {
            const float x = left[done + j], y = right[done + j];
            storedLeft[done + j] = l[writeIndex + j] = std::isfinite (x) ? x : 0.0f;
            storedRight[done + j] = r[writeIndex + j] = std::isfinite (y) ? y : 0.0f;
        }

        done += span;
        writeIndex = writeIndex + span == len ? 0 : writeIndex + span;
    }
}

inline void StageDelayLine::readPair (float delay, bool cubic, float& left, float& right) const noexcept
{
    readPairAhead (0, delay, cubic, left, right);
}

inline void StageDelayLine::readRunAheadLinear (int n, const float* delays, float* left, float* right) const noexcept
{
    const float* l = buffers[0].data();
    const float* r = buffers[1].data();
    int ahead = 0;

#if ORVANE_HAS_VECTOR_LANES
    // eight reads at a time: the positions in vectors, the samples gathered lane by lane
    using lanes::FloatLanes;
    using lanes::IntLanes;
    constexpr int width = 8;
    const IntLanes steps { IntLanes::Native { 0, 1, 2, 3, 4, 5, 6, 7 } };

    for (; ahead + width <= n; ahead += width)
    {
        const IntLanes next = IntLanes (writeIndex + ahead) + steps;
        const IntLanes w = lanes::select (next < IntLanes (len), next, next - IntLanes (len));
        IntLanes i (0), i1 (0);
        FloatLanes f;
        positionOf (w, FloatLanes::load (delays + ahead), i, i1, f);
        FloatLanes at, after, atR, afterR;
        const int first = i.v[0];

        // a slowly moving delay mostly keeps the eight positions one apart: then the reads are
        // two loads of eight in a row from each channel instead of thirty-two single ones
        if (first + width < len && lanes::allOf (i == IntLanes (first) + steps))
        {
            at = FloatLanes::load (l + first);
            after = FloatLanes::load (l + first + 1);
            atR = FloatLanes::load (r + first);
            afterR = FloatLanes::load (r + first + 1);
        }
        else
        {
            for (int k = 0; k < width; ++k)
            {
                at.v[k] = l[i.v[k]];
                after.v[k] = l[i1.v[k]];
                atR.v[k] = r[i.v[k]];
                afterR.v[k] = r[i1.v[k]];
            }
        }

        (at + (after - at) * f).store (left + ahead);
        (atR + (afterR - atR) * f).store (right + ahead);
    }
#endif

    for (; ahead < n; ++ahead)
    {
        const int w = writeIndex + ahead < len ? writeIndex + ahead : writeIndex + ahead - len;
        int i, i1;
        float f;
        positionOf<float, int> (w, delays[ahead], i, i1, f);
        left[ahead] = l[i] + (l[i1] - l[i]) * f;
        right[ahead] = r[i] + (r[i1] - r[i]) * f;
    }
}

inline void StageDelayLine::readPairAhead (int ahead, float delay, bool cubic, float& left, float& right) const noexcept
{
    const float* l = buffers[0].data();
    const float* r = buffers[1].data();
    const int w = writeIndex + ahead < len ? writeIndex + ahead : writeIndex + ahead - len;

    if (delay == 0.0f)
    {
        left = l[w];
        right = r[w];
        return;
    }

    int i, i1;
    float f;
    positionOf<float, int> (w, delay, i, i1, f);

    if (! cubic || delay < 2.0f)
    {
        left = l[i] + (l[i1] - l[i]) * f;
        right = r[i] + (r[i1] - r[i]) * f;
        return;
    }

    const int i0 = i == 0 ? len - 1 : i - 1;
    const int i2 = i1 + 1 == len ? 0 : i1 + 1;
    const auto catmullRom = [f] (float x0, float x1, float x2, float x3)
    { return x1 + 0.5f * f * ((2.0f * x0 - 5.0f * x1 + 4.0f * x2 - x3 + (3.0f * (x1 - x2) + x3 - x0) * f) * f + (x2 - x0)); };
    left = catmullRom (l[i0], l[i], l[i1], l[i2]);
    right = catmullRom (r[i0], r[i], r[i1], r[i2]);
}

inline float StageDelayLine::read (int channel, float delay, bool cubic) const noexcept
{
    float left, right;
    readPairAhead (0, delay, cubic, left, right);
    return channel == 0 ? left : right;
}
} // namespace orvane
