#pragma once

#include "editor/OrvaneAudioProcessorEditor.h"

// The corner grip that scales the whole canvas: it reports its gestures in screen
// coordinates, because the editor's own coordinates move with the scale it changes.
class OrvaneAudioProcessorEditor::SizeGrip : public juce::Component
{
public:
    SizeGrip();

    std::function<void()> onGripDragStart;
    std::function<void (int dx, int dy)> onGripDrag;   // screen offset since the press
    std::function<void()> onGripDragEnd;
    std::function<void()> onGripDoubleClick;

    bool isDragging() const noexcept { return dragging; }

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    bool hovered = false;
    bool dragging = false;
    juce::Point<int> dragStartScreenPos;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeGrip)
};
