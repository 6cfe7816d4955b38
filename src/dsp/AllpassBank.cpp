#include "dsp/AllpassBank.h"

#include "dsp/TargetClones.h"

#include <algorithm>

namespace orvane
{
namespace
{
struct Section
{
    float x1, x2, y1, y2;

    // The section and its weighted mix in one: the new input h only enters through one
    // multiply-add, which keeps the chain from section to section short.
    inline float process (float h, float a1, float a2, float mix) noexcept
    {
        const float rest = a1 * (x1 - y1) + x2 - a2 * y2;
        const float y = a2 * h + rest;
        x2 = x1;
        x1 = h;
        y2 = y1;
        y1 = y;
        return h + (y - h) * mix;
    }
};

template <bool checkWeight>
inline void runSection (Section& l, Section& r, float* left, float* right, int from, int to,
                        float a1, float a2, float mix, float a1Inc, float a2Inc, float mixInc, int stepBase) noexcept
{
    for (int s = from; s < to; ++s)
    {
        const float steps = static_cast<float> (s + 1 - stepBase);
        const float c1 = a1 + a1Inc * steps;
        const float c2 = a2 + a2Inc * steps;
        const float w = mix + mixInc * steps;

        if (checkWeight && ! (w > 0.0f))
            continue;

        left[s] = l.process (left[s], c1, c2, w);
        right[s] = r.process (right[s], c1, c2, w);
    }
}
} // namespace

void AllpassBank::reset() noexcept
{
    for (auto& c : channels)
    {
        c.x1.fill (0.0f);
        c.x2.fill (0.0f);
        c.y1.fill (0.0f);
        c.y2.fill (0.0f);
    }
}

void AllpassBank::processSample (float& left, float& right, const SectionRamp& ramp) noexcept
{
    auto& L = channels[0];
    auto& R = channels[1];
    const auto& a1 = ramp.currentA1();
    const auto& a2 = ramp.currentA2();
    const auto& mix = ramp.currentMix();
    float hl = left, hr = right;

    for (int j = 0; j < ramp.activeCount(); ++j)
    {
        const auto i = static_cast<std::size_t> (j);

        if (! (mix[i] > 0.0f))
            continue;

        Section sl { L.x1[i], L.x2[i], L.y1[i], L.y2[i] };
        Section sr { R.x1[i], R.x2[i], R.y1[i], R.y2[i] };
        hl = sl.process (hl, a1[i], a2[i], mix[i]);
        hr = sr.process (hr, a1[i], a2[i], mix[i]);
        L.x1[i] = sl.x1; L.x2[i] = sl.x2; L.y1[i] = sl.y1; L.y2[i] = sl.y2;
        R.x1[i] = sr.x1; R.x2[i] = sr.x2; R.y1[i] = sr.y1; R.y2[i] = sr.y2;
    }

    left = hl;
    right = hr;
}

ORVANE_TARGET_CLONES
void AllpassBank::processRun (float* left, float* right, int n, const SectionRamp& ramp) noexcept
{
    auto& L = channels[0];
    auto& R = channels[1];
    const int remaining = ramp.remainingSteps();

    // Samples before the ramp's last step take cur + inc · steps; from the last step on the
    // section sits exactly at its target.
    const int rampEnd = remaining > 0 ? std::min (remaining - 1, n) : 0;

    for (int j = 0; j < ramp.activeCount(); ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        Section sl { L.x1[i], L.x2[i], L.y1[i], L.y2[i] };
        Section sr { R.x1[i], R.x2[i], R.y1[i], R.y2[i] };

        const float a1 = ramp.currentA1()[i], a2 = ramp.currentA2()[i], mix = ramp.currentMix()[i];
        const float a1Inc = ramp.incA1()[i], a2Inc = ramp.incA2()[i], mixInc = ramp.incMix()[i];

        if (rampEnd > 0)
        {
            const bool weightStaysPositive = mix + mixInc > 0.0f && mix + mixInc * static_cast<float> (rampEnd) > 0.0f;

            if (weightStaysPositive)
                runSection<false> (sl, sr, left, right, 0, rampEnd, a1, a2, mix, a1Inc, a2Inc, mixInc, 0);
            else
                runSection<true> (sl, sr, left, right, 0, rampEnd, a1, a2, mix, a1Inc, a2Inc, mixInc, 0);
        }

        const bool ramping = remaining > 0;
        const float w = ramping ? ramp.targetMix()[i] : mix;

        if (rampEnd < n && w > 0.0f)
            runSection<false> (sl, sr, left, right, rampEnd, n, ramping ? ramp.targetA1()[i] : a1,
                               ramping ? ramp.targetA2()[i] : a2, w, 0.0f, 0.0f, 0.0f, 0);

        L.x1[i] = sl.x1; L.x2[i] = sl.x2; L.y1[i] = sl.y1; L.y2[i] = sl.y2;
        R.x1[i] = sr.x1; R.x2[i] = sr.x2; R.y1[i] = sr.y1; R.y2[i] = sr.y2;
    }
}
} // namespace orvane
