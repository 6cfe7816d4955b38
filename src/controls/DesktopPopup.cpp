/*
 * Runs a pop-up's life from show(), which makes it modal and starts the ticks, to dismiss(), which
 * every closing route here calls.
 */
#include "DesktopPopup.h"

namespace orvane
{
DesktopPopup::DesktopPopup (juce::Component* childParent) : asChild (childParent != nullptr), pollWatcher (childParent == nullptr)
{
    setOpaque (false);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
}

DesktopPopup::~DesktopPopup() { stopTimer(); }

void DesktopPopup::show (juce::Component* childParent, int tickMs)
{
    // The constructor fixed the mode, so a pop-up built with a parent needs a non-null one here.
    if (asChild)
        childParent->addAndMakeVisible (this);
    else
        addToDesktop (juce::ComponentPeer::windowIsTemporary);

    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
    enterModalState (true, nullptr, true);
    startTimer (tickMs);
}

void DesktopPopup::dismiss()
{
    stopTimer();

    // Hiding can bring focusLost() back in here; the check keeps the modal state from being left
    // twice.
    if (isCurrentlyModal())
        exitModalState (0);

    setVisible (false);
}

void DesktopPopup::setDismissProbe (OutsideClickWatcher::ProbeSource source)
{
    dismissWatcher = OutsideClickWatcher (std::move (source));
    pollWatcher = true;
}

bool DesktopPopup::dismissedByOutsidePress()
{
    if (! (pollWatcher && dismissWatcher.poll (getScreenBounds())))
        return false;

    dismiss();
    return true;
}

void DesktopPopup::focusLost (FocusChangeType) { dismiss(); }

void DesktopPopup::inputAttemptWhenModal() { dismiss(); }

void DesktopPopup::timerCallback() { step(); }
} // namespace orvane
