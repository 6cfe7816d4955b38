#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orvane
{
class ResponseCurve;

// The response curve as the display draws it, rasterised here into one premultiplied picture at
// the screen's own resolution and drawn with one blit: two soft glows of the line, the line
// itself (round joints and ends), and the gradient fill between the line and the top of the
// band. All four share one colour, so they stack into a single coverage in any order. The glows
// match the framework's drop shadow of the same radius (a Gaussian of variance 4r/3 units²),
// built from box passes at half the resolution. Buffers are kept between paints, so a repaint
// of the same size allocates nothing.
class CurveLayer
{
public:
    struct Look
    {
        juce::Colour colour;
        float lineWidth;
        float lineAlpha, wideAlpha, narrowAlpha;
        int wideRadius, narrowRadius;             // in the framework's drop-shadow units
        float fillAlphaAtBaseline, fillAlphaAtTop;
    };

    // `area` is the part of the component the picture covers; `scale` the screen pixels per unit;
    // the fill runs from the curve to `top`, its gradient from `baseline` to `top`.
    void render (const ResponseCurve& curve, float top, float baseline, juce::Rectangle<int> area, float scale, const Look& look);

    void draw (juce::Graphics& g) const;

private:
    void rasteriseLine (const ResponseCurve& curve, float halfWidth);
    void shrinkLine();
    void blur (std::vector<juce::uint8>& pixels, int width, int height, float variance);
    void boxDown (std::vector<juce::uint8>& pixels, int width, int height, int halfWidth);
    static void transpose (const std::vector<juce::uint8>& from, std::vector<juce::uint8>& to, int width, int height);
    void compose (const ResponseCurve& curve, float top, float baseline, const Look& look);

    juce::Rectangle<int> region;
    float pixelScale = 1.0f;
    int width = 0, height = 0, halfWidth = 0, halfHeight = 0;   // screen pixels, and the glows' grid
    juce::Image picture;
    std::vector<juce::uint8> line, wide, narrow, turned, scratch;
    std::vector<int> sums;

    struct ScreenColumn
    {
        float fillLow, fillHigh, across;   // the fill's rows in units, and its share of the column
        int gridX;                          // the glows' grid column at or left of this one
        float gridU;                        // and the way to the next
    };

    std::vector<ScreenColumn> columns;
    std::vector<float> wideRow, narrowRow;
    std::vector<float> nearest;   // squared distance to the line, one screen column
};
} // namespace orvane
