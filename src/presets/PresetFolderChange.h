#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orvane
{
class PresetManager;

// Moves the preset library to a folder the user chooses: a folder chooser, then, when the old
// folder holds presets, the question whether to copy them over (never overwriting a file
// there). The old folder stays in use until the new one is stored, and is never changed.
//
// The editor owns one and runs `choose` for the options menu's "Change"; the dialogs are
// asynchronous, so it returns at once and the rest happens in their callbacks. The editor
// holds the chooser until the next one replaces it.
class PresetFolderChange
{
public:
    // Opens a folder chooser starting in `start` and later calls `chosen` with the folder
    // (an empty path when cancelled).
    using ChooseFolder = std::function<void (const juce::File& start, std::function<void (const juce::File&)> chosen)>;

    // Asks the question and later calls `answered` with 1 for "Yes" and 0 for "No" (or when
    // the box is dismissed without a button).
    using AskQuestion = std::function<void (const juce::String& title, const juce::String& message, std::function<void (int)> answered)>;

    // Either dialog left empty is the system's: the framework's folder chooser, an
    // asynchronous message box with the question icon and the buttons "Yes" and "No".
    explicit PresetFolderChange (PresetManager& presets, ChooseFolder chooseFolder = {}, AskQuestion askQuestion = {});
    ~PresetFolderChange();

    // Starts the flow; `dialogParent` (the editor) is the component the dialogs belong to.
    void choose (juce::Component* dialogParent);

    static juce::String copyQuestion (int presetCount);

    static constexpr const char* chooserTitle = "Choose a folder for Orvane presets";
    static constexpr const char* questionTitle = "Copy presets?";

private:
    void folderChosen (const juce::File& chosen);
    void openSystemChooser (const juce::File& start, std::function<void (const juce::File&)> chosen);
    void askSystemQuestion (const juce::String& title, const juce::String& message, std::function<void (int)> answered);

    PresetManager& presets;
    ChooseFolder chooseFolder;
    AskQuestion askQuestion;
    juce::Component::SafePointer<juce::Component> dialogParent;
    std::unique_ptr<juce::FileChooser> chooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (PresetFolderChange)
};
} // namespace orvane
