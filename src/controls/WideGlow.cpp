#include "controls/WideGlow.h"

#include "look/Glow.h"

#include <cmath>

namespace orvane
{
namespace
{
// A glow this soft loses nothing when blurred on a coarser grid and stretched back: the mask is
// computed with about this many of its pixels to one standard deviation, or more.
constexpr double pixelsPerDeviation = 3.0;
constexpr int coarsestGrid = 4;
} // namespace

void drawWideGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
{
    if (radius <= 0 || path.isEmpty())
        return;

    const double variance = dropShadowVariance (radius);
    const double deviation = std::sqrt (variance);
    const int reach = (int) std::ceil (3.0 * deviation) + 2;
    const auto area = path.getBounds().getSmallestIntegerContainer().expanded (reach).getIntersection (g.getClipBounds().expanded (reach));

    if (area.isEmpty())
        return;

    // In logical units, as the framework's shadow is, on a grid as coarse as the softness allows.
    const int grid = juce::jlimit (1, coarsestGrid, (int) (deviation / pixelsPerDeviation));
    const float toMask = 1.0f / (float) grid;
    juce::Image silhouette (juce::Image::SingleChannel, juce::jmax (1, (int) std::ceil ((float) area.getWidth() * toMask)),
                            juce::jmax (1, (int) std::ceil ((float) area.getHeight() * toMask)), true);
    {
        juce::Graphics s (silhouette);
        s.setColour (juce::Colours::white);
        s.fillPath (path, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (toMask));
    }

    blurSilhouette (silhouette, variance * (double) (toMask * toMask));
    g.setColour (colour);
    g.drawImage (silhouette,
                 juce::Rectangle<float> ((float) area.getX(), (float) area.getY(), (float) (silhouette.getWidth() * grid),
                                         (float) (silhouette.getHeight() * grid)),
                 juce::RectanglePlacement::stretchToFit, true);
}
} // namespace orvane
