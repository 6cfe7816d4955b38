/*
 * Keeps one selected segment index and turns a press either into a new index or into the
 * right-click callback. A press passes through segmentAt and setPosition before onSelect runs,
 * while setPosition called by the owner only repaints, so mirroring a parameter here does not call
 * back into the owner. Painting takes its whole state from the index, the highlight flag and the
 * labels.
 */
#include "controls/ThreeWaySwitch.h"

#include "controls/AmberFrame.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace orvane
{
namespace
{
const juce::Colour bodyColour { 0xFF1A1E25u };   // the same in every theme
constexpr float bodyCorner = 5.0f;
constexpr float segmentCorner = 4.0f;
constexpr float captionHeight = 12.0f;
constexpr int selectedGlowAlpha = 87;
constexpr int selectedGlowRadius = 5;
constexpr int selectedFillAlpha = 41;

juce::Colour withByteAlpha (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (alpha)); }
} // namespace

ThreeWaySwitch::ThreeWaySwitch() : labels { "x20", juce::String::fromUTF8 ("\xe2\x80\x93"), "SYNC" } {}

void ThreeWaySwitch::setLabels (const juce::String& top, const juce::String& middle, const juce::String& bottom)
{
    labels = { top, middle, bottom };
    repaint();
}

void ThreeWaySwitch::setPosition (int segment)
{
    // Clamping keeps position a valid index into labels, whatever number the owner passes.
    segment = juce::jlimit (0, segmentCount - 1, segment);

    if (segment != position)
    {
        position = segment;
        repaint();
    }
}

void ThreeWaySwitch::setHighlighted (bool shouldHighlight)
{
    if (shouldHighlight != highlighted)
    {
        highlighted = shouldHighlight;
        repaint();
    }
}

int ThreeWaySwitch::segmentAt (float y) const noexcept
{
    const float segmentHeight = (float) getHeight() / (float) segmentCount;

    if (segmentHeight <= 0.0f || y < 0.0f)
        return 0;

    // At height 90 a segment is 30 high, so y = 65 gives 2; y = 90 would give 3 and is clamped to
    // 2.
    return juce::jlimit (0, segmentCount - 1, (int) (y / segmentHeight));
}

void ThreeWaySwitch::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (onRightClick)
            onRightClick (e);

        return;
    }

    const int segment = segmentAt (e.position.y);
    // The position changes first, so a handler that reads getPosition sees the new segment.
    setPosition (segment);

    if (onSelect)
        onSelect (segment);
}

void ThreeWaySwitch::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    // The body is inset by one pixel on each side, and a component smaller than that gives zero,
    // not a negative size.
    const float d = juce::jmax ((float) getWidth() - 2.0f, 0.0f);
    const float e = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    const float c = e / (float) segmentCount;

    juce::Path body;
    body.addRoundedRectangle (1.0f, 1.0f, d, e, bodyCorner);
    g.setColour (bodyColour);
    g.fillPath (body);

    if (highlighted)
    {
        drawAmberFrame (g, body);
    }
    else
    {
        g.setColour (pal.T2);
        g.strokePath (body, juce::PathStrokeType (1.0f));
    }

    g.setFont (uiFont (captionHeight, FontWeight::bold));

    for (int i = 0; i < segmentCount; ++i)
    {
        const float top = 1.0f + (float) i * c;
        const bool selected = i == position;

        if (selected)
        {
            juce::Path inset;
            inset.addRoundedRectangle (3.5f, top + 2.5f, juce::jmax (d - 5.0f, 0.0f), juce::jmax (c - 5.0f, 0.0f), segmentCorner);
            // The glow goes down before the translucent fill, which then tints it inside the
            // inset.
            juce::DropShadow (withByteAlpha (pal.T5, selectedGlowAlpha), selectedGlowRadius, {}).drawForPath (g, inset);
            g.setColour (withByteAlpha (pal.T5, selectedFillAlpha));
            g.fillPath (inset);
        }

        g.setColour (selected ? pal.T5 : pal.T3);
        g.drawText (labels[(size_t) i], juce::Rectangle<int> (1, juce::roundToInt (top), juce::roundToInt (d), juce::roundToInt (c)),
                    juce::Justification::centred, false);
    }

    // The dividers run from x = 3 to d - 1, so a narrower body has no room for them. Their y is
    // rounded to keep them one sharp pixel high.
    if (d - 1.0f > 3.0f)
    {
        g.setColour (pal.T2);

        for (int k = 1; k < segmentCount; ++k)
            g.fillRect (juce::Rectangle<float> (3.0f, (float) juce::roundToInt ((float) k * c + 1.0f), d - 4.0f, 1.0f));
    }
}
} // namespace orvane
