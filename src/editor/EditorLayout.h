#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvane
{
// The editor's fixed logical canvas: every width is this, scaling is a transform.
inline constexpr int editorWidth = 560;

// The areas of the canvas for one state of the two sliding sections.
struct EditorLayout
{
    juce::Rectangle<int> headerArea;
    juce::Rectangle<int> eqArea;
    juce::Rectangle<int> controlsArea;
    juce::Rectangle<int> matrixTabArea;
    juce::Rectangle<int> drawerArea;
    int totalHeight = 0;
};

// eqAnim runs from 0 (display open) to 1 (collapsed), drawerAnim from 0 (closed) to 1 (open);
// without a spectrogram the open display is shorter.
EditorLayout computeLayout (int width, float eqAnim, float drawerAnim, bool spectrogramOff) noexcept;
} // namespace orvane
