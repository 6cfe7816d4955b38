// Real sliders, labels and buttons drawn by the look-and-feel, checked by the colours of their
// pictures at places worked out here from the drawing rules.
#include "LookTestSupport.h"
#include "SnapshotSupport.h"

#include "controls/CyclicEncoder.h"
#include "look/BarPainter.h"
#include "look/ComponentProperties.h"
#include "look/DspLookAndFeel.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "look/RotaryKnobPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orvane;

namespace
{
// 150 degrees either side of the top, in radians clockwise from 12 o'clock, so the knob sweeps 300
// degrees and leaves a gap at the bottom.
constexpr float startAngle = -2.617994f;
constexpr float endAngle = 2.617994f;

// Maps 0 to 1 onto the sweep: 0.5 gives 0, straight up, and 0.2 gives -1.571, pointing left.
float angleOf (float proportion) { return startAngle + proportion * (endAngle - startAngle); }

// Angles start at the top and grow clockwise while y grows downward, hence sine for x and minus
// cosine for y: with centre (50, 50), radius 36 and angle 0 the point is (50, 14).
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// Fixture that gives each test its own look-and-feel set to theme 0. The controls are locals of
// the tests, so they are gone before lookAndFeel, which they borrow and do not own.
class Look : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // applyTheme changes what palette() returns, and FrameworkColoursComeFromTheCurrentTheme
        // switches to theme 5, so the theme is set again before each test. refreshColours comes
        // after it, so that the look takes its colours from the theme just set.
        applyTheme (0);
        applySpectroPalette (0, false);
        lookAndFeel.refreshColours();
    }

    // A rotary knob with no text box filling a square stage.
    struct Knob
    {
        // Declared before the stage, whose constructor takes the slider, so it is built first and
        // destroyed last.
        juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
        look::Stage stage;

        Knob (DspLookAndFeel& lnf, int size) : stage (slider, { 0, 0, size, size }, size, size)
        {
            stage.setLookAndFeel (&lnf);
            slider.setRotaryParameters (startAngle, endAngle, true);
            slider.setRange (0.0, 1.0);
        }

        ~Knob() { stage.setLookAndFeel (nullptr); }

        juce::Image picture (double value, float scale)
        {
            slider.setValue (value, juce::dontSendNotification);
            return snapshot::of (stage, scale);
        }
    };

    // A horizontal bar 200 × 26 without a text box.
    struct Bar
    {
        juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
        look::Stage stage;

        explicit Bar (DspLookAndFeel& lnf) : stage (slider, { 0, 0, 200, 26 }, 200, 26)
        {
            stage.setLookAndFeel (&lnf);
            slider.setRange (0.0, 1.0);
        }

        ~Bar() { stage.setLookAndFeel (nullptr); }
    };

    DspLookAndFeel lookAndFeel;
};

// A 100 × 100 knob: centre (50, 50), radius (100 - 24) / 2 - 2 = 36. The body and its outline
// cover the arc up to radius 36.5, so its visible part is the ring 36.5 .. 37.75.
const juce::Point<float> knobCentre { 50.0f, 50.0f };
constexpr float knobRadius = 36.0f;
// 37.1, inside the visible ring from 36.5 to 37.75, so a probe here meets the arc and not the
// body's outline.
constexpr float visibleArc = knobRadius + 1.1f;
// 41, which is 3.25 beyond the outer edge of the arc, so a tint found there comes from the glow.
constexpr float glowProbe = knobRadius + 5.0f;
} // namespace

// Each row probes the ring at one point the arc has to cover and one it has to leave bare. Modes
// with a centre run from 0.5 to the value: 0.8 covers 0.5 to 0.8, so 0.65 is on the arc and 0.3 is
// off it; 0.2 covers 0.2 to 0.5, so 0.35 is on and 0.7 is off.
TEST_F (Look, ValueArcTakesTheColourOfItsGlowModeAndRunsFromItsStart)
{
    const auto& p = palette();

    struct Case
    {
        const char* what;
        const char* mode;
        double value;
        float onArc, offArc; // proportions where the arc is and is not
        juce::Colour expected;
    };

    const Case cases[] {
        { "no mode: from the start", "", 0.75, 0.1f, 0.95f, p.T5 },
        { "value: from the start", "value", 0.75, 0.1f, 0.95f, p.T5 },
        { "center: from the centre up", "center", 0.8, 0.65f, 0.3f, p.T5 },
        { "stereo above the centre", "stereo", 0.8, 0.65f, 0.3f, p.accentA },
        { "stereo below the centre", "stereo", 0.2, 0.35f, 0.7f, p.accentB },
        { "ms above the centre", "ms", 0.8, 0.65f, 0.3f, Palette::fixedRed },
        { "ms below the centre", "ms", 0.2, 0.35f, 0.7f, Palette::fixedTeal },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Knob knob (lookAndFeel, 100);

        // An empty mode leaves the property unset, so that row covers a knob with no glow mode at
        // all.
        if (*c.mode != 0)
            knob.slider.getProperties().set (props::glowMode, c.mode);

        const auto image = knob.picture (c.value, 2.0f);
        snapshot::keep (image, juce::String ("knob-") + (*c.mode != 0 ? c.mode : "none") + "-" + juce::String (c.value));

        EXPECT_TRUE (snapshot::near (look::at (image, onCircle (knobCentre, visibleArc, angleOf (c.onArc)), 2.0f), c.expected, 6));
        EXPECT_GT (look::distance (look::at (image, onCircle (knobCentre, visibleArc, angleOf (c.offArc)), 2.0f), c.expected), 60);
    }
}

// With the value on its centre, a knob must leave the shade beside the ring at the plain ground
// T0. For center mode at 0.9 the arc covers 0.5 to 0.9 and the probe at 0.7 lies beside its
// middle; for value mode at 0.5 the arc starts at 0 and the probe at 0.4 lies beside it.
TEST_F (Look, ArcGlowsByItsDistanceFromTheCentreAndNotAtIt)
{
    struct Case
    {
        const char* what;
        const char* mode;
        double value;
        float probe;
        bool glows;
    };

    const Case cases[] {
        { "center exactly at its centre", "center", 0.5, 0.5f, false },
        { "stereo exactly at its centre", "stereo", 0.5, 0.5f, false },
        { "center away from its centre", "center", 0.9, 0.7f, true },
        { "value half way", "value", 0.5, 0.4f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Knob knob (lookAndFeel, 100);
        knob.slider.getProperties().set (props::glowMode, c.mode);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto shade = look::at (knob.picture (c.value, scale), onCircle (knobCentre, glowProbe, angleOf (c.probe)), scale);

            if (c.glows)
                EXPECT_GT (look::distance (shade, palette().T0), 6) << "scale " << scale;
            else
                EXPECT_TRUE (snapshot::near (shade, palette().T0, 1)) << "scale " << scale;
        }
    }
}

TEST_F (Look, StereoAtItsCentreTakesTheUpperColourWithNoGlow)
{
    juce::Slider knob;
    knob.getProperties().set (props::glowMode, "stereo");
    knob.getProperties().set (props::glowCentre, 0.25);

    const auto atCentre = arcStyleFor (knob, 0.25f);
    EXPECT_EQ (atCentre.colour, palette().accentA);
    EXPECT_FLOAT_EQ (atCentre.amount, 0.0f);
    EXPECT_FLOAT_EQ (atCentre.from, 0.25f);

    const auto below = arcStyleFor (knob, 0.24f);
    EXPECT_EQ (below.colour, palette().accentB);
    EXPECT_NEAR (below.amount, 0.01f / 0.75f, 1e-5f); // distance over the larger side
}

TEST_F (Look, InnerReadoutSplitsValueAndUnitIntoTwoLines)
{
    // A 160 × 160 knob: centre (80, 80), radius 66, cap radius 0.74 × 66.
    const juce::Point<float> centre { 80.0f, 80.0f };
    const auto cap = 0.74f * 66.0f;
    // Turns heights given in cap radii, measured down from the centre, into a box as wide as the
    // cap. With cap = 48.84, capBox (0.45, 0.95) covers y from about 102 to 126.4.
    const auto capBox = [&] (float top, float bottom)
    { return juce::Rectangle<float> (centre.x - cap, centre.y + top * cap, 2 * cap, (bottom - top) * cap); };

    struct Case
    {
        const char* what;
        const char* text;
        // Where the value's ink must be, where the unit must be (empty for no unit) and where no
        // bright ink may be.
        juce::Rectangle<float> bright, unitStrip, clear;
    };

    const Case cases[] {
        { "value and unit", "440 Hz", capBox (-1.0f, 0.45f), capBox (0.45f, 0.95f), capBox (0.45f, 1.0f) },
        { "a note name alone", "A4", capBox (-0.45f, 0.45f), {}, capBox (0.5f, 1.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (const auto scale : { 1.0f, 2.0f })
        {
            Knob knob (lookAndFeel, 160);
            knob.slider.getProperties().set (props::innerReadout, true);
            knob.slider.textFromValueFunction = [text = juce::String (c.text)] (double) { return text; };

            const auto image = knob.picture (0.5, scale);
            snapshot::keep (image, juce::String ("readout-") + juce::String (c.text).removeCharacters (" ") + "-x" + juce::String (scale));

            // Counts are in picture pixels, and an area holds scale² times as many, so 30 at scale
            // 1 becomes 120 at scale 2.
            const auto minimum = static_cast<int> (30 * scale * scale);
            EXPECT_GT (look::countNear (image, c.bright, scale, palette().T4, 40), minimum) << "scale " << scale;
            EXPECT_EQ (look::countNear (image, c.clear, scale, palette().T4, 40), 0) << "scale " << scale;
            // The clear box mirrored about the centre: 0.45 to 1 below becomes 0.45 to 1 above.
            // This catches a value line set too high in the cap.
            EXPECT_EQ (look::countNear (image, c.clear.withY (2 * centre.y - c.clear.getBottom()), scale, palette().T4, 40), 0)
                << "scale " << scale << ": nothing bright high in the cap";

            if (! c.unitStrip.isEmpty())
            {
                EXPECT_GT (look::countNear (image, c.unitStrip, scale, palette().T3, 30), static_cast<int> (10 * scale * scale))
                    << "scale " << scale;
            }
        }
    }
}

TEST_F (Look, LfoMarkSitsOnTheRimAtItsPositionAndNotWhenNegative)
{
    struct Case
    {
        const char* what;
        double mark;
        bool drawn;
    };

    for (const auto& c : { Case { "-1: none", -1.0, false }, Case { "0: at the start", 0.0, true }, Case { "1: at the end", 1.0, true },
                           Case { "0.5: at the top", 0.5, true } })
    {
        SCOPED_TRACE (c.what);
        Knob knob (lookAndFeel, 100);
        knob.slider.getProperties().set (props::lfoMark, c.mark);

        // The probe sits beside the dot's white highlight, on its amber face.
        const auto dot = onCircle (knobCentre, knobRadius, angleOf (static_cast<float> (juce::jmax (0.0, c.mark))));
        const auto image = knob.picture (0.3, 2.0f);
        snapshot::keep (image, "lfomark-" + juce::String (c.mark));
        // For -1 the probe falls back to position 0, the place where a negative mark would land if
        // it were clamped instead of skipped.
        const auto colour = look::at (image, dot.translated (1.2f, 1.2f), 2.0f);

        // Counted over the whole stage, so a dot drawn in some other place is found too.
        const auto amber = look::countNear (image, { 0.0f, 0.0f, 100.0f, 100.0f }, 2.0f, Palette::fixedAmber, 12);

        if (c.drawn)
        {
            EXPECT_TRUE (snapshot::near (colour, Palette::fixedAmber, 12));
        }
        else
        {
            EXPECT_GT (look::distance (colour, Palette::fixedAmber), 60);
            EXPECT_EQ (amber, 0) << "no dot anywhere";
        }
    }
}

// The band runs from 0.2 to 0.8 of the sweep, which is from due left to due right, and its ends
// are checked in both states. While still, it is drawn beside the ordinary value arc; while live,
// the arc disappears and a pointer in the matching colour appears at each end.
TEST_F (Look, SweepBandRunsBetweenTheTintedAccentsAndHidesTheArcWhileLive)
{
    const auto& p = palette();
    const auto loColour = p.accentB.interpolatedWith (Palette::white, 0.18f);
    const auto hiColour = p.accentA.interpolatedWith (Palette::white, 0.18f);
    const auto lo = angleOf (0.2f), hi = angleOf (0.8f);
    constexpr float bandRadius = knobRadius + 3.5f / 2 + 1.5f; // outside the value arc

    for (const auto live : { false, true })
    {
        SCOPED_TRACE (live ? "live" : "still");
        Knob knob (lookAndFeel, 100);
        knob.slider.getProperties().set (props::glowMode, "value");
        knob.slider.getProperties().set (props::sweepLo, 0.2);
        knob.slider.getProperties().set (props::sweepHi, 0.8);
        knob.slider.getProperties().set (props::sweepLive, live);

        // A short arc, whose glow stays clear of the band.
        const auto image = knob.picture (0.05, 2.0f);
        snapshot::keep (image, juce::String ("sweep-") + (live ? "live" : "still"));

        // 0.02 radians inside the end is about 0.8 of a unit on this circle, so the probe lands on
        // the band yet near enough to its end to show almost the pure end colour.
        EXPECT_TRUE (snapshot::near (look::at (image, onCircle (knobCentre, bandRadius, lo + 0.02f), 2.0f), loColour, 8));
        EXPECT_TRUE (snapshot::near (look::at (image, onCircle (knobCentre, bandRadius, hi - 0.02f), 2.0f), hiColour, 8));

        const auto arc = look::at (image, onCircle (knobCentre, visibleArc, angleOf (0.02f)), 2.0f);
        // Radius 20 is well inside the knob's body, where the band does not reach, so an end
        // colour found there means a pointer.
        const auto loEnd = look::at (image, onCircle (knobCentre, 20.0f, lo), 2.0f);
        const auto hiEnd = look::at (image, onCircle (knobCentre, 20.0f, hi), 2.0f);

        if (live)
        {
            EXPECT_GT (look::distance (arc, p.T5), 60) << "no value arc while the sweep runs";
            EXPECT_TRUE (snapshot::near (loEnd, loColour, 8)) << "end pointer";
            EXPECT_TRUE (snapshot::near (hiEnd, hiColour, 8)) << "end pointer";
        }
        else
        {
            EXPECT_TRUE (snapshot::near (arc, p.T5, 6));
            EXPECT_GT (look::distance (loEnd, loColour), 60);
            EXPECT_GT (look::distance (hiEnd, hiColour), 60);
        }
    }
}

// The encoder's angle is the value times a whole turn from the top: 0.25 points right, through
// (70, 50), at radius 20 where the pointer covers 7.2 to 33. On the bounded sweep of 300 degrees
// 0.25 would point left and slightly up instead, and that spot must not show the pointer's colour.
TEST_F (Look, CyclicEncoderPointsRoundAFullTurnWithoutAnArc)
{
    CyclicEncoder encoder;
    encoder.setRange (0.0, 1.0);
    encoder.setValue (0.25, juce::dontSendNotification);
    look::Stage stage (encoder, { 0, 0, 100, 100 }, 100, 100);
    stage.setLookAndFeel (&lookAndFeel);

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = snapshot::of (stage, scale);
        snapshot::keep (image, "encoder-x" + juce::String (scale));

        // A quarter of a full turn points right; the pointer runs from 0.2 r to r - 3.
        EXPECT_TRUE (snapshot::near (look::at (image, { 70.0f, 50.0f }, scale), palette().T5, 6)) << "scale " << scale;
        EXPECT_GT (look::distance (look::at (image, onCircle (knobCentre, visibleArc, 0.5f), scale), palette().T5), 60)
            << "no value arc, scale " << scale;
        EXPECT_GT (look::distance (look::at (image, onCircle (knobCentre, 20.0f, angleOf (0.25f)), scale), palette().T5), 60)
            << "not the bounded knob's angle, scale " << scale;
    }

    // The stage is a local here, so what Knob's destructor does in other tests is done by hand.
    stage.setLookAndFeel (nullptr);
}

// Compares the cap with and without the glow at two points, 0.6 of the cap radius (about 16 units)
// below and above the centre. The lower one must gain at least 5 in green, while the upper one may
// move by 2 at the most.
TEST_F (Look, NotchGlowLiftsTheLowerCap)
{
    const auto capProbe = [this] (double glow, float dy)
    {
        Knob knob (lookAndFeel, 100);
        knob.slider.getProperties().set (props::notchGlow, glow);
        // At value 0 the pointer stands at -150 degrees, 30 degrees away from straight down, so it
        // does not cross either probe.
        return look::at (knob.picture (0.0, 1.0f), knobCentre.translated (0.0f, dy * 0.74f * knobRadius), 1.0f);
    };

    // getGreen returns an 8-bit number, which becomes an int before the subtraction, so a darker
    // pixel gives a negative lift and not a wrapped one.
    const auto lift = [] (juce::Colour lit, juce::Colour plain) { return lit.getGreen() - plain.getGreen(); };
    EXPECT_GE (lift (capProbe (1.0, 0.6f), capProbe (0.0, 0.6f)), 5);
    EXPECT_LE (std::abs (lift (capProbe (1.0, -0.6f), capProbe (0.0, -0.6f))), 2);
    EXPECT_EQ (capProbe (0.0005, 0.6f), capProbe (0.0, 0.6f)) << "below the threshold nothing is drawn";
}

// The expected high-pass figures fit 250 × 74^q: 0.3 gives 909, 0.5 gives 2151, shown as 2.2 kHz,
// and 0.998 gives 18341, shown as 18.3 kHz. The right end is a word and not a frequency. The
// threshold is not linear: a straight line from -48 to 0 would give -36 at a quarter, not -18.4.
TEST_F (Look, ModeBarTextsFollowTheirCurves)
{
    struct Case
    {
        const char* what;
        std::function<juce::String (double)> text;
        double q;
        const char* expected;
    };

    const Case cases[] {
        { "high pass right end", highPassText, 1.0, "HP Off" },
        { "high pass just below off", highPassText, 0.998, "HP 18.3 kHz" },
        { "high pass left end", highPassText, 0.0, "HP 250 Hz" },
        { "high pass below 1 kHz", highPassText, 0.3, "HP 909 Hz" },
        { "high pass in kHz", highPassText, 0.5, "HP 2.2 kHz" },
        { "threshold left end", thresholdText, 0.0, "THR -48.0 dB" },
        { "threshold quarter", thresholdText, 0.25, "THR -18.4 dB" },
        { "threshold right end", thresholdText, 1.0, "THR 0.0 dB" },
        { "low pass", lowPassText, 0.5, "LP 125 Hz" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.text (c.q), c.expected);
    }
}

TEST_F (Look, ModeBarsDrawTheirTextCentredInTheAccent)
{
    struct Case
    {
        const char* what;
        const juce::Identifier* mode;
        double value;
        const char* text;
    };

    const Case cases[] {
        { "high pass at its right end", &props::hpHzMode, 1.0, "HP Off" },
        { "high pass at its left end", &props::hpHzMode, 0.0, "HP 250 Hz" },
        { "threshold at its left end", &props::threshMode, 0.0, "THR -48.0 dB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Bar bar (lookAndFeel);
        bar.slider.getProperties().set (props::fillBox, true);
        bar.slider.getProperties().set (*c.mode, true);
        bar.slider.setValue (c.value, juce::dontSendNotification);

        constexpr float scale = 2.0f;
        const auto image = snapshot::of (bar.stage, scale);
        snapshot::keep (image, juce::String ("bar-") + c.mode->toString() + "-" + juce::String (c.value));

        // Columns holding solid accent: the text only (the fill and outline are tinted).
        int left = image.getWidth(), right = -1;

        // Each strip is one picture column wide, 0.5 at scale 2, and covers the bar's height from
        // 5 to 21. left and right end up as the first and last columns with text, both inclusive.
        for (int x = 0; x < image.getWidth(); ++x)
            if (look::countNear (image, { static_cast<float> (x) / scale, 5.0f, 1.0f / scale, 16.0f }, scale, palette().T5, 30) > 0)
                left = juce::jmin (left, x), right = juce::jmax (right, x);

        // Fatal, since with no column found right is still -1 and the width below would mean
        // nothing.
        ASSERT_GE (right, left);
        const auto width = static_cast<float> (right - left + 1) / scale;
        const auto expected = uiFont (15.0f, FontWeight::bold).getStringWidthFloat (c.text);
        EXPECT_NEAR (width, expected, 4.0f);
        // The middle of the ink must be the middle of the 200 wide bar, whatever the value. The +
        // 1 is there because right is inclusive: columns 140 to 259 give 400 / 4 = 100.
        EXPECT_NEAR (static_cast<float> (left + right + 1) / (2 * scale), 100.0f, 3.0f);
    }
}

TEST_F (Look, BarStylesFillInTheirColours)
{
    const auto& p = palette();
    // T5 at an alpha of 46 out of 255, about 18 percent, laid over the empty bar's colour; the
    // ratio fill must show this blend and not solid T5.
    const auto tinted = p.T1L.overlaidWith (p.T5.withAlpha (static_cast<juce::uint8> (46)));

    struct Case
    {
        const char* what;
        std::vector<std::pair<juce::Identifier, juce::var>> properties;
        double value;
        juce::Point<float> probe; // bar 3 .. 197 wide, 5 .. 21 high
        juce::Colour expected;
    };

    // Puts a proportion on the bar: 0.75 gives x = 3 + 145.5 = 148.5. The default y of 13 is the
    // middle of the bar's height.
    const auto along = [] (float q, float y = 13.0f) { return juce::Point<float> (3.0f + q * 194.0f, y); };

    // A bipolar fill lies between 0.5 and the value, so 0.9 covers the probe at 0.75, and 0.1 the
    // one at 0.25. dryLpMode overrides this: at 0.9 its fill starts at the left and covers 0.25
    // too. On the thumb bar the probe at y = 7 must show the ground T0, as the track does not
    // reach that high. unusedMode suppresses the fill that a value of 0.5 would give at 0.25.
    const Case cases[] {
        { "bipolar stereo right", { { props::bipolarFill, true }, { props::glowMode, "stereo" } }, 0.9, along (0.75f), p.accentA },
        { "bipolar stereo left", { { props::bipolarFill, true }, { props::glowMode, "stereo" } }, 0.1, along (0.25f), p.accentB },
        { "bipolar ms right", { { props::bipolarFill, true }, { props::glowMode, "ms" } }, 0.9, along (0.75f), Palette::fixedRed },
        { "bipolar ms left", { { props::bipolarFill, true }, { props::glowMode, "ms" } }, 0.1, along (0.25f), Palette::fixedTeal },
        { "bipolar centre mode", { { props::bipolarFill, true }, { props::glowMode, "center" } }, 0.9, along (0.75f), p.T5 },
        { "bipolar fills from the centre only", { { props::bipolarFill, true } }, 0.9, along (0.25f), p.T1L },
        { "bipolar low pass fills from the left", { { props::bipolarFill, true }, { props::dryLpMode, true } }, 0.9, along (0.25f), p.T5 },
        { "plain fills from the left", {}, 0.5, along (0.2f), p.T5 },
        { "plain is empty past the value", {}, 0.5, along (0.8f), p.T1L },
        { "thumb on the value", { { props::fillBox, true } }, 0.5, along (0.5f), p.T5 },
        { "thumb track filled", { { props::fillBox, true } }, 0.5, along (0.25f), p.T5 },
        { "thumb bar has no box above its track", { { props::fillBox, true } }, 0.5, along (0.25f, 7.0f), p.T0 },
        { "unused stays empty", { { props::fillBox, true }, { props::unusedMode, true } }, 0.5, along (0.25f), p.T1L },
        { "ratio tints its fill", { { props::fillBox, true }, { props::ratioMode, true } }, 0.5, along (0.1f), tinted },
        { "ratio is plain past the value", { { props::fillBox, true }, { props::ratioMode, true } }, 0.5, along (0.9f), p.T1L },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Bar bar (lookAndFeel);

        for (const auto& [name, value] : c.properties)
            bar.slider.getProperties().set (name, value);

        bar.slider.setValue (c.value, juce::dontSendNotification);

        for (const auto scale : { 1.0f, 2.0f })
            EXPECT_TRUE (snapshot::near (look::at (snapshot::of (bar.stage, scale), c.probe, scale), c.expected, 3)) << "scale " << scale;
    }
}

// The look picks a label's height by its parent: 21 inside a combo box or a rotary slider, where
// the slider's own properties can change it. Other labels use their fontSize, or 11 without one,
// and the readout of a linear slider is treated like these.
TEST_F (Look, LabelFontsFollowTheirOwnersAndProperties)
{
    juce::Label plain, sized;
    sized.getProperties().set (props::fontSize, 12.0);

    juce::ComboBox combo;
    juce::Slider rotary (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    juce::Slider rotarySized (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    juce::Slider rotarySmall (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow);
    rotarySized.getProperties().set (props::readoutFontSize, 18);
    rotarySized.getProperties().set (props::smallReadout, true);
    rotarySmall.getProperties().set (props::smallReadout, true);

    // Done before the labels are looked up, because sliders and combo boxes rebuild their inner
    // labels when their look changes; a pointer taken earlier would dangle.
    for (auto* c : std::initializer_list<juce::Component*> { &combo, &rotary, &rotarySized, &rotarySmall, &linear })
        c->setLookAndFeel (&lookAndFeel);

    const auto childLabel = [] (juce::Component& owner)
    {
        for (auto* child : owner.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs.
        return static_cast<juce::Label*> (nullptr);
    };

    struct Case
    {
        const char* what;
        juce::Label* label;
        float height;
    };

    const Case cases[] {
        { "a label with no fontSize", &plain, 11.0f },
        { "a label with fontSize", &sized, 12.0f },
        { "inside a combo box", childLabel (combo), 21.0f },
        { "a rotary readout", childLabel (rotary), 21.0f },
        { "readoutFontSize wins over smallReadout", childLabel (rotarySized), 18.0f },
        { "a small readout", childLabel (rotarySmall), 16.0f },
        { "a linear readout is a plain label", childLabel (linear), 11.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_NE (c.label, nullptr);
        EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (*c.label).getHeight(), c.height);
        EXPECT_TRUE (lookAndFeel.getLabelFont (*c.label).getTypefaceName().startsWith ("Atkinson Hyperlegible Next"));
    }

    for (auto* c : std::initializer_list<juce::Component*> { &combo, &rotary, &rotarySized, &rotarySmall, &linear })
        c->setLookAndFeel (nullptr);
}

TEST_F (Look, LabelTextIsDrawnAtItsFontHeight)
{
    // The capitals' height in the picture doubles with the font height.
    const auto inkHeight = [this] (const juce::var& fontSize)
    {
        juce::Label label ({}, "HH");
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, palette().T4);

        // A void var leaves the property unset, so the label takes its standard height of 11.
        if (! fontSize.isVoid())
            label.getProperties().set (props::fontSize, fontSize);

        look::Stage stage (label, { 0, 0, 100, 40 }, 100, 40);
        stage.setLookAndFeel (&lookAndFeel);
        const auto image = snapshot::of (stage, 2.0f);
        stage.setLookAndFeel (nullptr);

        // Scanned in strips half a unit high, one picture row each at scale 2, then halved back to
        // units. With no ink the result is negative (top 80 and bottom -1 give -40), and the check
        // against the capitals fails.
        int top = image.getHeight(), bottom = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            if (look::countNear (image, { 0.0f, static_cast<float> (y) / 2, 100.0f, 0.5f }, 2.0f, palette().T4, 60) > 0)
                top = juce::jmin (top, y), bottom = juce::jmax (bottom, y);

        return static_cast<float> (bottom - top + 1) / 2.0f;
    };

    // The ink of capitals in the interface face at height 11.
    juce::GlyphArrangement glyphs;
    // A font's height is larger than its capitals, so the expected ink is taken from the glyph
    // outlines. H has no descender, so the bounds of the outlines are the height of the capitals.
    glyphs.addLineOfText (uiFont (11.0f), "HH", 0.0f, 0.0f);
    juce::Path outlines;
    glyphs.createPath (outlines);
    const auto capitals = outlines.getBounds().getHeight();

    const auto standard = inkHeight ({});
    EXPECT_NEAR (standard, capitals, 0.75f);
    EXPECT_NEAR (inkHeight (22.0) / standard, 2.0f, 0.25f);
}

// The probe at (6.5, 20) lies half way down the left edge of the outline, away from the corners.
// The same point must be T5 when the button is on and T2 when it is off, so the state can be read
// from the outline alone.
TEST_F (Look, ToggledButtonIsOutlinedInTheAccent)
{
    for (const auto on : { true, false })
    {
        SCOPED_TRACE (on ? "on" : "off");
        juce::TextButton button;
        button.setToggleState (on, juce::dontSendNotification);
        look::Stage stage (button, { 0, 0, 100, 40 }, 100, 40);
        stage.setLookAndFeel (&lookAndFeel);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = snapshot::of (stage, scale);
            snapshot::keep (image, juce::String ("button-") + (on ? "on" : "off") + "-x" + juce::String (scale));
            // The outline runs along the box inset 6 from the bounds.
            const auto colour = look::at (image, { 6.5f, 20.0f }, scale);
            EXPECT_TRUE (snapshot::near (colour, on ? palette().T5 : palette().T2, 4)) << "scale " << scale;
        }

        stage.setLookAndFeel (nullptr);
    }
}

TEST_F (Look, PopupMenuBackgroundIsThePanelWithAnOutline)
{
    juce::Image image (juce::Image::ARGB, 60, 40, true);
    {
        // Lives in its own block, so drawing has ended before the pixels are read.
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, 60, 40);
    }

    // Middle, left edge and bottom edge. The picture is 60 × 40, so row 39 is the last one and the
    // outline must lie inside the bounds. A tolerance of 0 asks for the exact colours.
    EXPECT_TRUE (snapshot::near (image.getPixelAt (30, 20), palette().T1L, 0));
    EXPECT_TRUE (snapshot::near (image.getPixelAt (0, 20), palette().T2, 0));
    EXPECT_TRUE (snapshot::near (image.getPixelAt (30, 39), palette().T2, 0));
}

// SetUp has already filled the look from theme 0, so this shows that refreshColours replaces what
// was there. The palette is read after the switch, so the expected colours are those of theme 5.
TEST_F (Look, FrameworkColoursComeFromTheCurrentTheme)
{
    applyTheme (5);
    lookAndFeel.refreshColours();
    const auto& p = palette();

    const std::pair<int, juce::Colour> expected[] {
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

    for (const auto& [id, colour] : expected)
    {
        SCOPED_TRACE (juce::String::toHexString (id).toStdString());
        EXPECT_EQ (lookAndFeel.findColour (id), colour);
    }
}

// The box is centred in the height, (76 - 26) / 2 = 25, and the knob gets the width that is left,
// 140 - 64 = 76. The offsets move the box and not the knob. A slider narrower than its box leaves
// the knob a width of 0, not a negative one, and the box is centred across the slider: (50 - 64) /
// 2 = -7, or -10 with an offset of -3.
TEST_F (Look, ReadoutBesideAKnobIsCentredOnItsSideAndOffset)
{
    struct Case
    {
        const char* what;
        juce::Slider::TextEntryBoxPosition position;
        int width, boxWidth, dx, dy;
        juce::Rectangle<int> textBox, knob;
    };

    const Case cases[] {
        { "right", juce::Slider::TextBoxRight, 140, 64, 0, 0, { 76, 25, 64, 26 }, { 0, 0, 76, 76 } },
        { "left", juce::Slider::TextBoxLeft, 140, 64, 0, 0, { 0, 25, 64, 26 }, { 64, 0, 76, 76 } },
        { "right, offset", juce::Slider::TextBoxRight, 140, 64, 3, 8, { 79, 33, 64, 26 }, { 0, 0, 76, 76 } },
        { "left, wider than the slider", juce::Slider::TextBoxLeft, 50, 64, 0, 0, { -7, 25, 64, 26 }, { 50, 0, 0, 76 } },
        { "right, wider than the slider", juce::Slider::TextBoxRight, 50, 64, -3, 0, { -10, 25, 64, 26 }, { 0, 0, 0, 76 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Slider knob (juce::Slider::RotaryVerticalDrag, c.position);
        knob.setTextBoxStyle (c.position, false, c.boxWidth, 26);
        knob.setSize (c.width, 76);
        knob.getProperties().set (props::readoutDX, c.dx);
        knob.getProperties().set (props::readoutDY, c.dy);

        const auto layout = lookAndFeel.getSliderLayout (knob);
        EXPECT_EQ (layout.textBoxBounds, c.textBox);
        EXPECT_EQ (layout.sliderBounds, c.knob);
    }

    // Other positions keep the framework's layout and take the same offsets.
    juce::Slider below (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    below.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 26);
    below.setSize (76, 102);
    // Taken before the offset is set, as the reference to compare with.
    const auto plain = lookAndFeel.getSliderLayout (below);
    below.getProperties().set (props::readoutDY, 3);
    EXPECT_EQ (lookAndFeel.getSliderLayout (below).textBoxBounds, plain.textBoxBounds.translated (0, 3));
}

// The extra air is one space of the readout font at height 21, added on the side the text leans
// to, so right-justified text stands off the right edge while the left border stays at 5.
TEST_F (Look, ReadoutTextBoxTakesItsJustificationAndAirOnThatSide)
{
    const auto space = juce::roundToInt (uiFont (21.0f).getStringWidthFloat (" "));

    struct Case
    {
        const char* what;
        juce::var justification;
        int left, right;
    };

    // 33 and 34 are JUCE's flags for centredLeft (1 + 32) and centredRight (2 + 32), stored in the
    // property as plain integers.
    const Case cases[] {
        { "none: centred, no extra air", {}, 5, 5 },
        { "centred-right", 34, 5, 5 + space },
        { "centred-left", 33, 5 + space, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxLeft);

        if (! c.justification.isVoid())
            knob.getProperties().set (props::readoutJust, c.justification);

        // createSliderTextBox returns a label that the caller owns.
        std::unique_ptr<juce::Label> box (lookAndFeel.createSliderTextBox (knob));
        EXPECT_EQ (box->getJustificationType().getFlags(), c.justification.isVoid() ? juce::Justification::centred : static_cast<int> (c.justification));
        EXPECT_EQ (box->getBorderSize().getLeft(), c.left);
        EXPECT_EQ (box->getBorderSize().getRight(), c.right);
    }
}

// Requests by a system font's name, by the default font and by an embedded name must end in an
// embedded face, with bold kept as a style. Arial, for example, is answered with the sans face in
// the weight asked for.
TEST_F (Look, EveryFontResolvesToAnEmbeddedFace)
{
    struct Case
    {
        const char* what;
        juce::Font font;
        const char* family;
        const char* style;
    };

    const Case cases[] {
        { "a named sans", juce::Font ("Arial", 12.0f, juce::Font::plain), "Atkinson Hyperlegible Next", "Regular" },
        { "a bold sans", juce::Font ("Arial", 12.0f, juce::Font::bold), "Atkinson Hyperlegible Next", "Bold" },
        { "the framework's default", juce::Font (12.0f), "Atkinson Hyperlegible Next", "Regular" },
        { "a mono request", juce::Font ("Atkinson Hyperlegible Mono", 12.0f, juce::Font::plain), "Atkinson Hyperlegible Mono", "Regular" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto face = lookAndFeel.getTypefaceForFont (c.font);
        ASSERT_NE (face, nullptr);
        EXPECT_TRUE (face->getName().startsWith (c.family)) << face->getName();
        EXPECT_TRUE (face->getStyle().contains (c.style)) << face->getStyle();
    }
}

// Buttons are told apart by their properties, combo boxes by their height: 30 gives 22 and 16
// gives 10. Among these buttons bigFont also changes the family, to the mono face in its regular
// weight.
TEST_F (Look, ButtonMenuAndAlertFontsFollowTheirTable)
{
    juce::TextButton plain, big, cross, cull;
    big.getProperties().set (props::bigFont, true);
    cross.getProperties().set (props::boldX, true);
    cull.getProperties().set (props::cullBtn, true);
    juce::ComboBox tall, short_;
    tall.setSize (100, 30);
    short_.setSize (100, 16);

    struct Case
    {
        const char* what;
        juce::Font font;
        float height;
        const char* family;
        const char* style;
    };

    const Case cases[] {
        { "plain button", lookAndFeel.getTextButtonFont (plain, 30), 12.0f, "Atkinson Hyperlegible Next", "Bold" },
        { "bigFont button", lookAndFeel.getTextButtonFont (big, 30), 19.0f, "Atkinson Hyperlegible Mono", "Regular" },
        { "boldX button", lookAndFeel.getTextButtonFont (cross, 30), 16.0f, "Atkinson Hyperlegible Next", "Bold" },
        { "cull button", lookAndFeel.getTextButtonFont (cull, 30), 20.0f, "Atkinson Hyperlegible Next", "Bold" },
        { "combo box text", lookAndFeel.getComboBoxFont (tall), 22.0f, "Atkinson Hyperlegible Next", "Regular" },
        { "short combo box text", lookAndFeel.getComboBoxFont (short_), 10.0f, "Atkinson Hyperlegible Next", "Regular" },
        { "popup menu", lookAndFeel.getPopupMenuFont(), 17.0f, "Atkinson Hyperlegible Next", "Regular" },
        { "alert title", lookAndFeel.getAlertWindowTitleFont(), 18.0f, "Atkinson Hyperlegible Next", "Bold" },
        { "alert message", lookAndFeel.getAlertWindowMessageFont(), 15.0f, "Atkinson Hyperlegible Next", "Regular" },
        { "alert text", lookAndFeel.getAlertWindowFont(), 14.0f, "Atkinson Hyperlegible Next", "Regular" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.getTypefaceName(), c.family);
        EXPECT_EQ (c.font.getTypefaceStyle(), c.style);
    }

    // The big button font is also stretched sideways: 19 × 1.3947369 = 26.5, so its letters are as
    // wide as unstretched ones of height 26.5.
    EXPECT_NEAR (lookAndFeel.getTextButtonFont (big, 30).getHorizontalScale(), 1.3947369f, 1e-6f);
}
