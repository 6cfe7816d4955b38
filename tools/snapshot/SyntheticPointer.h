#pragma once

#include "SnapshotOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The mouse that `--hover` and `--press` put over the editor before the picture: events made as
// the framework makes them (the desktop's own mouse source, positions in the receiving
// component's coordinates, a fresh time), sent to the deepest component under the point, so
// that a control shows its hover, pressed or dragged look. A press is never released.
namespace orvane::snapshot
{
// Empty when every point the options give lies inside the editor, else the reason.
juce::String checkPointerInside (const juce::Component& editor, const SnapshotOptions& options);

class SyntheticPointer
{
public:
    explicit SyntheticPointer (juce::Component& editor);

    // Leaves the component it was over, if another, and enters and moves over the one at `at`.
    void moveTo (juce::Point<int> at);

    // Moves there, presses the left button and, if `drag` is not zero, drags by it.
    void press (juce::Point<int> at, juce::Point<int> drag);

private:
    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> over;
};

// What the options ask of the pointer: the hover first, then the press.
void applyPointerOptions (juce::Component& editor, const SnapshotOptions& options);
} // namespace orvane::snapshot
