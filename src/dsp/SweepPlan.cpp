/*
 * Smooths the notch count and keeps the sweep's values for the last block and this one. update
 * shifts the current values into the old set, and interpolated then reads between the two, so
 * update must run first in each block.
 */
#include "dsp/SweepPlan.h"

#include "dsp/PortableMath.h"
#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
constexpr float formulaCycle = 100.0f;

float wrapFormula (float f) noexcept
{
    return f - formulaCycle * std::floor (f / formulaCycle);
}
} // namespace

float SweepPlan::smoothCount (int target, int n, double sr) noexcept
{
    const auto t = static_cast<float> (target);

    if (smoothedCount < 0.0f)
        smoothedCount = t;

    // The share depends on elapsed time: 480 samples at 48 kHz are 10 ms of the 30 ms constant, so
    // 1 - exp(-1/3), about 28 % of the gap, is closed.
    smoothedCount += (t - smoothedCount) * static_cast<float> (1.0 - portable::exp (-n / (countSmoothingSeconds * sr)));

    if (std::abs (smoothedCount - t) < countSnapBelow)
        smoothedCount = t;

    return std::min (smoothedCount, static_cast<float> (maxSections));
}

bool SweepPlan::update (float centerHz, float s, float f, float x) noexcept
{
    const float l = portable::log2 (centerHz);

    if (! valid)
    {
        logCenter = l; spread = s; formula = f; count = x;
        valid = true;
        snap = true;
    }

    // The formula is cyclic, so it takes the shorter way round: from 90 to 10, d is -80 and
    // becomes 20, and halfway interpolated wraps 100 to 0.
    float d = f - formula;

    if (d > formulaCycle / 2.0f)
        d -= formulaCycle;

    if (d < -formulaCycle / 2.0f)
        d += formulaCycle;

    const bool changed = l != logCenter || s != spread || d != 0.0f || x != count;

    oldLogCenter = logCenter; oldSpread = spread; oldFormula = formula; oldCount = count;
    formulaDelta = d;
    center = centerHz; logCenter = l; spread = s; formula = f; count = x;
    return changed;
}

SweepInputs SweepPlan::interpolated (float q) const noexcept
{
    SweepInputs in;
    in.centerHz = portable::exp2 (oldLogCenter + q * (logCenter - oldLogCenter));
    in.spread = oldSpread + q * (spread - oldSpread);
    in.count = oldCount + q * (count - oldCount);
    in.formula = wrapFormula (oldFormula + q * formulaDelta);
    return in;
}

SweepInputs SweepPlan::current() const noexcept
{
    return { center, spread, formula, count };
}
} // namespace orvane
