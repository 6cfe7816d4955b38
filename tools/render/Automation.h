#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace orvane::render
{
struct AutomationPoint
{
    double seconds = 0.0;
    float normalised = 0.0f;
};

// One parameter's automation lane, played as a host plays it at its block rate: a point's value
// lands on the block that contains its time; between two points the value moves in even
// steps of the parameter's normalised value, one step a block; before the first point the
// parameter keeps what it had, after the last point it holds the last value.
struct AutomationLane
{
    juce::String id;
    std::vector<AutomationPoint> points;   // in time order

    // The value for the block that starts at `blockStart`, or nothing before the first point.
    std::optional<float> valueForBlock (juce::int64 blockStart, int blockSize, double sampleRate) const;

    double lastSeconds() const { return points.empty() ? 0.0 : points.back().seconds; }
};
} // namespace orvane::render
