/*
 * Gathers the window's controls, parameter connections and layout state in one object, and lets
 * nested helper classes work on its private members. SizeGrip passes corner gestures out through
 * callbacks, while SizeLock compares the size a host proposes with currentLayout() under the
 * editor's transform and may post relayout(). The two communicate with the editor's scale code on
 * the message thread, so the shared counters and flags need no locking. Member order is part of
 * the design: C++ destroys members in reverse, which releases connections before the controls they
 * refer to.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/AnchorDragSlider.h"
#include "controls/ChainChips.h"
#include "controls/ClipLed.h"
#include "controls/CollapseTab.h"
#include "controls/CurvedNotchSlider.h"
#include "controls/CyclicEncoder.h"
#include "controls/FormulaDisplay.h"
#include "controls/GearButton.h"
#include "controls/RightClickSlider.h"
#include "controls/ThreeWaySwitch.h"
#include "display/EQDisplay.h"
#include "editor/EditorBackground.h"
#include "editor/EditorLayout.h"
#include "look/DspLookAndFeel.h"
#include "matrix/MatrixPanel.h"
#include "presets/PresetFolderChange.h"
#include "processor/OrvaneAudioProcessor.h"

#include <functional>
#include <memory>
#include <vector>

// The plug-in's window content: every control on a fixed 560-unit canvas drawn through one
// scale transform, the two sliding sections, and the 16 ms timer that keeps the interface in
// step with the processor. Everything it must remember lives in the processor, its state tree
// or the user settings, because the host may destroy and rebuild it at any time.
class OrvaneAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    // Nesting these types gives them access to the editor's private members; SizeLock relies on
    // that to read and set the relayout state directly.
    class SizeGrip;
    class SizeLock;
    class HintTracker;

    explicit OrvaneAudioProcessorEditor (OrvaneAudioProcessor&);
    // Defined out of line because the unique_ptr members need the complete SizeGrip, SizeLock and
    // HintTracker types to delete them, and here those are only forward declared.
    ~OrvaneAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void setScaleFactor (float newScale) override;
    // JUCE runs timer callbacks on the message thread, the same one that paints and handles the
    // mouse, so slow work here stalls the whole interface.
    void timerCallback() override;

    // --- theme: the options menu is handed these
    void syncThemeGlobals();
    void setTheme (int index);
    void setSpectroTheme (int index, bool swapped);
    bool isThemeSavedAsDefault();
    void saveThemeAsDefault();

    // --- scale
    int minScalePct() const noexcept;
    void setScalePct (int pct);
    void commitScale();
    // SizeLock posts this to the message queue instead of calling it while bounds are being
    // applied, so one sizing pass finishes before the next starts.
    void relayout();
    int fitScalePct() const;
    void ensureFitsScreen();
    int getScalePct() const noexcept { return scalePct; }

    // The areas for the present state of the sliding sections.
    orvane::EditorLayout currentLayout() const noexcept;

    // The pop-ups that normally live in desktop windows of their own (the radial snap menus and
    // the chain squash drawer) open as plain children of the editor instead: no display is
    // needed then, which is how they are pictured and tested.
    void openPopupsAsChildren (bool asChildren) noexcept { popupsAsChildren = asChildren; }

    // What the delay label and readout show (see refreshSweep).
    enum SweepReadoutMode
    {
        sweepNormal,
        sweepLeftDrag,
        sweepRightDrag,
        sweepMiddleDrag,
        sweepWheel
    };
    int getSweepReadoutMode() const noexcept { return sweepReadoutMode; }

private:
    void chooseThemeAtOpening();
    void initialiseScale();
    void wireSizeGrip();
    void buildKnobs();
    void buildLabels();
    void attachKnobs();
    void buildSwitches();
    void listenToModes();
    void installReadoutTexts();
    void wireGestures();
    void wireDelayKnob();
    void setHints();
    void listen (const char* id, std::function<void (float)> onValue);
    void refreshCenterText();
    void installShiftText (bool timesTwenty);

    // --- live control state
    void updateControlStates();
    void updateNotchLabel (int notches);
    void updateNotchGlow (int notches);
    void updateLfoMark();
    void refreshSweep();
    void moveSweepBy (double ms);
    void wheelSweep (float step);
    bool typeSweepCentre (double ms);
    void setAnchor (double ms);
    void beginSweepGesture (bool withDelay);
    void endSweepGesture (bool withDelay);
    float plainValue (const char* id) const;
    juce::RangedAudioParameter* parameter (const char* id) const;
    double delayToNormal (double ms) const;
    double delayFromNormal (double normal) const;
    // The holder is taken by reference so that one routine can serve several menus, each tracked
    // by its own SafePointer member.
    void toggleSnapMenu (juce::Component::SafePointer<juce::Component>& holder, juce::Slider& anchorKnob,
                         std::initializer_list<const char*> parameterIds);
    void refreshLookColours();
    void toggleEq();
    void toggleDrawer();
    bool stepAnimations();
    void followHostScale();
    void updateHints();
    juce::String hintTextOf (juce::Component&) const;
    void applyScaleTransform();
    void postFitCheck();

    std::unique_ptr<juce::Component> makePresetMenu (juce::Point<int> pressPosition);
    std::unique_ptr<juce::Component> makeOptionsMenu();
    void togglePresetMenu (juce::Point<int> pressPosition);
    void toggleOptionsMenu();
    void toggleStageTopoOverlay();
    // The factory hands over ownership of a new component through its unique_ptr, whereas the
    // holder only watches a component and never keeps it alive.
    void toggleCoveringOverlay (juce::Component::SafePointer<juce::Component>& holder,
                                const std::function<std::unique_ptr<juce::Component>()>& make);
    juce::Rectangle<int> headerAreaForPopup() const;
    juce::Rectangle<int> popupArea (const juce::Component& c, juce::Rectangle<int> area) const;

    // --- members, in construction order
    std::unique_ptr<SizeLock> sizeLock;
    std::unique_ptr<SizeGrip> sizeGrip;
    std::unique_ptr<HintTracker> hintTracker;
    // Becomes null by itself when the component is deleted, so a control that disappears between
    // two timer ticks leaves no dangling pointer.
    juce::WeakReference<juce::Component> hintTarget;
    double hintSinceMs = 0.0;

    // Hides the base class's reference of the same name with one of the concrete type, so the
    // plug-in's own members are reachable without a cast.
    OrvaneAudioProcessor& processor;

    // Declared ahead of the controls so that it is destroyed after them; a component must not be
    // left using a deleted look and feel.
    orvane::DspLookAndFeel lookAndFeel;

    EQDisplay eqDisplay;
    orvane::RightClickSlider centerKnob;
    juce::Slider spreadKnob;
    orvane::CyclicEncoder formulaEncoder;
    // Null until created, unlike the controls held by value, so code that can run during
    // construction, such as resized(), must allow for that.
    std::unique_ptr<orvane::FormulaDisplay> formulaDisplay;
    std::unique_ptr<orvane::ClipLed> clipLed;
    juce::Label centerLabel, spreadLabel, formulaLabel;
    orvane::RightClickSlider glideOnsetKnob, glideOffsetKnob;
    std::unique_ptr<orvane::CurvedNotchSlider> notchSlider;
    orvane::AnchorDragSlider delayKnob;
    orvane::RightClickSlider shiftKnob, shiftRatioKnob, shiftMultKnob, shiftWidthKnob;
    juce::Slider shiftFeedbackKnob, globalFeedbackKnob;
    orvane::RightClickSlider lfoRateKnob;
    juce::Slider lfoRatioKnob;
    orvane::RightClickSlider delayStereoKnob;
    juce::Label delayLabel, shiftLabel, lrLabel, stereoLabel, feedbackLabel, lfoLabel, delayStereoLabel,
        matrixFeedbackLabel;
    // Each attachment keeps references to its slider and parameter and unregisters itself when
    // destroyed. It must therefore go before the knobs, which its place after them ensures.
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> attachments;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> listeners;
    juce::ParameterAttachment* notchesListener = nullptr;
    juce::ParameterAttachment* anchorListener = nullptr;
    juce::ParameterAttachment* delayListener = nullptr;
    std::unique_ptr<orvane::ThreeWaySwitch> shiftModeSwitch, lfoShapeSwitch;
    std::unique_ptr<orvane::MatrixPanel> matrixPanel;
    std::unique_ptr<orvane::CollapseTab> matrixTab, eqTab;
    bool drawerOpen = false, eqCollapsed = false;
    float drawerAnim = 0.0f, eqAnim = 0.0f;

    // --- wiring
    bool glideLinked = false, glideLinkBusy = false;
    bool shifterOff = false, lfoOff = false, shiftKeyFollow = false;

    // --- live control state
    struct DimGroup
    {
        // Borrowed pointers: replacing a control held by unique_ptr would leave its old entry here
        // dangling.
        std::vector<juce::Component*> members;
        // Stored as a function rather than a flag, so the condition can be evaluated afresh
        // whenever it is called.
        std::function<bool()> dimmed;
        float level = 1.0f;
    };
    DimGroup notchGroup, shifterGroup;
    std::vector<DimGroup> laterGroups;
    float pluralLevel = 1.0f, labelLevel = 1.0f;
    float lastNotchGlow = -1.0f;
    float lastLfoMark = -2.0f;
    bool sweepIsLive = false;
    int liveMissCount = 0;
    int sweepReadoutMode = sweepNormal;
    double sweepModeDeadlineMs = 0.0;
    void buildDimGroups();
    static void easeGroup (DimGroup&);

    bool headerDragActive = false;
    std::unique_ptr<orvane::ChainChips> chainChips;
    // These do not own their components. Each turns null once its component is deleted, however
    // that came about, so test before use.
    juce::Component::SafePointer<juce::Component> stageTopoOverlay, presetMenuOverlay, optionsMenuOverlay,
        centerSnapMenu, shiftSnapMenu;
    std::unique_ptr<orvane::GearButton> gearButton;
    orvane::PresetFolderChange folderChange;
    bool popupsAsChildren = false;
    int lastThemeIndex = -1;

    // --- scale
    float hostScale = 1.0f;
    int scalePct = 100;
    bool hostScaleSet = false;
    int lastHostScalePct = -1;
    bool fitCheckPending = false;
    // At 3, SizeLock still applies its bounds but posts no further relayout, which ends a dispute
    // with a host that keeps proposing another size.
    int relayoutCount = 0;
    // Set by SizeLock just before it posts relayout(). While it stays true no second call is
    // queued, so a burst of bounds changes leads to one pending relayout.
    bool relayoutPending = false;
    bool firstLayoutDone = false;
    int dragStartPct = 100;
    float dragStartWidth = 1.0f;

    orvane::EditorBackground background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessorEditor)
};
