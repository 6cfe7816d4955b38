/*
 * Paints a bar from two flags, one set by the owner through setExpanded() and one by the mouse
 * entering and leaving. A click only calls onClick and leaves the open state alone, so the chevron
 * turns only once the owner calls setExpanded().
 */
#include "controls/CollapseTab.h"

#include "look/Fonts.h"
#include "look/Palette.h"

namespace orvane
{
namespace
{
constexpr float corner = 5.0f;
constexpr float titleHeight = 9.0f;
constexpr int titleInset = 10;
constexpr float chevronHalfWidth = 5.0f;
constexpr float chevronRise = 2.0f;
constexpr float chevronThickness = 1.8f;
constexpr juce::uint8 hoverOutlineAlpha = 178;
} // namespace

CollapseTab::CollapseTab (const juce::String& t) : title (t)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void CollapseTab::setExpanded (bool shouldBeExpanded)
{
    if (expanded == shouldBeExpanded)
        return;

    expanded = shouldBeExpanded;
    repaint();
}

void CollapseTab::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void CollapseTab::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void CollapseTab::mouseUp (const juce::MouseEvent& e)
{
    // a press dragged off the tab is a change of mind
    if (! getLocalBounds().contains (e.getPosition()))
        return;

    if (onClick)
        onClick();
}

void CollapseTab::paint (juce::Graphics& g)
{
    const auto& p = palette();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The half pixel inset lets the one pixel outline fill whole pixels at the edge, and the
    // clamps keep a tab without size from getting a negative box.
    const juce::Rectangle<float> box (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setColour (hover ? p.T1LL : p.T1L);
    g.fillRoundedRectangle (box, corner);
    g.setColour (hover ? p.T5.withAlpha (hoverOutlineAlpha) : p.T2);
    g.drawRoundedRectangle (box, corner, 1.0f);

    if (title.isNotEmpty())
    {
        // The title stays lit while the section is open; the chevron below lights up on hover
        // alone and shows the open state by its direction.
        g.setColour (expanded || hover ? p.T5 : p.T3);
        g.setFont (uiFont (titleHeight, FontWeight::bold));
        g.drawText (title, juce::Rectangle<int> (titleInset, 0, juce::jmax (0, getWidth() - 2 * titleInset), getHeight()),
                    juce::Justification::centredLeft, true);
    }

    const auto cx = w / 2.0f;
    const auto cy = h / 2.0f;
    // Screen y grows downward: closed, the ends sit 2 above the middle and the tip 2 below, so it
    // points down; the negative sign when open turns it up.
    const auto t = expanded ? -chevronRise : chevronRise;

    juce::Path chevron;
    chevron.startNewSubPath (cx - chevronHalfWidth, cy - t);
    chevron.lineTo (cx, cy + t);
    chevron.lineTo (cx + chevronHalfWidth, cy - t);

    g.setColour (hover ? p.T5 : p.T3);
    g.strokePath (chevron, juce::PathStrokeType (chevronThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace orvane
