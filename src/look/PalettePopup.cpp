/*
 * Shows a card of named colour choices over a dimmed parent, reports the chosen index and then
 * removes itself. Drawing and hit testing both derive their positions from getCardBounds and
 * getCellOrigin, so a layout change reaches the two together. Joining a parent sizes the popup and
 * takes the keyboard focus; a pick, a click outside the card or Escape leads to dismiss, and
 * leaving the parent posts the deletion. Since it ends in `delete`, the popup must be created with
 * new.
 */
#include "look/PalettePopup.h"

#include "look/Fonts.h"
#include "look/Palette.h"

namespace orvane
{
namespace
{
// Card
constexpr int columnWidth = 190;
constexpr int cardPadding = 20;
constexpr int rowHeight = 30;
constexpr int cardChrome = 40;          // title strip and bottom margin
constexpr int edgeMargin = 6;           // the card keeps at least this far from every edge
constexpr float cardCorner = 8.0f;
constexpr float outlineWidth = 1.0f;
constexpr juce::uint8 dimAlpha = 0x55;
constexpr juce::uint8 shadowAlpha = 140;
constexpr int shadowRadius = 16;
const juce::Point<int> shadowOffset { 0, 4 };

// Title
constexpr int titleInsetX = 10, titleInsetY = 7, titleHeight = 20;
constexpr float titleFontHeight = 15.0f;

// Entries, relative to the cell origin
constexpr int boxX = 13, boxY = 32, boxWidthInset = 6, boxHeight = 26;
constexpr float boxCorner = 5.0f;
constexpr float currentOutlineWidth = 1.4f;
constexpr juce::uint8 currentFillAlpha = 0x33;
constexpr int swatchX = 22, swatchY = 38, swatchWidth = 11, swatchHeight = 14;
constexpr int nameX = 30, nameWidthInset = 24, nameGap = 8;
constexpr float nameFontHeight = 13.0f;
constexpr int hitX = 10, hitY = 30, hitHeight = 30;

// Centres `size` in `available`, then keeps it at least edgeMargin from both ends.
int placed (int available, int size)
{
    // With 400 available and a size of 300, room is 88 and the centred 50 lies within 6..94. A
    // size too large for both margins leaves room at 0 and pins the result to edgeMargin.
    const auto room = juce::jmax (available - 2 * edgeMargin - size, 0);
    return juce::jlimit (edgeMargin, edgeMargin + room, available / 2 - size / 2);
}
} // namespace

PalettePopup::PalettePopup (juce::String titleText, std::vector<Entry> entryList, int current)
    : title (std::move (titleText)), entries (std::move (entryList)), currentIndex (current)
{
    // Without this the popup could not take the focus, and Escape would not reach keyPressed.
    setWantsKeyboardFocus (true);
}

juce::Rectangle<int> PalettePopup::getCardBounds() const noexcept
{
    const auto w = getWidth(), h = getHeight();
    // Rounds up so that a partly filled last row counts: seven entries in two columns would make
    // (7 + 1) / 2 = 4 rows.
    const auto rows = (static_cast<int> (entries.size()) + columns - 1) / columns;
    const auto cw = juce::jmin (columns * columnWidth + cardPadding, w - cardPadding, juce::jmax (w - 2 * edgeMargin, 0));
    const auto ch = juce::jmin (rows * rowHeight + cardChrome, juce::jmax (h - 2 * edgeMargin, 0));
    // The width can fall below zero in a parent narrower than cardPadding, so it is clamped here.
    return { placed (w, cw), placed (h, ch), juce::jmax (cw, 0), ch };
}

// Turns negative when the card is narrower than its padding, which is why paintEntry clamps the
// widths it derives from this.
int PalettePopup::getCellWidth() const noexcept { return (getCardBounds().getWidth() - cardPadding) / columns; }

juce::Point<int> PalettePopup::getCellOrigin (int index) const noexcept
{
    const auto card = getCardBounds();
    // Entries fill a row from left to right before the next begins.
    return { card.getX() + (index % columns) * getCellWidth(), card.getY() + (index / columns) * rowHeight };
}

int PalettePopup::entryAt (juce::Point<int> position) const noexcept
{
    const auto cellW = getCellWidth();

    for (int i = 0; i < static_cast<int> (entries.size()); ++i)
    {
        const auto origin = getCellOrigin (i);

        // The target is a little larger than the painted box, by 3 units left and right and 2
        // above and below. It is as tall as a row, so neighbouring targets meet without gaps.
        if (juce::Rectangle<int> (origin.x + hitX, origin.y + hitY, cellW, hitHeight).contains (position))
            return i;
    }

    return -1;
}

void PalettePopup::paint (juce::Graphics& g)
{
    const auto& p = palette();
    g.fillAll (juce::Colours::black.withAlpha (dimAlpha));

    const auto card = getCardBounds();
    const auto cardArea = card.toFloat();
    // The card's rectangle is enough as a key, because the corner size is constant and draw adds
    // the radius, colour, offset and density itself.
    shadows.draw (g, CacheKey().add (cardArea), { { shadowRadius, juce::Colours::black.withAlpha (shadowAlpha) } }, [cardArea]
                  {
                      juce::Path shape;
                      shape.addRoundedRectangle (cardArea, cardCorner);
                      return shape;
                  }, shadowOffset);

    g.setColour (p.T1L);
    g.fillRoundedRectangle (cardArea, cardCorner);
    g.setColour (p.T2);
    // The stroke is centred on its path, so pulling it in by half its width keeps it inside the
    // card.
    g.drawRoundedRectangle (cardArea.reduced (outlineWidth / 2), cardCorner, outlineWidth);

    g.setColour (p.T5);
    g.setFont (uiFont (titleFontHeight));
    g.drawText (title, card.getX() + titleInsetX, card.getY() + titleInsetY, card.getWidth() - 2 * titleInsetX, titleHeight,
                juce::Justification::centredLeft, true);

    for (int i = 0; i < static_cast<int> (entries.size()); ++i)
        paintEntry (g, i);
}

void PalettePopup::paintEntry (juce::Graphics& g, int index)
{
    const auto& p = palette();
    const auto& entry = entries[static_cast<size_t> (index)];
    const auto origin = getCellOrigin (index);
    const auto cellW = getCellWidth();
    const auto current = index == currentIndex;
    const auto hovered = index == hoverIndex;

    const auto box = juce::Rectangle<int> (origin.x + boxX, origin.y + boxY, juce::jmax (cellW - boxWidthInset, 0), boxHeight).toFloat();
    // The current entry wins over hover: it keeps its accent tint while the mouse is on it.
    g.setColour (current ? entry.entryAccent.withAlpha (currentFillAlpha) : hovered ? p.T1LL : p.T1S);
    g.fillRoundedRectangle (box, boxCorner);

    const auto outline = current ? currentOutlineWidth : outlineWidth;
    g.setColour (current ? entry.entryAccent : p.T2);
    g.drawRoundedRectangle (box.reduced (outline / 2), boxCorner, outline);

    // Limits the count to the array's size, so a wrong swatchCount cannot index past its end.
    const auto swatches = juce::jlimit (0, static_cast<int> (entry.swatches.size()), entry.swatchCount);

    for (int j = 0; j < swatches; ++j)
    {
        g.setColour (entry.swatches[static_cast<size_t> (j)]);
        g.fillRect (origin.x + swatchX + j * swatchWidth, origin.y + swatchY, swatchWidth, swatchHeight);
    }

    if (swatches > 0)
    {
        g.setColour (p.T2);
        g.drawRect (origin.x + swatchX, origin.y + swatchY, swatches * swatchWidth, swatchHeight, 1);
    }

    g.setColour (current || hovered ? p.T4 : p.T3);
    g.setFont (uiFont (nameFontHeight, current ? FontWeight::bold : FontWeight::regular));
    // The name moves right with the swatches: three of them end at 22 + 33 = 55 and the name
    // starts at 63. In a cell 190 wide it gets 190 - 24 - 41 = 125 units and stops at 188, inside
    // the box's edge at 197.
    g.drawText (entry.name, origin.x + nameX + swatches * swatchWidth, origin.y + boxY,
                juce::jmax (cellW - nameWidthInset - (swatches * swatchWidth + nameGap), 0), boxHeight,
                juce::Justification::centredLeft, true);
}

void PalettePopup::setHoverIndex (int index)
{
    // Mouse moves within one entry end here, so they cause no repaint.
    if (index == hoverIndex)
        return;

    hoverIndex = index;
    setMouseCursor (index >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void PalettePopup::mouseMove (const juce::MouseEvent& e) { setHoverIndex (entryAt (e.getPosition())); }

void PalettePopup::mouseExit (const juce::MouseEvent&) { setHoverIndex (-1); }

void PalettePopup::mouseDown (const juce::MouseEvent& e)
{
    if (! getCardBounds().contains (e.getPosition()))
    {
        dismiss();
        return;
    }

    const auto picked = entryAt (e.getPosition());

    // A click on the card that misses the entries, such as on the title, leaves the popup open.
    if (picked < 0)
        return;

    // The popup is gone by the time the owner hears of the pick.
    const auto pick = onPick;
    dismiss();

    // From dismiss onwards this uses just the local copies, so the callback does not depend on the
    // popup's members.
    if (pick != nullptr)
        pick (picked);
}

bool PalettePopup::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Escape with one of these modifiers is left unhandled, so it can travel on to other
    // components.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    dismiss();
    return true;
}

void PalettePopup::dismiss()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this); // parentHierarchyChanged posts the deletion
    else
        deleteSoon();
}

void PalettePopup::parentHierarchyChanged()
{
    // This also runs when a component further up is moved, so the parent is looked up afresh.
    // hadParent tells a popup that was removed from one that was not added yet.
    if (auto* parent = getParentComponent())
    {
        hadParent = true;
        setBounds (parent->getLocalBounds());

        // Focus can be taken only by a component that is on screen.
        if (isShowing())
            grabKeyboardFocus();
    }
    else if (hadParent)
    {
        deleteSoon();
    }
}

// Deletion waits for the message loop because the request arrives from within the popup's own
// callbacks, where deleting at once would destroy the object still running.
void PalettePopup::deleteSoon()
{
    // A dismissal can ask more than once; the flag keeps one deletion pending at a time.
    if (deletionPosted)
        return;

    deletionPosted = true;
    // The safe pointer turns null if the popup is deleted before the message arrives, which
    // prevents a second delete.
    juce::MessageManager::callAsync ([popup = juce::Component::SafePointer<PalettePopup> (this)]
                                     {
                                         if (auto* p = popup.getComponent())
                                         {
                                             // Re-parented since: it lives on in its new place.
                                             if (p->getParentComponent() == nullptr)
                                                 delete p;
                                             else
                                                 p->deletionPosted = false;
                                         }
                                     });
}
} // namespace orvane
