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

void StageDelayLine::write (float left, float right) noexcept
{
    const auto w = static_cast<std::size_t> (writeIndex);
    buffers[0][w] = std::isfinite (left) ? left : 0.0f;
    buffers[1][w] = std::isfinite (right) ? right : 0.0f;
}

void StageDelayLine::readPair (float delay, bool cubic, float& left, float& right) const noexcept
{
    const float* l = buffers[0].data();
    const float* r = buffers[1].data();

    if (delay == 0.0f)
    {
        left = l[writeIndex];
        right = r[writeIndex];
        return;
    }

    float p = static_cast<float> (writeIndex) - delay;

    if (p < 0.0f)
        p += static_cast<float> (len);

    int i = static_cast<int> (p);
    float f = 0.0f;

    if (i < len)
        f = p - static_cast<float> (i);
    else
        i -= len;

    const int i1 = i + 1 == len ? 0 : i + 1;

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

float StageDelayLine::read (int channel, float delay, bool cubic) const noexcept
{
    const float* x = buffers[static_cast<std::size_t> (channel)].data();
    float p = static_cast<float> (writeIndex) - delay;

    if (p < 0.0f)
        p += static_cast<float> (len);

    int i = static_cast<int> (p);
    float f = 0.0f;

    if (i < len)
        f = p - static_cast<float> (i);
    else
        i -= len;

    const int i1 = i + 1 == len ? 0 : i + 1;

    if (! cubic || delay < 2.0f)
        return x[i] + (x[i1] - x[i]) * f;

    const int i0 = i == 0 ? len - 1 : i - 1;
    const int i2 = i1 + 1 == len ? 0 : i1 + 1;
    const float x0 = x[i0], x1 = x[i], x2 = x[i1], x3 = x[i2];
    return x1 + 0.5f * f * ((2.0f * x0 - 5.0f * x1 + 4.0f * x2 - x3 + (3.0f * (x1 - x2) + x3 - x0) * f) * f + (x2 - x0));
}
} // namespace orvane
