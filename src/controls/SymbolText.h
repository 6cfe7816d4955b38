#pragma once

#include <juce_graphics/juce_graphics.h>

// A line of text that may hold symbols the embedded faces have no glyphs for (♯ ♭ ⇄ ↗ ✓ ▾).
// The overlays' texts keep those characters; the symbols are drawn as shapes in the text's
// colour, sized by the font, and everything else in the font itself.
namespace orvane::symboltext
{
// True for the characters drawn as shapes.
bool isSymbol (juce::juce_wchar c) noexcept;

// The advance width of the whole line.
float width (const juce::Font& font, const juce::String& text);

// One line, vertically centred in `area` as the framework centres text, placed horizontally by
// `justification` (left, centred or right); it is not shortened.
void draw (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
           juce::Justification justification);
} // namespace orvane::symboltext
