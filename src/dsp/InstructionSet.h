#pragma once

#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>

// The engine's hot loops are compiled three times: for the portable x86-64 baseline, for
// AVX2 with FMA (x86-64-v3) and for AVX-512 (x86-64-v4, whose 32 vector registers hold a pair
// of sections' states without spilling). The best set the processor has is chosen once, at
// start, and every hot entry point calls its body through that choice's pointer. This is our
// own dispatch rather than the loader's (ifunc), which Windows does not have. Other compilers
// and sanitizer builds (ORVANE_BASELINE_ONLY) get the baseline only.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(ORVANE_BASELINE_ONLY)
 #define ORVANE_PER_TARGET 1
#else
 #define ORVANE_PER_TARGET 0
#endif

namespace orvane
{
enum class InstructionSet
{
    baseline,
    avx2,
    avx512
};

constexpr InstructionSet allInstructionSets[] { InstructionSet::baseline, InstructionSet::avx2, InstructionSet::avx512 };

const char* instructionSetName (InstructionSet) noexcept;   // "baseline", "avx2", "avx512"
bool instructionSetFromName (const char* name, InstructionSet& out) noexcept;

bool isSupported (InstructionSet) noexcept;   // by this processor and this build
InstructionSet bestInstructionSet() noexcept;
InstructionSet activeInstructionSet() noexcept;

// Makes every later call of a hot loop, in every engine of the process, run the given set's
// code: for tests that compare the sets and benchmarks that measure a smaller machine's path.
// Returns false, changing nothing, where the set is not supported.
bool useInstructionSet (InstructionSet) noexcept;

// Where `NAME=baseline|avx2|avx512` is set in the environment, uses that set; returns false if
// the variable names no set or one this processor lacks.
bool useInstructionSetFromEnvironment (const char* variable) noexcept;

namespace perTarget
{
// Zero before anything is chosen: the baseline is always safe.
extern std::atomic<int> chosen;

#if ORVANE_PER_TARGET
 #define ORVANE_AVX2_ISA "avx2,fma,bmi,bmi2,f16c,lzcnt,movbe,popcnt,sse4.2"
 #define ORVANE_AVX512_ISA ORVANE_AVX2_ISA ",avx512f,avx512bw,avx512cd,avx512dq,avx512vl"

// One body stamped out per target. `flatten` takes in everything the body calls in this
// file, so that the helpers are compiled for the target too.
template <auto body, typename... A>
__attribute__ ((flatten)) decltype (auto) onBaseline (A&&... a) noexcept
{
    return std::invoke (body, std::forward<A> (a)...);
}

template <auto body, typename... A>
__attribute__ ((flatten, target (ORVANE_AVX2_ISA))) decltype (auto) onAvx2 (A&&... a) noexcept
{
    return std::invoke (body, std::forward<A> (a)...);
}

template <auto body, typename... A>
__attribute__ ((flatten, target (ORVANE_AVX512_ISA))) decltype (auto) onAvx512 (A&&... a) noexcept
{
    return std::invoke (body, std::forward<A> (a)...);
}
#endif
} // namespace perTarget

// Calls `body` (a function, or a member function with the object first) in the chosen
// target's form.
template <auto body, typename... A>
inline decltype (auto) runOnTarget (A&&... a) noexcept
{
#if ORVANE_PER_TARGET
    using Result = std::invoke_result_t<decltype (body), A...>;
    using Form = Result (*) (A&&...) noexcept;
    static constexpr Form forms[] { &perTarget::onBaseline<body, A...>, &perTarget::onAvx2<body, A...>,
                                    &perTarget::onAvx512<body, A...> };
    return forms[perTarget::chosen.load (std::memory_order_relaxed)](std::forward<A> (a)...);
#else
    return std::invoke (body, std::forward<A> (a)...);
#endif
}
} // namespace orvane
