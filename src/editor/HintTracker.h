#pragma once

#include "editor/OrvaneAudioProcessorEditor.h"

// Watches the mouse over every control of the editor to choose the component whose hint the
// display shows, and notices when the user performs the gesture a shown hint names.
class OrvaneAudioProcessorEditor::HintTracker : public juce::MouseListener
{
public:
    explicit HintTracker (OrvaneAudioProcessorEditor&);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::Component* ownerOf (const juce::MouseEvent&) const;
    void track (const juce::MouseEvent&);

    OrvaneAudioProcessorEditor& editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HintTracker)
};
