/*
 * Sets up the editor's knobs and labels from tables of rows, then ties the knobs to processor
 * parameters by id. Building gives each control a default visibility, and listenToModes then
 * corrects it from the current parameter values, at once and on later changes. Building therefore
 * has to come first, or it would show again what the first update had hidden. The header labels
 * are split over two methods: buildKnobs adds them to the editor and buildLabels gives them text
 * and style.
 */
#include "editor/OrvaneAudioProcessorEditor.h"

// The knobs, labels and switches of the canvas: their set-up, the parameters they edit and
// the mode listeners that choose between two controls sharing one place.
#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace
{
// Knobs
constexpr double knobStartAngle = -2.617994;   // +-150 degrees
constexpr double knobEndAngle = 2.617994;
constexpr int standardTextBoxWidth = 72;
constexpr int standardTextBoxHeight = 26;
constexpr int sideTextBoxWidth = 64;
// These two are juce::Justification flags stored as plain ints, because they travel as component
// properties: vertically centred is 32, plus 2 for right or 1 for left.
constexpr int justifyCentredRight = 34;
constexpr int justifyCentredLeft = 33;

// Labels
constexpr float labelFontHeight = 15.0f;
constexpr float smallLabelFontHeight = 12.0f;
constexpr double labelFontSizeProperty = 12.0;

// Shift mode 2 locks the shifter and the LFO to tempo ratios.
constexpr int shiftModeSync = 2;
} // namespace

void OrvaneAudioProcessorEditor::buildKnobs()
{
    // One row of knob settings. The pointers don't own anything: the knobs are members of the
    // editor, and a null glow means that the property is not set at all.
    struct KnobSetup
    {
        juce::Slider* knob;
        const char* name;
        int decimals;
        juce::Slider::TextEntryBoxPosition box;
        int boxWidth, boxHeight;
        const juce::String* glow;
        int justification;   // 0: the framework's
        int readoutDY;
    };

    namespace glow = orvane::props::glowModes;
    using S = juce::Slider;

    // In the order of adding: the header's knobs first, the controls area's after the notch slider.
    const KnobSetup header[] {
        { &centerKnob, "centerKnob", 0, S::NoTextBox, 0, 0, nullptr, 0, 0 },
        { &spreadKnob, "spreadKnob", 0, S::TextBoxLeft, 52, 42, &glow::value, 0, 0 },
        { &formulaEncoder, "formulaEncoder", 0, S::NoTextBox, 0, 0, nullptr, 0, 0 },
    };
    // Knobs that share one place have the same text box side, size and justification (shiftKnob
    // with shiftRatioKnob, lfoRateKnob with lfoRatioKnob), so the readout stays put when the mode
    // swaps them. Keep such rows in step.
    const KnobSetup controls[] {
        { &delayKnob, "delayKnob", 4, S::TextBoxRight, sideTextBoxWidth, standardTextBoxHeight, &glow::center, 0, 0 },
        { &shiftKnob, "shiftKnob", 0, S::TextBoxLeft, sideTextBoxWidth, standardTextBoxHeight, nullptr, justifyCentredRight, 0 },
        { &shiftRatioKnob, "shiftRatioKnob", 0, S::TextBoxLeft, sideTextBoxWidth, standardTextBoxHeight, nullptr, justifyCentredRight, 0 },
        { &shiftMultKnob, "shiftMultKnob", 0, S::TextBoxLeft, sideTextBoxWidth, standardTextBoxHeight, &glow::stereo, justifyCentredRight, 0 },
        { &shiftWidthKnob, "shiftWidthKnob", 0, S::TextBoxRight, sideTextBoxWidth, standardTextBoxHeight, &glow::value, 0, 0 },
        { &shiftFeedbackKnob, "shiftFeedbackKnob", 0, S::TextBoxAbove, standardTextBoxWidth, standardTextBoxHeight, &glow::value, 0, 3 },
        { &globalFeedbackKnob, "globalFeedbackKnob", 0, S::TextBoxAbove, standardTextBoxWidth, standardTextBoxHeight, &glow::value, 0, 3 },
        { &lfoRateKnob, "lfoRateKnob", 1, S::TextBoxRight, sideTextBoxWidth, standardTextBoxHeight, &glow::center, justifyCentredLeft, 0 },
        { &lfoRatioKnob, "lfoRatioKnob", 0, S::TextBoxRight, sideTextBoxWidth, standardTextBoxHeight, nullptr, justifyCentredLeft, 0 },
        { &delayStereoKnob, "delayStereoKnob", 0, S::TextBoxLeft, sideTextBoxWidth, standardTextBoxHeight, &glow::ms, 0, 0 },
    };

    // Applies one row and adds the knob as a child last. The order of calls is therefore the child
    // order, which decides what paints on top of what.
    const auto setUp = [this] (const KnobSetup& k)
    {
        auto& s = *k.knob;
        s.setComponentID (k.name);
        s.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        s.setRotaryParameters (static_cast<float> (knobStartAngle), static_cast<float> (knobEndAngle), true);
        s.setColour (juce::Slider::textBoxBackgroundColourId, orvane::Palette::transparent);
        s.setColour (juce::Slider::textBoxOutlineColourId, orvane::Palette::transparent);
        // The slider keeps a copy of this colour, so a theme change doesn't reach it by itself;
        // setTheme walks the descendants and sets it again on each slider.
        s.setColour (juce::Slider::textBoxTextColourId, orvane::palette().T3);
        // The false leaves the text box editable, so a value can be typed as well as dragged.
        s.setTextBoxStyle (k.box, false, k.box == juce::Slider::NoTextBox ? 0 : k.boxWidth, k.boxHeight);
        s.setNumDecimalPlacesToDisplay (k.decimals);

        // The optional properties are written just for rows that give one. A null or 0 leaves the
        // property absent instead of storing an empty value.
        if (k.glow != nullptr)
            s.getProperties().set (orvane::props::glowMode, *k.glow);

        if (k.justification != 0)
            s.getProperties().set (orvane::props::readoutJust, k.justification);

        if (k.readoutDY != 0)
            s.getProperties().set (orvane::props::readoutDY, k.readoutDY);

        addAndMakeVisible (s);
    };

    for (const auto& k : header)
        setUp (k);

    centerKnob.getProperties().set (orvane::props::innerReadout, true);
    // The encoder turns through a full circle, and the false lets a drag past the end wrap round
    // to the start instead of stopping. This must follow the loop above, since setUp gives each
    // knob the limited 300 degree range with stops.
    formulaEncoder.setRotaryParameters (0.0f, juce::MathConstants<float>::twoPi, false);

    // The header labels become children here, between the header's knobs and the rest, although
    // their text and font come from buildLabels.
    for (auto* label : { &centerLabel, &spreadLabel, &formulaLabel })
        addAndMakeVisible (*label);

    // the glide knobs appear with key follow
    for (auto* glide : { &glideOnsetKnob, &glideOffsetKnob })
    {
        // setUp ends by making the knob visible, so hiding has to come after it. The
        // centerKeyFollow listener decides from then on.
        setUp ({ glide, glide == &glideOnsetKnob ? "glideOnsetKnob" : "glideOffsetKnob", 0, S::NoTextBox, 0, 0, nullptr, 0, 0 });
        glide->setVisible (false);
    }

    formulaDisplay = std::make_unique<orvane::standin::Blank>();
    clipLed = std::make_unique<orvane::standin::Blank>();
    notchSlider = std::make_unique<orvane::standin::Blank>();

    formulaDisplay->setComponentID ("formulaDisplay");
    clipLed->setComponentID ("clipLed");
    notchSlider->setComponentID ("notchSlider");

    for (auto* c : { formulaDisplay.get(), clipLed.get(), notchSlider.get() })
        addAndMakeVisible (*c);

    // Added after the notch slider, so these knobs lie above it in child order.
    for (const auto& k : controls)
        setUp (k);
}

void OrvaneAudioProcessorEditor::buildLabels()
{
    struct LabelSetup
    {
        juce::Label* label;
        const char* name;
        const char* text;
        float height;
        juce::Justification justification;
    };

    const auto centred = juce::Justification (juce::Justification::centred);
    // These rows are only styled below, because buildKnobs has already added the labels; adding
    // them again would be redundant.
    const LabelSetup header[] {
        { &centerLabel, "centerLabel", "CENTER", labelFontHeight, centred },
        { &spreadLabel, "spreadLabel", "SPREAD", labelFontHeight, centred },
        { &formulaLabel, "formulaLabel", "FORMULA", labelFontHeight, centred },
    };
    // The texts of shiftLabel and lfoLabel are starting values: the fsShiftMode listener replaces
    // them as soon as it is registered.
    const LabelSetup controls[] {
        { &delayLabel, "delayLabel", "DELAY (ms)", labelFontHeight, juce::Justification::centredLeft },
        { &shiftLabel, "shiftLabel", "SHIFT", labelFontHeight, juce::Justification::centredRight },
        { &lrLabel, "lrLabel", "L/R", labelFontHeight, juce::Justification::centredRight },
        { &stereoLabel, "stereoLabel", "STEREO", smallLabelFontHeight, centred },
        { &feedbackLabel, "feedbackLabel", "FEEDBACK", labelFontHeight, centred },
        { &lfoLabel, "lfoLabel", "LFO HZ", labelFontHeight, juce::Justification::centredLeft },
        { &delayStereoLabel, "delayStereoLabel", "DLY M/S", smallLabelFontHeight, centred },
        { &matrixFeedbackLabel, "matrixFeedbackLabel", "Matrix F.B.", labelFontHeight, centred },
    };

    const auto setUp = [] (const LabelSetup& l)
    {
        l.label->setComponentID (l.name);
        // Set without a notification, so no label listener takes the set-up for an edit by the
        // user.
        l.label->setText (l.text, juce::dontSendNotification);
        l.label->setJustificationType (l.justification);
        l.label->setFont (orvane::uiFont (l.height, orvane::FontWeight::bold));
        l.label->setColour (juce::Label::textColourId, orvane::palette().T4);
        l.label->getProperties().set (orvane::props::fontSize, labelFontSizeProperty);
    };

    for (const auto& l : header)
        setUp (l);

    for (const auto& l : controls)
    {
        setUp (l);
        addAndMakeVisible (*l.label);
    }
}

// The switches are owned through pointers that are empty until this has run, so code that
// dereferences them has to come later.
void OrvaneAudioProcessorEditor::buildSwitches()
{
    shiftModeSwitch = std::make_unique<orvane::standin::Switch>();
    lfoShapeSwitch = std::make_unique<orvane::standin::Switch>();
    shiftModeSwitch->setComponentID ("shiftModeSwitch");
    lfoShapeSwitch->setComponentID ("lfoShapeSwitch");
    addAndMakeVisible (*shiftModeSwitch);
    addAndMakeVisible (*lfoShapeSwitch);
}

// Both knobs of a shared place get an attachment, whichever is visible. The hidden one keeps
// following its parameter and shows the right value when the mode brings it back.
void OrvaneAudioProcessorEditor::attachKnobs()
{
    const std::pair<juce::Slider*, const char*> knobs[] {
        { &centerKnob, "center" },          { &spreadKnob, "spread" },         { &formulaEncoder, "formula" },
        { &glideOnsetKnob, "glideOnset" },  { &glideOffsetKnob, "glideOffset" }, { &delayKnob, "delay" },
        { &shiftKnob, "fsShift" },          { &shiftRatioKnob, "fsRatio" },    { &shiftMultKnob, "fsMult" },
        { &shiftWidthKnob, "fsWidth" },     { &shiftFeedbackKnob, "fsFeedback" }, { &globalFeedbackKnob, "fbGlobal" },
        { &lfoRateKnob, "lfoSpeed" },       { &lfoRatioKnob, "lfoRatio" },     { &delayStereoKnob, "dlyStereo" },
    };

    // An id the processor doesn't know is skipped, and its knob stays unattached. An attachment
    // takes the slider's range and text conversion from the parameter and sets its current value.
    // It refers to the knob until destroyed, so it must not outlive it.
    for (const auto& [knob, id] : knobs)
        if (auto* parameter = processor.parameters.getParameter (id))
            attachments.push_back (std::make_unique<juce::SliderParameterAttachment> (*parameter, *knob));
}

void OrvaneAudioProcessorEditor::listenToModes()
{
    // Only the listeners that decide which of two controls sharing one place is shown; the
    // readout texts and the rest of the mode wiring come with the controls they drive.
    const auto listen = [this] (const char* id, std::function<void (float)> onValue)
    {
        // Without the parameter no listener is made, and the controls keep the visibility and text
        // they were built with.
        if (auto* parameter = processor.parameters.getParameter (id))
        {
            listeners.push_back (std::make_unique<juce::ParameterAttachment> (*parameter, std::move (onValue)));
            // Calls the callback right away with the current value; otherwise the display would
            // stay at its defaults until the parameter first changed.
            listeners.back()->sendInitialUpdate();
        }
    };

    listen ("centerKeyFollow", [this] (float v)
    {
        glideOnsetKnob.setVisible (v > 0.5f);
        glideOffsetKnob.setVisible (v > 0.5f);
    });

    listen ("fsShiftMode", [this] (float v)
    {
        // The attachment passes the parameter's real value, not the normalised one, as a float, so
        // it is rounded before the comparison. A value of 2 shows the ratio knobs and the labels
        // SHIFT and LFO; 0 or 1 shows the other two knobs and adds HZ to both labels.
        const bool sync = juce::roundToInt (v) == shiftModeSync;
        shiftKnob.setVisible (! sync);
        shiftRatioKnob.setVisible (sync);
        shiftLabel.setText (sync ? "SHIFT" : "SHIFT HZ", juce::dontSendNotification);
        lfoRateKnob.setVisible (! sync);
        lfoRatioKnob.setVisible (sync);
        lfoLabel.setText (sync ? "LFO" : "LFO HZ", juce::dontSendNotification);
    });
}
