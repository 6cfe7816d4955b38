/*
 * Draws three diagonal corner lines and turns mouse input into start, drag, end and double-click
 * callbacks, leaving the scaling to whoever sets them. A press that is not a right click sets the
 * dragging flag, and drag and release events are ignored without it. Hovering or dragging
 * brightens the lines.
 */
#include "editor/SizeGrip.h"

#include "look/Palette.h"

namespace
{
constexpr int lineCount = 3;
constexpr float lineInset = 2.0f;
constexpr float lineThickness = 1.5f;
constexpr float activeAlpha = 0.9f;
constexpr float idleAlpha = 0.45f;
} // namespace

OrvaneAudioProcessorEditor::SizeGrip::SizeGrip()
{
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
}

void OrvaneAudioProcessorEditor::SizeGrip::paint (juce::Graphics& g)
{
    const auto& p = orvane::palette();
    const bool active = hovered || dragging;
    const auto ws = static_cast<float> (juce::jmax (getWidth() - 4, 0));
    const auto hs = static_cast<float> (juce::jmax (getHeight() - 4, 0));

    // The alpha is converted to a byte, so the idle value gives 0.45 * 255 = 114.75, rounded to
    // 115.
    g.setColour ((active ? p.T5 : p.T3).withAlpha (static_cast<juce::uint8> (juce::roundToInt ((active ? activeAlpha : idleAlpha) * 255.0f))));

    for (int i = 1; i <= lineCount; ++i)
    {
        // For a 16 by 16 grip ws and hs are 12, so the first line has d = 4 and runs from (10, 14)
        // to (14, 10).
        const auto d = static_cast<float> (i) * ws / static_cast<float> (lineCount);
        g.drawLine (ws + lineInset - d, hs + lineInset, ws + lineInset, hs + lineInset - d, lineThickness);
    }
}

void OrvaneAudioProcessorEditor::SizeGrip::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void OrvaneAudioProcessorEditor::SizeGrip::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void OrvaneAudioProcessorEditor::SizeGrip::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    dragging = true;
    dragStartScreenPos = e.getScreenPosition();

    if (onGripDragStart)
        onGripDragStart();

    repaint();
}

void OrvaneAudioProcessorEditor::SizeGrip::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Measured from the press, not from the previous event, so receivers must not add successive
    // offsets together.
    const auto delta = e.getScreenPosition() - dragStartScreenPos;

    if (onGripDrag)
        onGripDrag (delta.x, delta.y);
}

void OrvaneAudioProcessorEditor::SizeGrip::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    // Cleared before the callback, so isDragging() is already false inside onGripDragEnd.
    dragging = false;

    if (onGripDragEnd)
        onGripDragEnd();

    repaint();
}

void OrvaneAudioProcessorEditor::SizeGrip::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onGripDoubleClick)
        onGripDoubleClick();
}
