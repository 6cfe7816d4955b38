/*
 * Drives three slider types with synthetic mouse gestures and checks both the slider's value and
 * what the host would see. Where a parameter is attached, its changes land in the fixture's log,
 * so a test prepares the value, clears the log, performs the gesture and then counts gestures and
 * values. Other checks read callback records, typed text or snapshot pixels. The dragBy offsets
 * are measured from the press, not from the previous move, so -50 followed by -25 means a return
 * of 25 pixels.
 */
#include "controls/AnchorDragSlider.h"
#include "controls/CyclicEncoder.h"
#include "controls/RightClickSlider.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "editor/SnapshotSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;

namespace
{
constexpr int knobSize = 100;
const juce::Point<float> knobCentre { 50.0f, 50.0f };

template <typename SliderType>
void setUpKnob (SliderType& s)
{
    s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    s.setSize (knobSize, knobSize);
}

// A look-and-feel that draws no slider, so a picture shows the pulse alone.
struct BlankSliders : juce::LookAndFeel_V4
{
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) override {}
};
} // namespace

// --- RightClickSlider --------------------------------------------------------------------------

class RightClickSliderTest : public ProcessorFixture
{
protected:
    RightClickSliderTest()
    {
        setUpKnob (slider);
        slider.onRightClick = [this] { ++rightClicks; };
        slider.onRightDoubleClick = [this] { ++rightDoubleClicks; };
    }

    void attach (const char* id) { attachment = std::make_unique<juce::SliderParameterAttachment> (param (id), slider); }

    // The slider is declared before the attachment because members are destroyed in reverse order:
    // the attachment refers to the slider and must be gone first.
    RightClickSlider slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    int rightClicks = 0, rightDoubleClicks = 0;
};

TEST_F (RightClickSliderTest, RightButtonGesturesNeverChangeTheValueOrWriteTheParameter)
{
    attach ("spread");
    setPlain ("spread", 30.0f);

    for (double pixels : { 0.0, 250.0 })
    {
        SCOPED_TRACE (pixels);
        slider.horizontalDragPixels = pixels;
        // an ordinary click first, so that a stale start value would show
        mouse::click (slider, knobCentre, mouse::left);
        log.clear();
        rightClicks = rightDoubleClicks = 0;

        mouse::Gesture (slider, knobCentre, mouse::right).dragBy (0.0f, -80.0f).dragBy (40.0f, -120.0f).release();
        mouse::doubleClick (slider, knobCentre, mouse::right);

        EXPECT_DOUBLE_EQ (slider.getValue(), 30.0);
        EXPECT_FALSE (log.touched (param ("spread")));
        // One count from the drag gesture and two from the double click make 3: a right press
        // counts as a click even when the mouse then moves.
        EXPECT_EQ (rightClicks, 3);
        EXPECT_EQ (rightDoubleClicks, 1);
    }
}

TEST_F (RightClickSliderTest, LeftDragIsOneHostGesture)
{
    attach ("spread");
    log.clear();

    mouse::Gesture (slider, knobCentre, mouse::left).dragBy (0.0f, -20.0f).dragBy (0.0f, -60.0f).release();

    EXPECT_GT (slider.getValue(), 50.0);
    EXPECT_EQ (log.gesturesOf (param ("spread")), 1);
    EXPECT_FALSE (log.valuesOf (param ("spread")).empty());
    EXPECT_TRUE (log.cleanGestures (param ("spread")));
}

// The result is start + pixels / 250 * 100, clamped to the range. For instance, 125 pixels from 50
// add 50 and reach 100, and 2.4 pixels count as 2, which adds 0.8.
TEST_F (RightClickSliderTest, HorizontalDragCountsOnlyTheDistanceDragged)
{
    struct Case
    {
        const char* what;
        double start;
        float pressX;
        std::vector<float> drags;
        double expected;
    };

    // The bar is 200 wide while the span is 250, so a drag scaled by the bar's width would give a
    // wrong value. The stock bar style also snaps to the mouse: a press at x = 190 would land near
    // 95, not at the 50 the first case demands.
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setSize (200, 20);
    slider.setRange (0.0, 100.0);
    slider.horizontalDragPixels = 250.0;

    for (const auto& c : std::initializer_list<Case> {
             { "a press never jumps to the click", 50.0, 190.0f, {}, 50.0 },
             { "the whole span covers the range", 0.0, 10.0f, { 250.0f }, 100.0 },
             { "half the span from the middle reaches the end", 50.0, 100.0f, { 125.0f }, 100.0 },
             { "further stays at the end", 50.0, 100.0f, { 125.0f, 200.0f }, 100.0 },
             { "leftward to the start", 50.0, 100.0f, { -60.0f, -125.0f }, 0.0 },
             { "whole pixels only", 50.0, 100.0f, { 2.4f }, 50.8 },
         })
    {
        SCOPED_TRACE (c.what);
        slider.setValue (c.start, juce::dontSendNotification);
        mouse::Gesture g (slider, { c.pressX, 10.0f }, mouse::left);

        for (auto dx : c.drags)
            g.dragBy (dx, 0.0f);

        g.release();
        EXPECT_NEAR (slider.getValue(), c.expected, 1.0e-9);
    }
}

TEST_F (RightClickSliderTest, HorizontalDragOfABarIsOneHostGestureWithoutAJump)
{
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setSize (200, 20);
    slider.horizontalDragPixels = 250.0;
    attach ("mxS1Amt");
    // The synchronous notification pushes 0 through the attachment before the log is cleared, so
    // this write cannot be mistaken for part of the drag.
    slider.setValue (0.0, juce::sendNotificationSync);
    log.clear();

    mouse::Gesture (slider, { 180.0f, 10.0f }, mouse::left).dragBy (25.0f, 0.0f).release();

    const auto values = log.valuesOf (param ("mxS1Amt"));
    // Exactly one value: the press and the release write nothing, and the single move writes once.
    // 25 of 250 pixels is a tenth of the travel, so the expected 20 corresponds to a parameter
    // range 200 wide.
    ASSERT_EQ (values.size(), 1u);
    EXPECT_NEAR (param ("mxS1Amt").convertFrom0to1 (values.front()), 20.0f, 1.0e-3f);
    EXPECT_TRUE (log.cleanGestures (param ("mxS1Amt")));
}

TEST_F (RightClickSliderTest, DisabledSliderIgnoresLeftDragsInEveryMode)
{
    slider.setRange (0.0, 100.0);

    for (double pixels : { 0.0, 250.0 })
    {
        SCOPED_TRACE (pixels);
        slider.horizontalDragPixels = pixels;
        slider.setValue (40.0, juce::dontSendNotification);
        slider.setEnabled (false);
        // The drag moves along both axes, so it would change an enabled slider in the vertical
        // mode as well as in the horizontal one.
        mouse::Gesture (slider, knobCentre, mouse::left).dragBy (100.0f, -100.0f).release();
        EXPECT_DOUBLE_EQ (slider.getValue(), 40.0);
        slider.setEnabled (true);
    }
}

TEST_F (RightClickSliderTest, WheelGoesToTheParentWhenAskedAndIsOtherwiseOneGesture)
{
    struct WheelCounter : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    } parent;

    parent.addAndMakeVisible (slider);
    attach ("spread");
    log.clear();

    slider.wheelPassesToParent = true;
    mouse::wheel (slider, knobCentre, 0.5f);
    EXPECT_EQ (parent.wheels, 1);
    EXPECT_DOUBLE_EQ (slider.getValue(), 50.0);
    EXPECT_FALSE (log.touched (param ("spread")));

    slider.wheelPassesToParent = false;
    mouse::wheel (slider, knobCentre, 0.5f);
    EXPECT_EQ (parent.wheels, 1);
    EXPECT_GT (slider.getValue(), 50.0);
    EXPECT_EQ (log.gesturesOf (param ("spread")), 1);
    EXPECT_TRUE (log.cleanGestures (param ("spread")));
}

TEST_F (RightClickSliderTest, RightPressStartsThePulseOnlyWhenAsked)
{
    mouse::click (slider, knobCentre, mouse::right);
    EXPECT_FALSE (slider.isPulseActive());

    slider.pulseOnRightClick = true;
    mouse::click (slider, knobCentre, mouse::right);
    EXPECT_TRUE (slider.isPulseActive());
    EXPECT_EQ (rightClicks, 2);
}

// The pulse is a disc round the knob, or for a centre-zero bar a glow round its track.
TEST_F (RightClickSliderTest, PulseIsADiscRoundTheKnobOrAGlowRoundABipolarBar)
{
    BlankSliders blank;
    slider.setLookAndFeel (&blank);
    slider.setRange (0.0, 100.0);
    slider.startPulse();
    juce::Thread::sleep (60);   // about a tenth of the pulse: the first wave only, a small glow
    const auto knob = snapshot::of (slider);

    // The same slider becomes the centre-zero bar through this property and the bar style. The
    // pulse is started afresh so that both pictures catch it at about the same age.
    slider.getProperties().set ("bipolarFill", true);
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.startPulse();
    juce::Thread::sleep (60);
    const auto bar = snapshot::of (slider);
    // The look-and-feel is a local and the slider outlives it, so it has to be detached before the
    // test ends.
    slider.setLookAndFeel (nullptr);
    snapshot::keep (knob, "pulse-knob");
    snapshot::keep (bar, "pulse-bar");

    // (50, 75) lies inside the disc but far from the bar's track; (5, 50) on the track's end but
    // outside the disc.
    EXPECT_GT (snapshot::pixel (knob, 50, 75).getAlpha(), 8);
    EXPECT_EQ (snapshot::pixel (knob, 5, 50).getAlpha(), 0);
    EXPECT_GT (snapshot::pixel (bar, 5, 50).getAlpha(), 8);
    EXPECT_EQ (snapshot::pixel (bar, 50, 75).getAlpha(), 0);
}

TEST (SliderPulse, RunsForItsDurationAndDrawsWavesWhileRunning)
{
    SliderPulse pulse;
    pulse.start (1000.0);
    // The end is exclusive: one millisecond before the full duration the pulse still runs, at
    // exactly the duration it has stopped. Passing the times in by hand keeps this check
    // independent of the real clock.
    EXPECT_TRUE (pulse.tick (1000.0 + SliderPulse::durationMs - 1.0));
    EXPECT_FALSE (pulse.tick (1000.0 + SliderPulse::durationMs));

    // At half time the leading wave has faded to half, the second one (0.2 behind) less so;
    // their discs add up at the centre.
    pulse.start (0.0);
    juce::Image image (juce::Image::ARGB, knobSize, knobSize, true);
    {
        juce::Graphics g (image);
        pulse.paintRing (g, { 0, 0, knobSize, knobSize }, SliderPulse::durationMs / 2.0);
    }
    // A wave's alpha is 0.22 of full, times what is left of its life: 0.5 for the leader gives 28,
    // and 0.7 for the follower gives 39. Laid over each other they make 28 + 39 * 227 / 255, about
    // 62, not the plain sum of 67.
    const int single = juce::roundToInt (255.0 * 0.5 * 0.22);
    const int second = juce::roundToInt (255.0 * 0.7 * 0.22);
    EXPECT_NEAR (image.getPixelAt (50, 50).getAlpha(), single + second * (255 - single) / 255, 3);
    // the leading wave reaches (1.15 * 0.5 + 0.7) * 42.5 = 54 pixels, the second 44
    EXPECT_GT (image.getPixelAt (50 + 48, 50).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (99, 99).getAlpha(), 0);
}

// --- AnchorDragSlider --------------------------------------------------------------------------

class AnchorDragSliderTest : public ProcessorFixture
{
protected:
    AnchorDragSliderTest()
    {
        setUpKnob (slider);
        slider.onRightPress = [this] { calls.push_back ("right press"); };
        slider.onRightRelease = [this] { calls.push_back ("right release"); };
        slider.onRightDoubleClick = [this] { calls.push_back ("right double"); };
        slider.onMiddlePress = [this] { calls.push_back ("middle press"); };
        slider.onMiddleRelease = [this] { calls.push_back ("middle release"); };
        slider.onRightDrag = [this] (float d) { rightDeltas.push_back (d); };
        slider.onMiddleDrag = [this] (float d) { middleDeltas.push_back (d); };
    }

    AnchorDragSlider slider;
    std::vector<std::string> calls;
    std::vector<float> rightDeltas, middleDeltas;
};

TEST_F (AnchorDragSliderTest, RightDoubleClickIsAPressAndReleaseThenTheDoubleClick)
{
    mouse::doubleClick (slider, knobCentre, mouse::right);

    EXPECT_EQ (calls, (std::vector<std::string> { "right press", "right release", "right double" }));
    EXPECT_TRUE (slider.isPulseActive());
    EXPECT_EQ (slider.getGestureMode(), AnchorDragSlider::GestureMode::none);
}

TEST_F (AnchorDragSliderTest, SecondClickOfARightDoubleClickIgnoresDrags)
{
    mouse::click (slider, knobCentre, mouse::right);
    // The trailing 2 is the click count, which makes this press the second of a double click. Its
    // 50 pixels of travel would otherwise be reported as 0.2.
    mouse::Gesture (slider, knobCentre, mouse::right, 2).dragBy (0.0f, -50.0f).release();

    EXPECT_TRUE (rightDeltas.empty());
    EXPECT_EQ (calls.back(), "right double");
}

// Each move reports the change since the previous one, upward positive, divided by 250 pixels.
// Going to 50 above the press gives 50 / 250 = 0.2; coming back to 25 above it gives -25 / 250 =
// -0.1. Ctrl divides by a further five, so 50 pixels give 0.04.
TEST_F (AnchorDragSliderTest, RightAndMiddleDragsReportUpwardTravelInDragExtents)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys buttons;
        std::vector<float> ys;
        std::vector<float> rightExpected, middleExpected;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "right, up 50 then down 25", mouse::right, { -50.0f, -25.0f }, { 0.2f, -0.1f }, {} },
             { "middle, up 125", mouse::middle, { -125.0f }, {}, { 0.5f } },
             { "Ctrl makes it five times finer", mouse::withCtrl (mouse::right), { -50.0f }, { 0.04f }, {} },
         })
    {
        SCOPED_TRACE (c.what);
        rightDeltas.clear();
        middleDeltas.clear();
        mouse::Gesture g (slider, knobCentre, c.buttons);

        for (auto dy : c.ys)
            g.dragBy (0.0f, dy);

        g.release();
        ASSERT_EQ (rightDeltas.size(), c.rightExpected.size());
        ASSERT_EQ (middleDeltas.size(), c.middleExpected.size());

        for (size_t i = 0; i < rightDeltas.size(); ++i)
            EXPECT_NEAR (rightDeltas[i], c.rightExpected[i], 1.0e-6f);

        for (size_t i = 0; i < middleDeltas.size(); ++i)
            EXPECT_NEAR (middleDeltas[i], c.middleExpected[i], 1.0e-6f);
    }

    // The call list is not cleared inside the loop, so it holds one press and one release for each
    // of the three cases, and the moves added nothing to it.
    EXPECT_EQ (calls, (std::vector<std::string> { "right press", "right release", "middle press", "middle release", "right press",
                                                  "right release" }));
}

TEST_F (AnchorDragSliderTest, OnlyTheLeftButtonMovesItsOwnParameter)
{
    juce::SliderParameterAttachment attachment (param ("delay"), slider);
    log.clear();

    mouse::Gesture (slider, knobCentre, mouse::right).dragBy (0.0f, -60.0f).release();
    mouse::Gesture (slider, knobCentre, mouse::middle).dragBy (0.0f, -60.0f).release();
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
    EXPECT_FALSE (log.touched (param ("delay")));

    mouse::Gesture (slider, knobCentre, mouse::left).dragBy (0.0f, -60.0f).release();
    EXPECT_GT (slider.getValue(), 0.0);
    EXPECT_EQ (log.gesturesOf (param ("delay")), 1);
    EXPECT_TRUE (log.cleanGestures (param ("delay")));
}

// Wheel travel is collected until it makes up whole steps of 0.1, and the rest is kept. A delta of
// 0.25 gives two steps and leaves 0.05; 0.09 gives none and stays whole. Reversal flips the sign
// of steps and remainder alike, while Ctrl shrinks the reported step from 0.025 to 0.005 without
// changing how much travel a step takes.
TEST_F (AnchorDragSliderTest, WheelStepsAccumulate)
{
    struct Case
    {
        const char* what;
        float delta;
        bool reversed;
        juce::ModifierKeys mods;
        std::vector<float> steps;
        float remainder;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "two steps, about 0.05 left", 0.25f, false, mouse::none, { 0.025f, 0.025f }, 0.05f },
             { "reversed: two steps down", 0.25f, true, mouse::none, { -0.025f, -0.025f }, -0.05f },
             { "Ctrl: finer steps", 0.25f, false, mouse::withCtrl (mouse::none), { 0.005f, 0.005f }, 0.05f },
             { "too little for a step", 0.09f, false, mouse::none, {}, 0.09f },
         })
    {
        SCOPED_TRACE (c.what);
        // A new slider for each case starts with an empty accumulator, so one case's remainder
        // cannot leak into the next.
        AnchorDragSlider s;
        setUpKnob (s);
        std::vector<float> steps;
        s.onWheelStep = [&] (float step) { steps.push_back (step); };
        mouse::wheel (s, knobCentre, c.delta, c.reversed, c.mods);

        ASSERT_EQ (steps.size(), c.steps.size());

        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_NEAR (steps[i], c.steps[i], 1.0e-7f);

        EXPECT_NEAR (s.getWheelAccumulator(), c.remainder, 1.0e-6f);
        // With a step callback set, the wheel is only reported and the slider's own value stays
        // put.
        EXPECT_DOUBLE_EQ (s.getValue(), 0.0);
    }
}

TEST_F (AnchorDragSliderTest, WheelWithoutAStepCallbackMovesTheValueAsOneGesture)
{
    juce::SliderParameterAttachment attachment (param ("delay"), slider);
    log.clear();
    mouse::wheel (slider, knobCentre, 0.5f);

    EXPECT_GT (slider.getValue(), 0.0);
    EXPECT_EQ (log.gesturesOf (param ("delay")), 1);
    EXPECT_TRUE (log.cleanGestures (param ("delay")));
}

TEST_F (AnchorDragSliderTest, TypedValueMayBeConsumedByTheOwnerAndTheReadoutMayShowAnother)
{
    slider.setRange (-10.0, 10.0);
    slider.setNumDecimalPlacesToDisplay (2);
    slider.setTextValueSuffix (" ms");
    slider.setValue (3.0);

    double offered = 0.0;
    bool consume = true;
    slider.onTextValueEntered = [&] (double typed)
    {
        offered = typed;
        return consume;
    };

    // When the owner consumes the typed 4, the conversion returns the current value 3, so the
    // slider does not move. When it declines, the parsed number comes back.
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("4"), 3.0);
    EXPECT_DOUBLE_EQ (offered, 4.0);
    consume = false;
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("4"), 4.0);

    EXPECT_EQ (slider.getTextFromValue (3.0), "3.00 ms");
    // The override replaces only the number: decimals and suffix are still applied, and the 3.0
    // passed in is ignored.
    slider.displayOverrideActive = true;
    slider.displayOverrideValue = 6.5;
    EXPECT_EQ (slider.getTextFromValue (3.0), "6.50 ms");
}

// --- CyclicEncoder -----------------------------------------------------------------------------

class CyclicEncoderTest : public ProcessorFixture
{
protected:
    CyclicEncoderTest()
    {
        encoder.setSize (60, 60);
        encoder.setRange (0.0, 100.0);
    }

    void dragFrom (double start, std::initializer_list<float> dys)
    {
        encoder.setValue (start, juce::sendNotificationSync);
        mouse::Gesture g (encoder, { 30.0f, 30.0f }, mouse::left);

        for (auto dy : dys)
            g.dragBy (0.0f, dy);

        g.release();
    }

    CyclicEncoder encoder;
};

// The full range of 100 takes 220 pixels, upward being positive. 55 pixels are 25 units: 90 + 25 =
// 115 wraps to 15, and 10 - 25 = -15 wraps to 85. In the fourth case the first move passes the
// wrap, yet the return to 22 pixels gives 20 + 10 = 30, since the value is worked out from the
// press. 10.6 pixels count as 11, which is 5 units.
TEST_F (CyclicEncoderTest, VerticalDragWrapsRoundTheRange)
{
    struct Case
    {
        const char* what;
        double start;
        std::initializer_list<float> dys;
        double expected;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "up 55 from 90 wraps to 15", 90.0, { -55.0f }, 15.0 },
             { "down 55 from 10 wraps to 85", 10.0, { 55.0f }, 85.0 },
             { "a whole turn comes back", 40.0, { -220.0f }, 40.0 },
             { "only the distance from the press counts", 20.0, { -300.0f, -22.0f }, 30.0 },
             { "whole pixels only", 50.0, { -10.6f }, 55.0 },
         })
    {
        SCOPED_TRACE (c.what);
        dragFrom (c.start, c.dys);
        EXPECT_NEAR (encoder.getValue(), c.expected, 1.0e-9);
    }
}

TEST_F (CyclicEncoderTest, DragThroughTheWrapIsOneHostGesture)
{
    juce::SliderParameterAttachment attachment (param ("formula"), encoder);
    setPlain ("formula", 90.0f);
    log.clear();

    // The first move stops at about 99.1, the second crosses the end and lands on 115 - 100 = 15.
    // The jump from high to low must not split the host gesture in two.
    mouse::Gesture (encoder, { 30.0f, 30.0f }, mouse::left).dragBy (0.0f, -20.0f).dragBy (0.0f, -55.0f).release();

    EXPECT_NEAR (encoder.getValue(), 15.0, 1.0e-3);
    EXPECT_NEAR (plain ("formula"), 15.0f, 1.0e-3f);
    EXPECT_EQ (log.gesturesOf (param ("formula")), 1);
    EXPECT_TRUE (log.cleanGestures (param ("formula")));
}

TEST_F (CyclicEncoderTest, EmptyRangeOrDisabledKnobStaysPut)
{
    encoder.setValue (40.0);
    encoder.setEnabled (false);
    dragFrom (40.0, { -55.0f });
    EXPECT_DOUBLE_EQ (encoder.getValue(), 40.0);

    encoder.setEnabled (true);
    // A range without length has nothing to wrap round; a remainder taken by its length would not
    // be a number, so the value has to stay at 5.
    encoder.setRange (5.0, 5.0);
    dragFrom (5.0, { -55.0f });
    EXPECT_DOUBLE_EQ (encoder.getValue(), 5.0);
}
