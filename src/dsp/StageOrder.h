#pragma once

#include "params/ChoiceLists.h"

#include <algorithm>

// The order of a stage's notch bank and frequency shifter. A stage topology choice spells the
// orders of the four stages letter by letter: P runs the notch bank first, S the shifter.
namespace orvane
{
enum class StageOrder { notchBankFirst, shifterFirst };

inline StageOrder stageOrderFor (int topology, int stage) noexcept
{
    const auto& names = choices::StageTopoNames;
    const char* spelled = names[std::clamp (topology, 0, names.count - 1)];
    return spelled[stage] == 'S' ? StageOrder::shifterFirst : StageOrder::notchBankFirst;
}
} // namespace orvane
