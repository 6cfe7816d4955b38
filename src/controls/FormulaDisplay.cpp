/*
 * Maps the encoder's value to a position on a ring of three names and draws the one or two names
 * near it. The timer compares the encoder with paintedValue, which paint() updates, so a repaint
 * is requested only after a change.
 */
#include "controls/FormulaDisplay.h"

#include "look/Fonts.h"
#include "look/Palette.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr int nameCount = 3;
constexpr double valueSpan = 100.0;
constexpr float maxFontHeight = 21.0f;
constexpr float sizeExponent = 0.34f;
constexpr float minWeight = 0.01f;
constexpr float slideShare = 0.3f;   // of the height, for a name fully in or out
constexpr float backdropHold = 0.7f;
} // namespace

FormulaDisplay::FormulaDisplay (const juce::Slider& formulaEncoder) : encoder (formulaEncoder)
{
    paintedValue = encoder.getValue();
    startTimer (tickMs);
}

FormulaDisplay::~FormulaDisplay() { stopTimer(); }

juce::String FormulaDisplay::nameText (int index)
{
    static const char* const names[nameCount] { "Log", "Exp", "Flam" };
    // The second modulo brings a negative index into range: -1 becomes 2.
    return names[((index % nameCount) + nameCount) % nameCount];
}

juce::Array<FormulaDisplay::Name> FormulaDisplay::namesFor (double value, float height)
{
    // A value of 50 gives p = 1.5, halfway from name 1 to name 2. At 100, p = 3 wraps to name 0,
    // as at 0.
    const double p = nameCount * value / valueSpan;
    const double whole = std::floor (p);
    const int current = ((int) whole % nameCount + nameCount) % nameCount;
    const auto f = (float) (p - whole);

    // A name on its own is centred, so the shift applies only while two are drawn.
    const bool both = (1.0f - f) > minWeight && f > minWeight;
    juce::Array<Name> names;

    const auto add = [&] (int index, float weight, float shift)
    {
        if (weight <= minWeight)
            return;

        // The small exponent makes the height fall slowly: at weight 0.5 it is still about 16.6 of
        // 21.
        const float size = maxFontHeight * std::pow (weight, sizeExponent);
        names.add ({ index, weight, size, 0.55f + 0.45f * size / maxFontHeight, both ? shift : 0.0f });
    };

    // At f = 0.5 and a height of 40, the two shifts are 6 down and 6 up.
    add (current, 1.0f - f, slideShare * height * f);
    add ((current + 1) % nameCount, f, -slideShare * height * (1.0f - f));
    return names;
}

void FormulaDisplay::timerCallback()
{
    if (const auto v = encoder.getValue(); v != paintedValue)
        repaint();
}

void FormulaDisplay::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const auto bounds = getLocalBounds().toFloat();
    const auto centre = bounds.getCentre();
    const float radius = juce::jmax (bounds.getWidth(), bounds.getHeight()) / 2.0f;

    if (radius > 0.0f)
    {
        juce::ColourGradient backdrop (pal.T1S, centre, pal.T1S.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true);
        // Solid out to 70% of the radius, then fading to clear.
        backdrop.addColour (backdropHold, pal.T1S);
        g.setGradientFill (backdrop);
        g.fillRect (bounds);
    }

    paintedValue = encoder.getValue();

    for (const auto& name : namesFor (paintedValue, bounds.getHeight()))
    {
        const auto font = uiFont (name.fontHeight);
        const float boxHeight = font.getHeight();
        g.setFont (font);
        g.setColour (pal.T4.withAlpha (name.alpha));
        g.drawText (nameText (name.index),
                    juce::Rectangle<float> (0.0f, bounds.getHeight() / 2.0f - boxHeight / 2.0f + name.shift, bounds.getWidth(), boxHeight),
                    juce::Justification::centred, false);
    }
}
} // namespace orvane
