/*
 * Keeps the overlay fitted and focused while it has a parent, and ends its life in two steps,
 * detaching now and deleting later.
 */
#include "CoveringOverlay.h"

namespace orvane
{
CoveringOverlay::CoveringOverlay (Sizing s) : sizing (s)
{
    setWantsKeyboardFocus (true);
}

void CoveringOverlay::close()
{
    if (closing)
        return;

    closing = true;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    // If something else deletes the overlay before the message runs, the pointer reads null and
    // the delete does nothing.
    juce::Component::SafePointer<CoveringOverlay> self (this);
    juce::MessageManager::callAsync ([self] { delete self.getComponent(); });
}

void CoveringOverlay::parentHierarchyChanged() { takeFocusIfShowing(); }

void CoveringOverlay::parentSizeChanged()
{
    if (sizing == Sizing::followsParent)
        if (auto* parent = getParentComponent())
            setBounds (parent->getLocalBounds());
}

void CoveringOverlay::takeFocusIfShowing()
{
    if (isVisible() && isShowing())
        grabKeyboardFocus();
}
} // namespace orvane
