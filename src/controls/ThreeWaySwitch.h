#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace orvane
{
// A vertical selector of three stacked segments (the shifter mode, the LFO shape). A left or
// middle press picks the segment under it; a right press is the owner's own action (the LFO
// shape switch toggles the bipolar mode, shown by `setHighlighted` as an amber frame).
class ThreeWaySwitch : public juce::Component
{
public:
    static constexpr int segmentCount = 3;

    ThreeWaySwitch();

    std::function<void (int segment)> onSelect;   // every non-right press, also on the selected segment
    std::function<void (const juce::MouseEvent&)> onRightClick;

    void setLabels (const juce::String& top, const juce::String& middle, const juce::String& bottom);

    // The owner mirrors its parameters here; each repaints only on a change.
    void setPosition (int segment);
    void setHighlighted (bool shouldHighlight);
    int getPosition() const noexcept { return position; }
    bool isHighlighted() const noexcept { return highlighted; }

    // The segment a press at height y selects.
    int segmentAt (float y) const noexcept;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    bool highlighted = false;
    int position = 1;
    std::array<juce::String, segmentCount> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeWaySwitch)
};
} // namespace orvane
