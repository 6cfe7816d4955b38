#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvane
{
// Draws every knob, bar, button, label and menu from the process-wide palette. Owners pick
// drawing variants and hand live values through component properties (ComponentProperties.h);
// nothing here subclasses a control.
class DspLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DspLookAndFeel();
    ~DspLookAndFeel() override;

    // Copies the current palette into the framework colour table; call after a theme change.
    void refreshColours();

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    // Alert windows
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    // Combo boxes
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    // Labels
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Sliders
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // Every font without an embedded typeface resolves to the embedded faces.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

private:
    struct Caches;
    std::unique_ptr<Caches> caches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DspLookAndFeel)
};
} // namespace orvane
