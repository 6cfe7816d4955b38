#pragma once

#include "look/ImageCache.h"

#include <functional>
#include <initializer_list>

namespace orvane
{
// One soft glow: the spread of the framework's drop shadow of this radius, in this colour.
struct Glow
{
    int radius;
    juce::Colour colour;
};

// Soft glows round shapes, as the framework's drop shadow draws them (offset and all), kept as
// finished pictures at the screen's pixel density so that drawing a cached glow is one plain
// copy. The blur runs at logical resolution, as the framework's does, in three running-sum box
// passes whose cost does not grow with the radius.
class GlowCache
{
public:
    // Draws the glows, in order, round the shape that `makeShape` builds. `key` must describe
    // the shape fully (position included); the shape is only built when the picture is not
    // cached yet.
    void draw (juce::Graphics& g, CacheKey key, std::initializer_list<Glow> glows,
               const std::function<juce::Path()>& makeShape, juce::Point<int> offset = {});

    // Glows round a filled circle. Circles that differ only by whole units share a picture,
    // so a moving dot does not fill the cache.
    void drawDot (juce::Graphics& g, juce::Point<float> centre, float diameter, std::initializer_list<Glow> glows);

    void clear() { store.clear(); }

private:
    PictureStore store { 96 };
};

// The spread (variance, in logical units squared) of the framework's drop shadow of a radius:
// it repeats a three-tap blur 2 r times, each adding 2/3, until its rounding stops the growth
// at a radius of about 31.
double dropShadowVariance (int radius) noexcept;

// Blurs a single-channel picture in place with the same near-Gaussian (variance in pixels
// squared), for glows drawn into pictures that are cached as a whole.
void blurSilhouette (juce::Image& silhouette, double variance);
} // namespace orvane
