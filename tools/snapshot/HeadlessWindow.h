#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A host window for an editor with no native window behind it: its peer keeps the regions the
// framework asks it to repaint and paints them into an image on request. With it the editor is
// showing, as in a host's window (the framework skips repaints and resizes of components that
// are not), and needs no display.
namespace orvane
{
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& c, int windowStyle);

    // What the framework has asked to repaint since the last clear, in the window's units.
    juce::RectangleList<int> dirty;

    // Paints `region` (window units) into `image` at `scale` pixels a unit, clipped to the
    // region rounded outwards to whole pixels, as a window's peer paints its backing image.
    void paintInto (juce::Image& image, float scale, const juce::RectangleList<int>& region);

    void repaint (const juce::Rectangle<int>& area) override { dirty.add (area); }
    void performAnyPendingRepaintsNow() override {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    using juce::ComponentPeer::localToGlobal;
    using juce::ComponentPeer::globalToLocal;
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

private:
    juce::Rectangle<int> bounds;
};

// The window around one editor, following its size as a plug-in window does.
class HeadlessWindow : public juce::Component
{
public:
    explicit HeadlessWindow (juce::Component& content);
    ~HeadlessWindow() override;

    HeadlessPeer& peer() const;

private:
    juce::ComponentPeer* createNewPeer (int windowStyle, void*) override;
    void childBoundsChanged (juce::Component* child) override;
    void fitContent();

    juce::Component& content;
};
} // namespace orvane
