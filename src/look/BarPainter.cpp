/*
 * Paints a horizontal slider as a bar. paintBar limits the slider's position to a proportion q,
 * bundles it with the inset drawing area into a Bar, and passes that to the painter that styleOf
 * picks from the component's flags. Painters work from back to front, so later shapes cover
 * earlier ones. The mode texts come from q, while the other readouts use the slider's own text
 * conversion.
 */
#include "look/BarPainter.h"

#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Glow.h"
#include "look/Palette.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr float barSideInset = 3.0f;
constexpr float barMaximumHeight = 16.0f;
constexpr float corner = 3.0f;
constexpr float outlineWidth = 1.0f;

constexpr int fillGlowRadius = 6;
constexpr float fillGlowAlpha = 0.6f;
constexpr float minimumGlow = 0.001f;

constexpr float centreTickWidth = 1.5f, centreTickOverhang = 2.0f;
constexpr juce::uint8 centreTickAlpha = 115;
constexpr float valueTickWidth = 2.0f, valueTickOverhang = 4.0f;
constexpr juce::uint8 valueTickAlpha = 230;

constexpr float textHeight = 16.0f;
constexpr float modeTextHeight = 15.0f;
constexpr float pillPadding = 6.0f, pillHeight = 16.0f;

constexpr juce::uint8 modeFillAlpha = 46, modeOutlineAlpha = 140;

constexpr float trackHeight = 6.0f;
constexpr float haloWidth = 16.0f, haloHeight = 20.0f, haloCorner = 4.0f;
constexpr juce::uint8 haloAlpha = 0x40;
constexpr float thumbWidth = 12.0f, thumbHeight = 16.0f;

// Mode-bar mappings
constexpr double highPassLowest = 250.0;     // Hz at the left end
constexpr double highPassSpan = 74.0;        // ratio from the left end to the right
constexpr double highPassOffFrom = 0.999;
constexpr double thresholdFloor = -48.0;     // dB at the left end
constexpr double thresholdCurve = 3.337;
constexpr double lowPassSpan = 250.0;

enum class Style
{
    bipolar,
    unused,
    highPass,
    threshold,
    ratio,
    thumb,
    plain
};

// The first flag that is set wins. A mode bar may carry fillBox as well, so the mode flags must be
// tested before it, or the bar would get a thumb. This function has to stay above the fillBox
// helper, whose name would otherwise hide the property name here.
Style styleOf (const juce::Slider& bar)
{
    using namespace props;

    if (flag (bar, bipolarFill)) return Style::bipolar;
    if (flag (bar, unusedMode)) return Style::unused;
    if (flag (bar, hpHzMode)) return Style::highPass;
    if (flag (bar, threshMode)) return Style::threshold;
    if (flag (bar, ratioMode)) return Style::ratio;
    if (flag (bar, fillBox)) return Style::thumb;
    return Style::plain;
}

// Holds references for the length of one paintBar call. q must already lie in 0..1, since valueX
// does no clamping.
struct Bar
{
    juce::Graphics& g;
    juce::Slider& slider;
    GlowCache& glows;
    juce::Rectangle<float> area;
    float q;

    float valueX() const noexcept { return area.getX() + q * area.getWidth(); }
};

void fillBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float cornerSize = corner)
{
    g.setColour (colour);
    g.fillRoundedRectangle (box, cornerSize);
}

// A stroke is centred on its path, so the rectangle shrinks by half the line width to keep the
// outline inside the box.
void outlineBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRoundedRectangle (box.reduced (outlineWidth / 2), corner, outlineWidth);
}

void emptyBar (const Bar& b)
{
    fillBox (b.g, b.area, palette().T1L);
    outlineBox (b.g, b.area, palette().T2);
}

// The glow goes down first so that the fill lies over it. The amount scales its opacity: 0.5 gives
// 0.5 * 0.6 = 0.3. An empty fill, such as a bipolar bar at its centre, draws neither.
void glowingFill (const Bar& b, juce::Rectangle<float> fill, juce::Colour colour, float amount)
{
    if (fill.isEmpty())
        return;

    if (amount > minimumGlow)
        b.glows.draw (b.g, CacheKey().add (fill), { { fillGlowRadius, colour.withAlpha (amount * fillGlowAlpha) } }, [fill]
                      {
                          juce::Path box;
                          box.addRoundedRectangle (fill, corner);
                          return box;
                      });

    fillBox (b.g, fill, colour);
}

// Half the overhang shows above the bar and half below: a value tick on a bar 16 high is 20 high.
void tick (const Bar& b, float x, float width, float overhang, juce::uint8 alpha)
{
    b.g.setColour (palette().T4.withAlpha (alpha));
    b.g.fillRect (juce::Rectangle<float> (width, b.area.getHeight() + overhang).withCentre ({ x, b.area.getCentreY() }));
}

void textOnPill (const Bar& b, const juce::String& text)
{
    const auto font = uiFont (textHeight, FontWeight::bold);
    const auto pill = juce::Rectangle<float> (font.getStringWidthFloat (text) + pillPadding, pillHeight).withCentre (b.area.getCentre());
    fillBox (b.g, pill, palette().T1S);
    b.g.setColour (palette().T4);
    b.g.setFont (font);
    b.g.drawText (text, pill, juce::Justification::centred, false);
}

juce::String sliderText (juce::Slider& s) { return s.getTextFromValue (s.getValue()); }

void paintBipolar (const Bar& b)
{
    const auto& p = palette();
    const auto mode = props::text (b.slider, props::glowMode);
    const auto lowPass = props::flag (b.slider, props::dryLpMode);
    const auto right = b.q >= 0.5f;
    // In the stereo and ms modes the side of the centre picks the colour, and exactly 0.5 counts
    // as right. A missing or different mode falls back to T5.
    const auto colour = mode == props::glowModes::stereo ? (right ? p.accentA : p.accentB)
                      : mode == props::glowModes::ms     ? (right ? Palette::fixedRed : Palette::fixedTeal)
                                                         : p.T5;
    const auto centreX = b.area.getCentreX(), valueX = b.valueX();

    emptyBar (b);

    // A low-pass bar fills from the left and glows with q. Otherwise the fill runs between centre
    // and value: on a bar 200 wide, q = 0.75 lies 50 from the centre, so the glow amount is 50 /
    // 100 = 0.5.
    if (lowPass)
        glowingFill (b, b.area.withRight (valueX), colour, b.q);
    else
        glowingFill (b, b.area.withLeft (juce::jmin (centreX, valueX)).withRight (juce::jmax (centreX, valueX)), colour,
                     std::abs (valueX - centreX) / (b.area.getWidth() / 2));

    if (! lowPass)
        tick (b, centreX, centreTickWidth, centreTickOverhang, centreTickAlpha);

    tick (b, valueX, valueTickWidth, valueTickOverhang, valueTickAlpha);
    textOnPill (b, lowPass ? lowPassText (b.q) : sliderText (b.slider));
}

void paintModeBar (const Bar& b, const juce::String& text, float height)
{
    const auto t5 = palette().T5;
    fillBox (b.g, b.area, palette().T1L);
    fillBox (b.g, b.area.withRight (b.valueX()), t5.withAlpha (modeFillAlpha));
    outlineBox (b.g, b.area, t5.withAlpha (modeOutlineAlpha));
    b.g.setColour (t5);
    b.g.setFont (uiFont (height, FontWeight::bold));
    b.g.drawText (text, b.area, juce::Justification::centred, false);
}

void paintThumbBar (const Bar& b)
{
    const auto& p = palette();
    const auto track = b.area.withSizeKeepingCentre (b.area.getWidth(), trackHeight);
    const auto centre = juce::Point<float> (b.valueX(), b.area.getCentreY());

    fillBox (b.g, track, p.T1L);
    outlineBox (b.g, track, p.T2);
    fillBox (b.g, track.withRight (centre.x), p.T5);
    fillBox (b.g, juce::Rectangle<float> (haloWidth, haloHeight).withCentre (centre), p.T5.withAlpha (haloAlpha), haloCorner);
    fillBox (b.g, juce::Rectangle<float> (thumbWidth, thumbHeight).withCentre (centre), p.T5);
}

void paintPlainBar (const Bar& b)
{
    emptyBar (b);
    glowingFill (b, b.area.withRight (b.valueX()), palette().T5, b.q);
    tick (b, b.valueX(), valueTickWidth, valueTickOverhang, valueTickAlpha);
    textOnPill (b, sliderText (b.slider));
}
} // namespace

juce::String highPassText (double q)
{
    if (q >= highPassOffFrom)
        return "HP Off";

    // Equal steps of q multiply the frequency equally: q = 0.5 gives 250 * sqrt (74), about 2151,
    // shown as "HP 2.2 kHz".
    const auto hz = highPassLowest * std::pow (highPassSpan, q);

    if (hz >= 1000.0)
        return "HP " + juce::String (hz / 1000.0, 1) + " kHz";

    return "HP " + juce::String (juce::roundToInt (hz)) + " Hz";
}

// Limiting q keeps the base of pow from going negative, which would give NaN with this fractional
// exponent. For example, q = 0.25 gives 0.75 ^ 3.337, about 0.383, times -48, so "THR -18.4 dB".
juce::String thresholdText (double q)
{
    // + 0.0 turns the negative zero at the right end into "0.0"
    const auto db = std::pow (1.0 - juce::jlimit (0.0, 1.0, q), thresholdCurve) * thresholdFloor + 0.0;
    return "THR " + juce::String (db, 1) + " dB";
}

juce::String lowPassText (double q) { return "LP " + juce::String (juce::roundToInt (q * lowPassSpan)) + " Hz"; }

// A slider of 206 x 30 gives a bar of 200 x 16 at (3, 7). Below a width of 6 the result stops at
// zero instead of turning negative.
juce::Rectangle<float> barArea (juce::Rectangle<int> sliderBounds) noexcept
{
    const auto bounds = sliderBounds.toFloat();
    const auto height = juce::jmin (bounds.getHeight(), barMaximumHeight);
    return bounds.withSizeKeepingCentre (juce::jmax (0.0f, bounds.getWidth() - 2 * barSideInset), height);
}

void paintBar (juce::Graphics& g, juce::Slider& bar, GlowCache& glows)
{
    // valueToProportionOfLength applies the slider's range and skew, so q is a position along the
    // bar, not a linear share of the value.
    const Bar b { g, bar, glows, barArea (bar.getLocalBounds()),
                  static_cast<float> (juce::jlimit (0.0, 1.0, bar.valueToProportionOfLength (bar.getValue()))) };

    switch (styleOf (bar))
    {
        case Style::bipolar: paintBipolar (b); break;
        case Style::unused: emptyBar (b); break;
        case Style::highPass: paintModeBar (b, highPassText (b.q), modeTextHeight); break;
        case Style::threshold: paintModeBar (b, thresholdText (b.q), modeTextHeight); break;
        // CharPointer_UTF8 is needed because juce::String does not read a plain char literal with
        // non-ASCII bytes as UTF-8.
        case Style::ratio: paintModeBar (b, juce::String (juce::CharPointer_UTF8 ("\xe2\x99\xaa  ")) + sliderText (bar), textHeight); break;
        case Style::thumb: paintThumbBar (b); break;
        case Style::plain: paintPlainBar (b); break;
    }
}
} // namespace orvane
