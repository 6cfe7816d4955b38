/*
 * Converts parameter values to and from control positions between 0 and 1, and snaps values to
 * those a parameter may hold. The public functions switch on the range's mapping and hand over to
 * a linear, logarithmic, rate or delay formula. Each curve comes as a pair of inverses, so a
 * change to one direction needs the matching change in the other.
 */
#include "params/ParameterMappings.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
// The knees are the single-precision thirds, so positions stored by hosts map back exactly.
constexpr float firstKnee = 0.33333334f;
constexpr float secondKnee = 0.6666667f;
constexpr float firstKneeRate = 1.0f;
constexpr float secondKneeRate = 5.0f;

float bipolarToValue (float p) noexcept
{
    // Distance from the centre, stretched to 0..1, goes through the rate curve: p = 0.25 gives b =
    // 0.5, magnitude 3 and the value -3.
    const float b = std::min (2.0f * std::abs (p - 0.5f), 1.0f);
    const float magnitude = RateCurve::toValue (b);
    return p < 0.5f ? -magnitude : magnitude;
}

float bipolarToPosition (float v) noexcept
{
    const float q = RateCurve::toPosition (std::min (std::abs (v), RateCurve::maxRate));
    return v < 0.0f ? 0.5f - q / 2.0f : 0.5f + q / 2.0f;
}

float logToValue (const RangeSpec& r, float p) noexcept
{
    // Equal steps of p multiply the value by equal factors, so start must not be zero and both
    // ends need the same sign. From 20 to 20000, p = 0.5 gives about 632.
    return r.start * std::pow (r.end / r.start, p);
}

float logToPosition (const RangeSpec& r, float v) noexcept
{
    return std::log (v / r.start) / std::log (r.end / r.start);
}
} // namespace

float RateCurve::toValue (float p) noexcept
{
    if (p < 0.0f)
        return 0.0f;

    p = std::min (p, 1.0f);

    // Three straight pieces with slopes 3, 12 and 45 meet at 1 and 5, and position 1 gives 45 / 3
    // + 5 = 20. Changing a slope or a knee alone would make the value jump.
    if (p < firstKnee)
        return 3.0f * p;

    if (p < secondKnee)
        return 12.0f * (p - firstKnee) + firstKneeRate;

    return 45.0f * (p - secondKnee) + secondKneeRate;
}

float RateCurve::toPosition (float v) noexcept
{
    if (v < 0.0f)
        return 0.0f;

    v = std::min (v, maxRate);

    if (v < firstKneeRate)
        return v / 3.0f;

    if (v < secondKneeRate)
        return (v - firstKneeRate) / 12.0f + firstKnee;

    return (v - secondKneeRate) / 45.0f + secondKnee;
}

float DelayCurve::toValue (float p) noexcept
{
    const float u = 2.0f * (p - 0.5f);
    float m = std::abs (u);

    // linearSpanMs is both a distance from the centre and a time, so it must lie between 0 and 1.
    // Up to it, the distance is the time itself; beyond it, the time grows exponentially and
    // reaches maxMs at distance 1.
    if (m > linearSpanMs)
        m = linearSpanMs * std::pow (maxMs / linearSpanMs, (m - linearSpanMs) / (1.0f - linearSpanMs));

    return u < 0.0f ? -m : m;
}

float DelayCurve::toPosition (float v) noexcept
{
    const float m = std::abs (v);
    const float q = m <= linearSpanMs
                      ? m
                      : linearSpanMs + (1.0f - linearSpanMs) * std::log (m / linearSpanMs) / std::log (maxMs / linearSpanMs);
    return v < 0.0f ? 0.5f - q / 2.0f : 0.5f + q / 2.0f;
}

float positionToValue (const RangeSpec& r, float p) noexcept
{
    switch (r.mapping)
    {
        case Mapping::logarithmic:
        case Mapping::clampedLog:  return logToValue (r, p);
        case Mapping::rate:        return RateCurve::toValue (p);
        case Mapping::bipolarRate:
        case Mapping::shiftRate:   return bipolarToValue (p);
        case Mapping::delay:       return DelayCurve::toValue (p);
        case Mapping::linear:      break;
    }

    return r.start + p * (r.end - r.start);
}

float valueToPosition (const RangeSpec& r, float v) noexcept
{
    switch (r.mapping)
    {
        case Mapping::logarithmic: return logToPosition (r, v);
        // Clamping first keeps zero and negative values away from the logarithm; the plain
        // logarithmic mapping passes its value on unclamped.
        case Mapping::clampedLog:  return logToPosition (r, std::clamp (v, r.start, r.end));
        case Mapping::rate:        return RateCurve::toPosition (v);
        case Mapping::bipolarRate:
        case Mapping::shiftRate:   return bipolarToPosition (v);
        case Mapping::delay:       return DelayCurve::toPosition (v);
        case Mapping::linear:      break;
    }

    return std::clamp ((v - r.start) / (r.end - r.start), 0.0f, 1.0f);
}

float snapToLegalValue (const RangeSpec& r, float v) noexcept
{
    switch (r.mapping)
    {
        case Mapping::clampedLog:
            return std::clamp (v, r.start, r.end);

        case Mapping::shiftRate:
            return std::abs (v) < shiftSnapToZeroBelow ? 0.0f : v;

        case Mapping::delay:
        {
            // std::round rounds halves away from zero
            const float snapped = std::round (v / DelayCurve::resolutionMs) * DelayCurve::resolutionMs;
            return std::clamp (snapped, -DelayCurve::maxMs, DelayCurve::maxMs);
        }

        case Mapping::logarithmic:
        case Mapping::rate:
        case Mapping::bipolarRate:
            return v;

        case Mapping::linear:
            break;
    }

    // Steps count from start and halves go up; a step of 0 leaves the value continuous. The clamp
    // comes last because rounding can overshoot: from 0 to 10 in steps of 4, 10 rounds to 12 and
    // returns to 10.
    if (r.step > 0.0f)
        v = r.start + r.step * std::floor ((v - r.start) / r.step + 0.5f);

    return std::clamp (v, r.start, r.end);
}
} // namespace orvane
