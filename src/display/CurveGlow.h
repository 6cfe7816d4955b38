#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orvane
{
// The two soft glows under the response curve. They match the framework's drop shadow of the
// same radius (a Gaussian of variance 4r/3), built from box passes on images that are kept
// between paints, so a repaint renders one mask and blurs it without allocating.
class CurveGlow
{
public:
    // Renders the filled outline into a mask covering `area` (component coordinates) and blurs
    // it for both radii.
    void render (const juce::Path& outline, juce::Rectangle<int> area);

    void draw (juce::Graphics& g, juce::Colour wide, juce::Colour narrow) const;

private:
    void blur (juce::Image& target, const std::vector<int>& halfWidths);
    void boxRows (juce::uint8* data, int width, int height, int stride, int halfWidth);
    void boxColumns (juce::uint8* data, int width, int height, int stride, int halfWidth);

    juce::Rectangle<int> region;
    juce::Image mask, wideGlow, narrowGlow;
    std::vector<juce::uint8> scratch;
    std::vector<int> sums;
};
} // namespace orvane
