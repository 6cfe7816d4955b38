/*
 * Draws the chips straight from the two parameters and writes clicks back to them, keeping no copy
 * of the selection. A press goes through the gesture helpers to a parameter, whose listener call
 * posts an async update, and the repaint then reads the new values. The chip under the mouse is
 * the only state held here, and it also decides the hint and the cursor.
 */
#include "controls/ChainChips.h"

#include "controls/AmberFrame.h"
#include "controls/ParameterGestures.h"
#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace orvane
{
namespace
{
// Indexed by chip number, which is also the plain value of the mode parameter, so the order must
// match that parameter's.
const char* const chipLabels[ChainChips::chipCount] { "x1", "x2", "x4" };
const char* const squashHint = "RMB: Chain Squash on/off";

constexpr float chipSize = 32.0f;
constexpr float chipCorner = 5.0f;
constexpr float labelHeight = 17.0f;

// The chips that a squash sits between: every chip but "x1".
bool squashable (int chip) noexcept { return chip >= 1; }
} // namespace

ChainChips::ChainChips (juce::RangedAudioParameter* mode, juce::RangedAudioParameter* squash)
    : chainMode (mode), chainSquash (squash)
{
    for (auto* p : { chainMode, chainSquash })
        if (p != nullptr)
            p->addListener (this);
}

ChainChips::~ChainChips()
{
    for (auto* p : { chainMode, chainSquash })
        if (p != nullptr)
            p->removeListener (this);

    // Comes after the listeners are removed, so that no parameter change can post another update
    // behind the cancel.
    cancelPendingUpdate();
}

int ChainChips::chipAt (juce::Point<int> position) noexcept
{
    // Negative y needs its own test, because integer division rounds toward zero and -5 / 38 would
    // land on chip 0.
    if (position.x < 0 || position.x >= chipSpan || position.y < 0)
        return -1;

    // For y = 80 the chip is 2 with an offset of 4, a hit; y = 36 gives chip 0 with an offset of
    // 36, past the 34 pixel span, so it falls in the gap.
    const int chip = position.y / chipPitch;
    return chip < chipCount && position.y - chip * chipPitch < chipSpan ? chip : -1;
}

int ChainChips::selectedChip() const
{
    // The inverse of the write in mouseDown. Without a parameter the result is -1, which matches
    // no chip, so none is drawn as selected.
    return chainMode != nullptr ? juce::roundToInt (chainMode->convertFrom0to1 (chainMode->getValue())) : -1;
}

bool ChainChips::squashOn() const { return chainSquash != nullptr && chainSquash->getValue() >= 0.5f; }

void ChainChips::setHoverChip (int chip)
{
    // Mouse moves within one chip end here and cost no repaint.
    if (chip == hoverChip)
        return;

    hoverChip = chip;

    if (squashable (chip))
        getProperties().set (props::hint, squashHint);
    else
        getProperties().remove (props::hint);

    setMouseCursor (chip >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void ChainChips::mouseMove (const juce::MouseEvent& e) { setHoverChip (chipAt (e.getPosition())); }

void ChainChips::mouseExit (const juce::MouseEvent&)
{
    hoverChip = -1;
    repaint();
}

void ChainChips::mouseDown (const juce::MouseEvent& e)
{
    if (chainMode == nullptr)
        return;

    // A press also counts as arriving over the chip, for a press that no move preceded.
    setHoverChip (chipAt (e.getPosition()));

    if (e.mods.isRightButtonDown())
    {
        if (squashable (hoverChip) && chainSquash != nullptr)
            gesture::toggle (*chainSquash);
    }
    else if (hoverChip >= 0)
    {
        gesture::setNormalised (*chainMode, chainMode->convertTo0to1 ((float) hoverChip));
    }

    repaint();
}

void ChainChips::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (chainMode == nullptr || ! e.mods.isLeftButtonDown() || ! squashable (chipAt (e.getPosition())))
        return;

    if (onOpenSquashDrawer)
        onOpenSquashDrawer();
}

// Several changes that arrive before the message loop gets round to them merge into one repaint.
void ChainChips::parameterValueChanged (int, float) { triggerAsyncUpdate(); }

void ChainChips::handleAsyncUpdate() { repaint(); }

void ChainChips::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const int selected = selectedChip();
    const bool squash = squashOn();
    g.setFont (uiFont (labelHeight, FontWeight::bold));

    for (int i = 0; i < chipCount; ++i)
    {
        const bool isSelected = i == selected;
        const bool isHovered = i == hoverChip;
        const bool isSquashed = squash && squashable (i);

        juce::Path chip;
        // The one pixel offset centres the 32 pixel chip in its 34 pixel cell: chip 1 spans y 39
        // to 71 inside the cell from 38 to 72.
        chip.addRoundedRectangle (1.0f, (float) (chipPitch * i + 1), chipSize, chipSize, chipCorner);
        g.setColour (isSelected ? pal.T5D : (isHovered ? pal.T1LL : pal.T1S));
        g.fillPath (chip);

        if (isSquashed)
        {
            drawAmberFrame (g, chip);
        }
        else
        {
            g.setColour (isSelected ? pal.T5 : pal.T2);
            g.strokePath (chip, juce::PathStrokeType (1.0f));
        }

        // Amber wins over the selected and hovered colours for label and outline, so on a squashed
        // chip only the fill still tells whether it is selected.
        g.setColour (isSquashed ? Palette::fixedAmber : (isSelected ? pal.T5 : (isHovered ? pal.T4 : pal.T3)));
        g.drawText (chipLabels[i], juce::Rectangle<int> (0, chipPitch * i, chipSpan, chipSpan), juce::Justification::centred, false);
    }
}
} // namespace orvane
