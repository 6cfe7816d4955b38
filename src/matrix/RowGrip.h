#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// The handle at a matrix row's left end that drags the row to another place in the list.
class RowGrip : public juce::Component
{
public:
    RowGrip();

    std::function<void (const juce::MouseEvent&)> onGripDown, onGripDrag, onGripUp;

    bool isHovered() const noexcept { return hover; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void setHover (bool isOver);

    bool hover = false;
};
} // namespace orvane
