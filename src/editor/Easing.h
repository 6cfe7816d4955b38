#pragma once

#include <cmath>

namespace orvane
{
// The editor's one easing rule: a value moves 8.5 % of the remaining distance per 16 ms tick
// and lands exactly on its target once it is close, so animations end instead of creeping.
inline constexpr float easeShare = 0.085f;
inline constexpr float easeRestDistance = 0.001f;
inline constexpr float easeSnapDistance = 0.004f;

// Moves value one tick toward target; returns whether it moved.
inline bool easeToward (float& value, float target) noexcept
{
    if (std::abs (target - value) <= easeRestDistance)
        return false;

    value += easeShare * (target - value);

    if (std::abs (target - value) < easeSnapDistance)
        value = target;

    return true;
}
} // namespace orvane
