#pragma once

#include "controls/OutsideClickWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
// A modal pop-up that normally lives in a temporary desktop window of its own and closes on a
// press outside it or when the application loses the foreground, read by an outside-click
// watcher from its own timer. Given a parent instead, it is a plain child of that parent, which
// needs no display; the watcher then stays quiet unless a test gives it a probe. It deletes
// itself once dismissed.
class DesktopPopup : public juce::Component, private juce::Timer
{
public:
    ~DesktopPopup() override;

    // Closes the pop-up: stops its ticks, leaves the modal state (which deletes it) and hides it.
    virtual void dismiss();

    // One tick; the timer runs it from show() on.
    virtual void step() = 0;

    // Replaces the desktop reading of the outside-click watcher (and makes a child poll it too).
    void setDismissProbe (OutsideClickWatcher::ProbeSource);

    void focusLost (FocusChangeType) override;
    void inputAttemptWhenModal() override;

protected:
    explicit DesktopPopup (juce::Component* childParent);

    // Puts the pop-up on the screen (or into its parent), modal, focused and ticking every tickMs.
    void show (juce::Component* childParent, int tickMs);

    // Polls the watcher and dismisses the pop-up when it says so; true when it did.
    bool dismissedByOutsidePress();

    bool isChild() const noexcept { return asChild; }

private:
    void timerCallback() override;

    const bool asChild;
    OutsideClickWatcher dismissWatcher;
    bool pollWatcher;
};
} // namespace orvane
