/*
 * Connects the editor's knobs, switches and labels with the parameters in both directions. Coming
 * in, listen() makes an attachment whose callback updates controls and flags such as shifterOff,
 * lfoOff and shiftKeyFollow, which the readout lambdas consult when a knob's text is rebuilt.
 * Going out, the gesture callbacks write parameters through attachments or gesture helpers, or
 * raise request flags on the processor. Each listener runs once as it is registered, so the
 * controls it touches must be built by then. Two of the listeners are also remembered by raw
 * pointer, so that later gestures can write through them.
 */
#include "editor/OrvaneAudioProcessorEditor.h"

// What the controls edit beyond their attachments: the readout texts that differ from the
// parameters' own, the mode listeners, the right-click and gesture callbacks with the radial
// snap menus they open, and the glide link.
#include "controls/ParameterGestures.h"
#include "controls/RadialSnapMenu.h"
#include "dsp/ScaleTable.h"
#include "look/ComponentProperties.h"
#include "look/Palette.h"
#include "presets/PresetManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr int shiftModeFree = 0;   // the shift knob reads in twentieths there
constexpr int shiftModeSync = 2;   // the shifter and the LFO follow tempo ratios
constexpr double freeShiftFactor = 20.0;
constexpr double stillBelow = 0.005;
constexpr double kiloHertz = 1000.0;
constexpr int maxNotches = 36;

const juce::StringArray noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

const juce::String offText { "OFF" };

// A scale-snapped frequency as a note name with its octave, A4 = note 69 = 440 Hz.
juce::String noteText (float snappedHz)
{
    // The floor of 1 Hz keeps log2 away from zero and negative input. For 261.63 Hz the logarithm
    // gives -9, so the note is 60, the pitch class 0 and the octave 60 / 12 - 1 = 4, which reads
    // C4.
    const int note = juce::roundToInt (12.0 * std::log2 (juce::jmax (snappedHz, 1.0f) / 440.0) + 69.0);
    // The remainder of a negative number is negative in C++, so 12 is added before a second
    // modulo: note -3 gives -3, then 9, which is a valid index.
    const int pitchClass = ((note % 12) + 12) % 12;
    return noteNames[pitchClass] + juce::String (note / 12 - 1);
}

juce::String hertzText (double hz)
{
    // The unit is chosen before any rounding: 440.4 reads 440 Hz and 1234.0 reads 1.23 kHz.
    if (hz < kiloHertz)
        return juce::String (juce::roundToInt (hz)) + " Hz";

    return juce::String (hz / kiloHertz, 2) + " kHz";
}

bool above (float v, float threshold) noexcept { return v > threshold; }
} // namespace

juce::RangedAudioParameter* OrvaneAudioProcessorEditor::parameter (const char* id) const
{
    return processor.parameters.getParameter (id);
}

// Turns the stored 0..1 value into the parameter's own units. An unknown id gives 0, which a
// caller cannot tell from a real zero.
float OrvaneAudioProcessorEditor::plainValue (const char* id) const
{
    if (auto* p = parameter (id))
        return p->convertFrom0to1 (p->getValue());

    return 0.0f;
}

void OrvaneAudioProcessorEditor::listen (const char* id, std::function<void (float)> onValue)
{
    if (auto* p = parameter (id))
    {
        // The listeners vector owns the attachment, so the callback stays registered until its
        // entry is destroyed.
        listeners.push_back (std::make_unique<juce::ParameterAttachment> (*p, std::move (onValue)));
        // Runs the callback with the current value, so the controls agree with the parameter
        // before it first changes.
        listeners.back()->sendInitialUpdate();
    }
}

// --- readout texts --------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::refreshCenterText()
{
    // A new scale or key leaves the knob's value as it was, so the knob would keep its old text
    // without this call.
    centerKnob.updateText();
    centerKnob.repaint();
}

void OrvaneAudioProcessorEditor::installShiftText (bool timesTwenty)
{
    // OFF wins over KEY, and KEY over the number. The two flags are read on each call, but
    // timesTwenty is captured, so a change of mode needs a new function.
    shiftKnob.textFromValueFunction = [this, timesTwenty] (double v)
    {
        if (shifterOff)
            return offText;

        if (shiftKeyFollow)
            return juce::String ("KEY");

        // With the factor on, 0.5 reads 10.00. The Still test looks at the scaled number, so in
        // that mode a value must be within 0.00025 of zero to read Still.
        const auto x = timesTwenty ? v * freeShiftFactor : v;
        return std::abs (x) < stillBelow ? juce::String ("Still") : juce::String (x, 2);
    };
    shiftKnob.updateText();
}

void OrvaneAudioProcessorEditor::installReadoutTexts()
{
    // installed after the attachments, which give every knob its parameter's own text
    centerKnob.textFromValueFunction = [this] (double v)
    {
        // Scale and key are read on each call, so this function stays valid when they change.
        // Snapping affects the text alone; the knob keeps its unsnapped value.
        const int scale = juce::roundToInt (plainValue ("centerSnapScale"));

        if (scale > 0)
            return noteText (orvane::snapToScale (static_cast<float> (v), scale, juce::roundToInt (plainValue ("centerSnapKey"))));

        return hertzText (v);
    };

    if (auto* ratio = parameter ("fsRatio"))
        shiftRatioKnob.textFromValueFunction = [this, ratio] (double v)
        {
            // The slider works in plain values while getText expects a normalised one, hence the
            // conversion first.
            return shifterOff ? offText : ratio->getText (ratio->convertTo0to1 (static_cast<float> (v)), 0);
        };

    lfoRateKnob.textFromValueFunction = [this] (double v) { return lfoOff ? offText : juce::String (v, 2); };

    // Assigning a text function does not rebuild the text already on show.
    for (auto* knob : { &centerKnob, &shiftRatioKnob, &lfoRateKnob })
        knob->updateText();
}

// --- listeners ------------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::listenToModes()
{
    listen ("centerKeyFollow", [this] (float v)
    {
        glideOnsetKnob.setVisible (above (v, 0.5f));
        glideOffsetKnob.setVisible (above (v, 0.5f));
    });

    listen ("centerSnapScale", [this] (float) { refreshCenterText(); });
    listen ("centerSnapKey", [this] (float) { refreshCenterText(); });

    listen ("notches", [this] (float v) { notchSlider->setValue (juce::jlimit (0, maxNotches, juce::roundToInt (v))); });
    // Taken straight after listen, while the new attachment is the last entry. The vector holds
    // unique_ptrs, so the address stays good as more listeners are added.
    notchesListener = listeners.back().get();

    listen ("fsShiftMode", [this] (float v)
    {
        const int mode = juce::roundToInt (v);
        shiftModeSwitch->setPosition (juce::jlimit (0, 2, mode));
        // Sync alone brings in the ratio knobs. The other modes share the plain knobs and differ
        // here only in the factor of the shift readout.
        const bool sync = mode == shiftModeSync;
        shiftKnob.setVisible (! sync);
        shiftRatioKnob.setVisible (sync);
        shiftLabel.setText (sync ? "SHIFT" : "SHIFT HZ", juce::dontSendNotification);
        lfoRateKnob.setVisible (! sync);
        lfoRatioKnob.setVisible (sync);
        lfoLabel.setText (sync ? "LFO" : "LFO HZ", juce::dontSendNotification);

        // The shift knob is hidden in sync mode, so its old text function may stay; leaving sync
        // runs this callback again and installs the right one.
        if (! sync)
            installShiftText (mode == shiftModeFree);
    });

    listen ("lfoShape", [this] (float v) { lfoShapeSwitch->setPosition (juce::jlimit (0, 2, juce::roundToInt (v))); });

    listen ("lfoBipolar", [this] (float v)
    {
        lfoShapeSwitch->setHighlighted (above (v, 0.5f));
        // The bipolar flag decides where the sweep's other end lies, so the delay readout has to
        // be worked out again.
        refreshSweep();
    });

    listen ("lfoAnchor", [this] (float) { refreshSweep(); });
    anchorListener = listeners.back().get();

    listen ("fsShiftOn", [this] (float v)
    {
        // Both shift knobs read this flag in their text functions, so both are updated, whichever
        // of them is visible.
        shifterOff = v < 0.5f;
        shiftKnob.updateText();
        shiftRatioKnob.updateText();
    });

    listen ("lfoOn", [this] (float v)
    {
        lfoOff = v < 0.5f;
        lfoRateKnob.updateText();
    });

    listen ("fsKeyFollow", [this] (float v)
    {
        shiftKeyFollow = above (v, 0.5f);
        shiftKnob.updateText();
    });

    listen ("dlyStereoMS", [this] (float v)
    {
        // Comes before palette() is read below, so the label gets its colour after the theme has
        // been synced.
        syncThemeGlobals();
        const bool ms = above (v, 0.5f);
        delayStereoLabel.setText (ms ? "DLY M/S" : "DLY L/R", juce::dontSendNotification);
        delayStereoLabel.setColour (juce::Label::textColourId, ms ? orvane::Palette::fixedTeal : orvane::palette().T4);
        auto& props = delayStereoKnob.getProperties();
        props.set (orvane::props::glowMode, ms ? orvane::props::glowModes::ms : orvane::props::glowModes::stereo);
        // The hint names the mode that a click would switch to, so it changes along with the
        // parameter.
        props.set (orvane::props::hint, ms ? "RMB: switch to L/R" : "RMB: switch to M/S");
        delayStereoLabel.repaint();
        delayStereoKnob.repaint();
    });
}

// --- gestures -------------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::toggleSnapMenu (juce::Component::SafePointer<juce::Component>& holder, juce::Slider& anchorKnob,
                                                 std::initializer_list<const char*> parameterIds)
{
    // With a menu open, the same click closes it. The holder is cleared before dismiss, so the
    // next call opens a new menu whether or not this one is gone by then.
    if (auto* open = holder.getComponent())
    {
        holder = nullptr;

        if (auto* menu = dynamic_cast<orvane::RadialSnapMenu*> (open))
            menu->dismiss();

        return;
    }

    // scale, key, follow, then the shifter's octave and power; absent ones stay null
    std::array<juce::RangedAudioParameter*, 5> found {};
    // transform writes one pointer for each id with no bounds check, so a caller may pass at most
    // five. Center passes three, which leaves the last two null.
    std::transform (parameterIds.begin(), parameterIds.end(), found.begin(), [this] (const char* id) { return parameter (id); });
    const orvane::RadialSnapMenu::Parameters params { found[0], found[1], found[2], found[3], found[4] };

    const auto area = popupArea (anchorKnob, lookAndFeel.getSliderLayout (anchorKnob).sliderBounds);
    // Half the shorter side, so a 136 by 102 area gives a radius of 51.
    const auto radius = 0.5f * static_cast<float> (juce::jmin (area.getWidth(), area.getHeight()));

    syncThemeGlobals();

    if (auto* menu = orvane::RadialSnapMenu::open (params, area.getCentre(), radius, popupsAsChildren ? this : nullptr))
    {
        menu->setThemeSource (*this, [this] { syncThemeGlobals(); });
        holder = menu;
    }
}

void OrvaneAudioProcessorEditor::wireGestures()
{
    centerKnob.onRightClick = [this]
    {
        toggleSnapMenu (centerSnapMenu, centerKnob, { "centerSnapScale", "centerSnapKey", "centerKeyFollow" });
    };

    // The timer reads this flag to keep the display bright for the whole drag, even when the mouse
    // strays elsewhere.
    for (auto* headerControl : std::initializer_list<juce::Slider*> { &centerKnob, &spreadKnob, &formulaEncoder })
    {
        headerControl->onDragStart = [this] { headerDragActive = true; };
        headerControl->onDragEnd = [this] { headerDragActive = false; };
    }

    notchSlider->onDragStart = [this]
    {
        headerDragActive = true;

        // wireGestures runs before listenToModes, which sets this pointer, so it is read when the
        // callback fires and not captured here. Begin and end must stay paired for the host to see
        // the drag as one gesture.
        if (notchesListener != nullptr)
            notchesListener->beginGesture();
    };
    notchSlider->onValueChange = [this] (int n)
    {
        if (notchesListener != nullptr)
            notchesListener->setValueAsPartOfGesture (static_cast<float> (n));
    };
    notchSlider->onDragEnd = [this]
    {
        headerDragActive = false;

        if (notchesListener != nullptr)
            notchesListener->endGesture();
    };

    const auto shiftMenu = [this]
    {
        // The menu is placed around shiftKnob even when the ratio knob was clicked. That works
        // because resized gives both knobs the same bounds.
        toggleSnapMenu (shiftSnapMenu, shiftKnob, { "fsKeySnapScale", "fsKeyRoot", "fsKeyFollow", "fsKeyOct", "fsShiftOn" });
    };
    shiftKnob.onRightClick = shiftMenu;
    shiftRatioKnob.onRightClick = shiftMenu;

    // A click only stores true in a request flag; the phase itself is not touched here.
    auto& requests = processor.requests;
    shiftMultKnob.onRightClick = [&requests] { requests.resyncShifterPhase.store (true); };
    shiftWidthKnob.onRightClick = [&requests] { requests.resetShifterPhase.store (true); };
    lfoRateKnob.onRightClick = [&requests] { requests.resetLfoPhase.store (true); };

    const auto toggle = [this] (const char* id)
    {
        // The parameter is looked up at the time of the click. The id is kept as a bare pointer,
        // so pass string literals.
        return [this, id]
        {
            if (auto* p = parameter (id))
                orvane::gesture::toggle (*p);
        };
    };
    lfoRateKnob.onRightDoubleClick = toggle ("lfoOn");
    delayStereoKnob.onRightClick = toggle ("dlyStereoMS");
    lfoShapeSwitch->onRightClick = [toggleBipolar = toggle ("lfoBipolar")] (const juce::MouseEvent&) { toggleBipolar(); };

    const auto select = [this] (const char* id)
    {
        return [this, id] (int position)
        {
            // Selecting the position already in force sends nothing, so the host sees no empty
            // gesture.
            if (auto* p = parameter (id))
                if (const auto normal = p->convertTo0to1 (static_cast<float> (position)); normal != p->getValue())
                    orvane::gesture::setNormalised (*p, normal);
        };
    };
    shiftModeSwitch->onSelect = select ("fsShiftMode");
    lfoShapeSwitch->onSelect = select ("lfoShape");

    // Linked glide knobs move together; the busy flag stops the echo of the other's move.
    for (auto [self, other] : { std::pair { &glideOnsetKnob, &glideOffsetKnob }, std::pair { &glideOffsetKnob, &glideOnsetKnob } })
    {
        // The init captures copy the two pointers, because C++17 does not let a lambda capture
        // structured bindings by name.
        self->onRightClick = [this, self = self, other = other]
        {
            glideLinked = ! glideLinked;

            // Turning the link on pulls the other knob to the clicked one's value at once; turning
            // it off leaves both where they are.
            if (glideLinked)
            {
                const juce::ScopedValueSetter<bool> busy (glideLinkBusy, true);
                const juce::Slider::ScopedDragNotification gesture (*other);
                other->setValue (self->getValue(), juce::sendNotificationSync);
            }
        };
        self->onValueChange = [this, self = self, other = other]
        {
            if (! glideLinked || glideLinkBusy)
                return;

            const juce::ScopedValueSetter<bool> busy (glideLinkBusy, true);
            const juce::Slider::ScopedDragNotification gesture (*other);
            // The notification has to be synchronous: the other knob's onValueChange then runs
            // while the busy flag is still set. An asynchronous one would arrive after the flag
            // was cleared and be sent back.
            other->setValue (self->getValue(), juce::sendNotificationSync);
        };
    }

    wireDelayKnob();
}

// --- hints ----------------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::setHints()
{
    // HintTracker matches a leading "RMB", and "MMB" anywhere in the text, against the button
    // pressed, so keep those words when rewording. delayStereoKnob is absent because its mode
    // listener sets its hint.
    const std::pair<juce::Component*, const char*> hints[] {
        { &centerKnob, "RMB: snap Center to notes or a scale" },
        { &shiftKnob, "RMB: key-follow, root and octave" },
        { &shiftRatioKnob, "RMB: shifter menu (on/off)" },
        { &shiftMultKnob, "RMB: re-sync L/R phase" },
        { &shiftWidthKnob, "RMB: reset shifter phase" },
        { &glideOnsetKnob, "RMB: link onset / offset" },
        { &glideOffsetKnob, "RMB: link onset / offset" },
        { &lfoRateKnob, "RMB: reset phase  |  2xRMB: LFO on/off" },
        { lfoShapeSwitch.get(), "RMB: Center lock on/off" },
        { &delayKnob, "RMB: move start \xc2\xb7 MMB: move both" },
    };

    for (const auto& [component, text] : hints)
        component->getProperties().set (orvane::props::hint, juce::String::fromUTF8 (text));
}
