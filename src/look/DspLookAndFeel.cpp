/*
 * Supplies the drawing, fonts and layout that the framework asks for when it shows sliders,
 * buttons, labels and menus. Custom drawing reads palette() while painting, but the framework's
 * own drawing uses a colour table holding copies, which the constructor fills and refreshColours
 * must refill after a theme change. Horizontal bars go to paintBar and rotary knobs to a knob
 * painter, and both share this object's caches. Component properties choose between variants, and
 * their order of testing decides which one wins.
 */
#include "look/DspLookAndFeel.h"

#include "look/BarPainter.h"
#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Glow.h"
#include "look/LayerCache.h"
#include "look/Palette.h"
#include "look/RotaryKnobPainter.h"

namespace orvane
{
namespace
{
// Fonts
constexpr float comboLabelHeight = 21.0f;
constexpr float rotaryReadoutHeight = 21.0f;
constexpr float smallReadoutHeight = 16.0f;
constexpr float plainLabelHeight = 11.0f;
constexpr float bigFontHeight = 19.0f;
constexpr float bigFontStretch = 1.3947369f;
constexpr float boldXHeight = 16.0f;
constexpr float cullButtonHeight = 20.0f;
constexpr float buttonHeight = 12.0f;
constexpr int comboTextMargin = 8;
constexpr int comboTextMinimum = 10;
constexpr float popupMenuHeight = 17.0f;
constexpr float alertTitleHeight = 18.0f;
constexpr float alertMessageHeight = 15.0f;
constexpr float alertTextHeight = 14.0f;

// Buttons
constexpr float buttonInset = 6.0f;
constexpr float buttonCorner = 5.0f;
constexpr float buttonOutlineWidth = 1.0f;
constexpr juce::uint8 buttonOnAlpha = 41;
constexpr juce::uint8 buttonGlowAlpha = 87;
constexpr int buttonGlowRadius = 5;
constexpr float buttonHighlightLift = 0.1f;
constexpr float buttonPressShade = 0.12f;
constexpr float bigFontShadeInset = 8.5f;
constexpr float bigFontShadeCorner = 3.5f;
const juce::Colour buttonOffColour { 0xFF1A1E25u };
const juce::Colour bigFontShadeTop { 0xFF0B0E18u };

// Readouts
constexpr float backdropSolidTo = 0.7f;   // of the radius, before it fades out
constexpr int besideKnobLift = 2;

juce::Font font (float height, FontWeight weight = FontWeight::regular) { return uiFont (height, weight); }

juce::Slider* owningSlider (const juce::Label& label) { return dynamic_cast<juce::Slider*> (label.getParentComponent()); }

// Shared by drawLabel and getSliderLayout, so the text lift applies to exactly the sliders that
// get the side-by-side layout.
bool readoutBesideKnob (const juce::Slider& slider)
{
    const auto position = slider.getTextBoxPosition();
    return slider.isRotary() && (position == juce::Slider::TextBoxLeft || position == juce::Slider::TextBoxRight);
}

// A radial gradient centred on the label, solid up to 0.7 of the radius and then fading out. A
// label of 60 x 21 has radius 30, so the shade is solid for 21 and gone at 30. The outer stop is
// the same colour at zero alpha, so the fade does not drift towards another hue.
void paintReadoutBackdrop (juce::Graphics& g, const juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();
    const auto shade = palette().T1S;
    const auto radius = juce::jmax (bounds.getWidth(), bounds.getHeight()) / 2;
    juce::ColourGradient backdrop (shade, bounds.getCentre(), shade.withAlpha (0.0f), bounds.getCentre().translated (radius, 0), true);
    backdrop.addColour (backdropSolidTo, shade);
    g.setGradientFill (backdrop);
    g.fillRect (bounds);
}
} // namespace

// Member order matters: knobs is built from the two caches, so they must be declared before it.
// They are then also destroyed after it.
struct DspLookAndFeel::Caches
{
    LayerCache layers;
    GlowCache glows;
    RotaryKnobPainter knobs { layers, glows };
};

DspLookAndFeel::DspLookAndFeel() : caches (std::make_unique<Caches>())
{
    refreshColours();
}

// Defined here because the unique_ptr can delete Caches only where that type is complete, and the
// header merely declares it.
DspLookAndFeel::~DspLookAndFeel() = default;

void DspLookAndFeel::refreshColours()
{
    const auto& p = palette();

    // The framework's own drawing (scroll bars, text editors, alerts) in the theme too.
    setColourScheme ({ p.T0, p.T1L, p.T1L, p.T2, p.T4, p.T5, p.T4, p.T5D, p.T4 });

    // These entries must follow setColourScheme, which resets the framework's colour table from
    // the scheme and would overwrite them.
    const std::pair<int, juce::Colour> table[] {
        { juce::Slider::textBoxTextColourId, p.T3 },
        { juce::Slider::textBoxOutlineColourId, Palette::transparent },
        { juce::Slider::textBoxBackgroundColourId, Palette::transparent },
        { juce::Label::textColourId, p.T3 },
        { juce::TextButton::buttonColourId, p.T1L },
        { juce::TextButton::buttonOnColourId, p.T5D },
        { juce::TextButton::textColourOffId, p.T3 },
        { juce::TextButton::textColourOnId, p.T5 },
        { juce::ComboBox::backgroundColourId, p.T1L },
        { juce::ComboBox::textColourId, p.T4 },
        { juce::ComboBox::outlineColourId, p.T2 },
        { juce::ComboBox::arrowColourId, p.T5 },
        { juce::PopupMenu::backgroundColourId, p.T1L },
        { juce::PopupMenu::textColourId, p.T4 },
        { juce::PopupMenu::highlightedBackgroundColourId, p.T5D },
    };

    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

// The colour passed in is ignored, so a button's own buttonColourId has no effect on this
// background. The inset of 6 leaves room around the box for the glow, whose radius is 5.
void DspLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& p = palette();
    const auto box = button.getLocalBounds().toFloat().reduced (buttonInset);
    const auto on = button.getToggleState();
    auto base = on ? p.T5.withAlpha (buttonOnAlpha) : buttonOffColour;

    // Pressed is tested first, so a button that is both pressed and under the mouse darkens.
    if (shouldDrawButtonAsDown)
        base = base.darker (buttonPressShade);
    else if (shouldDrawButtonAsHighlighted)
        base = base.brighter (buttonHighlightLift);

    // The glow has to be drawn before the fill. An active button's fill is translucent, so
    // painting the glow later would tint the face on top of it.
    if (on)
        caches->glows.draw (g, CacheKey().add (box), { { buttonGlowRadius, p.T5.withAlpha (buttonGlowAlpha) } }, [box]
                            {
                                juce::Path shape;
                                shape.addRoundedRectangle (box, buttonCorner);
                                return shape;
                            });

    g.setColour (base);
    g.fillRoundedRectangle (box, buttonCorner);

    if (props::flag (button, props::bigFont))
    {
        // Measured from the button's full bounds, so the inner shade starts 8.5 - 6 = 2.5 inside
        // the box.
        const auto inner = button.getLocalBounds().toFloat().reduced (bigFontShadeInset);
        g.setGradientFill (juce::ColourGradient::vertical (bigFontShadeTop, base, inner));
        g.fillRoundedRectangle (inner, bigFontShadeCorner);
    }

    g.setColour (on ? p.T5 : p.T2);
    g.drawRoundedRectangle (box.reduced (buttonOutlineWidth / 2), buttonCorner, buttonOutlineWidth);
}

// The button height is ignored and the first matching flag decides, so bigFont wins over boldX and
// boldX over cullBtn.
juce::Font DspLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    if (props::flag (button, props::bigFont))
        return monoFont (bigFontHeight).withHorizontalScale (bigFontStretch);

    if (props::flag (button, props::boldX))
        return font (boldXHeight, FontWeight::bold);

    if (props::flag (button, props::cullBtn))
        return font (cullButtonHeight, FontWeight::bold);

    return font (buttonHeight, FontWeight::bold);
}

juce::Font DspLookAndFeel::getAlertWindowTitleFont() { return font (alertTitleHeight, FontWeight::bold); }
juce::Font DspLookAndFeel::getAlertWindowMessageFont() { return font (alertMessageHeight); }
juce::Font DspLookAndFeel::getAlertWindowFont() { return font (alertTextHeight); }

void DspLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& p = palette();
    g.fillAll (p.T1L);
    g.setColour (p.T2);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font DspLookAndFeel::getPopupMenuFont() { return font (popupMenuHeight); }

juce::Font DspLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The text follows the box height down to a floor: a box 24 high gives 16, and one of 18 or
    // less gives 10.
    return font (static_cast<float> (juce::jmax (box.getHeight() - comboTextMargin, comboTextMinimum)));
}

// Labels whose parent is not a slider, including those inside combo boxes, get the framework's
// drawing without a backdrop.
void DspLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto* slider = owningSlider (label);

    if (slider == nullptr)
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    // The backdrop only changes with the label's size and the theme.
    const auto backdropTag = std::uint64_t { 0xBAC0D };
    // The tag separates this layer's key from keys built for other layers, and the shade in the
    // key makes a theme change select a new image.
    caches->layers.draw (g, label.getLocalBounds(), CacheKey().add (backdropTag).add (palette().T1S),
                         [&label] (juce::Graphics& layer) { paintReadoutBackdrop (layer, label); });

    const juce::Graphics::ScopedSaveState saved (g);

    // Shifting the origin after the backdrop moves just the label's text up by 2. The saved state
    // restores the origin on return.
    if (readoutBesideKnob (*slider))
        g.setOrigin (0, -besideKnobLift);

    LookAndFeel_V4::drawLabel (g, label);
}

// The framework asks here for the font it draws a label with, so the parent decides the size. For
// a slider an explicit readoutFontSize beats smallReadout, which beats the rotary default. A
// non-rotary slider with neither falls through to the label's own fontSize property, or 11.
juce::Font DspLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto* parent = label.getParentComponent();

    if (dynamic_cast<const juce::ComboBox*> (parent) != nullptr)
        return font (comboLabelHeight);

    if (const auto* slider = dynamic_cast<const juce::Slider*> (parent))
    {
        if (props::has (*slider, props::readoutFontSize))
            return font (static_cast<float> (props::number (*slider, props::readoutFontSize, rotaryReadoutHeight)));

        if (props::flag (*slider, props::smallReadout))
            return font (smallReadoutHeight);

        if (slider->isRotary())
            return font (rotaryReadoutHeight);
    }

    return font (static_cast<float> (props::number (label, props::fontSize, plainLabelHeight)));
}

void DspLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // paintBar works from the slider's bounds and value, so the framework's rectangle and pixel
    // position go unused for these two styles. Other linear styles keep the framework's drawing.
    if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar)
    {
        paintBar (g, slider, caches->glows);
        return;
    }

    LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void DspLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    caches->knobs.paint (g, { x, y, width, height }, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider);
}

// The new label has no parent yet, so getLabelFont could not find the slider through it. The
// properties are therefore read from the slider itself. The slider takes ownership of the returned
// label.
juce::Label* DspLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);

    if (props::has (slider, props::readoutJust))
        label->setJustificationType (juce::Justification (static_cast<int> (props::number (slider, props::readoutJust, 0))));

    const auto readoutFont = font (static_cast<float> (props::number (slider, props::readoutFontSize, rotaryReadoutHeight)));
    label->setFont (readoutFont);

    // Text pushed against an edge keeps one space of air from it.
    const auto space = juce::roundToInt (readoutFont.getStringWidthFloat (" "));
    const auto justification = label->getJustificationType();
    auto border = label->getBorderSize();

    // Centred text matches neither flag and keeps its border, since extra space on one side would
    // push it off centre.
    if (justification.testFlags (juce::Justification::right))
        border.setRight (border.getRight() + space);
    else if (justification.testFlags (juce::Justification::left))
        border.setLeft (border.getLeft() + space);

    label->setBorderSize (border);
    return label;
}

juce::Slider::SliderLayout DspLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;

    if (readoutBesideKnob (slider))
    {
        const auto bounds = slider.getLocalBounds();
        const auto w = bounds.getWidth(), h = bounds.getHeight();
        const auto tw = slider.getTextBoxWidth(), th = slider.getTextBoxHeight();
        // The box takes its width from the knob, but never more than the slider has, so the knob's
        // width cannot go negative.
        const auto used = juce::jmin (w, tw);
        const auto left = slider.getTextBoxPosition() == juce::Slider::TextBoxLeft;

        // With a slider 100 wide and a text box 60 wide on the right, the box starts at 40 and the
        // knob gets 0..40. If the slider is just 50 wide, the box keeps its 60 and is centred on
        // the 50, starting at -5, and the knob gets no width.
        layout.textBoxBounds = { (left ? 0 : w - used) + (used - tw) / 2, (h - th) / 2, tw, th };
        layout.sliderBounds = left ? bounds.withTrimmedLeft (used) : bounds.withTrimmedRight (used);
    }
    else
    {
        layout = LookAndFeel_V4::getSliderLayout (slider);
    }

    // Applied last and to the text box alone, so the offsets move the readout in either layout
    // without resizing or shifting the knob.
    layout.textBoxBounds.translate (juce::roundToInt (props::number (slider, props::readoutDX, 0)),
                                    juce::roundToInt (props::number (slider, props::readoutDY, 0)));
    return layout;
}

// Catches fonts the framework creates by name or style, so its own text uses the embedded faces
// too.
juce::Typeface::Ptr DspLookAndFeel::getTypefaceForFont (const juce::Font& f) { return embeddedTypefaceFor (f); }
} // namespace orvane
