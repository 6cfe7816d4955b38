/*
 * Draws a grid of dots and passes mouse presses, drags and releases on to callbacks that the owner
 * may leave unset. Entering and leaving set one hover flag, which paint reads to choose the
 * opacity of the dots.
 */
#include "matrix/RowGrip.h"

#include "look/Palette.h"

namespace orvane
{
namespace
{
constexpr float dotDiameter = 2.2f;
constexpr float dotPitch = 5.4f;
constexpr int columns = 2, rowsOfDots = 3;
// Half the grid's extent each way, so the dots sit centred: across, 5.4 + 2.2 = 7.6 gives 3.8;
// down, 2 * 5.4 + 2.2 = 13 gives 6.5. A new pitch, diameter or dot count needs new offsets.
constexpr float firstDotDX = -3.8f, firstDotDY = -6.5f;   // from the grip's centre
constexpr float hoverAlpha = 0.85f, restAlpha = 0.5f;
} // namespace

RowGrip::RowGrip() { setMouseCursor (juce::MouseCursor::DraggingHandCursor); }

void RowGrip::setHover (bool isOver)
{
    if (hover == isOver)
        return;

    hover = isOver;
    repaint();
}

void RowGrip::mouseEnter (const juce::MouseEvent&) { setHover (true); }
void RowGrip::mouseExit (const juce::MouseEvent&) { setHover (false); }

void RowGrip::mouseDown (const juce::MouseEvent& e)
{
    if (onGripDown)
        onGripDown (e);
}

void RowGrip::mouseDrag (const juce::MouseEvent& e)
{
    if (onGripDrag)
        onGripDrag (e);
}

void RowGrip::mouseUp (const juce::MouseEvent& e)
{
    if (onGripUp)
        onGripUp (e);
}

void RowGrip::paint (juce::Graphics& g)
{
    g.setColour (palette().T3.withAlpha (hover ? hoverAlpha : restAlpha));

    const auto left = static_cast<float> (getWidth()) / 2.0f + firstDotDX;
    const auto top = static_cast<float> (getHeight()) / 2.0f + firstDotDY;

    for (int row = 0; row < rowsOfDots; ++row)
        for (int column = 0; column < columns; ++column)
            g.fillEllipse (left + static_cast<float> (column) * dotPitch, top + static_cast<float> (row) * dotPitch, dotDiameter, dotDiameter);
}
} // namespace orvane
