#pragma once

#include "look/ImageCache.h"

#include <functional>

namespace orvane
{
// Soft glows: the blurred silhouette of a shape filled in a colour, with the spread of the
// framework's drop shadow of the same radius. The blurred silhouettes are kept at the screen's
// pixel density, so drawing a cached glow is a plain copy; the blur itself is three running-sum
// box passes, whose cost does not grow with the radius.
class GlowCache
{
public:
    // Draws the glow of the shape that `makeShape` builds. `key` must describe the shape fully
    // (position included); the shape is only built when its silhouette is not cached yet.
    void draw (juce::Graphics& g, CacheKey key, int radius, juce::Colour colour,
               const std::function<juce::Path()>& makeShape, juce::Point<int> offset = {});

    // The glow of a filled circle. Circles that differ only by whole units share a silhouette,
    // so a moving dot does not fill the cache.
    void drawDot (juce::Graphics& g, juce::Point<float> centre, float diameter, int radius, juce::Colour colour);

    void clear() { store.clear(); }

private:
    PictureStore store { 96 };
};

// The spread (variance, in logical units squared) of the framework's drop shadow of a radius:
// it repeats a three-tap blur 2 r times, each adding 2/3.
double dropShadowVariance (int radius) noexcept;

// Blurs a single-channel picture in place with a near-Gaussian of the given variance (pixels squared).
void blurSilhouette (juce::Image& silhouette, double variance);
} // namespace orvane
