#pragma once

#include "dsp/ForceInline.h"

#include <algorithm>
#include <type_traits>

// The steps of a wavefront over n samples whose last lane runs `depth` steps behind its first:
// while it fills (the first `depth` steps) and drains (the last `depth`) some lanes have no
// sample and the step must mask them; the steps between run every lane whole.
namespace orvane
{
template <typename Step>
ORVANE_ALWAYS_INLINE void forEachWavefrontStep (int n, int depth, Step&& step) noexcept
{
    constexpr std::true_type masked {};
    constexpr std::false_type whole {};
    const int steadyTo = std::max (n, depth);
    int t = 0;

    for (; t < depth; ++t)
        step (t, masked);

    for (; t < steadyTo; ++t)
        step (t, whole);

    for (; t < n + depth; ++t)
        step (t, masked);
}
} // namespace orvane
