#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// Tells a pop-up that lives in its own desktop window when to close: a mouse button was just
// pressed outside it (anywhere on the screen, also over another application), or the
// application has just lost the foreground. The pop-up polls it from its own timer.
class OutsideClickWatcher
{
public:
    // What one poll sees of the desktop.
    struct Probe
    {
        bool buttonDown = false;
        juce::Point<int> mouseOnScreen;
        bool foreground = false;
    };

    using ProbeSource = std::function<Probe()>;

    // Reads the real mouse buttons, pointer and foreground state (needs a display).
    OutsideClickWatcher();
    explicit OutsideClickWatcher (ProbeSource source);

    // True when the pop-up with these screen bounds should close.
    bool poll (juce::Rectangle<int> popupOnScreen);

    static Probe readDesktop();

private:
    ProbeSource probe;
    // A press already under way when the pop-up opens is the one that opened it, and a loss of
    // the foreground before the first poll is not seen, so both flags start that way.
    bool buttonWasDown = true;
    bool wasForeground = false;
};
} // namespace orvane
