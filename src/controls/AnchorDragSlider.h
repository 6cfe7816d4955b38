#pragma once

#include "controls/SliderPulse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// A knob that edits its own value with the left button and hands its other gestures (right and
// middle drags, a right double-click, the wheel, a typed value) to the owner, which moves a
// second, linked value with them. The owner brackets those writes in its own host gestures:
// begin at a press, end at the matching release, one short gesture a wheel step.
class AnchorDragSlider : public juce::Slider, private juce::Timer
{
public:
    enum class GestureMode
    {
        none,
        right,
        middle,
        rightDouble
    };

    AnchorDragSlider();
    ~AnchorDragSlider() override;

    std::function<void()> onRightPress;
    std::function<void (float delta)> onRightDrag;     // upward positive; 1 is one full drag extent
    std::function<void()> onRightRelease;
    std::function<void()> onRightDoubleClick;
    std::function<void()> onMiddlePress;
    std::function<void (float delta)> onMiddleDrag;
    std::function<void()> onMiddleRelease;
    std::function<void (float step)> onWheelStep;      // when empty the wheel moves the value as usual
    // Returns true when the owner has applied the typed number itself; the slider then stays put.
    std::function<bool (double typed)> onTextValueEntered;

    // While active, the text box shows displayOverrideValue; call updateText() after changing either.
    bool displayOverrideActive = false;
    double displayOverrideValue = 0.0;

    static constexpr float wheelStep = 0.025f;
    static constexpr float wheelNotch = 0.1f;     // wheel travel that makes one step
    static constexpr float fineFactor = 0.2f;     // with Ctrl held

    GestureMode getGestureMode() const noexcept { return gestureMode; }
    float getWheelAccumulator() const noexcept { return wheelAccumulator; }

    void startPulse();
    bool isPulseActive() const noexcept { return pulse.isActive(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;

private:
    void timerCallback() override;
    void beginDragGesture (GestureMode, const juce::MouseEvent&, const std::function<void()>& onPress);

    GestureMode gestureMode = GestureMode::none;
    float lastDragY = 0.0f;
    float wheelAccumulator = 0.0f;
    SliderPulse pulse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnchorDragSlider)
};
} // namespace orvane
