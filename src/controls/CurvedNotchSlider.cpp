/*
 * Lets the mouse pick a whole count along a bar with an arched top and paints that bar with a glow
 * and a label. Hit testing, dragging and painting each build a Geometry from the current bounds,
 * so they agree on the shape after any resize. A press or drag goes through setFromX(), which
 * stores the count and reports it to the owner. Painting draws groove and fill through a cached
 * layer and the label fresh on top, so that the label can fade without redrawing the glow.
 */
#include "controls/CurvedNotchSlider.h"

#include "controls/WideGlow.h"
#include "look/Glow.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr float hitMarginX = 8.0f;
constexpr float hitMarginY = 10.0f;
constexpr float topSampleStep = 3.0f;
constexpr float endFadeWidth = 28.0f;
constexpr float glowExponent = 0.42f;
// Glow radii grow with the glow intensity e (0 to 1): base + growth * e.
constexpr float outerGlowBase = 40.0f, outerGlowGrowth = 30.0f;
constexpr float innerGlowBase = 8.0f, innerGlowGrowth = 20.0f;
constexpr int widestGlowRadius = (int) (outerGlowBase + outerGlowGrowth);
constexpr float labelChangeThreshold = 0.002f;

constexpr float plateWidth = 84.0f;
constexpr float plateHeight = 21.0f;
constexpr float plateCorner = 3.0f;
constexpr float numberFontHeight = 20.0f;
constexpr float wordFontHeight = 15.0f;
constexpr float numberGap = 7.0f;

const juce::PathStrokeType hairline { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

juce::Colour withByteAlpha (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (alpha)); }
} // namespace

// The arc is part of a circle through both ends of the bar, found from half its width d and its
// height c: d = 100 and c = 20 give (10000 + 400) / 40 = 260. Members initialise in the order of
// their declaration, so x0, x1 and c must be declared before those computed from them. With no
// height the radius stays 0, which avoids a division by zero.
CurvedNotchSlider::Geometry::Geometry (juce::Rectangle<int> bounds) noexcept
    : x0 (endInset),
      x1 ((float) bounds.getWidth() - endInset),
      yb ((float) bounds.getHeight() - bottomInset),
      m (endThickness),
      c (juce::jmin (arcShare * (float) bounds.getHeight(), maxArc)),
      cx ((x0 + x1) / 2.0f),
      d ((x1 - x0) / 2.0f),
      radius (c > 0.0f ? (d * d + c * c) / (2.0f * c) : 0.0f)
{
}

float CurvedNotchSlider::Geometry::top (float x) const noexcept
{
    if (c <= 0.0f)
        return yb - m;

    const float dx = x - cx;
    // With radius 260 and c = 20 the rise is 260 - 240 = 20 in the middle and 240 - 240 = 0 at dx
    // = 100. The inner clamp keeps the root real for x beyond the circle, and the one below holds
    // the top level past the ends of the bar.
    const float rise = std::sqrt (juce::jmax (0.0f, radius * radius - dx * dx)) - (radius - c);
    return yb - m - juce::jmax (0.0f, rise);
}

juce::Path CurvedNotchSlider::Geometry::shape (float fromX, float toX) const
{
    juce::Path p;
    p.startNewSubPath (fromX, yb);
    p.lineTo (toX, yb);

    // About one point every 3 pixels, so 100 pixels give 34 segments; the minimum of two also
    // covers a slice of no width.
    const int segments = juce::jmax (2, (int) std::ceil ((toX - fromX) / topSampleStep));

    // Walks the top from right to left, since the bottom edge has just run left to right, so the
    // outline goes round once without crossing itself.
    for (int i = 0; i <= segments; ++i)
    {
        const float x = toX - (toX - fromX) * (float) i / (float) segments;
        p.lineTo (x, top (x));
    }

    p.closeSubPath();
    return p;
}

float CurvedNotchSlider::Geometry::valueX (int count) const noexcept
{
    return x0 + (x1 - x0) * (float) count / (float) maxValue;
}

CurvedNotchSlider::CurvedNotchSlider() = default;

// Does not call onValueChange, so an owner can pass a value back in without starting a loop.
void CurvedNotchSlider::setValue (int newValue)
{
    newValue = juce::jlimit (0, maxValue, newValue);

    if (newValue != value)
    {
        value = newValue;
        repaint();
    }
}

void CurvedNotchSlider::setPluralAmount (float amount)
{
    // Compares with the last amount kept, not the last one passed, so small steps of a slow fade
    // still add up to a repaint.
    if (std::abs (amount - pluralAmount) > labelChangeThreshold)
    {
        pluralAmount = amount;
        repaint();
    }
}

void CurvedNotchSlider::setLabelAlpha (float alpha)
{
    if (std::abs (alpha - labelAlpha) > labelChangeThreshold)
    {
        labelAlpha = alpha;
        repaint();
    }
}

bool CurvedNotchSlider::hitTest (int x, int y)
{
    const Geometry geo (getLocalBounds());
    const auto fx = (float) x, fy = (float) y;
    return fx >= geo.x0 - hitMarginX && fx <= geo.x1 + hitMarginX && fy >= geo.top (fx) - hitMarginY && fy <= geo.yb + hitMarginY;
}

void CurvedNotchSlider::mouseDown (const juce::MouseEvent& e)
{
    // Runs before the value moves, so the jump to the pressed position already belongs to the
    // drag.
    if (onDragStart)
        onDragStart();

    setFromX (e.position.x);
}

void CurvedNotchSlider::mouseDrag (const juce::MouseEvent& e) { setFromX (e.position.x); }

void CurvedNotchSlider::mouseUp (const juce::MouseEvent&)
{
    if (onDragEnd)
        onDragEnd();
}

void CurvedNotchSlider::setFromX (float x)
{
    const Geometry geo (getLocalBounds());
    const float span = geo.x1 - geo.x0;
    // A bar without width gives 0 instead of dividing by zero, and positions beyond the ends stick
    // to the first or last count.
    const float t = span > 0.0f ? juce::jlimit (0.0f, 1.0f, (x - geo.x0) / span) : 0.0f;

    if (const int v = juce::roundToInt ((float) maxValue * t); v != value)
    {
        value = v;
        repaint();
    }

    // Stands outside the test above, so the owner hears of every press and drag event, even when
    // the count has not changed.
    if (onValueChange)
        onValueChange (value);
}

void CurvedNotchSlider::paint (juce::Graphics& g)
{
    const Geometry geo (getLocalBounds());

    if (geo.x1 - geo.x0 < 4.0f)
        return;

    // The bar and its glow change only with the count and the theme: one picture of the band they
    // cover (the glow fades out within three of its deviations above the arc), the label on top.
    const auto& pal = palette();
    const int bandTop = juce::jmax (0, (int) std::floor (geo.top (geo.cx)) - glowReach());
    const auto band = getLocalBounds().withTop (bandTop);
    // At count 0 the end of the fill lies on x0, so only the groove is drawn.
    const bool filled = geo.valueX (value) - geo.x0 > 0.5f;

    // The key must hold everything the two paint calls depend on besides the area: here the count
    // and the colours T0 and T4. A new colour or value used in them has to be added, or the old
    // picture stays.
    barLayer.draw (g, band, CacheKey().add (filled ? value : 0).add (pal.T0).add (pal.T4), [&] (juce::Graphics& layer)
    {
        paintGroove (layer, geo);

        if (filled)
            paintValueFill (layer, geo);
    });

    paintLabel (g, geo);
}

int CurvedNotchSlider::glowReach() noexcept
{
    // Worked out once, from the widest radius of 40 + 30 = 70, so the band leaves the same room
    // for every count.
    static const int reach = (int) std::ceil (3.0 * std::sqrt (dropShadowVariance (widestGlowRadius))) + 2;
    return reach;
}

void CurvedNotchSlider::paintGroove (juce::Graphics& g, const Geometry& geo) const
{
    const auto& pal = palette();
    const auto groove = geo.shape (geo.x0, geo.x1);
    g.setColour (withByteAlpha (pal.T4, 13));
    g.fillPath (groove);
    g.setColour (withByteAlpha (pal.T4, 56));
    g.strokePath (groove, hairline);

    // Both ends melt into the background.
    const auto clear = pal.T0.withAlpha ((juce::uint8) 0);
    const float leftTop = geo.top (geo.x0), rightTop = geo.top (geo.x1);
    // Painted over the groove and its outline but before the value fill, so the fades do not dim
    // the fill.
    g.setGradientFill (juce::ColourGradient (pal.T0, geo.x0, 0.0f, clear, geo.x0 + endFadeWidth, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (geo.x0, leftTop - 2.0f, endFadeWidth, geo.yb - leftTop + 2.0f));
    g.setGradientFill (juce::ColourGradient (clear, geo.x1 - endFadeWidth, 0.0f, pal.T0, geo.x1, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (geo.x1 - endFadeWidth, rightTop - 2.0f, endFadeWidth, geo.yb - rightTop + 2.0f));
}

void CurvedNotchSlider::paintValueFill (juce::Graphics& g, const Geometry& geo) const
{
    const auto& pal = palette();
    // The exponent lifts low counts: half the maximum gives e of about 0.75, and so glow radii of
    // 62 and 23.
    const float e = std::pow ((float) value / (float) maxValue, glowExponent);
    const float gx = geo.valueX (value);
    const auto fill = geo.shape (geo.x0, gx);

    drawWideGlow (g, fill, pal.T4.withAlpha (0.12f * e), juce::roundToInt (outerGlowBase + outerGlowGrowth * e));
    drawWideGlow (g, fill, pal.T4.withAlpha (0.546f * e + 0.078f), juce::roundToInt (innerGlowBase + innerGlowGrowth * e));
    g.setColour (pal.T4.withAlpha (0.45f * e + 0.4f));
    g.fillPath (fill);
    g.setColour (withByteAlpha (pal.T4, 140));
    g.strokePath (fill, hairline);
    g.setColour (withByteAlpha (pal.T4, 217));
    g.drawLine (gx, geo.yb, gx, geo.top (gx), 1.6f);
}

void CurvedNotchSlider::paintLabel (juce::Graphics& g, const Geometry& geo) const
{
    const auto& pal = palette();
    const float ym = (geo.top (geo.cx) + geo.yb) / 2.0f;
    const juce::Rectangle<float> plate (geo.cx - plateWidth / 2.0f, ym - plateHeight / 2.0f, plateWidth, plateHeight);
    g.setColour (pal.T0.withMultipliedAlpha (labelAlpha));
    g.fillRoundedRectangle (plate, plateCorner);

    const auto numberFont = uiFont (numberFontHeight, FontWeight::bold);
    const auto wordFont = uiFont (wordFontHeight, FontWeight::bold);
    const juce::String number (value);

    struct Piece
    {
        juce::String text;
        juce::Font font;
        juce::Colour colour;
        float width;
    };

    const Piece pieces[] {
        { number, numberFont, pal.T3.withMultipliedAlpha (labelAlpha), textWidth (numberFont, number) + numberGap },
        { "NOTCH", wordFont, pal.T4.withMultipliedAlpha (labelAlpha), textWidth (wordFont, "NOTCH") },
        { "ES", wordFont, pal.T4.withMultipliedAlpha (labelAlpha * pluralAmount), textWidth (wordFont, "ES") * pluralAmount },
    };

    float groupWidth = 0.0f;

    for (const auto& piece : pieces)
        groupWidth += piece.width;

    float x = geo.cx - groupWidth / 2.0f;

    for (const auto& piece : pieces)
    {
        if (piece.colour.getAlpha() > 0)
        {
            // Measured again at full width, because the stored width holds the gap or the shrunken
            // "ES" and would cut the letters off while they fade in.
            const auto pieceWidth = textWidth (piece.font, piece.text);
            g.setFont (piece.font);
            g.setColour (piece.colour);
            g.drawText (piece.text, juce::Rectangle<float> ((float) juce::roundToInt (x), (float) juce::roundToInt (plate.getY()),
                                                            (float) juce::roundToInt (pieceWidth) + 2.0f, plate.getHeight()),
                        juce::Justification::centredLeft, false);
        }

        // Advances by the unrounded width even for a piece that was not drawn, so rounding errors
        // do not build up along the row.
        x += piece.width;
    }
}
} // namespace orvane
