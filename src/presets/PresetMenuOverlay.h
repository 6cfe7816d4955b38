#pragma once

#include "controls/CoveringOverlay.h"
#include "look/Glow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
class PresetManager;

// The preset browser: a panel that opens where the user right-clicked on the editor and lists
// the presets of the preset folder. A name loads that preset; its pencil renames it in place;
// its cross deletes it on a second click; the footer saves over the current preset, saves under
// a new name and reveals the folder. It covers and dims the whole editor and closes on a click
// outside its panel or on Escape, removing itself from its parent and deleting itself soon
// after.
//
// The editor creates it, adds it and gives it the editor's own bounds.
class PresetMenuOverlay : public CoveringOverlay, private juce::TextEditor::Listener
{
public:
    static constexpr int maxVisibleRows = 8;
    static constexpr int rowHeight = 26;

    // `anchor` is the right-click position in the editor's coordinates; `onPresetLoaded` is
    // called after a preset has been applied.
    PresetMenuOverlay (PresetManager& presetManager, juce::Point<int> anchor, std::function<void()> onPresetLoaded);
    ~PresetMenuOverlay() override;

    // How the folder is revealed; the system's file browser by default.
    std::function<void (const juce::File&)> revealFolder;

    // --- state, for the owner and for tests
    const juce::StringArray& getPresetNames() const noexcept { return presetNames; }
    int getScrollOffset() const noexcept { return scrollOffset; }
    int getHoverRow() const noexcept { return hoverRow; }
    int getHoverPart() const noexcept { return hoverPart; }
    int getHoverButton() const noexcept { return hoverButton; }
    int getPendingDeleteRow() const noexcept { return pendingDeleteRow; }
    int getEditMode() const noexcept { return editMode; }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }

    // --- geometry, in the overlay's coordinates
    int getRowCount() const noexcept;
    juce::Rectangle<int> getPanelBounds() const noexcept;
    juce::Rectangle<int> getListArea() const noexcept;
    juce::Rectangle<int> getRowBounds (int visibleRow) const noexcept;
    juce::Rectangle<int> getRenameBox (int visibleRow) const noexcept;
    juce::Rectangle<int> getDeleteBox (int visibleRow) const noexcept;
    juce::Rectangle<int> getButtonBounds (int button) const noexcept;
    juce::Rectangle<int> getNameFieldBounds() const noexcept;

    // The text of a row whose delete is armed, and a name cut to a width with "…".
    static juce::String armedDeleteText (const juce::String& name);
    static juce::String fittedName (const juce::String& name, const juce::Font& font, int width);

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    enum Part
    {
        body = 0,
        renameIcon = 1,
        deleteIcon = 2
    };

    enum Button
    {
        noButton = -1,
        saveButton = 0,
        saveAsButton = 1,
        openDirButton = 2
    };

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    void trackHover (juce::Point<int>);
    void clickRow (const juce::String& name);
    void clickButton();
    void beginEdit (int mode, const juce::String& name);
    void endEdit();
    void commitEdit();
    void refreshList();
    bool isButtonEnabled (int button) const;

    void paintPanel (juce::Graphics&) const;
    void paintRows (juce::Graphics&) const;
    void paintRowIcons (juce::Graphics&, int visibleRow, int index) const;
    void paintScrollBar (juce::Graphics&) const;
    void paintFooter (juce::Graphics&) const;

    PresetManager& presetManager;
    juce::Point<int> anchor;
    std::function<void()> onPresetLoaded;

    juce::StringArray presetNames;
    int scrollOffset = 0;
    int hoverRow = -1;
    int hoverPart = body;
    int hoverButton = noButton;
    int pendingDeleteRow = -1;
    int editMode = 0;   // 0 none, 1 naming a new preset, 2 renaming
    juce::String renameFrom;
    juce::TextEditor nameEditor;
    mutable GlowCache shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenuOverlay)
};
} // namespace orvane
