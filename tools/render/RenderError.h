#pragma once

#include <juce_core/juce_core.h>

namespace orvane::render
{
constexpr int exitOk = 0;
constexpr int exitFailure = 1;   // the render could not be done
constexpr int exitUsage = 2;     // the command line is wrong

// Ends a render with one line of explanation and an exit code; nothing half-written is left.
struct RenderError
{
    juce::String message;
    int exitCode = exitFailure;
};
} // namespace orvane::render
