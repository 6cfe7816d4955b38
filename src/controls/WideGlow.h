#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvane
{
// A glow round a path with the spread of the framework's drop shadow of the same radius.
// That shadow blurs with 2·radius passes of a three-tap box, so its cost grows with the radius;
// this one reaches the same variance (4·radius/3 square pixels, up to the radius where the
// framework's glow stops growing) with three running-sum box passes a direction, whose cost
// does not. Use it for the broad glows (tens of pixels).
void drawWideGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);
} // namespace orvane
