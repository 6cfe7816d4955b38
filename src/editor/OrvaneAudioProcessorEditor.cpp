/*
 * Builds the editor window, lays it out and drives it from a timer. Toggling a section stores a
 * target flag; each tick then eases drawerAnim and eqAnim toward their targets and resizes the
 * window to the height that currentLayout gives for them. The menus and overlays delete themselves
 * when closed, so the editor keeps only weak pointers to them and deletes those still open in its
 * destructor. Hints travel from hintTarget, chosen by HintTracker, through updateHints to the
 * display.
 */
#include "editor/OrvaneAudioProcessorEditor.h"

#include "editor/Easing.h"
#include "editor/HintTracker.h"
#include "editor/SizeGrip.h"
#include "editor/SizeLock.h"
#include "editor/ThemeGuard.h"
#include "controls/OptionsMenuOverlay.h"
#include "controls/StageTopoOverlay.h"
#include "look/ComponentProperties.h"
#include "look/Palette.h"
#include "presets/PresetMenuOverlay.h"


namespace
{
namespace keys = orvane::settingKeys;

// Property names for the open or closed state of the sections, stored in the parameters' state
// tree so that it is kept along with them.
const juce::Identifier uiDrawerOpen { "uiDrawerOpen" };
const juce::Identifier uiEqCollapsed { "uiEqCollapsed" };

constexpr int tickMs = 16;
constexpr int defaultSpectroBands = 4096;
constexpr int gripSize = 16;

// Hints
constexpr double backgroundHintDelayMs = 2000.0;
constexpr double controlHintDelayMs = 200.0;

const juce::String backgroundHint { "RMB: Open presets" };

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace

OrvaneAudioProcessorEditor::OrvaneAudioProcessorEditor (OrvaneAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      sizeLock (std::make_unique<SizeLock> (*this)),
      sizeGrip (std::make_unique<SizeGrip>()),
      hintTracker (std::make_unique<HintTracker> (*this)),
      processor (p),
      eqDisplay (p),
      folderChange (p.presetManager)
{
    auto& settings = processor.presetManager;
    // Comes before any control is built, so the controls start out under the chosen theme.
    chooseThemeAtOpening();

    // The component takes ownership of the image object passed here and deletes it.
    setCachedComponentImage (new orvane::ThemeGuard (*this, [this] { syncThemeGlobals(); }));
    setOpaque (true);
    setLookAndFeel (&lookAndFeel);
    eqDisplay.setComponentID ("eqDisplay");
    addAndMakeVisible (eqDisplay);

    gearButton = std::make_unique<orvane::GearButton>();
    gearButton->setComponentID ("gearButton");
    gearButton->onClick = [this] { toggleOptionsMenu(); };
    addAndMakeVisible (*gearButton);

    chainChips = std::make_unique<orvane::ChainChips> (processor.parameters.getParameter ("chainMode"),
                                                       processor.parameters.getParameter ("chainSquash"));
    chainChips->setComponentID ("chainChips");
    chainChips->onOpenSquashDrawer = [this] { toggleStageTopoOverlay(); };
    addAndMakeVisible (*chainChips);

    eqDisplay.setSpectrumBands (settings.intSetting (keys::spectroBands, defaultSpectroBands));
    eqDisplay.onLayoutChange = [this]
    {
        // setBounds calls resized only when the size changes, but the layout inside can change at
        // the same height, so resized is also called directly.
        setBounds (getX(), getY(), orvane::editorWidth, currentLayout().totalHeight);
        resized();
    };
    eqDisplay.setShowPresetName (settings.intSetting (keys::showPresetName, 1) != 0);
    eqDisplay.setShowHints (settings.intSetting (keys::showHints, 0) != 0);

    buildKnobs();
    buildLabels();
    buildSwitches();
    attachKnobs();
    // From here the order matters: the readout texts replace those set by attachKnobs, and
    // listenToModes runs its callbacks at once, which already use the knobs, labels, switches and
    // text functions.
    installReadoutTexts();
    wireGestures();
    listenToModes();
    buildDimGroups();
    refreshSweep();
    setHints();
    // The second argument asks for the events of nested children too; without it the tracker would
    // see only the bare background.
    addMouseListener (hintTracker.get(), true);

    matrixPanel = std::make_unique<orvane::MatrixPanel> (processor);
    matrixPanel->setComponentID ("matrixPanel");
    // Added hidden; the saved drawer state below decides whether it is shown.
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
    // The animation values start at their targets, so the first tick finds nothing to move.
    drawerAnim = drawerOpen ? 1.0f : 0.0f;
    eqAnim = eqCollapsed ? 1.0f : 0.0f;
    matrixTab->setExpanded (drawerOpen);
    // The stored flag says collapsed while the tab wants expanded, hence the negation here and for
    // the display's visibility.
    eqTab->setExpanded (! eqCollapsed);
    matrixPanel->setVisible (drawerOpen);
    eqDisplay.setVisible (! eqCollapsed);

    initialiseScale();
    wireSizeGrip();
    addAndMakeVisible (*sizeGrip);
    setConstrainer (sizeLock.get());
    setWantsKeyboardFocus (true);
    // There may be no native window yet to measure against a screen, so the check is left for
    // parentHierarchyChanged or the timer to carry out.
    fitCheckPending = true;

    // This leads to resized, which places nearly every child through its pointer, so all of them
    // have to exist by now.
    setSize (orvane::editorWidth, currentLayout().totalHeight);
    startTimer (tickMs);
}

OrvaneAudioProcessorEditor::~OrvaneAudioProcessorEditor()
{
    // Timer and mouse listener go first, so neither can call into an editor that is being taken
    // apart.
    stopTimer();
    removeMouseListener (hintTracker.get());

    // Overlays belong to no one once they are open; the ones still open go with the editor.
    for (auto* holder : { &centerSnapMenu, &shiftSnapMenu, &stageTopoOverlay, &presetMenuOverlay, &optionsMenuOverlay })
        delete holder->getComponent();

    // The look-and-feel is a member and is destroyed with the editor, so the component has to let
    // go of it beforehand.
    setLookAndFeel (nullptr);
}

// --- layout and painting --------------------------------------------------------------------

orvane::EditorLayout OrvaneAudioProcessorEditor::currentLayout() const noexcept
{
    // Uses the animation values, not the open flags, so a call in the middle of a slide gives an
    // in-between layout.
    return orvane::computeLayout (orvane::editorWidth, eqAnim, drawerAnim, ! eqDisplay.isSpectrogramOn());
}

void OrvaneAudioProcessorEditor::resized()
{
    const auto layout = currentLayout();
    const auto& h = layout.headerArea;
    // The header controls form a block 540 wide, centred in the header; the numbers below are
    // offsets inside it. A header 700 wide starts the block 80 from its left edge.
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
    // For an even header height this leaves 10 above and below: at 160 the top offset is 80 - 70.
    gearButton->setBounds (h.getRight() - 60, h.getY() + h.getHeight() / 2 - (h.getHeight() - 20) / 2, 60, h.getHeight() - 20);
    chainChips->setBounds (h.getX() + 10, h.getY() + 10, 34, 110);

    // The display keeps its full height while its area collapses; the areas below slide over it.
    const auto& e = layout.eqArea;
    // Passing 0 for the collapse gives the height of the fully open display, whatever eqAnim is at
    // the moment.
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
    // Centre of column k out of four. With cw = 800 a column is 200 wide and e8 is 100, so the
    // centres lie 100, 300, 500 and 700 to the right of x8.
    const auto col = [&] (int k) { return x8 + e8 + k * q; };
    const int rowA = c.getY() + quarter;
    const int rowB = rowA + half;
    // Lies 8 below the middle of the two rows. A controls height of 232 gives quarter 60 and half
    // 120, so the rows are at 60 and 180 and midY at 128, all from the top of the area.
    const int midY = (2 * (quarter + c.getY()) + half + 16) / 2;
    const int cx = x8 + cw / 2;

    shiftModeSwitch->setBounds (col (0) - 23, rowA - 41, 46, 78);
    shiftKnob.setBounds (col (1) - 82, rowA - 45, 140, 76);
    // The two knobs share one place because the mode listener shows only one of them; the LFO pair
    // below does the same.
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
    // The panel keeps a fixed height while the drawer slides, so its contents are not laid out
    // anew on every tick.
    matrixPanel->setBounds (d.getX(), d.getY(), d.getWidth(), 200);

    const int gw = juce::jmin (gripSize, getWidth());
    const int gh = juce::jmin (gripSize, getHeight());
    sizeGrip->setBounds (getWidth() - gw, getHeight() - gh, gw, gh);
    // Keeps the grip above the panels that reach into its corner; false leaves the keyboard focus
    // alone.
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
    // A repaint can come between two ticks, so the theme is synced here as well before the
    // background is drawn.
    syncThemeGlobals();
    background.paint (g, getWidth(), getHeight(), currentLayout());
}

void OrvaneAudioProcessorEditor::parentHierarchyChanged()
{
    if (! firstLayoutDone)
    {
        // With no native window, or a minimised one, nothing is marked as done, so the next change
        // of hierarchy tries again.
        if (auto* peer = getPeer(); peer != nullptr && ! peer->isMinimised())
        {
            // Set before relayout, so that a hierarchy change caused by the relayout does not
            // start it a second time.
            firstLayoutDone = true;
            relayoutCount = 0;
            relayout();

            if (fitCheckPending)
                postFitCheck();
        }
    }

    // The cast gives null when the top-level component is not a JUCE document window, and then
    // there is nothing to name or colour.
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

    // The display disappears at once on collapsing, but on expanding it returns only when the
    // slide is over, in timerCallback.
    if (eqCollapsed)
        eqDisplay.setVisible (false);

    processor.parameters.state.setProperty (uiEqCollapsed, eqCollapsed, nullptr);
}

void OrvaneAudioProcessorEditor::toggleDrawer()
{
    drawerOpen = ! drawerOpen;
    matrixTab->setExpanded (drawerOpen);

    // The panel goes the other way round: it is shown before the drawer slides open and hidden by
    // the timer once it has closed.
    if (drawerOpen)
        matrixPanel->setVisible (true);

    processor.parameters.state.setProperty (uiDrawerOpen, drawerOpen, nullptr);
}

std::unique_ptr<juce::Component> OrvaneAudioProcessorEditor::makePresetMenu (juce::Point<int> pressPosition)
{
    return std::make_unique<orvane::PresetMenuOverlay> (processor.presetManager, pressPosition,
                                                        [safeThis = juce::Component::SafePointer<juce::Component> (this)]
                                                        {
                                                            if (safeThis != nullptr)
                                                                safeThis->repaint();
                                                        });
}

std::unique_ptr<juce::Component> OrvaneAudioProcessorEditor::makeOptionsMenu()
{
    orvane::OptionsMenuOverlay::DisplayOptions display;
    // A size of 0 stands for the spectrogram being switched off.
    display.getAnalysisSize = [this] { return eqDisplay.isSpectrogramOn() ? eqDisplay.getFftSize() : 0; };
    display.setAnalysisSize = [this] (int size) { eqDisplay.setSpectrumBands (size); };
    display.getShowPresetName = [this] { return eqDisplay.getShowPresetName(); };
    display.setShowPresetName = [this] (bool on)
    {
        eqDisplay.setShowPresetName (on);
        eqDisplay.repaint();
    };
    display.getShowHints = [this] { return eqDisplay.showHints; };
    display.setShowHints = [this] (bool on) { eqDisplay.setShowHints (on); };

    auto menu = std::make_unique<orvane::OptionsMenuOverlay> (processor.presetManager, std::move (display));
    menu->syncThemeGlobals = [this] { syncThemeGlobals(); };
    menu->setTheme = [this] (int index) { setTheme (index); };
    menu->setSpectroTheme = [this] (int index, bool swapped) { setSpectroTheme (index, swapped); };
    menu->isThemeSavedAsDefault = [this] { return isThemeSavedAsDefault(); };
    menu->saveThemeAsDefault = [this] { saveThemeAsDefault(); };
    menu->choosePresetFolder = [this] { folderChange.choose (this); };
    menu->connectEngineOptions (processor);
    return menu;
}

void OrvaneAudioProcessorEditor::toggleCoveringOverlay (juce::Component::SafePointer<juce::Component>& holder,
                                                        const std::function<std::unique_ptr<juce::Component>()>& make)
{
    // A second call closes the overlay. Clearing the holder first means that nothing run during
    // the deletion can reach the overlay through it.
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

    const auto& params = processor.parameters;
    // Unlike the covering overlays, this one is not added as a child here; it receives the editor
    // as parent, or null when pop-ups are not children. It asks for its area through a callback,
    // which gives an empty rectangle once the editor is gone.
    auto overlay = std::make_unique<orvane::StageTopoOverlay> (params.getParameter ("stageTopo"), params.getParameter ("chainSquash"),
                                                               params.getParameter ("chainMode"),
                                                               [safeThis = juce::Component::SafePointer<OrvaneAudioProcessorEditor> (this)]
                                                               {
                                                                   return safeThis != nullptr ? safeThis->headerAreaForPopup()
                                                                                              : juce::Rectangle<int>();
                                                               },
                                                               popupsAsChildren ? this : nullptr);
    overlay->onSyncTheme = [this] { syncThemeGlobals(); };
    stageTopoOverlay = overlay.release();   // it deletes itself when dismissed
}

juce::Rectangle<int> OrvaneAudioProcessorEditor::headerAreaForPopup() const
{
    return popupArea (*this, currentLayout().headerArea);
}

juce::Rectangle<int> OrvaneAudioProcessorEditor::popupArea (const juce::Component& c, juce::Rectangle<int> area) const
{
    // through every parent position, transform and the window; a child pop-up stays in the editor's units
    return popupsAsChildren ? getLocalArea (&c, area) : c.localAreaToGlobal (area);
}

// --- timer ----------------------------------------------------------------------------------

void OrvaneAudioProcessorEditor::timerCallback()
{
    // 1. a restored project may have brought another theme
    syncThemeGlobals();

    // The clamped index is compared, so an out-of-range number in the state counts as the theme it
    // clamps to.
    if (orvane::clampThemeIndex (processor.uiTheme) != lastThemeIndex)
        setTheme (processor.uiTheme);

    // 2. scale
    followHostScale();

    // A hidden editor keeps the check pending, and a later tick tries again.
    if (fitCheckPending && isVisible())
        ensureFitsScreen();

    // 3. hints
    updateHints();

    // 4. the display brightens while the mouse is over it or a header control is being dragged
    const auto mouse = getMouseXYRelative();
    eqDisplay.mouseOverArea = headerDragActive || (getLocalBounds().contains (mouse) && currentLayout().eqArea.contains (mouse));

    // 5. dimming, glows, the LFO mark and the sweep readouts
    updateControlStates();

    // 6. the sliding sections
    if (! stepAnimations())
    {
        // Visibility changes only on a tick where neither section moved. The comparisons with 0
        // depend on easeToward landing on its target and not just close to it.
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
    // Both values are eased before the test; joining the two calls with || would hold one section
    // still while the other moves.
    const bool drawerMoved = orvane::easeToward (drawerAnim, drawerOpen ? 1.0f : 0.0f);
    const bool eqMoved = orvane::easeToward (eqAnim, eqCollapsed ? 1.0f : 0.0f);

    if (! drawerMoved && ! eqMoved)
        return false;

    // Only the height differs, since the position is passed back unchanged. The change in size
    // makes JUCE call resized, which moves the sections.
    setBounds (getX(), getY(), orvane::editorWidth, currentLayout().totalHeight);
    return true;
}

void OrvaneAudioProcessorEditor::updateHints()
{
    juce::String text;
    auto* target = hintTarget.get();

    if (eqDisplay.showHints && target != nullptr)
    {
        // The wait counts from the last change of target: 2 seconds over the background and 0.2
        // seconds over a control.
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
    // Has to agree with HintTracker::ownerOf, which names the editor itself as the owner of the
    // background.
    if (&c == this)
        return backgroundHint;

    return orvane::props::text (c, orvane::props::hint);
}


juce::AudioProcessorEditor* createOrvaneEditor (OrvaneAudioProcessor& processor)
{
    // The caller takes ownership of the editor returned here.
    return new OrvaneAudioProcessorEditor (processor);
}
