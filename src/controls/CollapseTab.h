#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// A slim titled bar with a chevron that opens or closes a section. The owner decides what a
// click means and tells the tab whether its section is open.
class CollapseTab : public juce::Component
{
public:
    explicit CollapseTab (const juce::String& title);

    std::function<void()> onClick;

    void setExpanded (bool shouldBeExpanded);
    bool isExpanded() const noexcept { return expanded; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::String title;
    bool expanded = false;
    bool hover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollapseTab)
};
} // namespace orvane
