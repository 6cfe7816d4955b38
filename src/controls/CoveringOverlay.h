#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
// A panel drawn over the whole of its parent that takes the keyboard focus once it shows and
// closes by removing itself from its parent and deleting itself soon after, so that whatever
// called close() from inside one of its own handlers can still return through it.
class CoveringOverlay : public juce::Component
{
public:
    enum class Sizing
    {
        keepsOwnBounds,   // the owner gives it its bounds once
        followsParent     // keeps covering its parent as the parent resizes
    };

    explicit CoveringOverlay (Sizing);

    // Removes the overlay from its parent and deletes it soon after; later calls do nothing.
    void close();

    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

protected:
    void takeFocusIfShowing();

private:
    const Sizing sizing;
    bool closing = false;
};
} // namespace orvane
