#pragma once

#include "params/ParameterRanges.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The display order of the matrix slots as the state tree stores it: 0-based slot indices in
// decimal, joined by single spaces.
namespace orvane::matrixorder
{
constexpr int slotCount = numMatrixSlots;

using ActiveSlots = std::array<bool, slotCount>;

// The listed slots in display order, read from a stored text. Whatever the text holds, the
// result lists every active slot exactly once and nothing else: unknown, repeated, out-of-range
// and inactive entries are dropped, and active slots the text misses follow in ascending order.
std::vector<int> read (const juce::String& text, const ActiveSlots& active);

// The stored text of an order.
juce::String write (const std::vector<int>& order);
} // namespace orvane::matrixorder
