#pragma once

#include "controls/SliderPulse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// The ordinary knob or bar. A right-click is the owner's own action (restart an LFO, toggle a
// mode) and never touches the slider's value; the left button edits the value as a framework
// slider does, so an attachment sees the drag as one host gesture. Optionally a horizontal drag
// of a fixed pixel span, and wheel events handed to the parent (for a scrolling list).
class RightClickSlider : public juce::Slider, private juce::Timer
{
public:
    RightClickSlider();
    ~RightClickSlider() override;

    std::function<void()> onRightClick;         // every right-button press
    std::function<void()> onRightDoubleClick;   // a right-button double-click

    bool pulseOnRightClick = false;
    bool wheelPassesToParent = false;
    // 0: the framework's dragging; above 0: a horizontal drag of this many pixels spans the range.
    double horizontalDragPixels = 0.0;

    void startPulse();
    bool isPulseActive() const noexcept { return pulse.isActive(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    double valueAtMouseDown = 0.0;
    SliderPulse pulse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightClickSlider)
};
} // namespace orvane
