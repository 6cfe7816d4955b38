#pragma once

// Place-holders for controls that arrive with their own behaviour later. Each holds its
// member's place, bounds and z-order in the editor and offers the few calls the editor already
// makes, so that replacing one is a change of the member's type and nothing else.
#include <juce_gui_basics/juce_gui_basics.h>

#include "look/Palette.h"

namespace orvane::standin
{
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
} // namespace orvane::standin
