#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
// The endless formula knob. The look-and-feel recognises it by type and draws it as a full
// turn with a single pointer. A vertical drag turns it without a stop: past the end of the
// range the value comes round to its start. The drag is the framework slider's own, so an
// attachment sees it as one host gesture.
class CyclicEncoder : public juce::Slider
{
public:
    CyclicEncoder() : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox) {}

    static constexpr double pixelsPerTurn = 220.0;   // upward travel for one whole cycle

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    double valueAtMouseDown = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CyclicEncoder)
};
} // namespace orvane
