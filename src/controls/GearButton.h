#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// The tab with a curved left edge at the right end of the header, carrying a gear; the owner
// decides what a click opens.
class GearButton : public juce::Component
{
public:
    GearButton();

    std::function<void()> onClick;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

    // The x of the tab's curved left edge at height y (component coordinates).
    float edgeAt (float y) const noexcept;

private:
    juce::Path tabShape() const;

    bool hover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GearButton)
};
} // namespace orvane
