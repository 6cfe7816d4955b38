#include "dsp/VolumeClipper.h"

#include "dsp/DcBlocker.h"
#include "dsp/InstructionSet.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
void VolumeClipper::prepare (double sr) noexcept
{
    coefficient = static_cast<float> (1.0 - std::exp (-1.0 / (sr * followerSeconds)));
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

// Over a stretch: the power follower alone sample by sample (its only serial step), then the
// drive vectorised over the follower's values, the curve over the driven signal, and the
// tube's DC blocker and the mix.
void VolumeClipper::processBody (float* left, float* right, int n) noexcept
{
    constexpr int stretch = 64;
    float follower[stretch], driven[2][stretch], clipped[2][stretch];
    float* channels[2] { left, right };
    float p = power;   // a local, so that the follower's chain does not pass through memory

    for (int start = 0; start < n; start += stretch)
    {
        const int count = std::min (stretch, n - start);
        const float* l = left + start;
        const float* r = right + start;

        for (int i = 0; i < count; ++i)
        {
            p += ((l[i] * l[i] + r[i] * r[i]) / 2.0f - p) * coefficient;

            // a non-finite sample would leave the follower non-finite and the output silent for good
            if (! std::isfinite (p))
                p = 0.0f;

            follower[i] = p;
        }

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
