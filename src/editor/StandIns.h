#pragma once

// Place-holders for controls that arrive with their own behaviour later. Each holds its
// member's place, bounds and z-order in the editor and offers the few calls the editor already
// makes, so that replacing one is a change of the member's type and nothing else.
#include <juce_gui_basics/juce_gui_basics.h>

#include "look/Palette.h"

#include <functional>

namespace orvane::standin
{
// Draws nothing and lets the mouse through to what lies below (the notch slider spans the
// whole header above the knobs; the real one takes only its curve).
class Blank : public juce::Component
{
public:
    Blank() { setInterceptsMouseClicks (false, false); }
};

// The spectrogram and response display: its background, and the calls the editor makes.
class Display : public juce::Component
{
public:
    Display() { setOpaque (true); }

    std::function<void()> onLayoutChange;

    void setSpectrumBands (int bands)
    {
        const bool on = bands > 0;

        if (on == spectrogramOn)
            return;

        spectrogramOn = on;

        if (onLayoutChange)
            onLayoutChange();
    }

    bool isSpectrogramOn() const noexcept { return spectrogramOn; }
    void setShowPresetName (bool shouldShow) noexcept { showPresetName = shouldShow; }
    void setMouseOverArea (bool isOver) noexcept { mouseOverArea = isOver; }

    // hint inputs, written and read by the editor's hint step
    bool showHints = false;
    bool hintVisible = false;
    juce::String hintText;
    float hintAlpha = 0.0f;
    float hintAck = 0.0f;
    bool hintIsBackground = false;

    void paint (juce::Graphics& g) override
    {
        const auto& p = palette();
        g.fillAll (p.T7);
        g.setColour (p.T2L);
        g.drawRect (getLocalBounds(), 1);
    }

private:
    bool spectrogramOn = true;
    bool showPresetName = true;
    bool mouseOverArea = false;
};

// A three-segment switch's body.
class Switch : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        const auto body = getLocalBounds().toFloat().reduced (1.0f);
        g.setColour (juce::Colour (0xFF1A1E25));
        g.fillRoundedRectangle (body, 5.0f);
        g.setColour (palette().T2);
        g.drawRoundedRectangle (body, 5.0f, 1.0f);
    }
};

// The modulation-matrix drawer panel.
class MatrixPanel : public juce::Component
{
public:
    void refreshFromState() {}

    void paint (juce::Graphics& g) override
    {
        const auto& p = palette();
        const auto box = getLocalBounds().toFloat().reduced (0.5f);
        g.setColour (p.T1);
        g.fillRoundedRectangle (box, 9.0f);
        g.setColour (p.T2);
        g.drawRoundedRectangle (box, 9.0f, 1.0f);
    }
};

// The chain-size chips at the header's left, with the callback that opens the squash drawer.
class ChainChips : public Blank
{
public:
    std::function<void()> onOpenSquashDrawer;
};
} // namespace orvane::standin
