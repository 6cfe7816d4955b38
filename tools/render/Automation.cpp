/*
 * Finds an automation lane's value for one block by turning point times into block numbers and
 * interpolating between the neighbouring points.
 */
#include "Automation.h"

#include <cmath>

namespace orvane::render
{
std::optional<float> AutomationLane::valueForBlock (juce::int64 blockStart, int blockSize, double sampleRate) const
{
    const auto blockOf = [=] (const AutomationPoint& p)
    { return std::llround (p.seconds * sampleRate) / blockSize; };

    const auto block = blockStart / blockSize;

    // the last point whose block has begun; later points in the same block overrule earlier ones
    const AutomationPoint* from = nullptr;
    size_t next = 0;

    for (; next < points.size() && blockOf (points[next]) <= block; ++next)
        from = &points[next];

    if (from == nullptr)
        return std::nullopt;

    if (next == points.size())
        return from->normalised;

    const auto& to = points[next];
    // The loop stopped at a point in a later block, so span is at least 1. From 0.2 in block 10 to
    // 0.6 in block 14, block 11 gets 0.3.
    const auto span = static_cast<double> (blockOf (to) - blockOf (*from));
    const auto done = static_cast<double> (block - blockOf (*from));
    return static_cast<float> (from->normalised + (to.normalised - from->normalised) * done / span);
}
} // namespace orvane::render
