#pragma once

#include "editor/OrvaneAudioProcessorEditor.h"

// Keeps the host's window exactly the size of the scaled canvas. A host that insists on
// another size gets a few corrective re-layouts and is then left alone, so the two never fight
// in an endless loop.
class OrvaneAudioProcessorEditor::SizeLock : public juce::ComponentBoundsConstrainer
{
public:
    explicit SizeLock (OrvaneAudioProcessorEditor&);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
    void applyBoundsToComponent (juce::Component&, juce::Rectangle<int> bounds) override;

private:
    OrvaneAudioProcessorEditor& editor;
    bool sizeMismatch = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeLock)
};
