#pragma once

#include "look/ImageCache.h"

#include <functional>

namespace orvane
{
// Pictures of parts that rarely change (a knob's body, its track), painted once at the
// screen's pixel density and then only copied.
class LayerCache
{
public:
    // Whether a part's picture covers all of its area: an opaque one is kept without alpha,
    // so that drawing it is a copy rather than a blend.
    enum class Coverage { translucent, opaque };

    // How many pictures it keeps; a part with one look at a time needs one.
    explicit LayerCache (size_t capacity = 64, Coverage coverage = Coverage::translucent)
        : store (capacity), format (coverage == Coverage::opaque ? juce::Image::RGB : juce::Image::ARGB) {}

    // Draws `paint`'s picture of `area` (logical coordinates, as `paint` draws them). `key`
    // must describe everything `paint` draws relative to the area's corner; the area's size
    // and the pixel density are added to it here.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, CacheKey key, const std::function<void (juce::Graphics&)>& paint);

    void clear() { store.clear(); }

private:
    PictureStore store;
    juce::Image::PixelFormat format;
};
} // namespace orvane
