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
    // Draws `paint`'s picture of `area` (logical coordinates, as `paint` draws them). `key`
    // must describe everything `paint` draws relative to the area's corner; the area's size
    // and the pixel density are added to it here.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, CacheKey key, const std::function<void (juce::Graphics&)>& paint);

    void clear() { store.clear(); }

private:
    PictureStore store { 64 };
};
} // namespace orvane
