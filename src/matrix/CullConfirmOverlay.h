#pragma once

#include "look/DspLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// The question asked before a matrix slot is removed: a dimmed cover over whatever the opener
// sizes it to, with a centred box holding the question and two buttons. It closes itself on
// either answer, on Escape and on a press outside the box, and is never reused.
class CullConfirmOverlay : public juce::Component
{
public:
    CullConfirmOverlay();
    ~CullConfirmOverlay() override;

    std::function<void()> onConfirm;

    // Removes the overlay from its parent and deletes it on a later message.
    void close();

    juce::TextButton& deleteButton() noexcept { return confirm; }
    juce::TextButton& keepButton() noexcept { return cancel; }

    // The box in the middle of the cover.
    juce::Rectangle<int> boxArea() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void parentHierarchyChanged() override;

private:
    void confirmAndClose();

    DspLookAndFeel lookAndFeel;
    juce::TextButton confirm { "Delete" }, cancel { "I don't" };
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CullConfirmOverlay)
};
} // namespace orvane
