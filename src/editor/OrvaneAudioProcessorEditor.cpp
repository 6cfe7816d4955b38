#include "editor/OrvaneAudioProcessorEditor.h"

#include "editor/Easing.h"
#include "editor/HintTracker.h"
#include "editor/SizeGrip.h"
#include "editor/SizeLock.h"
#include "editor/ThemeGuard.h"
#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <cmath>

namespace
{
namespace keys = orvane::settingKeys;

const juce::Identifier uiDrawerOpen { "uiDrawerOpen" };
const juce::Identifier uiEqCollapsed { "uiEqCollapsed" };

constexpr int tickMs = 16;
constexpr int defaultSpectroBands = 4096;

// Scale
constexpr int maxScalePct = 200;
constexpr int minScaleFloorPct = 50;
constexpr int minScaleCeilingPct = 100;
constexpr float minPhysicalWidth = 380.0f;
constexpr float minHostScale = 0.1f;
constexpr double keyScaleStep = 1.1;
constexpr int gripSnapPct = 3;
constexpr int gripSize = 16;
constexpr float fitScreenShare = 0.95f;
constexpr int minWindowDecor = 40;
constexpr int maxWindowDecor = 120;
constexpr int fitUnknownPct = 200;

// Hints
constexpr double backgroundHintDelayMs = 2000.0;
constexpr double controlHintDelayMs = 200.0;

// Knobs
constexpr double knobStartAngle = -2.617994;   // +-150 degrees
constexpr double knobEndAngle = 2.617994;
constexpr int standardTextBoxWidth = 72;
constexpr int standardTextBoxHeight = 26;
constexpr int sideTextBoxWidth = 64;
constexpr int justifyCentredRight = 34;
constexpr int justifyCentredLeft = 33;

// Labels
constexpr float labelFontHeight = 15.0f;
constexpr float smallLabelFontHeight = 12.0f;
constexpr double labelFontSizeProperty = 12.0;

// Shift mode 2 locks the shifter and the LFO to tempo ratios.
constexpr int shiftModeSync = 2;

const juce::String backgroundHint { "RMB: Open presets" };
const juce::String gripHint { juce::CharPointer_UTF8 ("Drag to resize the window \xc2\xb7 double-click = 100% \xc2\xb7 Ctrl +/-") };

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

template <typename Visit>
void forEachDescendant (juce::Component& root, Visit&& visit)
{
    for (auto* child : root.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}
} // namespace

OrvaneAudioProcessorEditor::OrvaneAudioProcessorEditor (OrvaneAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      sizeLock (std::make_unique<SizeLock> (*this)),
      sizeGrip (std::make_unique<SizeGrip>()),
      hintTracker (std::make_unique<HintTracker> (*this)),
      processor (p)
{
    auto& settings = processor.presetManager;

    // Theme: an instance with no choice of its own takes the user's default.
    if (processor.uiTheme < 0)
    {
        processor.uiTheme = settings.intSetting (keys::uiTheme, 0);
        processor.uiSpectro = settings.intSetting (keys::spectroTheme, 0);
        processor.uiSpectroSwap = settings.intSetting (keys::spectroSwap, 0) != 0 ? 1 : 0;
    }

    processor.uiTheme = orvane::clampThemeIndex (processor.uiTheme);
    processor.uiSpectro = orvane::clampSpectroIndex (processor.uiSpectro);
    syncThemeGlobals();
    refreshLookColours();
    lastThemeIndex = processor.uiTheme;

    setCachedComponentImage (new orvane::ThemeGuard (*this, [this] { syncThemeGlobals(); }));
    setOpaque (true);
    setLookAndFeel (&lookAndFeel);
    eqDisplay.setComponentID ("eqDisplay");
    addAndMakeVisible (eqDisplay);

    gearButton = std::make_unique<orvane::GearButton>();
    gearButton->setComponentID ("gearButton");
    gearButton->onClick = [this] { toggleOptionsMenu(); };
    addAndMakeVisible (*gearButton);

    chainChips = std::make_unique<orvane::standin::ChainChips>();
    chainChips->setComponentID ("chainChips");
    chainChips->onOpenSquashDrawer = [this] { toggleStageTopoOverlay(); };
    addAndMakeVisible (*chainChips);

    eqDisplay.setSpectrumBands (settings.intSetting (keys::spectroBands, defaultSpectroBands));
    eqDisplay.onLayoutChange = [this]
    {
        setBounds (getX(), getY(), orvane::editorWidth, currentLayout().totalHeight);
        resized();
    };
    eqDisplay.setShowPresetName (settings.intSetting (keys::showPresetName, 1) != 0);
    eqDisplay.showHints = settings.intSetting (keys::showHints, 0) != 0;

    if (! eqDisplay.showHints)
    {
        eqDisplay.hintVisible = false;
        eqDisplay.hintText = {};
    }

    buildKnobs();
    buildLabels();
    attachKnobs();

    shiftModeSwitch = std::make_unique<orvane::standin::Switch>();
    lfoShapeSwitch = std::make_unique<orvane::standin::Switch>();
    shiftModeSwitch->setComponentID ("shiftModeSwitch");
    lfoShapeSwitch->setComponentID ("lfoShapeSwitch");
    addAndMakeVisible (*shiftModeSwitch);
    addAndMakeVisible (*lfoShapeSwitch);

    listenToModes();
    addMouseListener (hintTracker.get(), true);

    matrixPanel = std::make_unique<orvane::standin::MatrixPanel>();
    matrixPanel->setComponentID ("matrixPanel");
    addChildComponent (*matrixPanel);
    matrixTab = std::make_unique<orvane::CollapseTab> ("MATRIX");
    matrixTab->setComponentID ("matrixTab");
    matrixTab->onClick = [this] { toggleDrawer(); };
    addAndMakeVisible (*matrixTab);
    eqTab = std::make_unique<orvane::CollapseTab> ("EQ");
    eqTab->setComponentID ("eqTab");
    eqTab->onClick = [this] { toggleEq(); };
    addAndMakeVisible (*eqTab);

    // The sections open as they were left, without a slide.
    const auto& state = processor.parameters.state;
    drawerOpen = static_cast<bool> (state.getProperty (uiDrawerOpen, false));
    eqCollapsed = static_cast<bool> (state.getProperty (uiEqCollapsed, false));
    drawerAnim = drawerOpen ? 1.0f : 0.0f;
    eqAnim = eqCollapsed ? 1.0f : 0.0f;
    matrixTab->setExpanded (drawerOpen);
    eqTab->setExpanded (! eqCollapsed);
    matrixPanel->setVisible (drawerOpen);
    eqDisplay.setVisible (! eqCollapsed);

    // Scale: the instance's own, else the user's last choice.
    int pct = 100;

    if (processor.uiScalePct > 0)
    {
        hostScaleSet = true;
        pct = processor.uiScalePct;
    }
    else
    {
        pct = settings.intSetting (keys::uiScalePct, 100);
    }

    lastHostScalePct = processor.uiScalePct;
    scalePct = juce::jlimit (minScalePct(), maxScalePct, pct);

    if (scalePct != 100)
        applyScaleTransform();

    sizeGrip->setComponentID ("sizeGrip");
    sizeGrip->getProperties().set (orvane::props::hint, gripHint);
    sizeGrip->onGripDragStart = [this]
    {
        dragStartPct = scalePct;
        dragStartWidth = juce::jmax (1.0f, localAreaToGlobal (getLocalBounds().toFloat()).getWidth());
    };
    sizeGrip->onGripDrag = [this] (int dx, int dy)
    {
        // the vertical movement counts as the width change that keeps the canvas' proportions
        const auto aspect = static_cast<float> (orvane::editorWidth) / static_cast<float> (juce::jmax (1, getHeight()));
        const auto width = (aspect * static_cast<float> (dy) + static_cast<float> (dx)) * 0.5f + dragStartWidth;
        auto next = juce::roundToInt (width * static_cast<float> (dragStartPct) / dragStartWidth);

        if (std::abs (next - 100) <= gripSnapPct)
            next = 100;

        setScalePct (next);
    };
    sizeGrip->onGripDragEnd = [this]
    {
        commitScale();
        relayoutCount = 0;
        relayout();
    };
    sizeGrip->onGripDoubleClick = [this]
    {
        setScalePct (100);
        commitScale();
    };
    addAndMakeVisible (*sizeGrip);
    setConstrainer (sizeLock.get());
    setWantsKeyboardFocus (true);
    fitCheckPending = true;

    setSize (orvane::editorWidth, currentLayout().totalHeight);
    startTimer (tickMs);
}

OrvaneAudioProcessorEditor::~OrvaneAudioProcessorEditor()
{
    stopTimer();
    removeMouseListener (hintTracker.get());

    // Overlays belong to no one once they are open; the ones still open go with the editor.
    for (auto* holder : { &centerSnapMenu, &shiftSnapMenu, &stageTopoOverlay, &presetMenuOverlay, &optionsMenuOverlay })
        delete holder->getComponent();

    setLookAndFeel (nullptr);
}

// --- construction ---------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::buildKnobs()
{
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

    const auto setUp = [this] (const KnobSetup& k)
    {
        auto& s = *k.knob;
        s.setComponentID (k.name);
        s.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        s.setRotaryParameters (static_cast<float> (knobStartAngle), static_cast<float> (knobEndAngle), true);
        s.setColour (juce::Slider::textBoxBackgroundColourId, orvane::Palette::transparent);
        s.setColour (juce::Slider::textBoxOutlineColourId, orvane::Palette::transparent);
        s.setColour (juce::Slider::textBoxTextColourId, orvane::palette().T3);
        s.setTextBoxStyle (k.box, false, k.box == juce::Slider::NoTextBox ? 0 : k.boxWidth, k.boxHeight);
        s.setNumDecimalPlacesToDisplay (k.decimals);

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
    formulaEncoder.setRotaryParameters (0.0f, juce::MathConstants<float>::twoPi, false);

    for (auto* label : { &centerLabel, &spreadLabel, &formulaLabel })
        addAndMakeVisible (*label);

    // the glide knobs appear with key follow
    for (auto* glide : { &glideOnsetKnob, &glideOffsetKnob })
    {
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
    const LabelSetup header[] {
        { &centerLabel, "centerLabel", "CENTER", labelFontHeight, centred },
        { &spreadLabel, "spreadLabel", "SPREAD", labelFontHeight, centred },
        { &formulaLabel, "formulaLabel", "FORMULA", labelFontHeight, centred },
    };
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

void OrvaneAudioProcessorEditor::attachKnobs()
{
    const std::pair<juce::Slider*, const char*> knobs[] {
        { &centerKnob, "center" },          { &spreadKnob, "spread" },         { &formulaEncoder, "formula" },
        { &glideOnsetKnob, "glideOnset" },  { &glideOffsetKnob, "glideOffset" }, { &delayKnob, "delay" },
        { &shiftKnob, "fsShift" },          { &shiftRatioKnob, "fsRatio" },    { &shiftMultKnob, "fsMult" },
        { &shiftWidthKnob, "fsWidth" },     { &shiftFeedbackKnob, "fsFeedback" }, { &globalFeedbackKnob, "fbGlobal" },
        { &lfoRateKnob, "lfoSpeed" },       { &lfoRatioKnob, "lfoRatio" },     { &delayStereoKnob, "dlyStereo" },
    };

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
        if (auto* parameter = processor.parameters.getParameter (id))
        {
            listeners.push_back (std::make_unique<juce::ParameterAttachment> (*parameter, std::move (onValue)));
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
        const bool sync = juce::roundToInt (v) == shiftModeSync;
        shiftKnob.setVisible (! sync);
        shiftRatioKnob.setVisible (sync);
        shiftLabel.setText (sync ? "SHIFT" : "SHIFT HZ", juce::dontSendNotification);
        lfoRateKnob.setVisible (! sync);
        lfoRatioKnob.setVisible (sync);
        lfoLabel.setText (sync ? "LFO" : "LFO HZ", juce::dontSendNotification);
    });
}

void OrvaneAudioProcessorEditor::refreshLookColours()
{
    // DspLookAndFeel takes over this table; until then the framework's look gets it here.
    const auto& p = orvane::palette();
    const std::pair<int, juce::Colour> colours[] {
        { juce::Slider::textBoxTextColourId, p.T3 },
        { juce::Slider::textBoxOutlineColourId, orvane::Palette::transparent },
        { juce::Slider::textBoxBackgroundColourId, orvane::Palette::transparent },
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
        { juce::Slider::rotarySliderFillColourId, p.T5 },
        { juce::Slider::rotarySliderOutlineColourId, p.T2M },
        { juce::Slider::thumbColourId, p.T5 },
    };

    for (const auto& [id, colour] : colours)
        lookAndFeel.setColour (id, colour);
}

// --- layout and painting --------------------------------------------------------------------

orvane::EditorLayout OrvaneAudioProcessorEditor::currentLayout() const noexcept
{
    return orvane::computeLayout (orvane::editorWidth, eqAnim, drawerAnim, ! eqDisplay.isSpectrogramOn());
}

void OrvaneAudioProcessorEditor::resized()
{
    const auto layout = currentLayout();
    const auto& h = layout.headerArea;
    const int hx = (h.getWidth() - 540) / 2 + h.getX();
    const int hy = h.getY();

    notchSlider->setBounds (hx, hy + 18, 540, 140);
    centerKnob.setBounds (hx + 202, hy + 7, 136, 102);
    centerLabel.setBounds (hx + 215, hy + 90, 110, 17);
    spreadKnob.setBounds (hx + 73, hy + 35, 132, 80);
    spreadLabel.setBounds (hx + 110, hy + 24, 110, 16);
    formulaEncoder.setBounds (hx + 335, hy + 35, 80, 80);
    formulaDisplay->setBounds (hx + 415, hy + 54, 52, 42);
    formulaLabel.setBounds (hx + 320, hy + 24, 110, 16);
    glideOnsetKnob.setBounds (hx + 47, hy + 1, 53, 53);
    glideOffsetKnob.setBounds (hx + 441, hy + 1, 53, 53);
    gearButton->setBounds (h.getRight() - 60, h.getY() + h.getHeight() / 2 - (h.getHeight() - 20) / 2, 60, h.getHeight() - 20);
    chainChips->setBounds (h.getX() + 10, h.getY() + 10, 34, 110);

    // The display keeps its full height while its area collapses; the areas below slide over it.
    const auto& e = layout.eqArea;
    const int fullEqHeight = orvane::computeLayout (orvane::editorWidth, 0.0f, drawerAnim, ! eqDisplay.isSpectrogramOn()).eqArea.getHeight();
    eqTab->setBounds (e.getX(), e.getY(), e.getWidth(), 16);
    eqDisplay.setBounds (e.getX() + 2, e.getY() + 18, juce::jmax (e.getWidth() - 4, 0), juce::jmax (fullEqHeight - 20, 0));

    const auto& c = layout.controlsArea;
    const int x8 = c.getX() + 8;
    const int cw = c.getWidth() - 16;
    const int q = cw / 4;
    const int e8 = cw / 8;
    const int half = (c.getHeight() + 8) / 2;
    const int quarter = (c.getHeight() + 8) / 4;
    const auto col = [&] (int k) { return x8 + e8 + k * q; };
    const int rowA = c.getY() + quarter;
    const int rowB = rowA + half;
    const int midY = (2 * (quarter + c.getY()) + half + 16) / 2;
    const int cx = x8 + cw / 2;

    shiftModeSwitch->setBounds (col (0) - 23, rowA - 41, 46, 78);
    shiftKnob.setBounds (col (1) - 82, rowA - 45, 140, 76);
    shiftRatioKnob.setBounds (shiftKnob.getBounds());
    delayKnob.setBounds (col (2) - 58, rowA - 45, 140, 76);
    lfoShapeSwitch->setBounds (col (3) - 23, rowA - 41, 46, 78);
    shiftLabel.setBounds (col (1) - 82, rowA - 37, 64, 17);
    delayLabel.setBounds (col (2) + 18, rowA - 37, 76, 17);
    shiftFeedbackKnob.setBounds (col (0) - 38, rowB - 56, 76, 102);
    globalFeedbackKnob.setBounds (col (3) - 38, rowB - 56, 76, 102);
    feedbackLabel.setBounds (col (0) - 55, rowB - 69, 110, 17);
    matrixFeedbackLabel.setBounds (col (3) - 55, rowB - 69, 110, 17);
    shiftMultKnob.setBounds (col (1) - 82, rowB - 35, 140, 76);
    lfoRateKnob.setBounds (col (2) - 58, rowB - 35, 140, 76);
    lfoRatioKnob.setBounds (lfoRateKnob.getBounds());
    lrLabel.setBounds (col (1) - 82, rowB + 16, 64, 17);
    lfoLabel.setBounds (col (2) + 18, rowB + 16, 64, 17);
    shiftWidthKnob.setBounds (cx - 138, midY - 42, 128, 64);
    delayStereoKnob.setBounds (cx + 10, midY - 42, 128, 64);
    stereoLabel.setBounds (cx - 77, midY - 32, 64, 17);
    delayStereoLabel.setBounds (cx + 13, midY - 32, 64, 17);
    clipLed->setBounds (cx - 17, midY - 27, 34, 34);

    matrixTab->setBounds (layout.matrixTabArea);
    const auto& d = layout.drawerArea;
    matrixPanel->setBounds (d.getX(), d.getY(), d.getWidth(), 200);

    const int gw = juce::jmin (gripSize, getWidth());
    const int gh = juce::jmin (gripSize, getHeight());
    sizeGrip->setBounds (getWidth() - gw, getHeight() - gh, gw, gh);
    sizeGrip->toFront (false);

    // the two stereo readouts sit closer to the clip LED between them
    for (auto [knob, dx] : { std::pair<juce::Slider*, int> { &shiftWidthKnob, -3 }, { &delayStereoKnob, 3 } })
    {
        auto& props = knob->getProperties();
        props.set (orvane::props::readoutDY, 8);
        props.set (orvane::props::readoutFontSize, 18);
        props.set (orvane::props::readoutDX, dx);
    }
}

void OrvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    syncThemeGlobals();
    background.paint (g, getWidth(), getHeight(), currentLayout());
}

void OrvaneAudioProcessorEditor::parentHierarchyChanged()
{
    if (! firstLayoutDone)
    {
        if (auto* peer = getPeer(); peer != nullptr && ! peer->isMinimised())
        {
            firstLayoutDone = true;
            relayoutCount = 0;
            relayout();

            if (fitCheckPending)
                postFitCheck();
        }
    }

    if (auto* window = dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent()))
    {
        const auto windowColour = orvane::palette().T0;
        window->setName ("Orvane - BETA");
        window->setBackgroundColour (windowColour);
        window->setColour (juce::ResizableWindow::backgroundColourId, windowColour);
    }
}

// --- mouse, sections, overlays --------------------------------------------------------------

void OrvaneAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        togglePresetMenu (e.getPosition());
}

void OrvaneAudioProcessorEditor::toggleEq()
{
    eqCollapsed = ! eqCollapsed;
    eqTab->setExpanded (! eqCollapsed);

    if (eqCollapsed)
        eqDisplay.setVisible (false);

    processor.parameters.state.setProperty (uiEqCollapsed, eqCollapsed, nullptr);
}

void OrvaneAudioProcessorEditor::toggleDrawer()
{
    drawerOpen = ! drawerOpen;
    matrixTab->setExpanded (drawerOpen);

    if (drawerOpen)
        matrixPanel->setVisible (true);

    processor.parameters.state.setProperty (uiDrawerOpen, drawerOpen, nullptr);
}

std::unique_ptr<juce::Component> OrvaneAudioProcessorEditor::makePresetMenu (juce::Point<int>)
{
    return {};   // the preset menu overlay, built on processor.presetManager, comes with its own control
}

std::unique_ptr<juce::Component> OrvaneAudioProcessorEditor::makeOptionsMenu()
{
    return {};   // the options menu overlay, handed the theme, folder and engine-option callbacks
}

void OrvaneAudioProcessorEditor::toggleCoveringOverlay (juce::Component::SafePointer<juce::Component>& holder,
                                                        const std::function<std::unique_ptr<juce::Component>()>& make)
{
    if (auto* open = holder.getComponent())
    {
        holder = nullptr;
        delete open;
        return;
    }

    syncThemeGlobals();

    if (auto overlay = make())
    {
        auto* shown = overlay.release();   // from here on it deletes itself when it closes
        addAndMakeVisible (shown);
        shown->setBounds (getLocalBounds());
        holder = shown;
    }
}

void OrvaneAudioProcessorEditor::togglePresetMenu (juce::Point<int> pressPosition)
{
    toggleCoveringOverlay (presetMenuOverlay, [this, pressPosition] { return makePresetMenu (pressPosition); });
}

void OrvaneAudioProcessorEditor::toggleOptionsMenu()
{
    toggleCoveringOverlay (optionsMenuOverlay, [this] { return makeOptionsMenu(); });
}

void OrvaneAudioProcessorEditor::toggleStageTopoOverlay()
{
    if (auto* open = stageTopoOverlay.getComponent())
    {
        stageTopoOverlay = nullptr;
        delete open;
        return;
    }

    // The squash drawer, built on "stageTopo", "chainSquash" and "chainMode" and anchored to
    // headerAreaOnScreen(), comes with the chain chips.
}

juce::Rectangle<int> OrvaneAudioProcessorEditor::headerAreaOnScreen() const
{
    return localAreaToGlobal (currentLayout().headerArea);
}

// --- timer ----------------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::timerCallback()
{
    // 1. a restored project may have brought another theme
    syncThemeGlobals();

    if (orvane::clampThemeIndex (processor.uiTheme) != lastThemeIndex)
        setTheme (processor.uiTheme);

    // 2. scale
    followHostScale();

    if (fitCheckPending && isVisible())
        ensureFitsScreen();

    // 3. hints
    updateHints();

    // 4. the display brightens while the mouse is over it or a header control is being dragged
    const auto mouse = getMouseXYRelative();
    eqDisplay.setMouseOverArea (headerDragActive || (getLocalBounds().contains (mouse) && currentLayout().eqArea.contains (mouse)));

    // 5. dimming, glows, the LFO mark and the sweep readouts come with the live control state

    // 6. the sliding sections
    if (! stepAnimations())
    {
        if (! drawerOpen && drawerAnim <= 0.0f && matrixPanel->isVisible())
            matrixPanel->setVisible (false);

        if (! eqCollapsed && eqAnim <= 0.0f && ! eqDisplay.isVisible())
            eqDisplay.setVisible (true);
    }

    // 7.
    if (matrixPanel->isVisible())
        matrixPanel->refreshFromState();
}

bool OrvaneAudioProcessorEditor::stepAnimations()
{
    const bool drawerMoved = orvane::easeToward (drawerAnim, drawerOpen ? 1.0f : 0.0f);
    const bool eqMoved = orvane::easeToward (eqAnim, eqCollapsed ? 1.0f : 0.0f);

    if (! drawerMoved && ! eqMoved)
        return false;

    setBounds (getX(), getY(), orvane::editorWidth, currentLayout().totalHeight);
    return true;
}

void OrvaneAudioProcessorEditor::updateHints()
{
    juce::String text;
    auto* target = hintTarget.get();

    if (eqDisplay.showHints && target != nullptr)
    {
        const auto delay = target == this ? backgroundHintDelayMs : controlHintDelayMs;

        if (nowMs() - hintSinceMs >= delay)
            text = hintTextOf (*target);
    }

    // an empty text keeps the last one so the display can fade it out
    eqDisplay.hintVisible = text.isNotEmpty();

    if (text.isNotEmpty())
        eqDisplay.hintText = text;

    eqDisplay.hintIsBackground = target == this;
}

juce::String OrvaneAudioProcessorEditor::hintTextOf (juce::Component& c) const
{
    if (&c == this)
        return backgroundHint;

    return orvane::props::text (c, orvane::props::hint);
}

// --- theme ----------------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::syncThemeGlobals()
{
    orvane::syncPalette (processor.uiTheme, processor.uiSpectro, processor.uiSpectroSwap > 0);
}

void OrvaneAudioProcessorEditor::setTheme (int index)
{
    processor.uiTheme = orvane::clampThemeIndex (index);
    lastThemeIndex = processor.uiTheme;
    syncThemeGlobals();
    refreshLookColours();

    const auto dimText = orvane::palette().T3;

    // the matrix rows refresh their own colours here once the matrix panel has them
    forEachDescendant (*this, [dimText] (juce::Component& c)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            slider->setColour (juce::Slider::textBoxTextColourId, dimText);
    });

    repaint();
}

void OrvaneAudioProcessorEditor::setSpectroTheme (int index, bool swapped)
{
    processor.uiSpectro = orvane::clampSpectroIndex (index);
    processor.uiSpectroSwap = swapped ? 1 : 0;
    syncThemeGlobals();
    repaint();
}

bool OrvaneAudioProcessorEditor::isThemeSavedAsDefault()
{
    auto& settings = processor.presetManager;
    return settings.intSetting (keys::uiTheme, 0) == processor.uiTheme
           && settings.intSetting (keys::spectroTheme, 0) == processor.uiSpectro
           && (settings.intSetting (keys::spectroSwap, 0) != 0) == (processor.uiSpectroSwap > 0);
}

void OrvaneAudioProcessorEditor::saveThemeAsDefault()
{
    auto& settings = processor.presetManager;
    settings.setIntSetting (keys::uiTheme, processor.uiTheme);
    settings.setIntSetting (keys::spectroTheme, processor.uiSpectro);
    settings.setIntSetting (keys::spectroSwap, processor.uiSpectroSwap > 0 ? 1 : 0);
}

// --- scale ----------------------------------------------------------------------------------

int OrvaneAudioProcessorEditor::minScalePct() const noexcept
{
    // the scaled window is never narrower than 380 physical pixels
    const auto pct = std::ceil (minPhysicalWidth * 100.0f / (juce::jmax (hostScale, minHostScale) * static_cast<float> (orvane::editorWidth)));
    return juce::jlimit (minScaleFloorPct, minScaleCeilingPct, static_cast<int> (pct));
}

void OrvaneAudioProcessorEditor::applyScaleTransform()
{
    // Through the base class, so that the framework's idea of the host's scale is the one applied.
    juce::AudioProcessorEditor::setScaleFactor (static_cast<float> (scalePct) * hostScale / 100.0f);
}

void OrvaneAudioProcessorEditor::setScalePct (int pct)
{
    pct = juce::jlimit (minScalePct(), maxScalePct, pct);

    if (pct == scalePct)
        return;

    scalePct = pct;
    relayoutCount = 0;
    applyScaleTransform();
}

void OrvaneAudioProcessorEditor::setScaleFactor (float newScale)
{
    hostScale = newScale;
    scalePct = juce::jlimit (minScalePct(), maxScalePct, scalePct);
    applyScaleTransform();

    if (! hostScaleSet)
    {
        fitCheckPending = true;
        postFitCheck();
    }
}

void OrvaneAudioProcessorEditor::commitScale()
{
    hostScaleSet = true;
    fitCheckPending = false;
    processor.uiScalePct = scalePct;
    lastHostScalePct = scalePct;
    processor.presetManager.setIntSetting (keys::uiScalePct, scalePct);
}

void OrvaneAudioProcessorEditor::relayout()
{
    ++relayoutCount;
    relayoutPending = false;

    // a real change of size makes the framework and the host pick up the new scaled size
    const int height = currentLayout().totalHeight;
    setBounds (getX(), getY(), orvane::editorWidth, height + 1);
    setBounds (getX(), getY(), orvane::editorWidth, height);
}

bool OrvaneAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (! key.getModifiers().isCtrlDown())
        return false;

    const auto c = key.getTextCharacter();
    const auto code = key.getKeyCode();
    int pct = scalePct;

    if (c == '+' || c == '=' || code == '+' || code == '=' || code == juce::KeyPress::numberPadAdd)
        pct = juce::roundToInt (scalePct * keyScaleStep);
    else if (c == '-' || c == '_' || code == '-' || code == juce::KeyPress::numberPadSubtract)
        pct = juce::roundToInt (scalePct / keyScaleStep);
    else if (c == '0' || code == '0' || code == juce::KeyPress::numberPad0)
        pct = 100;
    else
        return false;

    setScalePct (pct);
    commitScale();
    relayoutCount = 0;
    relayout();
    return true;
}

void OrvaneAudioProcessorEditor::followHostScale()
{
    // an open editor follows a project state the host restores
    const int host = processor.uiScalePct;

    if (host <= 0 || host == lastHostScalePct || sizeGrip->isDragging())
        return;

    lastHostScalePct = host;
    hostScaleSet = true;
    fitCheckPending = false;
    setScalePct (host);
    relayout();
}

void OrvaneAudioProcessorEditor::postFitCheck()
{
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<OrvaneAudioProcessorEditor> (this)]
    {
        if (safe != nullptr)
            safe->ensureFitsScreen();
    });
}

int OrvaneAudioProcessorEditor::fitScalePct() const
{
    const auto screen = getScreenBounds();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (screen) : displays.getPrimaryDisplay();

    if (display == nullptr || screen.getWidth() < 1 || screen.getHeight() < 1)
        return fitUnknownPct;

    int windowHeight = screen.getHeight();

    if (auto* top = getTopLevelComponent())
    {
        windowHeight = top->getScreenBounds().getHeight();

        if (auto* peer = top->getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent())
                windowHeight += frame->getTop() + frame->getBottom();
    }

    const int decor = juce::jlimit (0, maxWindowDecor, windowHeight - screen.getHeight());
    const auto area = display->userArea.toFloat();
    const auto byHeight = (area.getHeight() * fitScreenShare - static_cast<float> (juce::jmax (minWindowDecor, decor)))
                          / static_cast<float> (screen.getHeight());
    const auto byWidth = area.getWidth() * fitScreenShare / static_cast<float> (screen.getWidth());
    return static_cast<int> (std::floor (static_cast<float> (scalePct) * juce::jmin (byHeight, byWidth)));
}

void OrvaneAudioProcessorEditor::ensureFitsScreen()
{
    if (! isVisible())
        return;

    if (auto* parent = getParentComponent())
    {
        if (! parent->isShowing())
            return;
    }
    else if (auto* peer = getPeer(); peer == nullptr || peer->isMinimised())
    {
        return;
    }

    fitCheckPending = false;

    // an explicit scale is never shrunk, and the editor never grows itself
    if (hostScaleSet)
        return;

    const int pct = fitScalePct();

    if (pct < scalePct)
    {
        setScalePct (pct);
        relayout();
    }
}
