/*
 * Turns presses, drags, releases and wheel travel into either the slider's own left-button editing
 * or calls to the owner's callbacks. A press stores the mode of the gesture, and every drag and
 * the release that follow go by that mode and not by the buttons they report. Drags send the
 * movement since the last event, so the owner adds the deltas up itself. A pulse ring, driven by
 * the timer, marks a right double-click.
 */
#include "controls/AnchorDragSlider.h"

namespace orvane
{
namespace
{
void call (const std::function<void()>& callback)
{
    if (callback)
        callback();
}
} // namespace

AnchorDragSlider::AnchorDragSlider()
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow)
{
}

AnchorDragSlider::~AnchorDragSlider() { stopTimer(); }

void AnchorDragSlider::startPulse()
{
    pulse.start (SliderPulse::now());
    startTimer (SliderPulse::tickMs);
    repaint();
}

void AnchorDragSlider::beginDragGesture (GestureMode mode, const juce::MouseEvent& e, const std::function<void()>& onPress)
{
    gestureMode = mode;
    lastDragY = e.position.y;
    call (onPress);
}

void AnchorDragSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The second click of a double-click is the reset, not a new drag.
        if (e.getNumberOfClicks() > 1)
        {
            // This mode keeps the drag and release that still follow silent. The first click has
            // already had its own onRightPress and onRightRelease, so no owner gesture is left
            // open here.
            gestureMode = GestureMode::rightDouble;
            startPulse();
            call (onRightDoubleClick);
            return;
        }

        beginDragGesture (GestureMode::right, e, onRightPress);
        return;
    }

    if (e.mods.isMiddleButtonDown())
    {
        beginDragGesture (GestureMode::middle, e, onMiddlePress);
        return;
    }

    gestureMode = GestureMode::none;

    // The second press of a double-click that resets the value begins no drag: the reset that
    // follows is the whole gesture, and a drag begun here would hold it nested inside another.
    if (e.getNumberOfClicks() > 1 && isDoubleClickReturnEnabled())
        return;

    juce::Slider::mouseDown (e);
}

void AnchorDragSlider::mouseDrag (const juce::MouseEvent& e)
{
    switch (gestureMode)
    {
        case GestureMode::none:
            juce::Slider::mouseDrag (e);
            return;

        case GestureMode::rightDouble:
            return;

        case GestureMode::right:
        case GestureMode::middle:
            break;
    }

    // Screen y grows downward, so upward movement gives a positive delta. With a sensitivity of
    // 250, moving up 5 pixels gives 0.02, or 0.004 with Ctrl.
    auto delta = (lastDragY - e.position.y) / (float) getMouseDragSensitivity();

    if (e.mods.isCtrlDown())
        delta *= fineFactor;

    // Moving the reference at each event lets Ctrl go down or up in mid-drag without a jump, since
    // only later movement is scaled differently.
    lastDragY = e.position.y;
    const auto& onDrag = gestureMode == GestureMode::right ? onRightDrag : onMiddleDrag;

    if (onDrag)
        onDrag (delta);
}

void AnchorDragSlider::mouseUp (const juce::MouseEvent& e)
{
    // The mode is cleared before the callback runs, so an owner that asks for it there already
    // sees none.
    switch (std::exchange (gestureMode, GestureMode::none))
    {
        case GestureMode::right: call (onRightRelease); return;
        case GestureMode::middle: call (onMiddleRelease); return;
        case GestureMode::rightDouble: return;
        case GestureMode::none: juce::Slider::mouseUp (e); return;
    }
}

void AnchorDragSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The right double-click was handled at its second press.
    if (e.mods.isRightButtonDown() || e.mods.isMiddleButtonDown())
        return;

    juce::Slider::mouseDoubleClick (e);
}

void AnchorDragSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! onWheelStep)
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    const float step = e.mods.isCtrlDown() ? wheelStep * fineFactor : wheelStep;
    wheelAccumulator += wheel.isReversed ? -wheel.deltaY : wheel.deltaY;

    // Travel gathers until it fills a notch, and the rest waits for the next event: a delta of
    // 0.25 from empty makes two steps and leaves about 0.05.
    while (wheelAccumulator >= wheelNotch)
    {
        onWheelStep (step);
        wheelAccumulator -= wheelNotch;
    }

    while (wheelAccumulator <= -wheelNotch)
    {
        onWheelStep (-step);
        wheelAccumulator += wheelNotch;
    }
}

void AnchorDragSlider::paint (juce::Graphics& g)
{
    if (pulse.isActive())
        pulse.paintRing (g, getLookAndFeel().getSliderLayout (*this).sliderBounds, SliderPulse::now());

    juce::Slider::paint (g);
}

double AnchorDragSlider::getValueFromText (const juce::String& text)
{
    const auto typed = juce::Slider::getValueFromText (text);

    // getValue() is read after the callback, so a change the owner made to this slider inside it
    // is kept.
    if (onTextValueEntered && onTextValueEntered (typed))
        return getValue();

    return typed;
}

juce::String AnchorDragSlider::getTextFromValue (double value)
{
    return juce::Slider::getTextFromValue (displayOverrideActive ? displayOverrideValue : value);
}

void AnchorDragSlider::timerCallback()
{
    if (! pulse.tick (SliderPulse::now()))
        stopTimer();

    // Repaints on the last tick too, which wipes the ring once the pulse has ended.
    repaint();
}
} // namespace orvane
