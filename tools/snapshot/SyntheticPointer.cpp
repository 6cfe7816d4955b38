/*
 * Calls the mouse handlers of the editor's components directly with events built here. One
 * SyntheticPointer serves both the hover and the press, and remembers in `over` the component it
 * last entered, so that a press elsewhere first sends that one its exit. Points arrive in editor
 * coordinates and are converted for each receiver. checkPointerInside has to run beforehand, since
 * moveTo does nothing, and reports nothing, when no component lies under its point.
 */
#include "SyntheticPointer.h"

namespace orvane::snapshot
{
namespace
{
juce::Point<int> toPoint (UnitPoint p) { return { p.x, p.y }; }

juce::String outsideError (const juce::Component& editor, const char* option, UnitPoint p)
{
    // The right and bottom edges are outside: an editor 800 wide accepts x from 0 to 799, hence
    // the minus one in the message.
    if (editor.getLocalBounds().contains (toPoint (p)))
        return {};

    return juce::String (option) + " " + juce::String (p.x) + "," + juce::String (p.y) + " lies outside the editor (0,0 to "
           + juce::String (editor.getWidth() - 1) + "," + juce::String (editor.getHeight() - 1) + ")";
}

struct Press
{
    juce::Point<float> at;   // in the pressed component's coordinates
    juce::Time when;
};

juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                          std::optional<Press> held = {})
{
    const auto now = juce::Time::getCurrentTime();
    // With no button held, the event's own position and time stand in for the press, so it never
    // counts as dragged. With one held, it counts only once the position differs from the press
    // point, so the mouse-down itself does not.
    const auto down = held.value_or (Press { position, now });
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, down.at, down.when, 1,
                             held.has_value() && position != down.at);
}
} // namespace

juce::String checkPointerInside (const juce::Component& editor, const SnapshotOptions& options)
{
    if (options.hover.has_value())
        if (auto error = outsideError (editor, "--hover", *options.hover); error.isNotEmpty())
            return error;

    // Only the starting point is checked; a drag may end outside the editor.
    if (options.press.has_value())
        return outsideError (editor, "--press", options.press->at);

    return {};
}

SyntheticPointer::SyntheticPointer (juce::Component& e) : editor (e) {}

void SyntheticPointer::moveTo (juce::Point<int> at)
{
    auto* target = editor.getComponentAt (at);

    if (target == nullptr)
        return;

    const auto local = target->getLocalPoint (&editor, at.toFloat());

    // A second move within the same component sends no new enter. `over` turns null if its
    // component is deleted, and then no exit is sent.
    if (target != over.getComponent())
    {
        if (auto* previous = over.getComponent())
            previous->mouseExit (eventOn (*previous, previous->getLocalPoint (&editor, at.toFloat()), {}));

        over = target;
        target->mouseEnter (eventOn (*target, local, {}));
    }

    target->mouseMove (eventOn (*target, local, {}));
}

void SyntheticPointer::press (juce::Point<int> at, juce::Point<int> drag)
{
    moveTo (at);

    // the pressed component keeps the mouse while the button is down, wherever the drag goes
    auto* target = over.getComponent();

    if (target == nullptr)
        return;

    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    const Press down { target->getLocalPoint (&editor, at.toFloat()), juce::Time::getCurrentTime() };
    target->mouseDown (eventOn (*target, down.at, left, down));

    // Checked again because the mouseDown handler may have deleted the component. The drag is
    // added in editor units before converting: 10,20 dragged by 5,-3 ends at 15,17, in a single
    // event.
    if (drag != juce::Point<int>() && over.getComponent() != nullptr)
        target->mouseDrag (eventOn (*target, target->getLocalPoint (&editor, (at + drag).toFloat()), left, down));
}

void applyPointerOptions (juce::Component& editor, const SnapshotOptions& options)
{
    SyntheticPointer pointer (editor);

    if (options.hover.has_value())
        pointer.moveTo (toPoint (*options.hover));

    if (options.press.has_value())
        pointer.press (toPoint (options.press->at), toPoint (options.press->drag));
}
} // namespace orvane::snapshot
