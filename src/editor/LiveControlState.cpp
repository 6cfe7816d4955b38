/*
 * Eases opacity, glow and label levels a little on each timer tick, follows the engine's live
 * delay, and handles the editing of the delay sweep. All sweep edits end in refreshSweep, which
 * derives the ends, centre and width from delay and anchor and passes them to the knob and its
 * label according to sweepReadoutMode. setAnchor and moveSweepBy open no gesture themselves; their
 * callers bracket them with beginSweepGesture and endSweepGesture, using the same withDelay value
 * in both. buildDimGroups has to run after the controls are built and before the first tick.
 */
#include "editor/OrvaneAudioProcessorEditor.h"

// The look of the controls kept in step with the parameters and the engine on every tick, and
// the delay knob as a two-value control: the delay and the LFO anchor at the sweep's other end.
#include "editor/Easing.h"
#include "look/ComponentProperties.h"
#include "look/Palette.h"

#include <cmath>

namespace
{
constexpr float dimmedLevel = 0.38f;
constexpr float changeThreshold = 0.002f;     // glows, marks and label levels move by more than this
constexpr float notchGlowExponent = 0.42f;
constexpr int maxNotches = 36;
constexpr int shiftModeSync = 2;
constexpr int liveMissTicks = 3;              // ticks without a live value before the sweep stops being live
constexpr double wheelReadoutMs = 900.0;
constexpr float accentTowardWhite = 0.42f;
constexpr float offBelow = 0.05f;
constexpr float zeroBelow = 0.001f;

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

// Levels of 0.600 and 0.601 both give 153 and so count as the same opacity.
int alphaByte (float alpha) { return juce::roundToInt (alpha * 255.0f); }
} // namespace

// --- dimming --------------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::buildDimGroups()
{
    // Each test reads its parameter when it is called, so a group follows the value without a
    // listener of its own.
    const auto below = [this] (const char* id, float threshold) { return [this, id, threshold] { return plainValue (id) < threshold; }; };
    // Takes the magnitude, so a signed value dims around its middle: -0.03 counts as off, -0.2
    // does not.
    const auto nearZero = [this] (const char* id) { return [this, id] { return std::abs (plainValue (id)) < offBelow; }; };

    notchGroup = { { &centerKnob, &spreadKnob, &formulaEncoder, &centerLabel, &spreadLabel, &formulaLabel, formulaDisplay.get() },
                   [this] { return static_cast<int> (plainValue ("notches")) == 0; } };
    shifterGroup = { { &shiftKnob, &shiftRatioKnob, &shiftLabel }, below ("fsShiftOn", 0.5f) };

    laterGroups = {
        { { &shiftMultKnob, &lrLabel }, below ("fsShiftOn", 0.5f) },
        { { &delayKnob, &delayLabel },
          [this] { return std::abs (plainValue ("delay")) < zeroBelow && std::abs (plainValue ("lfoAnchor")) < zeroBelow; } },
        { { &shiftWidthKnob, &stereoLabel }, below ("fsWidth", offBelow) },
        { { &shiftFeedbackKnob, &feedbackLabel }, below ("fsFeedback", offBelow) },
        { { &globalFeedbackKnob, &matrixFeedbackLabel }, below ("fbGlobal", offBelow) },
        { { &delayStereoKnob, &delayStereoLabel }, nearZero ("dlyStereo") },
        { { &lfoRateKnob, &lfoRatioKnob, &lfoLabel },
          [this]
          {
              // In sync mode a ratio value of 0 is what counts as off, and lfoOn is not consulted.
              if (static_cast<int> (plainValue ("fsShiftMode")) == shiftModeSync)
                  return static_cast<int> (plainValue ("lfoRatio")) == 0;

              return plainValue ("lfoOn") < 0.5f;
          } },
    };
}

// The framework keeps opacity as a byte, so a member is touched only when that byte changes.
void OrvaneAudioProcessorEditor::easeGroup (DimGroup& group)
{
    // A settled group stops here, without visiting its members.
    if (! orvane::easeToward (group.level, group.dimmed() ? dimmedLevel : 1.0f))
        return;

    for (auto* member : group.members)
        if (alphaByte (member->getAlpha()) != alphaByte (group.level))
            member->setAlpha (group.level);
}

// --- the timer's control states -------------------------------------------------------------

void OrvaneAudioProcessorEditor::updateControlStates()
{
    const int notches = static_cast<int> (plainValue ("notches"));

    easeGroup (notchGroup);
    updateNotchLabel (notches);
    updateNotchGlow (notches);
    easeGroup (shifterGroup);
    updateLfoMark();

    // A wheel has no release event to end its readout, so the width stays until a deadline that
    // each further step pushes back.
    if (sweepReadoutMode == sweepWheel && nowMs() > sweepModeDeadlineMs)
    {
        sweepReadoutMode = sweepNormal;
        refreshSweep();
    }

    for (auto& group : laterGroups)
        easeGroup (group);
}

void OrvaneAudioProcessorEditor::updateNotchLabel (int notches)
{
    // The levels ease on every tick, but the slider gets a copy only once it lags by more than the
    // threshold. Comparing with the slider's own value lets small steps add up instead of getting
    // lost.
    orvane::easeToward (pluralLevel, notches == 1 ? 0.0f : 1.0f);
    orvane::easeToward (labelLevel, notches == 0 ? dimmedLevel : 1.0f);

    // the slider repaints itself when a copy moves
    if (std::abs (notchSlider->getPluralAmount() - pluralLevel) > changeThreshold)
        notchSlider->setPluralAmount (pluralLevel);

    if (std::abs (notchSlider->getLabelAlpha() - labelLevel) > changeThreshold)
        notchSlider->setLabelAlpha (labelLevel);
}

void OrvaneAudioProcessorEditor::updateNotchGlow (int notches)
{
    // An exponent below 1 lifts low counts: 9 notches of 36 give 0.25, which becomes about 0.56.
    // Zero notches still give 0.
    const auto glow = std::pow (juce::jlimit (0.0f, 1.0f, static_cast<float> (notches) / static_cast<float> (maxNotches)), notchGlowExponent);

    if (std::abs (glow - lastNotchGlow) <= changeThreshold)
        return;

    // Stored only when the glow is passed on, so slow changes are measured against what the knobs
    // last received.
    lastNotchGlow = glow;

    for (auto* knob : std::initializer_list<juce::Component*> { &centerKnob, &spreadKnob, &formulaEncoder })
    {
        knob->getProperties().set (orvane::props::notchGlow, glow);
        knob->repaint();
    }
}

void OrvaneAudioProcessorEditor::updateLfoMark()
{
    const auto live = processor.analysis().liveDelayMs.load (std::memory_order_relaxed);
    // NaN means there is no live delay at the moment. It becomes -1, which cannot be mistaken for
    // a position, since those lie in 0..1.
    const auto mark = std::isnan (live) ? -1.0f : static_cast<float> (delayToNormal (live));

    if (std::abs (mark - lastLfoMark) > changeThreshold || ((mark < 0.0f) != (lastLfoMark < 0.0f)))
    {
        lastLfoMark = mark;
        delayKnob.getProperties().set (orvane::props::lfoMark, mark);
        delayKnob.repaint();
    }

    // One valid value makes the sweep live at once, but losing it takes three misses in a row: the
    // first two keep the state and the third ends it. This stops the label from flickering over a
    // brief gap.
    liveMissCount = mark >= 0.0f ? 0 : liveMissCount + 1;
    const bool isLive = mark >= 0.0f || (sweepIsLive && liveMissCount < liveMissTicks);

    if (isLive != sweepIsLive)
    {
        sweepIsLive = isLive;
        refreshSweep();
    }
}

// --- the delay sweep ------------------------------------------------------------------------

double OrvaneAudioProcessorEditor::delayToNormal (double ms) const
{
    if (auto* p = parameter ("delay"))
    {
        const auto& range = p->getNormalisableRange();
        // Snapping comes first, so that convertTo0to1 receives a value the range accepts.
        return range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (ms)));
    }

    return 0.0;
}

double OrvaneAudioProcessorEditor::delayFromNormal (double normal) const
{
    if (auto* p = parameter ("delay"))
    {
        const auto& range = p->getNormalisableRange();
        // Snaps after converting, so going to normalised and back can land on a neighbouring step
        // when the range has one.
        return range.snapToLegalValue (range.convertFrom0to1 (static_cast<float> (normal)));
    }

    return 0.0;
}

void OrvaneAudioProcessorEditor::refreshSweep()
{
    auto* delay = parameter ("delay");

    if (delay == nullptr)
        return;

    const auto& range = delay->getNormalisableRange();
    const double a = plainValue ("lfoAnchor");
    // The delay is read from the knob, not the parameter, so a caller that writes the parameter
    // relies on the attachment having moved the knob already.
    const double v = delayKnob.getValue();
    const bool bip = plainValue ("lfoBipolar") > 0.5f;
    // In bipolar mode the delay is mirrored around the anchor: a = 10 and v = 14 give the other
    // end 6, centre 10 and width 8. Otherwise the anchor is itself the other end, giving centre 12
    // and width 4. The mirrored end is held inside the range, so the width shrinks near a limit
    // while the centre stays on the anchor.
    const double other = bip ? juce::jlimit<double> (range.start, range.end, 2.0 * a - v) : a;
    const double centre = bip ? a : (a + v) / 2.0;
    const double lo = juce::jmin (v, other), hi = juce::jmax (v, other);

    const auto& p = orvane::palette();
    juce::String label = "DELAY (ms)";
    juce::Colour colour = p.T4;
    // Left empty, the knob shows its own value; otherwise this number replaces it in the readout.
    std::optional<double> shown;

    switch (sweepReadoutMode)
    {
        // A left drag edits the knob's own value, so it needs no override, only another colour
        // and, with a live sweep, another name.
        case sweepLeftDrag:
            if (sweepIsLive)
                label = "END (ms)";
            colour = p.accentA.interpolatedWith (orvane::Palette::white, accentTowardWhite);
            break;
        case sweepRightDrag:
            label = bip ? "CENTER (ms)" : "START (ms)";
            shown = a;
            colour = p.accentB.interpolatedWith (orvane::Palette::white, accentTowardWhite);
            break;
        case sweepMiddleDrag:
            label = "CENTER (ms)";
            shown = centre;
            break;
        case sweepWheel:
            label = "WIDTH (ms)";
            shown = hi - lo;
            break;
        default:
            if (sweepIsLive)
            {
                label = "CENTER (ms)";
                shown = centre;
            }
            break;
    }

    auto& props = delayKnob.getProperties();
    props.set (orvane::props::sweepLo, delayToNormal (lo));
    props.set (orvane::props::sweepHi, delayToNormal (hi));
    props.set (orvane::props::sweepA, delayToNormal (a));
    props.set (orvane::props::sweepB, delayToNormal (v));
    props.set (orvane::props::sweepBip, bip);
    props.set (orvane::props::sweepLive, sweepIsLive);

    const bool overrideOn = shown.has_value();
    const double overrideValue = shown.value_or (0.0);

    // The number is compared only while the override is on, because it has no effect otherwise.
    if (overrideOn != delayKnob.displayOverrideActive || (overrideOn && overrideValue != delayKnob.displayOverrideValue))
    {
        delayKnob.displayOverrideActive = overrideOn;
        delayKnob.displayOverrideValue = overrideValue;
        delayKnob.updateText();
    }

    delayKnob.repaint();

    if (delayLabel.getText() != label)
        delayLabel.setText (label, juce::dontSendNotification);

    delayLabel.setColour (juce::Label::textColourId, colour);
}

void OrvaneAudioProcessorEditor::setAnchor (double ms)
{
    if (auto* anchor = parameter ("lfoAnchor"))
        if (const auto normal = anchor->convertTo0to1 (static_cast<float> (ms)); normal != anchor->getValue())
            anchor->setValueNotifyingHost (normal);
}

void OrvaneAudioProcessorEditor::beginSweepGesture (bool withDelay)
{
    if (auto* anchor = parameter ("lfoAnchor"))
        anchor->beginChangeGesture();

    // The matching end call must pass the same withDelay, or the delay's gesture is left open or
    // closed without having begun.
    if (auto* delay = parameter ("delay"); delay != nullptr && withDelay)
        delay->beginChangeGesture();
}

void OrvaneAudioProcessorEditor::endSweepGesture (bool withDelay)
{
    if (auto* anchor = parameter ("lfoAnchor"))
        anchor->endChangeGesture();

    if (auto* delay = parameter ("delay"); delay != nullptr && withDelay)
        delay->endChangeGesture();
}

// Moves delay and anchor together, as far as both stay inside the range.
void OrvaneAudioProcessorEditor::moveSweepBy (double ms)
{
    auto* delay = parameter ("delay");

    if (delay == nullptr)
        return;

    const auto& range = delay->getNormalisableRange();
    const double a = plainValue ("lfoAnchor");
    const double v = delayKnob.getValue();
    // The shared offset is limited, not each value, so the distance between the two survives. With
    // a range of 0 to 100, v = 90, a = 70 and ms = 20, the upper limit is 100 - 90, so both move
    // by 10.
    const double k = juce::jlimit<double> (range.start - juce::jmin (v, a), range.end - juce::jmax (v, a), ms);

    setAnchor (a + k);
    delay->setValueNotifyingHost (static_cast<float> (delayToNormal (v + k)));
    refreshSweep();
}

// A wheel step widens (s > 0) or narrows the sweep, in normalised units of the delay range.
void OrvaneAudioProcessorEditor::wheelSweep (float s)
{
    auto* delay = parameter ("delay");

    if (delay == nullptr)
        return;

    // h is the anchor and o the delay, both normalised; t and u are the places they will move to.
    const double h = delayToNormal (plainValue ("lfoAnchor"));
    const double o = delayToNormal (delayKnob.getValue());
    double u = o, t = h;

    if (plainValue ("lfoBipolar") > 0.5f)
    {
        // Only the delay moves here, because the mirrored end follows by itself. Narrowing stops
        // at the anchor: with h = 0.5, o = 0.52 and s = -0.05 the sum is 0.47, which is held at
        // 0.5.
        const bool upward = o >= h;
        u = o + (upward ? s : -s);

        if (s < 0.0f)
            u = upward ? juce::jmax (h, u) : juce::jmin (h, u);
    }
    else
    {
        // Both ends move by s. With o = 0.3 and h = 0.5, a step of 0.05 gives 0.25 and 0.55.
        const bool below = o <= h;
        u = below ? o - s : o + s;
        t = below ? h + s : h - s;

        if (s < 0.0f)
        {
            // Narrowing stops where the ends meet, so they cannot cross: from 0.3 and 0.5, a step
            // of -0.15 would give 0.45 and 0.35, and both are held at 0.4.
            const double mid = (o + h) / 2.0;
            u = below ? juce::jmin (mid, u) : juce::jmax (mid, u);
            t = below ? juce::jmax (mid, t) : juce::jmin (mid, t);
        }
    }

    t = juce::jlimit (0.0, 1.0, t);
    // Mode and deadline are set before the writes, because a write can reach refreshSweep through
    // the listeners and should find the wheel readout in force.
    sweepReadoutMode = sweepWheel;
    sweepModeDeadlineMs = nowMs() + wheelReadoutMs;

    beginSweepGesture (true);

    // An anchor that has not moved is not passed through milliseconds and back, since the snapping
    // there could shift it.
    if (t != h)
        setAnchor (delayFromNormal (t));

    delay->setValueNotifyingHost (static_cast<float> (juce::jlimit (0.0, 1.0, u)));
    endSweepGesture (true);
    refreshSweep();
}

// While the LFO is live the readout shows the centre, so a typed number moves the centre there.
bool OrvaneAudioProcessorEditor::typeSweepCentre (double ms)
{
    // Returning false tells the knob that the number was not used as a centre.
    if (sweepReadoutMode != sweepNormal || ! sweepIsLive)
        return false;

    const double a = plainValue ("lfoAnchor");
    const double centre = plainValue ("lfoBipolar") > 0.5f ? a : (a + delayKnob.getValue()) / 2.0;

    beginSweepGesture (true);
    // The whole sweep is shifted, so its width is kept: at centre 12, typing 15 moves delay and
    // anchor by 3 each, or by less if one of them meets the end of the range.
    moveSweepBy (ms - centre);
    endSweepGesture (true);
    return true;
}

void OrvaneAudioProcessorEditor::wireDelayKnob()
{
    const auto enterMode = [this] (int mode)
    {
        sweepReadoutMode = mode;
        refreshSweep();
    };

    delayKnob.onValueChange = [this] { refreshSweep(); };
    delayKnob.onDragStart = [enterMode] { enterMode (sweepLeftDrag); };
    delayKnob.onDragEnd = [enterMode] { enterMode (sweepNormal); };

    delayKnob.onRightPress = [this, enterMode]
    {
        // Stored before the gesture opens, so a refresh caused along the way already shows the
        // right readout; enterMode then does the refresh for certain.
        sweepReadoutMode = sweepRightDrag;
        beginSweepGesture (false);
        enterMode (sweepRightDrag);
    };
    delayKnob.onRightDrag = [this] (float d)
    {
        const auto a = delayToNormal (plainValue ("lfoAnchor"));
        // d is added to the anchor as it stands now, so it has to be the movement since the last
        // call, not since the press.
        setAnchor (delayFromNormal (juce::jlimit (0.0, 1.0, a + d)));
        refreshSweep();
    };
    delayKnob.onRightRelease = [this, enterMode]
    {
        endSweepGesture (false);
        enterMode (sweepNormal);
    };
    delayKnob.onRightDoubleClick = [this]
    {
        // The attachment takes plain units, so this puts the anchor at 0 ms as one complete
        // gesture. The pointer is read at click time, as listenToModes fills it in only after this
        // wiring.
        if (anchorListener != nullptr)
            anchorListener->setValueAsCompleteGesture (0.0f);

        refreshSweep();
    };

    delayKnob.onMiddlePress = [this, enterMode]
    {
        sweepReadoutMode = sweepMiddleDrag;
        beginSweepGesture (true);
        enterMode (sweepMiddleDrag);
    };
    delayKnob.onMiddleDrag = [this] (float d)
    {
        const double a = plainValue ("lfoAnchor");
        const double centre = plainValue ("lfoBipolar") > 0.5f ? a : (a + delayKnob.getValue()) / 2.0;
        // The step is applied to the centre in normalised units, so it follows the knob's travel
        // even on a skewed range. Only the resulting difference in milliseconds is handed on.
        moveSweepBy (delayFromNormal (juce::jlimit (0.0, 1.0, delayToNormal (centre) + d)) - centre);
    };
    delayKnob.onMiddleRelease = [this, enterMode]
    {
        endSweepGesture (true);
        enterMode (sweepNormal);
    };

    delayKnob.onWheelStep = [this] (float s) { wheelSweep (s); };
    delayKnob.onTextValueEntered = [this] (double typed) { return typeSweepCentre (typed); };
}
