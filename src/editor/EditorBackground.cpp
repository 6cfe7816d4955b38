/*
 * Paints the editor's background from pictures kept at device resolution, so that an unchanged
 * editor costs one image copy per paint. paint asks compose for a composite, which is rebuilt when
 * its size, scale, theme or panel areas change. A rebuild refreshes the glow, then each panel,
 * which in turn fetches a shared grain picture, and finally stacks them. Each picture is noted
 * with the values it was drawn for, and those must cover everything its pixels depend on, or a
 * stale picture would be shown.
 */
#include "editor/EditorBackground.h"

#include "look/Palette.h"

#include <cmath>

namespace orvane
{
namespace
{
// The glow behind the header
const juce::Colour glowCentreColour { 0xFF161A22 };
constexpr float glowCentreY = -40.0f;
constexpr float glowRimY = 420.0f;
// The radial gradient reaches T0 at y = 420 below its centre, so the strip's last 40 rows are
// plain T0 and meet the fill beneath without an edge.
constexpr int glowHeight = 460;

// The panels
constexpr float panelCorner = 9.0f;
constexpr float panelFootDarkening = 0.05f;   // the fill's foot is T1 x 0.952381
constexpr float streakLift = 0.5f;             // light streaks: T1 a third of the way to white
constexpr juce::uint8 topShadeAlpha = 115;
constexpr float topShadeMaxDepth = 44.0f;

// The brushed texture: one fixed sequence for every panel, so each panel always shows the
// same grain whatever the theme, size or order of drawing.
constexpr juce::uint64 grainSeed = 0x4F7276616E65ull;
constexpr juce::uint64 grainMultiplier = 0x5DEECE66Dull;
constexpr juce::uint64 grainAddend = 11;
constexpr juce::uint64 grainMask = (juce::uint64 (1) << 48) - 1;
constexpr float grainMaxDraw = 0.99999988f;

constexpr float grainRowPitch = 2.0f;
constexpr float grainStartSpread = 24.0f;
constexpr float grainMinLength = 8.0f;
constexpr float grainLengthSpread = 46.0f;
constexpr float grainMinAlpha = 0.015f;
constexpr float grainAlphaSpread = 0.03f;
constexpr float grainMinGap = 4.0f;
constexpr float grainGapSpread = 22.0f;

// A 48-bit linear congruential sequence with draws in [0, 1).
class Grain
{
public:
    float next() noexcept
    {
        state = (state * grainMultiplier + grainAddend) & grainMask;
        const auto bits = static_cast<juce::uint32> (state >> 16);
        // The cap matters because of rounding to float: the largest draw, 4294967295 / 4294967296,
        // would become exactly 1.
        return juce::jmin (grainMaxDraw, static_cast<float> (static_cast<double> (bits) / 4294967296.0));
    }

private:
    juce::uint64 state = grainSeed;
};

void drawGrain (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour light, juce::Colour dark)
{
    // A fresh sequence for each picture, drawn row by row. How many draws a row takes depends on
    // the width alone, so a taller area of the same width repeats the shorter one's rows and adds
    // more below; grainFor relies on this.
    Grain r;

    for (float y = area.getY() + 1.0f; y < area.getBottom(); y += grainRowPitch)
    {
        float x = area.getX() + r.next() * grainStartSpread;

        while (x < area.getRight())
        {
            const auto length = grainMinLength + r.next() * grainLengthSpread;
            const auto alpha = grainMinAlpha + r.next() * grainAlphaSpread;
            const auto colour = r.next() < 0.5f ? light : dark;

            g.setColour (colour.withAlpha (alpha));
            g.fillRect (juce::Rectangle<float> (x, y, juce::jmin (length, area.getRight() - x), 1.0f));
            // Advances by the full length even when the streak was cut at the right edge. The step
            // is at least 8 + 4 = 12, so the row ends.
            x += length + grainMinGap + r.next() * grainGapSpread;
        }
    }
}

// Pixels needed for a logical length at a scale.
int physical (float logical, float scale) noexcept
{
    // The small allowance keeps rounding errors from costing a pixel: 300.0005 stays 300, while
    // 300.4 becomes 301.
    return static_cast<int> (std::ceil (logical * scale - 0.001f));
}

juce::Image blankImage (juce::Image::PixelFormat format, int w, int h)
{
    // At least one pixel each way, so that an empty area still gives a valid image. It starts
    // cleared, which leaves an ARGB panel's corners transparent.
    return juce::Image (format, juce::jmax (1, w), juce::jmax (1, h), true, juce::SoftwareImageType());
}

void drawBackdrop (juce::Graphics& g, int width, int height)
{
    const auto& p = palette();
    const auto w = static_cast<float> (width);

    g.setColour (p.T0);
    g.fillRect (0, 0, width, height);
    g.setGradientFill (juce::ColourGradient (glowCentreColour, w / 2.0f, glowCentreY, p.T0, w / 2.0f, glowRimY, true));
    g.fillRect (0, 0, width, glowHeight);
}

// One panel; the grain comes from a picture drawn once for all panels of that width.
template <typename DrawGrain>
void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, bool withTopShade, DrawGrain&& drawGrainLayer)
{
    const auto& p = palette();

    g.setColour (p.T1);
    g.fillRoundedRectangle (area, panelCorner);

    {
        const juce::Graphics::ScopedSaveState state (g);
        juce::Path outline;
        outline.addRoundedRectangle (area, panelCorner);
        // The gradient, the grain and the shade are plain rectangles, and this clip gives them the
        // rounded corners. It ends with the scope, before the outline is stroked.
        g.reduceClipRegion (outline);

        g.setGradientFill (juce::ColourGradient (p.T1M, 0.0f, area.getY(), p.T1.darker (panelFootDarkening), 0.0f,
                                                 area.getBottom(), false));
        g.fillRect (area);

        drawGrainLayer (g);

        if (withTopShade)
        {
            // Half the panel's height up to the limit: a panel 60 high is shaded over 30, and from
            // 88 on the depth stays 44.
            const auto depth = juce::jmin (area.getHeight() * 0.5f, topShadeMaxDepth);
            g.setGradientFill (juce::ColourGradient (p.T0.withAlpha (topShadeAlpha), 0.0f, area.getY(),
                                                     p.T0.withAlpha (juce::uint8 (0)), 0.0f, area.getY() + depth, false));
            g.fillRect (area.withHeight (depth));
        }
    }

    g.setColour (p.T2);
    // The stroke is centred on its path, so half a unit of inset keeps the whole line inside the
    // panel's area.
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f),
                            juce::jmax (area.getHeight() - 1.0f, 0.0f), panelCorner, 1.0f);
}

// The transform that maps a picture's pixels one to one onto the device under g's transform.
juce::AffineTransform pixelAligned (float scale, juce::Point<float> offset)
{
    // Undoes the offset first, then the scale, the reverse of the panel's own transform. At scale
    // 1.5 and offset 0.5, pixel 8 goes to 5, which the panel's transform takes back to 8.
    return juce::AffineTransform::translation (-offset.x, -offset.y).scaled (1.0f / scale);
}
} // namespace

void EditorBackground::refreshGlow (int width, float scale, int theme)
{
    if (glow.holds (width, glowHeight, scale, theme, {}))
        return;

    glow.image = blankImage (juce::Image::RGB, physical (static_cast<float> (width), scale),
                             physical (static_cast<float> (glowHeight), scale));
    juce::Graphics g (glow.image);
    g.addTransform (juce::AffineTransform::scale (scale));
    drawBackdrop (g, width, glowHeight);
    glow.note (width, glowHeight, scale, theme, {});
}

const juce::Image& EditorBackground::grainFor (int width, int height, int tallest, float scale, int theme,
                                               juce::Point<float> offset)
{
    // A panel's grain is the top of any taller panel's: one picture serves all panels of a width.
    for (const auto& g : grains)
        if (g.image.isValid() && g.width == width && g.height >= height && g.scale == scale && g.theme == theme && g.offset == offset)
            return g.image;

    // The slots are refilled in turn, so the returned reference is good only until a later miss
    // reuses its slot; refreshPanel draws from it at once.
    auto& picture = grains[nextGrain];
    nextGrain = (nextGrain + 1) % panelCount;

    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (juce::jmax (height, tallest));
    // The spare pixel makes room for the offset: 100 units at scale 1.5 fill 150 pixels, but
    // shifted by 0.5 they reach into the 151st.
    picture.image = blankImage (juce::Image::ARGB, physical (w, scale) + 1, physical (h, scale) + 1);
    juce::Graphics g (picture.image);
    g.addTransform (juce::AffineTransform::scale (scale).translated (offset));

    const auto& p = palette();
    drawGrain (g, { 0.0f, 0.0f, w, h }, p.T1.brighter (streakLift), p.T0);
    // Notes the height drawn, not the one asked for, so that the search above can match taller
    // requests too.
    picture.note (width, static_cast<int> (h), scale, theme, offset);
    return picture.image;
}

void EditorBackground::refreshPanel (PanelSlot slot, juce::Rectangle<int> area, int tallest, float scale, int theme)
{
    // The picture starts on a whole pixel; the panel keeps its exact sub-pixel place inside it.
    const auto origin = area.getPosition().toFloat() * scale;
    // At scale 1.5 a panel at x = 5 starts at 7.5: the picture holds the 0.5, and compose places
    // it at pixel 7.
    const juce::Point<float> offset (origin.x - std::floor (origin.x), origin.y - std::floor (origin.y));
    auto& picture = panels[slot];

    if (picture.holds (area.getWidth(), area.getHeight(), scale, theme, offset))
        return;

    const auto& grain = grainFor (area.getWidth(), area.getHeight(), tallest, scale, theme, offset);
    const auto w = static_cast<float> (area.getWidth());
    const auto h = static_cast<float> (area.getHeight());
    picture.image = blankImage (juce::Image::ARGB, physical (w, scale) + 1, physical (h, scale) + 1);
    juce::Graphics g (picture.image);
    g.addTransform (juce::AffineTransform::scale (scale).translated (offset));
    drawPanel (g, { 0.0f, 0.0f, w, h }, slot != eqPanel,
               [&] (juce::Graphics& clipped) { clipped.drawImageTransformed (grain, pixelAligned (scale, offset)); });
    picture.note (area.getWidth(), area.getHeight(), scale, theme, offset);
}

void EditorBackground::compose (int width, int height, const EditorLayout& layout, float scale, int theme)
{
    const juce::Rectangle<int> areas[panelCount] { layout.headerArea, layout.eqArea, layout.controlsArea };
    const bool samePanels = std::equal (std::begin (areas), std::end (areas), std::begin (composedAreas));

    if (samePanels && composite.holds (width, height, scale, theme, {}))
        return;

    refreshGlow (width, scale, theme);

    int tallestPanel = 0;

    for (const auto& a : areas)
        tallestPanel = juce::jmax (tallestPanel, a.getHeight());

    for (int i = 0; i < panelCount; ++i)
        refreshPanel (static_cast<PanelSlot> (i), areas[i], tallestPanel, scale, theme);

    // A slide changes the height every tick: keep one picture tall enough and reuse it.
    const int pw = physical (static_cast<float> (width), scale);
    const int ph = physical (static_cast<float> (height), scale);

    // The width must match exactly, while any sufficient height will do, so rows below the current
    // height may be left from an earlier, taller composition.
    if (! composite.image.isValid() || composite.image.getWidth() != pw || composite.image.getHeight() < ph)
    {
        const auto tallest = juce::jmax (height, computeLayout (width, 0.0f, 1.0f, false).totalHeight);
        composite.image = blankImage (juce::Image::RGB, pw, physical (static_cast<float> (tallest), scale));
    }

    // No scale is set here: the pictures are already in device pixels and are copied at whole
    // positions.
    juce::Graphics g (composite.image);
    g.setColour (palette().T0);
    g.fillRect (0, 0, pw, ph);
    g.drawImageAt (glow.image, 0, 0);

    for (int i = 0; i < panelCount; ++i)
    {
        const auto origin = areas[i].getPosition().toFloat() * scale;
        g.drawImageAt (panels[i].image, static_cast<int> (std::floor (origin.x)), static_cast<int> (std::floor (origin.y)));
        composedAreas[i] = areas[i];
    }

    composite.note (width, height, scale, theme, {});
}

void EditorBackground::paint (juce::Graphics& g, int width, int height, const EditorLayout& layout)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    compose (width, height, layout, scale, palette().themeIndex);

    const juce::Graphics::ScopedSaveState state (g);
    // Cancels the context's scale, so that one composite pixel covers one device pixel.
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    // Cuts off the rows beyond the current height, which compose does not clear.
    const auto used = composite.image.getClippedImage ({ 0, 0, physical (static_cast<float> (width), scale),
                                                         physical (static_cast<float> (height), scale) });
    g.drawImageAt (used, 0, 0);
}
} // namespace orvane
