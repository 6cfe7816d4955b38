#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>

// Numbers as a user types them on the command line, shared by the render and snapshot tools.
namespace orvane
{
// A whole text as a finite number; false for anything else, trailing junk included.
inline bool parseNumber (const juce::String& text, double& out)
{
    const auto t = text.trim();

    if (t.isEmpty())
        return false;

    // the framework's own parsing accepts junk after a number; insist on the whole text
    const char* begin = t.toRawUTF8();
    char* end = nullptr;
    out = std::strtod (begin, &end);
    return end != begin && *end == '\0' && std::isfinite (out);
}
} // namespace orvane
