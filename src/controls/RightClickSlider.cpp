/*
 * Splits mouse input between the owner's right-button callbacks and the framework slider. A right
 * press or double-click stops here, while other presses reach juce::Slider, whose drag is replaced
 * by a horizontal one when horizontalDragPixels is above 0. The pulse and the component's timer
 * run together: startPulse starts both, each tick repaints, and the timer stops with the pulse.
 */
#include "controls/RightClickSlider.h"

#include "look/ComponentProperties.h"

namespace orvane
{
RightClickSlider::RightClickSlider()
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow)
{
}

RightClickSlider::~RightClickSlider() { stopTimer(); }

void RightClickSlider::startPulse()
{
    pulse.start (SliderPulse::now());
    startTimer (SliderPulse::tickMs);
    repaint();
}

void RightClickSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (pulseOnRightClick)
            startPulse();

        if (onRightClick)
            onRightClick();

        return;
    }

    // Taken before the framework handles the press, so that mouseDrag has a fixed starting value.
    valueAtMouseDown = getValue();

    if (horizontalDragPixels <= 0.0)
    {
        juce::Slider::mouseDown (e);
        return;
    }

    // The framework's press still begins the drag (and so the host gesture), but must not jump
    // the value to the click: only the distance dragged counts.
    const bool snaps = getSliderSnapsToMousePosition();
    setSliderSnapsToMousePosition (false);
    juce::Slider::mouseDown (e);
    setSliderSnapsToMousePosition (snaps);
}

void RightClickSlider::mouseDrag (const juce::MouseEvent& e)
{
    // A right press belongs to the owner's action and begins no drag.
    if (e.mods.isRightButtonDown())
        return;

    if (horizontalDragPixels <= 0.0)
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    if (! isEnabled())
        return;

    const auto dx = juce::roundToInt (e.position.x - e.mouseDownPosition.x);
    // Working in proportions makes equal pixel steps move equally along a skewed range. With a
    // span of 200 pixels, a press at 0.25 dragged 50 pixels right gives 0.5.
    const auto proportion = juce::jlimit (0.0, 1.0, valueToProportionOfLength (valueAtMouseDown) + dx / horizontalDragPixels);
    setValue (proportionOfLengthToValue (proportion), juce::sendNotificationSync);
}

void RightClickSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (onRightDoubleClick)
            onRightDoubleClick();

        return;
    }

    juce::Slider::mouseDoubleClick (e);
}

void RightClickSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheelPassesToParent)
        juce::Component::mouseWheelMove (e, wheel);
    else
        juce::Slider::mouseWheelMove (e, wheel);
}

void RightClickSlider::paint (juce::Graphics& g)
{
    if (pulse.isActive())
    {
        const auto now = SliderPulse::now();

        if (props::flag (*this, props::bipolarFill))
            pulse.paintBarGlow (g, getWidth(), getHeight(), now);
        else
            pulse.paintRing (g, getLookAndFeel().getSliderLayout (*this).sliderBounds, now);
    }

    // Drawn last, so the pulse stays beneath the knob or bar.
    juce::Slider::paint (g);
}

void RightClickSlider::timerCallback()
{
    if (! pulse.tick (SliderPulse::now()))
        stopTimer();

    // Repaints on the final tick too, which wipes the last frame of the pulse.
    repaint();
}
} // namespace orvane
