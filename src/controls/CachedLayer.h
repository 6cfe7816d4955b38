#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace orvane
{
// A picture of a part that changes rarely (a groove, a glow, a shadowed panel), kept at the
// device's pixel density and repainted only when its key, its area or that density changes,
// so a frame that repaints the control costs one image blit for it.
class CachedLayer
{
public:
    // Draws the layer over `area` (the caller's coordinates). When the cache is stale,
    // `paintContent` paints the layer into a fresh image, in the same coordinates as `g`.
    template <typename PaintContent>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::int64 key, PaintContent&& paintContent)
    {
        if (area.isEmpty())
            return;

        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (! image.isValid() || key != cachedKey || scale != cachedScale || area != cachedArea)
        {
            image = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (std::ceil ((float) area.getWidth() * scale))),
                                 juce::jmax (1, juce::roundToInt (std::ceil ((float) area.getHeight() * scale))), true);
            juce::Graphics layer (image);
            layer.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
            paintContent (layer);
            cachedKey = key;
            cachedScale = scale;
            cachedArea = area;
        }

        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated ((float) area.getX(), (float) area.getY()));
    }

    void invalidate() noexcept { image = {}; }

    // A key from the values the picture depends on (sizes, colours as ARGB, counts).
    static juce::int64 keyOf (std::initializer_list<juce::int64> parts) noexcept
    {
        auto h = static_cast<juce::uint64> (1469598103934665603ull);

        for (auto part : parts)
            h = (h ^ static_cast<juce::uint64> (part)) * 1099511628211ull;

        return static_cast<juce::int64> (h);
    }

private:
    juce::Image image;
    juce::int64 cachedKey = 0;
    float cachedScale = 0.0f;
    juce::Rectangle<int> cachedArea;
};
} // namespace orvane
