#pragma once

#include <cmath>

// The final safety clip: transparent below 0.8, a parabolic knee to 0.98 with zero slope at
// 1.16, flat above.
namespace orvane::outputclip
{
constexpr float knee = 0.8f;
constexpr float kneeEnd = 1.16f;
constexpr float ceiling = 0.98f;
constexpr float kneeCurve = 0.72f;   // 2 · (kneeEnd - knee): the slope reaches 0 at kneeEnd

inline float apply (float x) noexcept
{
    const float a = std::abs (x);

    if (a <= knee)
        return x;

    const float d = a - knee;
    const float shaped = a < kneeEnd ? knee + d - d * d / kneeCurve : ceiling;
    return x < 0.0f ? -shaped : shaped;
}

// How far into the knee the sample is, 0..1, before the clip.
inline float meter (float x) noexcept
{
    const float m = (std::abs (x) - knee) / (kneeEnd - knee);
    return m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m);
}
} // namespace orvane::outputclip
