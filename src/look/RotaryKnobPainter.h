#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
class GlowCache;
class LayerCache;

// Where a knob's parts sit, from the bounds the framework hands the look-and-feel.
struct KnobGeometry
{
    float cx = 0, cy = 0;        // centre
    float rx = 0, ry = 0;        // radii of the track, the value arc and the body
    float capRx = 0, capRy = 0;  // radii the readout and the notch glow are sized by
    float trackWidth = 0, arcWidth = 0;

    static KnobGeometry of (juce::Rectangle<int> bounds, float stretchY, bool innerReadout) noexcept;

    // The point at an angle (clockwise from twelve o'clock) on the ellipse of radii (radiusX, radiusY).
    juce::Point<float> pointAt (float angle, float radiusX, float radiusY) const noexcept;
};

// The value arc's colour, how strongly it glows (0..1) and the proportion it starts from.
struct ArcStyle
{
    juce::Colour colour;
    float amount = 1.0f;
    float from = 0.0f;
};

// From the knob's "glowMode" and "glowCentre" and its proportional position.
ArcStyle arcStyleFor (const juce::Slider& knob, float proportion);

// Draws a rotary knob: track, sweep band, value arc with its glow, body, notch glow, readout or
// pointers and the LFO mark. The parts that only change with the size, the theme or the pixel
// density are pictures from the layer cache.
class RotaryKnobPainter
{
public:
    RotaryKnobPainter (LayerCache& layerCache, GlowCache& glowCache) noexcept : layers (layerCache), glows (glowCache) {}

    void paint (juce::Graphics& g, juce::Rectangle<int> bounds, float proportion, float startAngle, float endAngle,
                juce::Slider& knob);

private:
    LayerCache& layers;
    GlowCache& glows;
};
} // namespace orvane
