#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// Installed as an editor's cached image, it caches nothing: it brings the process-wide palette
// to this editor's theme before the editor and its children paint. A child repainting on its
// own (the editor's paint may then be skipped) still sees this instance's colours when several
// instances with different themes are open.
class ThemeGuard : public juce::CachedComponentImage
{
public:
    ThemeGuard (juce::Component& owner, std::function<void()> syncTheme)
        : component (owner), sync (std::move (syncTheme))
    {
    }

    void paint (juce::Graphics& g) override
    {
        sync();
        component.paintEntireComponent (g, false);
    }

    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    juce::Component& component;
    std::function<void()> sync;
};
} // namespace orvane
