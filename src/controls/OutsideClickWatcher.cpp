/*
 * Reports changes rather than states: each poll is compared with the one before, so a held button
 * or a lasting stay in the background counts at a single poll.
 */
#include "controls/OutsideClickWatcher.h"

namespace orvane
{
OutsideClickWatcher::OutsideClickWatcher() : OutsideClickWatcher (readDesktop) {}

OutsideClickWatcher::OutsideClickWatcher (ProbeSource source) : probe (std::move (source)) {}

OutsideClickWatcher::Probe OutsideClickWatcher::readDesktop()
{
    Probe now;

    // With no display there is no pointer to ask about (and asking would crash): nothing happens.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        now.foreground = true;
        return now;
    }

    now.buttonDown = juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
    now.mouseOnScreen = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    now.foreground = juce::Process::isForegroundProcess();
    return now;
}

bool OutsideClickWatcher::poll (juce::Rectangle<int> popupOnScreen)
{
    const auto now = probe();
    const bool lostForeground = wasForeground && ! now.foreground;
    const bool pressedOutside = now.buttonDown && ! buttonWasDown && ! popupOnScreen.contains (now.mouseOnScreen);

    // Stored on every poll, whatever the outcome, so a press that began inside the pop-up and is
    // then dragged out while held is not taken for an outside one.
    buttonWasDown = now.buttonDown;
    wasForeground = now.foreground;
    return lostForeground || pressedOutside;
}
} // namespace orvane
