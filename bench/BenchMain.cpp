/*
 * Settles the engine's instruction set before any case runs and records it in the benchmark
 * context, then runs the registered cases and ends the shared GUI framework while main is still
 * active.
 */
#include "EditorFramework.h"

#include "dsp/InstructionSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// ORVANE_ISA=baseline|avx2|avx512 measures a smaller machine's path on this one.
constexpr const char* instructionSetVariable = "ORVANE_ISA";
} // namespace

int main (int argc, char** argv)
{
    if (std::getenv (instructionSetVariable) != nullptr
        && ! orvane::useInstructionSetFromEnvironment (instructionSetVariable))
    {
        std::fprintf (stderr, "%s names no instruction set this processor has (baseline, avx2, avx512; best here: %s)\n",
                      instructionSetVariable, orvane::instructionSetName (orvane::bestInstructionSet()));
        return 1;
    }

    const char* path = orvane::instructionSetName (orvane::activeInstructionSet());
    std::fprintf (stderr, "engine path: %s\n", path);
    benchmark::AddCustomContext ("engine_path", path);
    // Initialize takes the flags it knows out of argv, so whatever the next check finds is
    // unknown.
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    // Resets a pointer that stays empty when no editor case ran, so an engine-only run passes
    // through unharmed.
    releaseEditorFramework();
    benchmark::Shutdown();
    return 0;
}
