#include "dsp/VolumeClipper.h"

#include "dsp/DcBlocker.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"

#include <algorithm>
#include <cmath>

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
    const float start = p;
    const float a = 1.0f - coefficient;   // only ever weighs inputs, where its rounding stays small
    float q[stretch];

    for (int i = 0; i < n; ++i)
        q[i] = (l[i] * l[i] + r[i] * r[i]) / 2.0f * coefficient;

    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const float t1 = q[i], t2 = a * t1 + q[i + 1], t3 = a * t2 + q[i + 2], t4 = a * t3 + q[i + 3];
        out[i] = (p + t1) - reach[0] * p;
        out[i + 1] = (p + t2) - reach[1] * p;
        out[i + 2] = (p + t3) - reach[2] * p;
        p = (p + t4) - reach[3] * p;
        out[i + 3] = p;
    }

    for (; i < n; ++i)
    {
        p = (p + q[i]) - reach[0] * p;
        out[i] = p;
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
        p += ((l[k] * l[k] + r[k] * r[k]) / 2.0f - p) * coefficient;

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
