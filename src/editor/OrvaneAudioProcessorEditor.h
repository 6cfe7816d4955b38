#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/CollapseTab.h"
#include "controls/CyclicEncoder.h"
#include "controls/GearButton.h"
#include "editor/EditorBackground.h"
#include "editor/EditorLayout.h"
#include "editor/StandIns.h"
#include "look/DspLookAndFeel.h"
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
    class SizeGrip;
    class SizeLock;
    class HintTracker;

    explicit OrvaneAudioProcessorEditor (OrvaneAudioProcessor&);
    ~OrvaneAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void setScaleFactor (float newScale) override;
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
    void relayout();
    int fitScalePct() const;
    void ensureFitsScreen();
    int getScalePct() const noexcept { return scalePct; }

    // The areas for the present state of the sliding sections.
    orvane::EditorLayout currentLayout() const noexcept;

private:
    void chooseThemeAtOpening();
    void initialiseScale();
    void wireSizeGrip();
    void buildKnobs();
    void buildLabels();
    void attachKnobs();
    void buildSwitches();
    void listenToModes();
    void refreshLookColours();
    void toggleEq();
    void toggleDrawer();
    bool stepAnimations();
    void followHostScale();
    void updateHints();
    juce::String hintTextOf (juce::Component&) const;
    void applyScaleTransform();
    void postFitCheck();

    // The overlays arrive with their own controls; until then these make nothing, and the
    // toggles around them already behave as they will.
    std::unique_ptr<juce::Component> makePresetMenu (juce::Point<int> pressPosition);
    std::unique_ptr<juce::Component> makeOptionsMenu();
    void togglePresetMenu (juce::Point<int> pressPosition);
    void toggleOptionsMenu();
    void toggleStageTopoOverlay();
    void toggleCoveringOverlay (juce::Component::SafePointer<juce::Component>& holder,
                                const std::function<std::unique_ptr<juce::Component>()>& make);
    juce::Rectangle<int> headerAreaOnScreen() const;

    // --- members, in construction order
    std::unique_ptr<SizeLock> sizeLock;
    std::unique_ptr<SizeGrip> sizeGrip;
    std::unique_ptr<HintTracker> hintTracker;
    juce::WeakReference<juce::Component> hintTarget;
    double hintSinceMs = 0.0;

    OrvaneAudioProcessor& processor;

    orvane::DspLookAndFeel lookAndFeel;

    // Stand-ins keep their member's place until the real control arrives (see StandIns.h);
    // the plain sliders become the slider family's controls.
    orvane::standin::Display eqDisplay;
    juce::Slider centerKnob, spreadKnob;
    orvane::CyclicEncoder formulaEncoder;
    std::unique_ptr<orvane::standin::Blank> formulaDisplay;
    std::unique_ptr<orvane::standin::Blank> clipLed;
    juce::Label centerLabel, spreadLabel, formulaLabel;
    juce::Slider glideOnsetKnob, glideOffsetKnob;
    std::unique_ptr<orvane::standin::Blank> notchSlider;
    juce::Slider delayKnob;
    juce::Slider shiftKnob, shiftRatioKnob, shiftMultKnob, shiftWidthKnob;
    juce::Slider shiftFeedbackKnob, globalFeedbackKnob;
    juce::Slider lfoRateKnob;
    juce::Slider lfoRatioKnob;
    juce::Slider delayStereoKnob;
    juce::Label delayLabel, shiftLabel, lrLabel, stereoLabel, feedbackLabel, lfoLabel, delayStereoLabel,
        matrixFeedbackLabel;
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> attachments;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> listeners;
    std::unique_ptr<orvane::standin::Switch> shiftModeSwitch, lfoShapeSwitch;
    std::unique_ptr<orvane::standin::MatrixPanel> matrixPanel;
    std::unique_ptr<orvane::CollapseTab> matrixTab, eqTab;
    bool drawerOpen = false, eqCollapsed = false;
    float drawerAnim = 0.0f, eqAnim = 0.0f;
    // the dimming levels, glows, LFO mark and sweep readout fields come with the live control state
    bool headerDragActive = false;
    std::unique_ptr<orvane::standin::ChainChips> chainChips;
    juce::Component::SafePointer<juce::Component> stageTopoOverlay, presetMenuOverlay, optionsMenuOverlay,
        centerSnapMenu, shiftSnapMenu;
    std::unique_ptr<orvane::GearButton> gearButton;
    int lastThemeIndex = -1;

    // --- scale
    float hostScale = 1.0f;
    int scalePct = 100;
    bool hostScaleSet = false;
    int lastHostScalePct = -1;
    bool fitCheckPending = false;
    int relayoutCount = 0;
    bool relayoutPending = false;
    bool firstLayoutDone = false;
    int dragStartPct = 100;
    float dragStartWidth = 1.0f;

    orvane::EditorBackground background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessorEditor)
};
