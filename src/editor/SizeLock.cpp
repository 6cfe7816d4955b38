/*
 * Replaces any proposed size with the transformed canvas size, then gives the editor its unscaled
 * size. checkBounds() must run first, because applyBoundsToComponent() uses the mismatch it
 * recorded to decide whether to post a relayout.
 */
#include "editor/SizeLock.h"

namespace
{
constexpr int maxForcedRelayouts = 3;
constexpr int sizeTolerance = 1;
} // namespace

OrvaneAudioProcessorEditor::SizeLock::SizeLock (OrvaneAudioProcessorEditor& e) : editor (e)
{
    // equal limits tell the host the editor cannot be resized
    setSizeLimits (1, 1, 1, 1);
}

void OrvaneAudioProcessorEditor::SizeLock::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                                        const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    const auto required = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (orvane::editorWidth),
                                                  static_cast<float> (editor.currentLayout().totalHeight))
                              .transformedBy (editor.getTransform());
    const int w = juce::roundToInt (required.getWidth());
    const int h = juce::roundToInt (required.getHeight());

    // Compared before bounds is overwritten. One pixel of rounding is tolerated: if 840 is
    // required, 839 passes but 838 counts as a mismatch.
    sizeMismatch = std::abs (bounds.getWidth() - w) > sizeTolerance || std::abs (bounds.getHeight() - h) > sizeTolerance;
    bounds.setSize (w, h);
}

void OrvaneAudioProcessorEditor::SizeLock::applyBoundsToComponent (juce::Component&, juce::Rectangle<int> bounds)
{
    // Only the position comes from bounds; its size is already scaled, and using it would apply
    // the transform twice.
    editor.setBounds (bounds.getX(), bounds.getY(), orvane::editorWidth, juce::jmax (editor.currentLayout().totalHeight, 0));

    if (! sizeMismatch || editor.relayoutPending || editor.relayoutCount >= maxForcedRelayouts)
        return;

    editor.relayoutPending = true;
    // The SafePointer covers an editor deleted before the message is delivered.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<OrvaneAudioProcessorEditor> (&editor)]
    {
        if (safe != nullptr)
            safe->relayout();
    });
}
