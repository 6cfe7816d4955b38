#include "dsp/Clippers.h"

#include "processor/ParameterMappings.h"

#include <algorithm>
#include <cmath>

namespace orvane::clippers
{
namespace
{
constexpr float sameInputBelow = 1.0e-7f;
constexpr float thresholdFloor = 1.0e-6f;
constexpr float tubePositive = 0.7f;
constexpr float tubeNegative = 1.3f;
constexpr float thresholdRangeDb = 48.0f;
constexpr float thresholdCurve = 3.337f;
constexpr float maxMakeUp = 4.0f;

double foldF (double x, double t) noexcept
{
    const double a = x - 4.0 * t * std::floor (x / (4.0 * t));

    if (a <= t)
        return a * a / 2.0;

    if (a <= 3.0 * t)
        return 2.0 * t * a - a * a / 2.0 - t * t;

    return 8.0 * t * t + a * a / 2.0 - 4.0 * t * a;
}

double saturateF (double x, double t) noexcept
{
    const double m = std::abs (x);
    return t * m - t * t * std::log1p (m / t);
}

bool needsThreshold (ClipperType type) noexcept
{
    return type != ClipperType::hardClip;
}
} // namespace

float curve (ClipperType type, float x, float t) noexcept
{
    switch (type)
    {
        case ClipperType::foldback:
            return std::abs (x) <= t ? x : std::abs (std::abs (std::fmod (x - t, 4.0f * t)) - 2.0f * t) - t;
        case ClipperType::hardClip:
            return std::clamp (x, -t, t);
        case ClipperType::saturate:
            return t * x / (std::abs (x) + t);
        case ClipperType::tube:
        {
            const float tt = x >= 0.0f ? tubePositive * t : tubeNegative * t;
            return tt * x / (std::abs (x) + tt);
        }
        case ClipperType::none:
            break;
    }

    return x;
}

double antiderivative (ClipperType type, double x, double t) noexcept
{
    switch (type)
    {
        case ClipperType::foldback: return foldF (x, t);
        case ClipperType::hardClip: return std::abs (x) <= t ? x * x / 2.0 : t * std::abs (x) - t * t / 2.0;
        case ClipperType::saturate: return saturateF (x, t);
        case ClipperType::tube:     return saturateF (x, x >= 0.0 ? tubePositive * t : tubeNegative * t);
        case ClipperType::none:     break;
    }

    return x * x / 2.0;
}

float process (ClipperType type, float x, Memory& m, float t) noexcept
{
    const float x1 = m.input;
    const bool sameCurve = m.threshold == t && m.type == type;
    const double f1 = sameCurve ? m.integral : antiderivative (type, x1, t);

    // one bad sample must not poison the next
    const float input = std::isfinite (x) ? x : 0.0f;
    const double f = antiderivative (type, input, t);
    m = { input, f, t, type };

    if (needsThreshold (type) && t <= thresholdFloor)
        return 0.0f;

    if (std::abs (x - x1) < sameInputBelow)
        return curve (type, (x + x1) * 0.5f, t);

    // in double: the difference of two nearby antiderivative values loses float precision
    const double dx = static_cast<double> (x) - static_cast<double> (x1);
    return static_cast<float> ((f - f1) / dx);
}

float thresholdForRate (float rateHz) noexcept
{
    const float e = std::clamp (RateCurve::toPosition (std::clamp (rateHz, 0.0f, RateCurve::maxRate)), 0.0f, 1.0f);
    return std::pow (10.0f, -thresholdRangeDb * std::pow (1.0f - e, thresholdCurve) / 20.0f);
}

float makeUpFor (float t) noexcept
{
    return t <= thresholdFloor ? maxMakeUp : std::min (0.5f / t, maxMakeUp);
}
} // namespace orvane::clippers
