#pragma once

#include <algorithm>

namespace orvane
{
// Pole of the DC blockers in the feedback path and the output clipper: 1 - 220.5 / sr puts the corner
// near 35 Hz at every rate the clamp leaves alone.
inline float dcBlockerPole (double sampleRate) noexcept
{
    return std::clamp (static_cast<float> (1.0 - 220.5 / sampleRate), 0.9f, 0.9999f);
}
} // namespace orvane
