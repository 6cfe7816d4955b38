#pragma once

#include <algorithm>

namespace orvane
{
// Pole of the DC blockers in the feedback path and the output clipper: about 5 Hz at 44.1 kHz.
inline float dcBlockerPole (double sampleRate) noexcept
{
    return std::clamp (static_cast<float> (1.0 - 220.5 / sampleRate), 0.9f, 0.9999f);
}
} // namespace orvane
