#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{
// The readout beside the formula encoder: the names of the three landmark spacings, "Log",
// "Exp" and "Flam", scrolling as the encoder turns; between two landmarks the one being left
// shrinks and slides down while the next grows in from above. It reads the encoder's value
// (not the parameter) and repaints only when that value has moved.
class FormulaDisplay : public juce::Component, private juce::Timer
{
public:
    static constexpr int tickMs = 33;

    explicit FormulaDisplay (const juce::Slider& formulaEncoder);
    ~FormulaDisplay() override;

    // One of the names as drawn for an encoder value: which, how large, how far off centre.
    struct Name
    {
        int index;           // 0 "Log", 1 "Exp", 2 "Flam"
        float weight;
        float fontHeight;
        float alpha;
        float shift;         // downward, in pixels
    };

    // The current name first; a name whose weight is at most 0.01 is left out.
    static juce::Array<Name> namesFor (double value, float height);
    static juce::String nameText (int index);

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    const juce::Slider& encoder;
    double paintedValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FormulaDisplay)
};
} // namespace orvane
