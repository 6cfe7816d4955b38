#pragma once

#include "look/LayerCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// The notch count across the top of the header: a bar with a straight bottom edge and a shallow
// arc on top, filled from the left in proportion to the count, with a glow that grows with it
// and a centred "12 NOTCHES" label. It reports integer values and the drag's start and end; the
// owner writes the parameter (as one host gesture from start to end) and sets the value back.
class CurvedNotchSlider : public juce::Component
{
public:
    static constexpr int maxValue = 36;

    // The bar's shape for a component size.
    struct Geometry
    {
        explicit Geometry (juce::Rectangle<int> bounds) noexcept;

        float top (float x) const noexcept;             // y of the arched top edge at x
        juce::Path shape (float fromX, float toX) const;   // the bar between two x positions
        float valueX (int value) const noexcept;

        static constexpr float endInset = 14.0f;
        static constexpr float bottomInset = 6.0f;
        static constexpr float endThickness = 6.0f;
        static constexpr float maxArc = 22.0f;
        static constexpr float arcShare = 0.18f;         // of the height

        float x0, x1, yb, m, c, cx, d, radius;
    };

    CurvedNotchSlider();

    std::function<void (int)> onValueChange;   // every press or drag, also with an unchanged value
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;

    // The owner mirrors the parameter here; repaints only on a change.
    void setValue (int newValue);
    int getValue() const noexcept { return value; }

    // Label animation copies from the owner's timer; repainted only when they move by more than 0.002.
    void setPluralAmount (float amount);
    void setLabelAlpha (float alpha);
    float getPluralAmount() const noexcept { return pluralAmount; }
    float getLabelAlpha() const noexcept { return labelAlpha; }

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void setFromX (float x);
    void paintGroove (juce::Graphics&, const Geometry&) const;
    void paintValueFill (juce::Graphics&, const Geometry&) const;
    void paintLabel (juce::Graphics&, const Geometry&) const;
    static int glowReach() noexcept;

    int value = 12;
    float pluralAmount = 1.0f;
    float labelAlpha = 1.0f;
    LayerCache barLayer { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvedNotchSlider)
};
} // namespace orvane
