#pragma once

// Synthetic mouse events delivered straight to a real component's handlers, as the framework
// would deliver them: the same source, positions, buttons, click counts and drag flags.
#include "SyntheticMouse.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mouse
{
inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys middle { juce::ModifierKeys::middleButtonModifier };
inline const juce::ModifierKeys none {};

inline juce::ModifierKeys withCtrl (juce::ModifierKeys buttons) { return buttons.withFlags (juce::ModifierKeys::ctrlModifier); }

// Every event gets a time of its own: the framework drops a wheel event that repeats the last one's time.
inline juce::Time nextEventTime()
{
    static juce::int64 ms = juce::Time::currentTimeMillis();
    return juce::Time (++ms);
}

inline juce::MouseEvent event (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods, juce::Point<float> downPosition,
                               int clicks = 1, bool dragged = false)
{
    return orvane::syntheticMouseEvent (c, position, mods, downPosition, nextEventTime(), clicks, dragged);
}

// One press, the drags through `path`, and the release at its last point.
class Gesture
{
public:
    Gesture (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons, int clicks = 1)
        : target (c), down (at), last (at), mods (buttons), clickCount (clicks)
    {
        target.mouseDown (event (target, down, mods, down, clickCount));
    }

    Gesture& dragTo (juce::Point<float> to)
    {
        last = to;
        target.mouseDrag (event (target, to, mods, down, clickCount, true));
        return *this;
    }

    Gesture& dragBy (float dx, float dy) { return dragTo (down.translated (dx, dy)); }

    Gesture& doubleClick()
    {
        target.mouseDoubleClick (event (target, down, mods, down, clickCount));
        return *this;
    }

    void release() { target.mouseUp (event (target, last, mods, down, clickCount, last != down)); }

private:
    juce::Component& target;
    juce::Point<float> down, last;
    juce::ModifierKeys mods;
    int clickCount;
};

inline void click (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons, int clicks = 1)
{
    Gesture (c, at, buttons, clicks).release();
}

// A double-click as the framework sends it: press, release, press with two clicks, the
// double-click call, release.
inline void doubleClick (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons)
{
    click (c, at, buttons);
    Gesture (c, at, buttons, 2).doubleClick().release();
}

inline void move (juce::Component& c, juce::Point<float> at) { c.mouseMove (event (c, at, none, at)); }

inline void wheel (juce::Component& c, juce::Point<float> at, float deltaY, bool reversed = false, juce::ModifierKeys mods = none)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    c.mouseWheelMove (event (c, at, mods, at), details);
}
} // namespace mouse
