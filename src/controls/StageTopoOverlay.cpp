/*
 * Slides a small panel out beside an anchor rectangle and lets its one button toggle a parameter.
 * The constructor measures the labels, picks the opening side and places the closed panel before
 * showing it; each step then asks the provider for the anchor again, advances openAmount and moves
 * the component. Painting and hit testing read the parameters directly, so the drawer keeps no
 * copy of their state. The anchor provider doubles as the running flag: dismiss clears it, and
 * step does nothing without it.
 */
#include "controls/StageTopoOverlay.h"

#include "controls/ParameterGestures.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <cmath>

namespace orvane
{
namespace
{
const char* const titleText = "Chain Squash";
const char* const buttonText = "Multi-clipper";

constexpr float buttonFontHeight = 19.0f;
constexpr float titleFontHeight = 21.0f;
constexpr int labelPadding = 18;      // the button's width plus 4
constexpr int titlePadding = 38;
constexpr int contentInset = 30;      // of the title and the button's column from the panel's sides
constexpr int handleRight = 29;       // the close chevron's strip: from the panel's left edge to here
constexpr int handleAbove = 8;        // its height runs from c - 8 to c + 43, c being half the
constexpr int handleBelow = 43;       // panel's height: about the panel's middle, c + 18
constexpr int rowHeight = 48;
constexpr int buttonHeight = 44;
constexpr float openStep = 0.3f;
constexpr float openSnap = 0.999f;

juce::Font buttonFont() { return uiFont (buttonFontHeight, FontWeight::bold); }
juce::Font titleFont() { return uiFont (titleFontHeight, FontWeight::bold); }
int widthOf (const juce::Font& f, const juce::String& text) { return (int) std::ceil (textWidth (f, text)); }
juce::Colour withByteAlpha (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (alpha)); }

// The active button: the panel tinted toward the accent, a little more saturated, and kept
// dark enough for its light label.
juce::Colour activeButtonFill (const Palette& pal)
{
    const auto mixed = pal.T1L.interpolatedWith (pal.T5, 0.22f);
    const auto saturated = mixed.withSaturation (juce::jmin (1.0f, mixed.getSaturation() * 1.15f));
    return saturated.withBrightness (juce::jmin (saturated.getBrightness(), pal.T1L.getBrightness() + 0.14f));
}

// Moves each channel about 13% of the way to white and keeps the alpha: a channel of 155 lies 100
// below white, keeps 86.96 of that and becomes 168.
juce::Colour lightened (juce::Colour c)
{
    constexpr float keep = 0.86956525f;   // of each channel's distance from white
    const auto lift = [] (juce::uint8 channel) { return (juce::uint8) (255.0f - (255.0f - (float) channel) * keep); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
} // namespace

StageTopoOverlay::StageTopoOverlay (juce::RangedAudioParameter* topo, juce::RangedAudioParameter* squash, juce::RangedAudioParameter* mode,
                                    AnchorProvider provider, juce::Component* childParent)
    : DesktopPopup (childParent), stageTopo (topo), chainSquash (squash), chainMode (mode), anchorProvider (std::move (provider)),
      parent (childParent)
{
    // Both widths follow from the measured text, so a change of label or font resizes the panel,
    // the button and its hit area together.
    labelColumn = widthOf (buttonFont(), buttonText) + labelPadding;
    panelWidth = labelColumn + widthOf (titleFont(), titleText) + titlePadding;
    setSize (panelWidth + 2 * margin, panelHeight + 2 * margin);

    // The side has to be known before the first reposition, which places the panel differently for
    // each; doing both before show makes the drawer appear at its closed position.
    const auto anchor = currentAnchor();
    opensInward = computeOpensInward (anchor);

    reposition (anchor);
    show (childParent, tickMs);
}

juce::Rectangle<int> StageTopoOverlay::currentAnchor() const
{
    return anchorProvider ? anchorProvider() : juce::Rectangle<int> (0, 0, panelWidth, panelHeight);
}

bool StageTopoOverlay::computeOpensInward (juce::Rectangle<int> anchor) const
{
    // With no display found the edge lies beyond the drawer, so it opens outward.
    int leftEdge = anchor.getX() - panelWidth - inwardSlide;

    if (isChild())
    {
        if (parent != nullptr)
            leftEdge = parent->getLocalBounds().getX();
    }
    else
    {
        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        {
            // The display is found by its whole area, but the edge comes from its user area, which
            // leaves out space the system reserves, such as a taskbar.
            if (display.totalArea.contains (anchor.getCentre()))
            {
                leftEdge = display.userArea.getX();
                break;
            }
        }
    }

    // True when the fully open panel would stick out past the left edge. With a 300 pixel panel
    // and an edge at 0, an anchor at x = 250 opens inward, while one at 300 just fits outside.
    return anchor.getX() - panelWidth < leftEdge;
}

void StageTopoOverlay::reposition (juce::Rectangle<int> anchor)
{
    const float closed = 1.0f - openAmount;
    // Inward, the panel's left side moves from 40 pixels left of the anchor's to level with it;
    // outward, it moves from level with it to a full panel width left of it. Subtracting the
    // margin below turns the panel's position into that of the component, which also holds the
    // shadow.
    const int panelX = opensInward ? anchor.getX() - juce::roundToInt (closed * (float) inwardSlide)
                                   : anchor.getX() - panelWidth + juce::roundToInt (closed * (float) panelWidth);
    const juce::Point<int> topLeft (panelX - margin, anchor.getY() - margin);

    if (topLeft != getPosition())
        setTopLeftPosition (topLeft);
}

void StageTopoOverlay::step()
{
    if (! anchorProvider)
        return;

    if (dismissedByOutsidePress())
        return;

    const auto anchor = currentAnchor();

    if (const bool inward = computeOpensInward (anchor); inward != opensInward)
    {
        // The two sides use different paths, so a change of side starts the slide again from
        // closed.
        opensInward = inward;
        openAmount = 0.0f;
    }

    if (openAmount < 1.0f)
    {
        // Each tick covers 30% of what is left: 0.3, 0.51, 0.657 and so on. That only approaches
        // 1, so the snap ends it, after 20 ticks from closed.
        openAmount += (1.0f - openAmount) * openStep;

        if (openAmount > openSnap)
            openAmount = 1.0f;
    }

    // Runs even when fully open, so the drawer follows its anchor when that moves.
    reposition (anchor);
}

void StageTopoOverlay::dismiss()
{
    // Cleared first, so that a later tick returns at once instead of asking for an anchor or
    // moving the panel.
    anchorProvider = nullptr;
    DesktopPopup::dismiss();
}

// The value is normalised, so every setting above the parameter's lowest counts as active.
bool StageTopoOverlay::chainActive() const { return chainMode != nullptr && chainMode->getValue() > 0.0f; }

bool StageTopoOverlay::squashOn() const { return chainSquash != nullptr && chainSquash->getValue() >= 0.5f; }

int StageTopoOverlay::buttonRight() const noexcept { return juce::jmax (0, getWidth() - 2 * contentInset) + contentInset; }

bool StageTopoOverlay::isOverHandle (juce::Point<int> p) const noexcept
{
    // In component coordinates. At the full height of 132, c is 48 and the strip spans y from 40
    // to 91, centred on the chevron at about 66.
    const int c = (getHeight() - 2 * margin) / 2;
    return p.x >= margin && p.x <= handleRight && p.y >= c - handleAbove && p.y <= c + handleBelow;
}

bool StageTopoOverlay::isOverLiveButton (juce::Point<int> p) const noexcept
{
    const int right = buttonRight();
    // Without an active chain no point counts as the button, which disables its hover and its
    // click together. The area is the full label column, 2 pixels larger on each side than the box
    // that paintButton draws.
    return chainActive() && p.x >= right - labelColumn && p.x < right && p.y >= contentInset && p.y <= contentInset + rowHeight - 1;
}

void StageTopoOverlay::setHover (bool button, bool handle)
{
    // Mouse moves within the same region end here, without a repaint.
    if (button == overButton && handle == overHandle)
        return;

    overButton = button;
    overHandle = handle;
    setMouseCursor (button || handle ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void StageTopoOverlay::mouseMove (const juce::MouseEvent& e)
{
    setHover (isOverLiveButton (e.getPosition()), isOverHandle (e.getPosition()));
}

void StageTopoOverlay::mouseExit (const juce::MouseEvent&)
{
    overButton = overHandle = false;
    repaint();
}

void StageTopoOverlay::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    // The shadow margin belongs to the component but counts as outside, so a press there closes
    // the drawer.
    const bool insidePanel = p.x > margin && p.x < getWidth() - margin && p.y > margin && p.y < getHeight() - margin;

    if (! insidePanel || isOverHandle (p))
    {
        // The drawer deletes itself once dismissed, so nothing may follow this but the return.
        dismiss();
        return;
    }

    if (isOverLiveButton (p) && chainSquash != nullptr)
    {
        gesture::toggle (*chainSquash);
        repaint();
    }
}

bool StageTopoOverlay::keyPressed (const juce::KeyPress& key)
{
    // Escape together with a modifier key is left unhandled.
    if (key.getKeyCode() == juce::KeyPress::escapeKey
        && ! key.getModifiers().isAnyModifierKeyDown())
    {
        dismiss();
        return true;
    }

    return false;
}


void StageTopoOverlay::paint (juce::Graphics& g)
{
    // Has to come before palette() is read, or this frame would use the colours set before the
    // sync.
    if (onSyncTheme)
        onSyncTheme();

    const auto& pal = palette();
    const auto bounds = getLocalBounds();
    const auto panel = bounds.reduced (margin).toFloat();

    // The key holds the palette colours used inside the layer. A further colour drawn there has to
    // join it, or a theme change could leave the old picture in place. The chevron, title and
    // button change with hover or state, so they are drawn outside it.
    panelLayer.draw (g, bounds, CacheKey().add (pal.T1L).add (pal.T2),
                     [&] (juce::Graphics& layer)
                     {
                         juce::Path shape;
                         shape.addRoundedRectangle (panel, 8.0f);
                         juce::DropShadow (withByteAlpha (juce::Colours::black, 140), 16, { 0, 4 }).drawForPath (layer, shape);
                         layer.setColour (pal.T1L);
                         layer.fillPath (shape);
                         layer.setColour (pal.T2);
                         layer.strokePath (shape, juce::PathStrokeType (1.0f));
                     });

    const float m = (float) ((getHeight() - 2 * margin) / 2 + margin);
    juce::Path chevron;
    chevron.startNewSubPath (28.3f, m - 5.5f);
    chevron.lineTo (21.7f, m);
    chevron.lineTo (28.3f, m + 5.5f);
    g.setColour (overHandle ? pal.T5 : withByteAlpha (pal.T3, 153));
    g.strokePath (chevron, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const int column = juce::jmax (0, getWidth() - 2 * contentInset);
    g.setFont (titleFont());
    g.setColour (pal.T5);
    // Stops 10 pixels short of the button's column, which leaves the title its measured width plus
    // 4.
    g.drawText (titleText, juce::Rectangle<int> (contentInset, contentInset, column - labelColumn - 10, rowHeight),
                juce::Justification::centredLeft, false);

    paintButton (g);
}

void StageTopoOverlay::paintButton (juce::Graphics& g) const
{
    const auto& pal = palette();
    const bool live = chainActive();
    // A squash that is switched on still shows as inactive while the chain is off.
    const bool active = live && squashOn();
    const int bx = buttonRight() - labelColumn + 2;
    const juce::Rectangle<float> box ((float) bx, (float) contentInset + 2.0f, (float) (labelColumn - 4), (float) buttonHeight);
    juce::Path shape;
    shape.addRoundedRectangle (box, 6.0f);

    if (active)
    {
        juce::DropShadow (withByteAlpha (pal.T5, 71), 6, {}).drawForPath (g, shape);
        g.setColour (activeButtonFill (pal));
        g.fillPath (shape);
        g.setColour (pal.T5);
        g.strokePath (shape, juce::PathStrokeType (1.2f));
    }
    else
    {
        if (overButton)
        {
            g.setColour (pal.T1LL);
            g.fillPath (shape);
        }

        g.setColour (overButton ? pal.T5 : pal.T2);
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    // Dimmed when the chain is off, whatever the hover; otherwise the active state takes
    // precedence over hover.
    const auto labelColour = ! live ? withByteAlpha (pal.T3, 89) : (active ? lightened (pal.T5) : (overButton ? pal.T4 : pal.T3));
    g.setFont (buttonFont());
    g.setColour (labelColour);
    g.drawText (buttonText, juce::Rectangle<int> (bx - 2, contentInset, labelColumn, rowHeight), juce::Justification::centred, false);
}
} // namespace orvane
