// The editor's wiring on a real processor: readout texts, mode listeners, the glide link, the
// delay knob's sweep, dimming, hints, and every parameter write as a host gesture.
#include "EditorTestSupport.h"
#include "GestureLog.h"
#include "MouseEvents.h"
#include "editor/HintTracker.h"
#include "look/ComponentProperties.h"

#include <cmath>
#include <limits>

using namespace editortest;

namespace
{
// Not a number in liveDelayMs means that the engine reports no live delay.
constexpr float noLiveValue = std::numeric_limits<float>::quiet_NaN();
// In milliseconds; it absorbs the rounding when a value passes through the parameter's 0 to 1
// range and back.
constexpr double msTolerance = 1.0e-3;

// Adds parameter access in real units and a log of host gestures to the fixture. Setup writes
// through setPlain() are not gestures, so a test clears the log after them and before the action
// it judges.
class WiringTest : public EditorTest
{
protected:
    // The id must exist: the pointer is dereferenced unchecked.
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }
    // The value in the parameter's own units, such as milliseconds, where getValue() gives 0 to 1.
    float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }
    // Notifies listeners as host automation does, so an open editor hears of the change.
    void setPlain (const char* id, float v) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (v)); }

    // Where a delay lies on the knob, 0 to 1. The value is first snapped to what the range allows,
    // as the parameter does, so that both sides of a comparison round alike.
    double normalDelay (double ms)
    {
        const auto& range = param ("delay").getNormalisableRange();
        return range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (ms)));
    }

    // Stands in for the engine's report; the editor picks it up on its next tick.
    void setLive (float ms) { processor.analysis().liveDelayMs.store (ms); }

    // A missing id or a control of another type throws, which fails the test at the lookup.
    template <typename Control>
    static Control& control (OrvaneAudioProcessorEditor& editor, const char* id)
    {
        return dynamic_cast<Control&> (child (editor, id));
    }

    static juce::String text (OrvaneAudioProcessorEditor& editor, const char* id)
    {
        return control<juce::Label> (editor, id).getText();
    }

    // Types into a knob's value box as a user would, ending with Return.
    static void type (juce::Slider& knob, const juce::String& typed)
    {
        // The value box is a label among the slider's children. The synchronous notification makes
        // the slider take the text before this returns.
        for (auto* c : knob.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (c))
                box->setText (typed, juce::sendNotificationSync);
    }

    static void wheel (juce::Component& c, float deltaY)
    {
        // Zeroed first, so that only the vertical movement counts.
        juce::MouseWheelDetails w {};
        w.deltaY = deltaY;
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        c.mouseWheelMove (mouse::event (c, centre, mouse::none, centre), w);
    }

    // No parameter saw a value outside a gesture or a gesture left open.
    ::testing::AssertionResult everyWriteInAGesture() const
    {
        // Stops at the first parameter with a stray write or an open gesture and adds its name to
        // the message.
        for (auto* p : processor.getParameters())
            if (auto result = log.cleanGestures (*p); ! result)
                return result << " (" << p->getName (64).toStdString() << ")";

        return ::testing::AssertionSuccess();
    }

    // Constructed after the inherited processor and destroyed before it, so the log doesn't
    // outlive what it listens to.
    GestureLog log { processor };
};

using Editor = OrvaneAudioProcessorEditor;
} // namespace

// --- readout texts and modes ----------------------------------------------------------------

TEST_F (WiringTest, ReadoutTextsFollowTheirModes)
{
    Editor editor (processor);
    auto& center = control<juce::Slider> (editor, "centerKnob");
    auto& shift = control<juce::Slider> (editor, "shiftKnob");
    auto& shiftRatio = control<juce::Slider> (editor, "shiftRatioKnob");
    auto& lfoRate = control<juce::Slider> (editor, "lfoRateKnob");
    constexpr int chromatic = 1;

    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> set;
        juce::Slider* knob;
        double value;
        const char* text;
    };

    // The unit is chosen from the value before rounding: 999.6 prints as 1000 but stays in Hz. In
    // shift mode 0 the readout is twenty times the value, so 0.5 gives 10.00, and 0.0002 is small
    // enough to read "Still".
    const Case cases[] {
        { "below 1 kHz, rounded", { { "centerSnapScale", 0 } }, &center, 999.6, "1000 Hz" },
        { "from 1 kHz", { { "centerSnapScale", 0 } }, &center, 1000.0, "1.00 kHz" },
        { "snapped A4", { { "centerSnapScale", chromatic } }, &center, 440.0, "A4" },
        { "snapped C4", { { "centerSnapScale", chromatic } }, &center, 261.63, "C4" },
        { "shift mode 0, still", { { "fsShiftMode", 0 } }, &shift, 0.0002, "Still" },
        { "shift mode 0, twenty times", { { "fsShiftMode", 0 } }, &shift, 0.5, "10.00" },
        { "free shift as it is", { { "fsShiftMode", 1 } }, &shift, 0.5, "0.50" },
        { "shift follows the key", { { "fsKeyFollow", 1 } }, &shift, 0.5, "KEY" },
        { "shifter off", { { "fsShiftOn", 0 } }, &shift, 0.5, "OFF" },
        { "shifter off, ratio", { { "fsShiftOn", 0 } }, &shiftRatio, 3.0, "OFF" },
        { "LFO off", { { "lfoOn", 0 } }, &lfoRate, 0.5, "OFF" },
        { "LFO on", { { "lfoOn", 1 } }, &lfoRate, 0.5, "0.50" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (auto [id, v] : c.set)
            setPlain (id, v);

        // Asks for the text of a given value without moving the knob, so the parameter's own range
        // and steps play no part.
        EXPECT_EQ (c.knob->getTextFromValue (c.value), c.text);

        // These three replace a readout with a fixed word, so one left changed would mask the
        // cases that follow.
        for (auto* id : { "fsKeyFollow", "fsShiftOn", "lfoOn" })
            param (id).setValueNotifyingHost (param (id).getDefaultValue());
    }
}

TEST_F (WiringTest, SyncModeSwapsTheShiftAndLfoKnobsForTheirRatiosAndRelabels)
{
    Editor editor (processor);
    const auto visible = [&] (const char* id) { return child (editor, id).isVisible(); };

    // Mode 2 comes first, so the loop also covers the way back from the ratio knobs. No tick is
    // needed: the change of parameter alone has to swap them.
    for (const auto& [mode, sync] : { std::pair { 2, true }, { 1, false }, { 0, false } })
    {
        SCOPED_TRACE (mode);
        setPlain ("fsShiftMode", static_cast<float> (mode));
        EXPECT_EQ (visible ("shiftKnob"), ! sync);
        EXPECT_EQ (visible ("shiftRatioKnob"), sync);
        EXPECT_EQ (visible ("lfoRateKnob"), ! sync);
        EXPECT_EQ (visible ("lfoRatioKnob"), sync);
        EXPECT_EQ (text (editor, "shiftLabel"), sync ? "SHIFT" : "SHIFT HZ");
        EXPECT_EQ (text (editor, "lfoLabel"), sync ? "LFO" : "LFO HZ");
        EXPECT_EQ (control<orvane::ThreeWaySwitch> (editor, "shiftModeSwitch").getPosition(), mode);
    }
}

TEST_F (WiringTest, LinkedGlideKnobsMoveTogetherOnce)
{
    // Set before the editor opens; the glide knobs have to be visible for the drags below.
    setPlain ("centerKeyFollow", 1.0f);
    Editor editor (processor);
    auto& onset = control<juce::Slider> (editor, "glideOnsetKnob");
    auto& offset = control<juce::Slider> (editor, "glideOffsetKnob");
    ASSERT_TRUE (onset.isVisible() && offset.isVisible());
    const auto centre = onset.getLocalBounds().getCentre().toFloat();

    // Screen coordinates grow downwards, so subtracting 20 drags upwards.
    const auto dragOnset = [&] { mouse::Gesture (onset, centre, mouse::left).dragTo (centre - juce::Point<float> (0.0f, 20.0f)).release(); };

    // unlinked, the other stays
    log.clear();
    dragOnset();
    EXPECT_FALSE (log.touched (param ("glideOffset")));

    // the link's right-click brings the other to this one's value at once
    onset.mouseDown (mouse::event (onset, centre, mouse::right, centre));
    onset.mouseUp (mouse::event (onset, centre, mouse::right, centre));
    EXPECT_EQ (plain ("glideOffset"), plain ("glideOnset"));

    log.clear();
    dragOnset();
    // Equal counts of one show that the linked write isn't echoed: the second knob's change must
    // not write the first again.
    EXPECT_EQ (log.valuesOf (param ("glideOffset")).size(), log.valuesOf (param ("glideOnset")).size());
    EXPECT_EQ (log.valuesOf (param ("glideOffset")).size(), 1u);
    EXPECT_EQ (plain ("glideOffset"), plain ("glideOnset"));
    EXPECT_TRUE (everyWriteInAGesture());
}

// --- the delay sweep ------------------------------------------------------------------------

TEST_F (WiringTest, TheLiveSweepShowsItsBandAndCentre)
{
    struct Case
    {
        const char* what;
        float anchor, delay;
        bool bipolar;
        double lo, hi, readout;
    };

    // Unipolar, the sweep runs between anchor and delay, and the readout is the middle: (2 + 5) /
    // 2 = 3.5. Bipolar, the delay is mirrored about the anchor: 2 x 2 - 5 = -1, with the anchor as
    // the centre. In the last case the mirror, 2 x 8 - 3 = 13, is cut to 10 while the readout
    // stays at 8.
    for (const auto& c : { Case { "unipolar", 2.0f, 5.0f, false, 2.0, 5.0, 3.5 },
                           Case { "bipolar", 2.0f, 5.0f, true, -1.0, 5.0, 2.0 },
                           Case { "bipolar, mirror clamped", 8.0f, 3.0f, true, 3.0, 10.0, 8.0 } })
    {
        SCOPED_TRACE (c.what);
        setPlain ("lfoAnchor", c.anchor);
        setPlain ("delay", c.delay);
        setPlain ("lfoBipolar", c.bipolar ? 1.0f : 0.0f);
        setLive (c.delay);
        Editor editor (processor);
        auto& knob = control<orvane::AnchorDragSlider> (editor, "delayKnob");
        EXPECT_EQ (text (editor, "delayLabel"), "DELAY (ms)");   // not live before the first tick
        tick (editor);

        EXPECT_EQ (text (editor, "delayLabel"), "CENTER (ms)");
        EXPECT_TRUE (knob.displayOverrideActive);
        EXPECT_NEAR (knob.displayOverrideValue, c.readout, msTolerance);
        // The fallbacks lie outside 0 to 1, so a property that was not set can't pass.
        EXPECT_NEAR (orvane::props::number (knob, orvane::props::sweepLo, -1), normalDelay (c.lo), 1.0e-4);
        EXPECT_NEAR (orvane::props::number (knob, orvane::props::sweepHi, -1), normalDelay (c.hi), 1.0e-4);
        // -2 here, because -1 is what the mark holds when nothing is live.
        EXPECT_NEAR (orvane::props::number (knob, orvane::props::lfoMark, -2), normalDelay (c.delay), 1.0e-4);
    }
}

TEST_F (WiringTest, TheSweepStopsBeingLiveOnTheThirdTickWithoutAValue)
{
    setLive (1.0f);
    Editor editor (processor);
    auto& knob = control<orvane::AnchorDragSlider> (editor, "delayKnob");
    // One tick with a value makes the sweep live; what follows is about how it ends.
    tick (editor);
    setLive (noLiveValue);

    // Two ticks without a value are bridged, so a short gap doesn't make the label flicker; the
    // third ends the sweep.
    for (const auto* expected : { "CENTER (ms)", "CENTER (ms)", "DELAY (ms)" })
    {
        tick (editor);
        EXPECT_EQ (text (editor, "delayLabel"), expected);
    }

    EXPECT_FALSE (knob.displayOverrideActive);
    // The fallback of 0 differs from the expected -1, so the mark must have been set and not just
    // be absent.
    EXPECT_EQ (orvane::props::number (knob, orvane::props::lfoMark, 0), -1.0);
}

TEST_F (WiringTest, AMiddleDragMovesBothEndsOnlyAsFarAsTheRangeAllows)
{
    // The delay is 1 ms below the top of 10 and the anchor 2 ms below the delay. Moved up, the
    // pair may gain only 1 ms and ends at 10 and 8, with its distance kept.
    setPlain ("delay", 9.0f);
    setPlain ("lfoAnchor", 7.0f);
    Editor editor (processor);
    auto& knob = control<orvane::AnchorDragSlider> (editor, "delayKnob");
    const auto centre = knob.getLocalBounds().getCentre().toFloat();

    log.clear();
    mouse::Gesture drag (knob, centre, mouse::middle);
    // The press alone switches the label, before any movement.
    EXPECT_EQ (text (editor, "delayLabel"), "CENTER (ms)");
    // The second drag goes far past the limit; the anchor must not creep closer once the delay has
    // stopped.
    drag.dragTo (centre - juce::Point<float> (0.0f, 30.0f)).dragTo (centre - juce::Point<float> (0.0f, 400.0f)).release();

    EXPECT_NEAR (plain ("delay"), 10.0, msTolerance);
    EXPECT_NEAR (plain ("lfoAnchor"), 8.0, msTolerance);
    // Two movements belong to one press, so the host sees one gesture for each of the two
    // parameters.
    EXPECT_EQ (log.gesturesOf (param ("delay")), 1);
    EXPECT_EQ (log.gesturesOf (param ("lfoAnchor")), 1);
    EXPECT_TRUE (everyWriteInAGesture());
    EXPECT_EQ (text (editor, "delayLabel"), "DELAY (ms)");
}

TEST_F (WiringTest, NarrowingWheelStepsMeetAtTheMidpointAndStayThere)
{
    const auto& range = param ("delay").getNormalisableRange();
    // Set as knob positions, 0.02 apart. A narrowing notch would carry the two past each other, so
    // they have to stop at the middle, 0.59.
    setPlain ("delay", range.convertFrom0to1 (0.60f));
    setPlain ("lfoAnchor", range.convertFrom0to1 (0.58f));
    Editor editor (processor);
    auto& knob = control<orvane::AnchorDragSlider> (editor, "delayKnob");

    // The first notch brings them together; the second must leave them there instead of crossing
    // over or drifting.
    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE (step);
        log.clear();
        wheel (knob, -orvane::AnchorDragSlider::wheelNotch);

        EXPECT_NEAR (normalDelay (plain ("delay")), 0.59, 1.0e-3);
        EXPECT_NEAR (normalDelay (plain ("lfoAnchor")), 0.59, 1.0e-3);
        EXPECT_EQ (text (editor, "delayLabel"), "WIDTH (ms)");
        EXPECT_TRUE (everyWriteInAGesture());
    }

    // a widening step moves both apart by a step each
    wheel (knob, orvane::AnchorDragSlider::wheelNotch);
    // Starting from no distance, one step each way leaves two steps between them. The order of the
    // two doesn't matter, hence the absolute value.
    EXPECT_NEAR (std::abs (normalDelay (plain ("delay")) - normalDelay (plain ("lfoAnchor"))), 2.0 * orvane::AnchorDragSlider::wheelStep, 2.0e-3);
}

TEST_F (WiringTest, ATypedValueMovesTheLiveCentreOrElseSetsTheDelay)
{
    for (const bool live : { true, false })
    {
        SCOPED_TRACE (live ? "LFO live" : "LFO off");
        setPlain ("lfoAnchor", 2.0f);
        setPlain ("delay", 5.0f);
        setPlain ("lfoBipolar", 0.0f);
        // The reported 3.0 just makes the sweep live; the centre comes from the two ends, (2 + 5)
        // / 2 = 3.5.
        setLive (live ? 3.0f : noLiveValue);
        Editor editor (processor);
        tick (editor);

        log.clear();
        type (control<juce::Slider> (editor, "delayKnob"), "4");

        // Live, typing 4 moves the centre from 3.5 by 0.5, and both ends go along: 5 to 5.5 and 2
        // to 2.5. Otherwise the typed number is the delay itself and the anchor stays at 2.
        EXPECT_NEAR (plain ("delay"), live ? 5.5 : 4.0, msTolerance);
        EXPECT_NEAR (plain ("lfoAnchor"), live ? 2.5 : 2.0, msTolerance);
        EXPECT_TRUE (log.touched (param ("delay")));
        EXPECT_TRUE (everyWriteInAGesture());
    }
}

// --- host gestures --------------------------------------------------------------------------

TEST_F (WiringTest, EveryControlWritesItsParameterAsAHostGesture)
{
    // Away from zero, so that the reset to 0 below is a visible change.
    setPlain ("lfoAnchor", 3.0f);
    Editor editor (processor);
    const auto centreOf = [] (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); };
    const auto up = juce::Point<float> (0.0f, -40.0f);

    // One user action and the parameter it should write; landsOn is filled in where the exact
    // result matters.
    struct Case
    {
        const char* what;
        const char* id;
        std::function<void()> act;
        std::optional<float> landsOn = {};
    };

    auto& centre = child (editor, "centerKnob");
    auto& delay = child (editor, "delayKnob");
    auto& notches = child (editor, "notchSlider");
    auto& shape = child (editor, "lfoShapeSwitch");
    auto& delayStereo = child (editor, "delayStereoKnob");

    // The cases share one editor and run in order, so each starts from what the earlier ones left:
    // the anchor is reset to 0 first and dragged away from it later.
    const Case cases[] {
        { "a drag", "center", [&] { mouse::Gesture (centre, centreOf (centre), mouse::left).dragTo (centreOf (centre) + up).release(); } },
        { "a right double-click reset", "lfoAnchor", [&]
          {
              // A double-click arrives as two presses, the second with a click count of 2; both
              // are sent, as a real mouse would.
              mouse::Gesture (delay, centreOf (delay), mouse::right).release();
              mouse::Gesture (delay, centreOf (delay), mouse::right, 2).release();
          }, 0.0f },
        { "a wheel step on a plain knob", "spread", [&] { wheel (child (editor, "spreadKnob"), 0.1f); } },
        { "a wheel step on the delay", "delay", [&] { wheel (delay, orvane::AnchorDragSlider::wheelNotch); } },
        { "a typed value", "fsFeedback", [&] { type (control<juce::Slider> (editor, "shiftFeedbackKnob"), "50"); } },
        { "a right drag of the anchor", "lfoAnchor", [&]
          { mouse::Gesture (delay, centreOf (delay), mouse::right).dragTo (centreOf (delay) + up).release(); } },
        { "a drag across the notch bar", "notches", [&]
          {
              const auto at = juce::Point<float> (100.0f, 120.0f);
              mouse::Gesture (notches, at, mouse::left).dragTo (at + juce::Point<float> (60.0f, 0.0f)).release();
          } },
        { "a switch segment", "lfoShape", [&] { click (shape, { 23.0f, 70.0f }); } },
        { "a right-click toggle", "dlyStereoMS", [&] { delayStereo.mouseDown (mouse::event (delayStereo, centreOf (delayStereo), mouse::right, centreOf (delayStereo))); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Compared in the 0 to 1 form, so one check serves parameters of any unit.
        const auto before = param (c.id).getValue();
        log.clear();
        c.act();

        EXPECT_NE (param (c.id).getValue(), before);
        // At least one, as an action made of several events may open more than one gesture.
        EXPECT_GE (log.gesturesOf (param (c.id)), 1);
        EXPECT_FALSE (log.valuesOf (param (c.id)).empty());
        EXPECT_TRUE (everyWriteInAGesture());

        if (c.landsOn)
        {
            EXPECT_EQ (plain (c.id), *c.landsOn);
        }
    }
}

TEST_F (WiringTest, ADoubleClickReturnsTheDelayToZeroAsOneGesture)
{
    setPlain ("delay", 12.0f);
    Editor editor (processor);
    auto& delay = child (editor, "delayKnob");
    const auto at = delay.getLocalBounds().getCentre().toFloat();

    // The first click of the pair comes before the log is cleared, so the count covers the second
    // press and the reset alone.
    mouse::Gesture (delay, at, mouse::left).release();
    log.clear();
    mouse::Gesture (delay, at, mouse::left, 2).doubleClick().release();

    EXPECT_EQ (plain ("delay"), 0.0f);
    // The press and the reset it leads to must share one gesture, not nest a second one inside it.
    EXPECT_EQ (log.gesturesOf (param ("delay")), 1);
    EXPECT_TRUE (everyWriteInAGesture());
}

TEST_F (WiringTest, RightClicksRaiseTheirEngineRequests)
{
    Editor editor (processor);
    auto& requests = processor.requests;

    // Each flag is an atomic in the processor's requests. It is lowered first, so a raised flag
    // can only come from this press, and no release is needed.
    for (const auto& [id, flag] : { std::pair<const char*, std::atomic<bool>*> { "shiftMultKnob", &requests.resyncShifterPhase },
                                    { "shiftWidthKnob", &requests.resetShifterPhase },
                                    { "lfoRateKnob", &requests.resetLfoPhase } })
    {
        SCOPED_TRACE (id);
        auto& knob = child (editor, id);
        const auto at = knob.getLocalBounds().getCentre().toFloat();
        flag->store (false);
        knob.mouseDown (mouse::event (knob, at, mouse::right, at));
        EXPECT_TRUE (flag->load());
    }
}

// --- live state -----------------------------------------------------------------------------

TEST_F (WiringTest, ASwitchedOffSectionDimsTo38PercentIn57Ticks)
{
    setPlain ("notches", 0.0f);
    Editor editor (processor);
    auto& centre = child (editor, "centerKnob");
    auto& formula = child (editor, "formulaLabel");
    // Compared in steps of 1/255, the precision in which a component keeps its alpha.
    const auto byte = [] (juce::Component& c) { return juce::roundToInt (c.getAlpha() * 255.0f); };
    // 0.38 x 255 = 96.9, so 97.
    const int dimmedByte = juce::roundToInt (0.38f * 255.0f);

    EXPECT_EQ (byte (centre), 255);
    // The count fits a fade by 8.5 % of the rest per tick that lands within 0.004, like the
    // slides: of the 0.62 to go, 0.0043 is left after 56 ticks and 0.0039 after 57.
    tick (editor, 56);
    EXPECT_GT (byte (centre), dimmedByte);
    tick (editor);
    EXPECT_EQ (byte (centre), dimmedByte);
    EXPECT_EQ (byte (formula), dimmedByte);
    EXPECT_EQ (byte (child (editor, "notchSlider")), 255);   // not of the group

    // and back within the same time once the notches return
    setPlain ("notches", 12.0f);
    tick (editor, 57);
    EXPECT_EQ (byte (centre), 255);
}

TEST_F (WiringTest, TheNotchCountDrivesTheGlowAndTheSliderLabel)
{
    Editor editor (processor);
    auto& slider = control<orvane::CurvedNotchSlider> (editor, "notchSlider");
    auto& centre = child (editor, "centerKnob");

    // The glow is the count's share of 36 raised to 0.42: 9 / 36 gives about 0.56 and 1 / 36 about
    // 0.22, so low counts still glow visibly. The last number is the label's plural, which is gone
    // at a count of one.
    for (const auto& [n, glow, plural] : { std::tuple { 36, 1.0, 1.0f }, { 9, std::pow (0.25, 0.42), 1.0f }, { 1, std::pow (1.0 / 36.0, 0.42), 0.0f } })
    {
        SCOPED_TRACE (n);
        setPlain ("notches", static_cast<float> (n));
        // The slider follows the parameter at once; the ticks are for the glow and the plural
        // amount.
        EXPECT_EQ (slider.getValue(), n);
        // Enough for the plural amount to come close to its end value, hence the wider tolerance
        // on it.
        tick (editor, 80);
        EXPECT_NEAR (orvane::props::number (centre, orvane::props::notchGlow, -1), glow, 1.0e-4);
        EXPECT_NEAR (slider.getPluralAmount(), plural, 0.005f);
    }
}

// --- hints ----------------------------------------------------------------------------------

TEST_F (WiringTest, OnlyTheNamedGestureAcknowledgesAControlsHint)
{
    processor.presetManager.setIntSetting (orvane::settingKeys::showHints, 1);
    Editor editor (processor);
    auto& display = control<EQDisplay> (editor, "eqDisplay");
    auto& centre = child (editor, "centerKnob");
    const auto at = centre.getLocalBounds().getCentre().toFloat();
    Editor::HintTracker tracker (editor);

    tracker.mouseEnter (mouse::event (centre, at, mouse::none, at));
    // Longer than a control's hint delay, which runs on the clock; the tick after it then shows
    // the hint.
    juce::Thread::sleep (220);
    tick (editor);
    ASSERT_TRUE (display.hintVisible);
    EXPECT_EQ (display.hintText, "RMB: snap Center to notes or a scale");

    // A press counts only for a hint that can be seen, so the fade-in is set by hand.
    display.hintAlpha = 1.0f;
    tracker.mouseDown (mouse::event (centre, at, mouse::left, at));
    // The hint names the right button, so a left press on the same knob leaves it unacknowledged.
    EXPECT_EQ (display.hintAck, 0.0f);
    tracker.mouseDown (mouse::event (centre, at, mouse::right, at));
    EXPECT_EQ (display.hintAck, 1.0f);
}
