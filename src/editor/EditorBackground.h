#pragma once

#include "editor/EditorLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace orvane
{
// The editor's backdrop: the top glow and the three brushed panels. They change only with the
// size, the physical scale, the theme and the sliding sections, so they are drawn once into
// pictures at the screen's resolution and blitted on every repaint; a slide redraws only the
// panel whose size changes.
class EditorBackground
{
public:
    // Paints the backdrop of a canvas of the given logical size with the palette's current theme.
    void paint (juce::Graphics& g, int width, int height, const EditorLayout& layout);

private:
    // One picture and what it was drawn for.
    struct Picture
    {
        juce::Image image;
        int width = 0, height = 0, theme = -1;
        float scale = 0.0f;
        juce::Point<float> offset;   // sub-pixel position of the content inside the picture

        bool holds (int w, int h, float s, int t, juce::Point<float> o) const noexcept
        {
            return image.isValid() && width == w && height == h && scale == s && theme == t && offset == o;
        }

        void note (int w, int h, float s, int t, juce::Point<float> o) noexcept
        {
            width = w;
            height = h;
            scale = s;
            theme = t;
            offset = o;
        }
    };

    enum PanelSlot { headerPanel, eqPanel, controlsPanel, panelCount };

    void refreshGlow (int width, float scale, int theme);
    const juce::Image& grainFor (int width, int height, int tallest, float scale, int theme, juce::Point<float> offset);
    void refreshPanel (PanelSlot slot, juce::Rectangle<int> area, int tallest, float scale, int theme);
    void compose (int width, int height, const EditorLayout& layout, float scale, int theme);

    Picture glow;
    Picture grains[panelCount];
    int nextGrain = 0;
    Picture panels[panelCount];
    Picture composite;
    juce::Rectangle<int> composedAreas[panelCount];
};
} // namespace orvane
