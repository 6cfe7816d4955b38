#pragma once

#include <algorithm>
#include <cmath>

// The final safety clip: transparent below 0.8, a parabolic knee to 0.98 with zero slope at
// 1.16, flat above.
namespace orvane::outputclip
{
constexpr float knee = 0.8f;
constexpr float kneeEnd = 1.16f;
constexpr float ceiling = 0.98f;
constexpr float kneeCurve = 0.72f;   // 2 · (kneeEnd - knee): the slope reaches 0 at kneeEnd

// Written without branches: on a loud, noisy signal the sample-by-sample choice between the
// three pieces would be a coin toss for the branch predictor. Below the knee d is 0 and the
// sample passes exactly; above kneeEnd d stops growing and the curve sits at the ceiling.
inline float apply (float x) noexcept
{
    const float a = std::abs (x);
    const float d = std::min (std::max (a - knee, 0.0f), kneeEnd - knee);
    return std::copysign (std::min (a, knee) + d - d * d / kneeCurve, x);
}

// How far into the knee the sample is, 0..1, before the clip.
inline float meter (float x) noexcept
{
    return std::min (std::max ((std::abs (x) - knee) * (1.0f / (kneeEnd - knee)), 0.0f), 1.0f);
}
} // namespace orvane::outputclip
