#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
// A mouse event for a component's own handlers, built as the framework builds the ones it
// delivers: the main mouse source, positions in the component's coordinates, buttons, clicks.
inline juce::MouseEvent syntheticMouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                                             juce::Point<float> downPosition, juce::Time time, int clicks = 1, bool dragged = false)
{
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &c,
             &c,
             time,
             downPosition,
             time,
             clicks,
             dragged };
}
} // namespace orvane
