#pragma once

#include <juce_graphics/juce_graphics.h>

// The one place that builds fonts. The embedded faces are loaded once per process; everything
// else asks for a height and a weight, so a change of the framework's font API touches only
// this helper.
namespace orvane
{
enum class FontWeight
{
    regular,
    semibold,
    bold
};

// The interface face (Atkinson Hyperlegible Next) at a height and weight.
juce::Font uiFont (float height, FontWeight weight = FontWeight::regular);

// The monospaced face (Atkinson Hyperlegible Mono Regular) at a height.
juce::Font monoFont (float height);

// The embedded typeface that best matches a font's family and style: the Mono faces for the
// Mono family, the Next faces for everything else (Regular when the style is unknown).
juce::Typeface::Ptr embeddedTypefaceFor (const juce::Font& font);

// The advance width of a line of text in a font, in the font's units (unrounded).
float textWidth (const juce::Font& font, const juce::String& text);
} // namespace orvane
