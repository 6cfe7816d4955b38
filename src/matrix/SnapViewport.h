#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
// A list view whose wheel moves in whole rows: each notch scrolls a fixed number of rows and the
// list comes to rest on a row boundary, except at the very bottom.
class SnapViewport : public juce::Viewport
{
public:
    int snapStep = 36;       // the row height
    int stepsPerNotch = 2;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
};
} // namespace orvane
