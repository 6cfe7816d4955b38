/*
 * Draws a tab whose left edge is a circular arc and reports clicks on it. edgeAt() is the single
 * source of that edge: tabShape() traces it for painting and hitTest() compares the mouse with it,
 * so the clickable area follows the drawn one. The hover flag picks the gear's colour.
 */
#include "controls/GearButton.h"

#include "look/Palette.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr float edgeWidth = 6.0f;        // the tab's width at its top and bottom
constexpr float maxArcDepth = 22.0f;
constexpr float arcDepthShare = 0.4f;
constexpr float fadeLength = 26.0f;
constexpr float gearInset = 13.0f;       // gear centre from the right edge
constexpr float wellRadius = 11.7f;
constexpr float wellSolidShare = 0.72f;
constexpr int gearVertices = 16;
constexpr float toothRadius = 7.15f;
constexpr float rootRadius = 4.433f;
constexpr float hubRadius = 2.431f;
constexpr float lineThickness = 1.2f;
constexpr juce::uint8 tabFillAlpha = 13;
constexpr juce::uint8 tabLineAlpha = 51;
constexpr juce::uint8 idleGearAlpha = 166;

float arcDepth (float w) noexcept { return juce::jmin (arcDepthShare * w, maxArcDepth); }

juce::PathStrokeType roundStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

GearButton::GearButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

float GearButton::edgeAt (float y) const noexcept
{
    const auto w = static_cast<float> (getWidth());
    const auto halfH = static_cast<float> (getHeight()) / 2.0f;
    const auto c = arcDepth (w);

    // Zero width gives no arc; leaving here avoids dividing by zero below.
    if (c <= 0.0f)
        return w - edgeWidth;

    // the circle through the tab's two ends whose bulge at mid-height is c deep
    const auto r = (c * c + halfH * halfH) / (2.0f * c);
    const auto dy = y - halfH;
    // At 40 by 60, c = 16 and r = (256 + 900) / 32 = 36.125. At mid-height the bulge is 36.125 -
    // 20.125 = 16, so the edge is at x = 18; at the ends it is 0 and x = 34. The inner clamp keeps
    // the root real for y beyond the circle.
    const auto bulge = std::sqrt (juce::jmax (0.0f, r * r - dy * dy)) - (r - c);
    return w - edgeWidth - juce::jmax (0.0f, bulge);
}

void GearButton::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void GearButton::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void GearButton::mouseUp (const juce::MouseEvent& e)
{
    // The release comes here even when the mouse has left the tab, so the point is tested again
    // and a press dragged away does not click.
    if (hitTest (e.x, e.y) && onClick)
        onClick();
}

bool GearButton::hitTest (int x, int y)
{
    const auto fx = static_cast<float> (x);
    return y >= 0 && y <= getHeight() && fx >= edgeAt (static_cast<float> (y)) - 1.0f && x <= getWidth() + 1;
}

juce::Path GearButton::tabShape() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Steps of about 3 px, so 60 px gives 20; at least two, so that a low tab still has its middle
    // point.
    const int n = juce::jmax (2, juce::roundToInt (h / 3.0f));

    juce::Path p;
    p.startNewSubPath (w, 0.0f);
    p.lineTo (w, h);

    for (int i = n; i >= 0; --i)
    {
        const auto y = h * static_cast<float> (i) / static_cast<float> (n);
        p.lineTo (edgeAt (y), y);
    }

    p.closeSubPath();
    return p;
}

void GearButton::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto c = arcDepth (w);
    const auto shape = tabShape();

    g.setColour (pal.T4.withAlpha (tabFillAlpha));
    g.fillPath (shape);
    g.setColour (pal.T4.withAlpha (tabLineAlpha));
    g.strokePath (shape, roundStroke (1.0f));

    {
        // the tab melts into the background at both ends
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);

        // The edge reaches furthest left at w - 6 - c, so this strip covers it with 2 px to spare.
        const auto fadeX = w - 8.0f - c;
        const auto fadeW = 8.0f + c;
        const auto clear = pal.T0.withAlpha (0.0f);

        g.setGradientFill (juce::ColourGradient (pal.T0, 0.0f, 0.0f, clear, 0.0f, fadeLength, false));
        g.fillRect (juce::Rectangle<float> (fadeX, 0.0f, fadeW, fadeLength));
        g.setGradientFill (juce::ColourGradient (clear, 0.0f, h - fadeLength, pal.T0, 0.0f, h, false));
        g.fillRect (juce::Rectangle<float> (fadeX, h - fadeLength, fadeW, fadeLength));
    }

    const auto gx = w - gearInset;
    const auto gy = h / 2.0f;

    juce::ColourGradient well (pal.T0, gx, gy, pal.T1, gx + wellRadius, gy, true);
    // Solid to about 8.4 px, past the 7.15 px tooth tips, so the gear sits on a plain ground.
    well.addColour (wellSolidShare, pal.T0);
    g.setGradientFill (well);
    g.fillEllipse (gx - wellRadius, gy - wellRadius, 2.0f * wellRadius, 2.0f * wellRadius);

    juce::Path gear;

    for (int k = 0; k < gearVertices; ++k)
    {
        const auto angle = static_cast<float> (k) * juce::MathConstants<float>::twoPi / static_cast<float> (gearVertices);
        // Even vertices are tips and odd ones roots, which makes eight teeth; an odd vertex count
        // would put two tips side by side.
        const auto r = (k % 2 == 0) ? toothRadius : rootRadius;
        const juce::Point<float> v (gx + r * std::cos (angle), gy + r * std::sin (angle));

        if (k == 0)
            gear.startNewSubPath (v);
        else
            gear.lineTo (v);
    }

    gear.closeSubPath();

    g.setColour (hover ? pal.T5 : pal.T3.withAlpha (idleGearAlpha));
    g.strokePath (gear, roundStroke (lineThickness));
    g.drawEllipse (gx - hubRadius, gy - hubRadius, 2.0f * hubRadius, 2.0f * hubRadius, lineThickness);
}
} // namespace orvane
