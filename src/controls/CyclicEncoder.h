#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
// The endless formula knob. The look-and-feel recognises it by type and draws it as a full
// turn with a single pointer; its wrap-around gestures are added with the slider family.
class CyclicEncoder : public juce::Slider
{
public:
    CyclicEncoder() : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox) {}
};
} // namespace orvane
