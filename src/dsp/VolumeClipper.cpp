#include "dsp/VolumeClipper.h"

#include "dsp/DcBlocker.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orvane
{
void VolumeClipper::prepare (double sr) noexcept
{
    coefficient = static_cast<float> (1.0 - std::exp (-1.0 / (sr * followerSeconds)));

    for (std::size_t k = 0; k < reach.size(); ++k)
        reach[k] = static_cast<float> (1.0 - std::pow (1.0 - static_cast<double> (coefficient), static_cast<double> (k + 1)));
    dcPole = dcBlockerPole (sr);
    power = 0.0f;
    memory.fill ({});
    dcX1.fill (0.0f);
    dcY1.fill (0.0f);
}

void VolumeClipper::setBlock (ClipperType t, float th, float m) noexcept
{
    type = t;
    threshold = th;
    mix = m;
}

void VolumeClipper::process (float* left, float* right, int n) noexcept
{
    runOnTarget<&VolumeClipper::processBody> (this, left, right, n);
}

// The power follower over a stretch, out[i] = p after sample i, and its last value. Four
// samples on from p the follower is p + T − G · p, where T weighs the four samples' inputs
// and does not wait for p, and G = 1 − (1 − c)⁴ is worked out in double at prepare (formed
// from 1 − c in float, it would lose most of c's digits): the sample-to-sample chain is an
// add and a multiply-add every four samples instead of both every sample.
ORVANE_ALWAYS_INLINE float VolumeClipper::follow (const float* l, const float* r, int n, float p, float* out) const noexcept
{
    constexpr int group = static_cast<int> (std::tuple_size_v<decltype (reach)>);
    const float start = p;
    const float a = 1.0f - coefficient;   // only ever weighs inputs, where its rounding stays small
    float e[stretch];                     // each sample's power: its channels' mean square

    for (int i = 0; i < n; ++i)
        e[i] = (l[i] * l[i] + r[i] * r[i]) / 2.0f;

    for (int i = 0; i < n; i += group)
    {
        const int count = std::min (group, n - i);
        float t = 0.0f;   // T of the samples so far in the group

        for (int k = 0; k < count; ++k)
        {
            t = a * t + e[i + k] * coefficient;
            out[i + k] = (p + t) - reach[static_cast<std::size_t> (k)] * p;
        }

        p = out[i + count - 1];
    }

    bool finite = true;

    for (int k = 0; k < n; ++k)
        finite &= std::isfinite (out[k]);

    if (finite)
        return p;

    // a non-finite sample would leave the follower non-finite and the output silent for
    // good: sample by sample, the follower starts again from 0 where it was
    p = start;

    for (int k = 0; k < n; ++k)
    {
        p += (e[k] - p) * coefficient;

        if (! std::isfinite (p))
            p = 0.0f;

        out[k] = p;
    }

    return p;
}

// Over a stretch: the power follower first (its only serial step), then the
// drive vectorised over the follower's values, the curve over the driven signal, and the
// tube's DC blocker and the mix.
void VolumeClipper::processBody (float* left, float* right, int n) noexcept
{
    float follower[stretch], driven[2][stretch], clipped[2][stretch];
    float* channels[2] { left, right };
    float p = power;   // a local, so that the follower's chain does not pass through memory

    for (int start = 0; start < n; start += stretch)
    {
        const int count = std::min (stretch, n - start);
        const float* l = left + start;
        const float* r = right + start;

        p = follow (l, r, count, p, follower);

        for (int i = 0; i < count; ++i)
        {
            const float drive = std::clamp (targetRms / (std::sqrt (follower[i]) + 1.0e-9f), minDrive, maxDrive);
            driven[0][i] = drive * l[i];
            driven[1][i] = drive * r[i];
        }

        for (std::size_t c = 0; c < 2; ++c)
        {
            clippers::processRun (type, driven[c], count, memory[c], threshold, clipped[c]);
            float* x = channels[c] + start;

            for (int i = 0; i < count; ++i)
            {
                float u = clipped[c][i];

                if (type == ClipperType::tube)
                {
                    const float y = (u - dcX1[c]) + dcPole * dcY1[c];
                    dcX1[c] = u;
                    dcY1[c] = std::isfinite (y) ? y : 0.0f;
                    u = dcY1[c];
                }

                x[i] += (u - x[i]) * mix;
            }
        }
    }

    power = p;
}
} // namespace orvane
