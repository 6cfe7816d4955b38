/*
 * Turns mouse events from the editor and its children into hintTarget and the time of its last
 * change, from which the editor's timer decides when a hint appears. A press on the owner of a
 * visible hint sets hintAck when the button fits the hint's wording.
 */
#include "editor/HintTracker.h"

#include "look/ComponentProperties.h"

namespace
{
constexpr float shownAlpha = 0.5f;   // a hint counts as read once it is at least half visible

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace

OrvaneAudioProcessorEditor::HintTracker::HintTracker (OrvaneAudioProcessorEditor& e) : editor (e) {}

juce::Component* OrvaneAudioProcessorEditor::HintTracker::ownerOf (const juce::MouseEvent& e) const
{
    // The editor's own background has a hint without carrying the property, so it is matched
    // first. A child with no hinted parent gives null, not the editor.
    if (e.eventComponent == &editor)
        return &editor;

    // a click on a child without a hint inside a hinted parent belongs to the parent
    for (auto* c = e.eventComponent; c != nullptr && c != &editor; c = c->getParentComponent())
        if (orvane::props::has (*c, orvane::props::hint))
            return c;

    return nullptr;
}

void OrvaneAudioProcessorEditor::HintTracker::track (const juce::MouseEvent& e)
{
    auto* owner = ownerOf (e);

    // The clock restarts only for a new target, so moving about within one control does not
    // postpone its hint.
    if (owner == editor.hintTarget.get())
        return;

    editor.hintTarget = owner;
    editor.hintSinceMs = nowMs();
}

void OrvaneAudioProcessorEditor::HintTracker::mouseMove (const juce::MouseEvent& e) { track (e); }

void OrvaneAudioProcessorEditor::HintTracker::mouseEnter (const juce::MouseEvent& e) { track (e); }

void OrvaneAudioProcessorEditor::HintTracker::mouseExit (const juce::MouseEvent&)
{
    if (editor.hintTarget.get() == nullptr)
        return;

    editor.hintTarget = nullptr;
    editor.hintSinceMs = nowMs();
}

void OrvaneAudioProcessorEditor::HintTracker::mouseDown (const juce::MouseEvent& e)
{
    auto* owner = ownerOf (e);
    auto& display = editor.eqDisplay;

    if (owner == nullptr || owner != editor.hintTarget.get() || display.hintAlpha <= shownAlpha)
        return;

    const auto text = editor.hintTextOf (*owner);
    const auto& m = e.mods;
    // "RMB" and "Drag" must open the text, while "MMB" may come later, as in the delay knob's
    // hint, which names the right button first.
    const bool acknowledged = (m.isRightButtonDown() && text.startsWith ("RMB"))
                              || (m.isMiddleButtonDown() && text.contains ("MMB"))
                              || (m.isLeftButtonDown() && text.startsWith ("Drag"));

    if (acknowledged)
        display.hintAck = 1.0f;
}
