#include "dsp/VolumeClipper.h"

#include "dsp/DcBlocker.h"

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

void VolumeClipper::process (float& left, float& right) noexcept
{
    power += ((left * left + right * right) / 2.0f - power) * coefficient;

    // a non-finite sample would leave the follower non-finite and the output silent for good
    if (! std::isfinite (power))
        power = 0.0f;

    const float drive = std::clamp (targetRms / (std::sqrt (power) + 1.0e-9f), minDrive, maxDrive);
    float* channels[2] { &left, &right };

    for (std::size_t c = 0; c < 2; ++c)
    {
        float& x = *channels[c];
        float u = clippers::process (type, drive * x, memory[c], threshold);

        if (type == ClipperType::tube)
        {
            const float y = (u - dcX1[c]) + dcPole * dcY1[c];
            dcX1[c] = u;
            dcY1[c] = std::isfinite (y) ? y : 0.0f;
            u = dcY1[c];
        }

        x += (u - x) * mix;
    }
}
} // namespace orvane
