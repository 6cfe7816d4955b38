/*
 * Draws the same white bar once with drawWideGlow and once with juce::DropShadow, then compares
 * the alpha of the two images along one horizontal line for several radii.
 */
#include "controls/WideGlow.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace
{
juce::Image glowOf (int radius, bool framework)
{
    juce::Image image (juce::Image::ARGB, 400, 200, true);
    juce::Graphics g (image);
    juce::Path bar;
    bar.addRectangle (150.0f, 60.0f, 100.0f, 80.0f);

    if (framework)
        juce::DropShadow (juce::Colours::white, radius, {}).drawForPath (g, bar);
    else
        drawWideGlow (g, bar, juce::Colours::white, radius);

    return image;
}
} // namespace

// The fast glow spreads as far as the framework's drop shadow of the same radius.
TEST (WideGlow, MatchesTheFrameworkShadowProfile)
{
    for (int radius : { 8, 16, 28, 40, 70 })
    {
        SCOPED_TRACE (radius);
        const auto ours = glowOf (radius, false);
        const auto theirs = glowOf (radius, true);

        // From 50 pixels outside the bar's left edge at 150 to 50 inside it, at half the bar's
        // height.
        for (int x = 100; x <= 200; x += 2)
        {
            SCOPED_TRACE (x);
            EXPECT_NEAR (ours.getPixelAt (x, 100).getAlpha(), theirs.getPixelAt (x, 100).getAlpha(), 8);
        }

        EXPECT_EQ (ours.getPixelAt (200, 100).getAlpha(), 255);
        // 145 pixels from the bar, about twice the largest radius.
        EXPECT_EQ (ours.getPixelAt (5, 100).getAlpha(), 0);
    }
}
