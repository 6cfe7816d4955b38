#pragma once

#include "params/ParameterRanges.h"

// Conversions between a parameter's value in its own units and its normalised position 0..1,
// shared by the parameter layout, the render tool and the tests.
namespace orvane
{
enum class Mapping
{
    linear,         // start + p * (end - start); snapping rounds to the step when there is one
    logarithmic,    // start * (end / start)^p (center)
    clampedLog,     // as logarithmic, but values are clamped into the range first (mxLfoSpeed)
    rate,           // RateCurve: three linear pieces 0..1, 1..5, 5..20 Hz
    bipolarRate,    // RateCurve mirrored around the middle (lfoSpeed)
    shiftRate,      // bipolar RateCurve that snaps tiny values to exactly 0 (fsShift)
    delay           // DelayCurve: linear ±0.02 ms around the middle, exponential out to ±10 ms
};

struct RangeSpec
{
    float start = 0.0f;
    float end = 1.0f;
    float step = 0.0f;
    Mapping mapping = Mapping::linear;
};

namespace RateCurve
{
    constexpr float maxRate = 20.0f;
    float toValue (float position) noexcept;
    float toPosition (float value) noexcept;
}

namespace DelayCurve
{
    constexpr float linearSpanMs = 0.02f;   // the middle 2 % of the travel covers ±0.02 ms
    constexpr float maxMs = maxDelayMs;
    constexpr float resolutionMs = 0.0001f;
    float toValue (float position) noexcept;
    float toPosition (float value) noexcept;
}

constexpr float shiftSnapToZeroBelow = 0.03f;

float positionToValue (const RangeSpec&, float position) noexcept;   // no snapping
float valueToPosition (const RangeSpec&, float value) noexcept;
float snapToLegalValue (const RangeSpec&, float value) noexcept;
} // namespace orvane
