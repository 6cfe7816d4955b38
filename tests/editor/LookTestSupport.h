#pragma once

// Staging for pictures of single controls: a backdrop in the theme's background, a sampler at
// fractional logical positions, synthetic mouse events and a message pump.
#include "look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

namespace juce
{
// The framework's own step of its message loop (declared in its message manager source).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace look
{
// A backdrop filled with T0 that holds one control at a given place.
class Stage : public juce::Component
{
public:
    Stage (juce::Component& child, juce::Rectangle<int> childBounds, int width, int height)
    {
        setOpaque (true);
        setSize (width, height);
        addAndMakeVisible (child);
        child.setBounds (childBounds);
    }

    void paint (juce::Graphics& g) override { g.fillAll (orvane::palette().T0); }
};

// The pixel under a logical point of a picture taken at `scale`.
inline juce::Colour at (const juce::Image& image, juce::Point<float> logical, float scale)
{
    return image.getPixelAt (static_cast<int> (std::floor (logical.x * scale)), static_cast<int> (std::floor (logical.y * scale)));
}

inline int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

// Counts the pixels of a logical area (at `scale`) that are within `tolerance` of a colour.
inline int countNear (const juce::Image& image, juce::Rectangle<float> logical, float scale, juce::Colour colour, int tolerance)
{
    const auto area = (logical * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += distance (image.getPixelAt (x, y), colour) <= tolerance ? 1 : 0;

    return count;
}

// A plain left-button mouse event at a position of a component.
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false };
}

// Runs posted messages until `done` holds or the time runs out; true when it held.
inline bool pumpUntil (const std::function<bool()>& done, int milliseconds = 1000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}
} // namespace look
