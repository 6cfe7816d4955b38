#include "dsp/SectionRamp.h"

#include "dsp/InstructionSet.h"

#include <algorithm>

namespace orvane
{
void SectionRamp::reset() noexcept
{
    a1.fill (0.0f); a2.fill (0.0f); mix.fill (0.0f);
    a1Inc.fill (0.0f); a2Inc.fill (0.0f); mixInc.fill (0.0f);
    a1Target.fill (0.0f); a2Target.fill (0.0f); mixTarget.fill (0.0f);
    active = 0;
    remaining = 0;
}

void SectionRamp::start (const SweepGeometry& g, int rampLength, bool snap) noexcept
{
    runOnTarget<&SectionRamp::startBody> (this, g, rampLength, snap);
}

void SectionRamp::startBody (const SweepGeometry& g, int rampLength, bool snap) noexcept
{
    const int m = g.sections;
    const int previous = active;
    int count = m;

    // sections still fading out stay active until their weight is gone
    for (int j = previous - 1; j >= m; --j)
        if (mix[static_cast<std::size_t> (j)] > activeWeightFloor)
        {
            count = j + 1;
            break;
        }

    const float steps = static_cast<float> (std::max (rampLength, 1));

    // selects rather than branches, so that the sections go through in vectors
    for (int j = 0; j < count; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        const bool kept = j < m;
        a1Target[i] = kept ? g.a1[i] : a1[i];
        a2Target[i] = kept ? g.a2[i] : a2[i];
        mixTarget[i] = kept ? g.weight[i] : 0.0f;

        // a new section fades in at its final tuning, so its state never sees a jump
        const bool fresh = ! snap && j >= previous;
        a1[i] = snap || fresh ? a1Target[i] : a1[i];
        a2[i] = snap || fresh ? a2Target[i] : a2[i];
        mix[i] = snap ? mixTarget[i] : (fresh ? 0.0f : mix[i]);

        a1Inc[i] = (a1Target[i] - a1[i]) / steps;
        a2Inc[i] = (a2Target[i] - a2[i]) / steps;
        mixInc[i] = (mixTarget[i] - mix[i]) / steps;
    }

    active = count;

    // when nothing moves (the usual block with a settled sweep) there is no ramp at all, so
    // the stages take their fastest path
    int moving = 0;

    for (int j = 0; j < count; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        moving += (a1Inc[i] != 0.0f) | (a2Inc[i] != 0.0f) | (mixInc[i] != 0.0f) | (a1[i] != a1Target[i])
                  | (a2[i] != a2Target[i]) | (mix[i] != mixTarget[i]);
    }

    remaining = moving > 0 ? rampLength : 0;
}

void SectionRamp::step() noexcept
{
    advance (1);
}

void SectionRamp::advance (int steps) noexcept
{
    if (remaining < 1 || steps < 1)
        return;

    if (steps >= remaining)
    {
        // land exactly on the targets so no drift accumulates across updates
        std::copy_n (a1Target.begin(), active, a1.begin());
        std::copy_n (a2Target.begin(), active, a2.begin());
        std::copy_n (mixTarget.begin(), active, mix.begin());
        remaining = 0;
        return;
    }

    const float s = static_cast<float> (steps);

    for (int j = 0; j < active; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        a1[i] += a1Inc[i] * s;
        a2[i] += a2Inc[i] * s;
        mix[i] += mixInc[i] * s;
    }

    remaining -= steps;
}
} // namespace orvane
