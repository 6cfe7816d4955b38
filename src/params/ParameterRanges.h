#pragma once

// Ranges and counts of the parameter set: the host parameters are laid out on them and the
// engine clamps to them, so both take them from here.
namespace orvane
{
constexpr float minCenterHz = 70.0f;
constexpr float maxCenterHz = 18500.0f;

// The delay and the LFO anchor both run from -maxDelayMs to +maxDelayMs.
constexpr float maxDelayMs = 10.0f;

constexpr int numMatrixSlots = 20;
} // namespace orvane
