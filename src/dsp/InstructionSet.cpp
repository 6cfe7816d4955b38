#include "dsp/InstructionSet.h"

#include <cstdlib>
#include <cstring>

namespace orvane
{
namespace
{
int best() noexcept
{
#if ORVANE_PER_TARGET
    __builtin_cpu_init();

    // the levels include the operating system's support for the wider registers' state
    if (__builtin_cpu_supports ("x86-64-v4") != 0)
        return static_cast<int> (InstructionSet::avx512);

    if (__builtin_cpu_supports ("x86-64-v3") != 0)
        return static_cast<int> (InstructionSet::avx2);
#endif
    return static_cast<int> (InstructionSet::baseline);
}

const int bestFound = best();

constexpr const char* names[] { "baseline", "avx2", "avx512" };

// A smaller machine's path can be chosen for a whole process from outside, so that a plug-in
// loaded by a host, the render tool or the bench all run it: ORVANE_ISA=baseline|avx2|avx512.
// Only a set this processor has is taken; anything else leaves the best one.
constexpr const char* forcingVariable = "ORVANE_ISA";

int startingChoice() noexcept
{
    const char* name = std::getenv (forcingVariable);

    for (int s = 0; s <= bestFound; ++s)
        if (name != nullptr && std::strcmp (name, names[s]) == 0)
            return s;

    return bestFound;
}
} // namespace

namespace perTarget
{
std::atomic<int> chosen { startingChoice() };
}

const char* instructionSetName (InstructionSet s) noexcept
{
    return names[static_cast<int> (s)];
}

bool instructionSetFromName (const char* name, InstructionSet& out) noexcept
{
    for (const auto s : allInstructionSets)
        if (name != nullptr && std::strcmp (name, instructionSetName (s)) == 0)
        {
            out = s;
            return true;
        }

    return false;
}

bool isSupported (InstructionSet s) noexcept
{
    return static_cast<int> (s) <= bestFound;
}

InstructionSet bestInstructionSet() noexcept
{
    return static_cast<InstructionSet> (bestFound);
}

InstructionSet activeInstructionSet() noexcept
{
    return static_cast<InstructionSet> (perTarget::chosen.load (std::memory_order_relaxed));
}

bool useInstructionSet (InstructionSet s) noexcept
{
    if (! isSupported (s))
        return false;

    perTarget::chosen.store (static_cast<int> (s), std::memory_order_relaxed);
    return true;
}

bool useInstructionSetFromEnvironment (const char* variable) noexcept
{
    InstructionSet s;
    return instructionSetFromName (std::getenv (variable), s) && useInstructionSet (s);
}
} // namespace orvane
