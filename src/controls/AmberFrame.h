#pragma once

#include "look/Palette.h"

#include <juce_graphics/juce_graphics.h>

namespace orvane
{
// The amber frame that marks a mode switched on (the LFO's centre lock on its shape switch, the
// chain squash on its chips): the outline stroked in amber with an amber glow hugging the line
// on both sides. The glow belongs to the line alone, so what the frame encloses keeps its look.
inline void drawAmberFrame (juce::Graphics& g, const juce::Path& outline)
{
    constexpr float lineWidth = 1.6f;
    constexpr int glowAlpha = 140;
    constexpr int glowRadius = 6;

    juce::Path line;
    juce::PathStrokeType (lineWidth).createStrokedPath (line, outline);
    juce::DropShadow (Palette::fixedAmber.withAlpha (static_cast<juce::uint8> (glowAlpha)), glowRadius, {}).drawForPath (g, line);
    g.setColour (Palette::fixedAmber);
    g.fillPath (line);
}
} // namespace orvane
