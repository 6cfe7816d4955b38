#pragma once

// A window round a component that notes every area the component asks to have repainted, so a
// test can tell a steady screen from one that keeps redrawing.
#include <juce_gui_basics/juce_gui_basics.h>

namespace repainting
{
class RecordingWindow : public juce::Component
{
public:
    RecordingWindow (juce::Component& content, int width, int height)
    {
        setCachedComponentImage (new Recorder (*this));
        setSize (width, height);
        addAndMakeVisible (content);
        setVisible (true);
    }

    explicit RecordingWindow (juce::Component& content)
        : RecordingWindow (content, content.getWidth(), content.getHeight()) {}

    ~RecordingWindow() override { removeAllChildren(); }

    juce::RectangleList<int> dirty;

private:
    struct Recorder : juce::CachedComponentImage
    {
        explicit Recorder (RecordingWindow& w) : window (w) {}
        void paint (juce::Graphics& g) override { window.paintEntireComponent (g, false); }
        bool invalidateAll() override { window.dirty.add (window.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { window.dirty.add (area); return true; }
        void releaseResources() override {}
        RecordingWindow& window;
    };
};
} // namespace repainting
