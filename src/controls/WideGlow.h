#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvane
{
// A glow round a path, drawn at once (for a picture that is itself cached), with the spread of
// the framework's drop shadow of the same radius, computed as that shadow is in logical units,
// but in time that does not grow with the radius (and on a coarser grid for the softest glows).
// For glows that should be cached on their own, use GlowCache.
void drawWideGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);
} // namespace orvane
