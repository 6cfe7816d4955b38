#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CoveringOverlay.h"
#include "look/Glow.h"

#include <functional>

class OrvaneAudioProcessor;

namespace orvane
{
class PresetManager;

// The maker's contact page, opened by the options menu's "Report a bug" link.
inline constexpr const char* contactPageAddress = "https://harrowvale.example/contact.html";

// The panel of settings that are not parameters, drawn over the whole editor: the preset
// folder, the contact link, the spectrogram's band count, the theme and spectrogram palette,
// two display switches and three engine options. Every entry acts at once; the user
// preferences among them are written to the settings file straight away.
//
// The editor creates it, adds it on top of its children and gives it its own bounds; it then
// keeps covering its parent. It closes on a press outside its panel, Escape, "Change" or the
// folder path, removing itself from its parent and deleting itself soon after.
class OptionsMenuOverlay : public CoveringOverlay
{
public:
    // The editor's display, as the menu reads and sets it. The analysis size is twice the band
    // count, 0 while the spectrogram is off.
    struct DisplayOptions
    {
        std::function<int()> getAnalysisSize;
        std::function<void (int)> setAnalysisSize;
        std::function<bool()> getShowPresetName;
        std::function<void (bool)> setShowPresetName;   // repaints the display
        std::function<bool()> getShowHints;
        std::function<void (bool)> setShowHints;        // off also hides a hint on show
    };

    // The regions the mouse acts on, also the hover states.
    enum class Region
    {
        none,
        contactLink,
        folderPath,
        change,
        reset,
        bandCell,
        themeSelector,
        paletteSelector,
        setDefault,
        swap,
        showPresetName,
        showHints,
        lfoHostSync,
        fbInputClamp,
        hqSweepInterp
    };

    static constexpr int bandChoiceCount = 7;
    static constexpr int bandChoices[bandChoiceCount] { 0, 128, 256, 512, 1024, 2048, 4096 };

    OptionsMenuOverlay (PresetManager& settings, DisplayOptions display);
    ~OptionsMenuOverlay() override;

    // --- the editor's callbacks; any left unset is skipped
    std::function<void()> syncThemeGlobals;
    std::function<void (int)> setTheme;
    std::function<void (int, bool)> setSpectroTheme;
    std::function<bool()> isThemeSavedAsDefault;
    std::function<void()> saveThemeAsDefault;
    std::function<bool()> getLfoHostSync;
    std::function<void (bool)> setLfoHostSync;
    std::function<bool()> getFbInputClamp;
    std::function<void (bool)> setFbInputClamp;
    std::function<bool()> getHqSweepInterp;
    std::function<void (bool)> setHqSweepInterp;
    std::function<void()> choosePresetFolder;

    // How the contact page is opened and a folder revealed; the system's by default.
    std::function<void (const juce::URL&)> openWebPage;
    std::function<void (const juce::File&)> revealFolder;

    // The six engine-option callbacks over the processor's flags: each setter stores the flag
    // and writes its settings key at once.
    void connectEngineOptions (OrvaneAudioProcessor& processor);

    // --- geometry, in the overlay's coordinates
    juce::Rectangle<int> getPanelBounds() const noexcept;
    juce::Rectangle<int> getRegionBounds (Region, int cell = 0) const noexcept;
    Region getHoverRegion() const noexcept { return hoverRegion; }
    int getHoverCell() const noexcept { return hoverCell; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;

private:
    struct Layout;
    Layout layout() const noexcept;
    void updateHover (juce::Point<int>);
    void act (Region, int cell);
    bool hasCustomFolder() const;
    bool themeIsDefault() const;
    int currentBandCell() const;
    void toggleEngineOption (const std::function<bool()>& get, const std::function<void (bool)>& set);
    void openPalettePopup (bool themes);

    void paintPanel (juce::Graphics&) const;
    void paintFolderRow (juce::Graphics&) const;
    void paintBandCells (juce::Graphics&) const;
    void paintSelectors (juce::Graphics&) const;
    void paintSwitches (juce::Graphics&) const;
    void paintSmallButton (juce::Graphics&, Region, const juce::String& text, const juce::Font&, float disabledAlpha = 1.0f) const;
    void paintSwitch (juce::Graphics&, Region, const juce::String& label, bool on) const;
    bool isHovered (Region r) const noexcept { return hoverRegion == r; }

    PresetManager& settings;
    DisplayOptions display;
    Region hoverRegion = Region::none;
    int hoverCell = -1;
    mutable GlowCache shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsMenuOverlay)
};
} // namespace orvane
