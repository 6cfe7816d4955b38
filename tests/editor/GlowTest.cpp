// The cached glows against the framework's own drop shadow of the same shape and radius.
#include "look/Glow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace orvane;

namespace
{
juce::Path arcStroke()
{
    juce::Path arc, stroke;
    arc.addCentredArc (60.0f, 60.0f, 36.0f, 36.0f, 0.0f, -2.6f, 1.2f, true);
    juce::PathStrokeType (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, arc);
    return stroke;
}

juce::Image drawn (const std::function<void (juce::Graphics&)>& paint)
{
    // Starts fully transparent, so the alpha of a pixel is that of the glow alone.
    juce::Image image (juce::Image::ARGB, 120, 120, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}
} // namespace

TEST (Glow, SpreadsLikeTheFrameworksDropShadow)
{
    const auto shape = arcStroke();
    const auto colour = juce::Colours::white.withAlpha (0.9f);

    for (const auto radius : { 4, 6, 9, 16 })
    {
        SCOPED_TRACE (radius);
        // A new cache for each radius, so nothing drawn earlier is reused.
        GlowCache glows;
        const auto ours = drawn ([&] (juce::Graphics& g) { glows.draw (g, CacheKey().add (radius), { { radius, colour } }, [&] { return shape; }); });
        const auto theirs = drawn ([&] (juce::Graphics& g) { juce::DropShadow (colour, radius, {}).drawForPath (g, shape); });

        // Compared where the framework draws (it stops radius + 1 beyond the shape).
        const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (radius + 1).getIntersection ({ 0, 0, 120, 120 });
        int worst = 0;
        double total = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto difference = std::abs (ours.getPixelAt (x, y).getAlpha() - theirs.getPixelAt (x, y).getAlpha());
                worst = juce::jmax (worst, difference);
                total += difference;
            }

        EXPECT_LE (worst, 10);
        // The mean catches a slight error spread over a wide area, which the limit on the worst
        // pixel lets through.
        EXPECT_LE (total / (area.getWidth() * area.getHeight()), 1.5);
    }
}

TEST (Glow, ReusesItsPictureAndRedrawsWhenTheKeyChanges)
{
    GlowCache glows;
    int built = 0;
    const auto shape = [&]
    {
        ++built;
        return arcStroke();
    };

    // The first 1 and the 2 build the shape; the second and the last 1 reuse it, so the picture
    // for 1 survives the drawing of 2. Each pass paints into a new image, so reuse does not hang
    // on the target.
    for (const auto key : { 1, 1, 2, 1 })
        drawn ([&] (juce::Graphics& g) { glows.draw (g, CacheKey().add (key), { { 6, juce::Colours::red } }, shape); });

    EXPECT_EQ (built, 2);

    // The pixel density is part of the picture.
    juce::Image big (juce::Image::ARGB, 240, 240, true);
    juce::Graphics g (big);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    glows.draw (g, CacheKey().add (1), { { 6, juce::Colours::red } }, shape);
    // Key 1 is already cached at density 1, yet the doubled scale needs a third build.
    EXPECT_EQ (built, 3);
}
