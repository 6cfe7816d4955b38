#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
class GlowCache;

// Texts of the mode bars, from the bar's proportional position q (0..1).
juce::String highPassText (double q);  // "HP Off" at the right end, else "HP 250 Hz" .. "HP 18.2 kHz"
juce::String thresholdText (double q); // "THR -48.0 dB" at the left end .. "THR 0.0 dB"
juce::String lowPassText (double q);   // "LP 0 Hz" .. "LP 250 Hz"

// The bar inside a horizontal slider of this size: nearly full width, at most 16 high, centred.
juce::Rectangle<float> barArea (juce::Rectangle<int> sliderBounds) noexcept;

// Draws a horizontal bar slider in the style its component properties select.
void paintBar (juce::Graphics& g, juce::Slider& bar, GlowCache& glows);
} // namespace orvane
