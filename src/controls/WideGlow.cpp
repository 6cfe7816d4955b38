#include "controls/WideGlow.h"

#include "look/Glow.h"

#include <cmath>

namespace orvane
{
void drawWideGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
{
    if (radius <= 0 || path.isEmpty())
        return;

    const double variance = dropShadowVariance (radius);
    const int reach = (int) std::ceil (3.0 * std::sqrt (variance)) + 2;
    const auto area = path.getBounds().getSmallestIntegerContainer().expanded (reach).getIntersection (g.getClipBounds().expanded (reach));

    if (area.isEmpty())
        return;

    // At the device's pixel density, so that the glow is as fine as what it surrounds.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    juce::Image silhouette (juce::Image::SingleChannel, juce::jmax (1, (int) std::ceil ((float) area.getWidth() * scale)),
                            juce::jmax (1, (int) std::ceil ((float) area.getHeight() * scale)), true);
    {
        juce::Graphics s (silhouette);
        s.setColour (juce::Colours::white);
        s.fillPath (path, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
    }

    blurSilhouette (silhouette, variance * (double) (scale * scale));
    g.setColour (colour);
    g.drawImage (silhouette, area.toFloat(), juce::RectanglePlacement::stretchToFit, true);
}
} // namespace orvane
