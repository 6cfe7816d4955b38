/*
 * Runs the folder change as a chain of asynchronous steps: choose opens the folder dialog,
 * folderChosen checks the answer and may ask about copying, and the answer's callback copies the
 * files and stores the folder. Both dialogs are replaceable functions; the constructor fills an
 * empty one with the system dialog. The two callbacks that use members first check a weak_ptr to
 * alive and do nothing once the object has gone.
 */
#include "presets/PresetFolderChange.h"

#include "presets/PresetManager.h"

namespace orvane
{
PresetFolderChange::PresetFolderChange (PresetManager& p, ChooseFolder chooseFolderFn, AskQuestion askQuestionFn)
    : presets (p), chooseFolder (std::move (chooseFolderFn)), askQuestion (std::move (askQuestionFn))
{
    if (! chooseFolder)
        chooseFolder = [this] (const juce::File& start, std::function<void (const juce::File&)> chosen)
        { openSystemChooser (start, std::move (chosen)); };

    if (! askQuestion)
        askQuestion = [this] (const juce::String& title, const juce::String& message, std::function<void (int)> answered)
        { askSystemQuestion (title, message, std::move (answered)); };
}

void PresetFolderChange::openSystemChooser (const juce::File& start, std::function<void (const juce::File&)> chosen)
{
    // the next chooser replaces this one
    chooser = std::make_unique<juce::FileChooser> (chooserTitle, start);
    // launchAsync returns before the user answers, so the callback owns `done`, and the chooser is
    // a member to outlive this call.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [done = std::move (chosen)] (const juce::FileChooser& fc) { done (fc.getResult()); });
}

void PresetFolderChange::askSystemQuestion (const juce::String& title, const juce::String& message, std::function<void (int)> answered)
{
    // an ok/cancel box answers 1 for its first button and 0 otherwise, native or not
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message, "Yes", "No", dialogParent.getComponent(),
                                        juce::ModalCallbackFunction::create (std::move (answered)));
}

PresetFolderChange::~PresetFolderChange() { *alive = false; }

juce::String PresetFolderChange::copyQuestion (int presetCount)
{
    return "Copy " + juce::String (presetCount) + " existing preset(s) into the new folder?";
}

void PresetFolderChange::choose (juce::Component* parent)
{
    // A SafePointer turns null when the component is deleted, so a late question box gets no
    // parent rather than a dangling one.
    dialogParent = parent;

    if (! chooseFolder)
        return;

    // a dialog may answer after its owner has gone
    std::weak_ptr<bool> owner = alive;
    chooseFolder (presets.presetFolder(), [this, owner] (const juce::File& chosen)
                  {
                      if (! owner.expired())
                          folderChosen (chosen);
                  });
}

void PresetFolderChange::folderChosen (const juce::File& chosen)
{
    // A cancelled chooser answers with an empty path; the stored folder then stays as it is.
    if (chosen.getFullPathName().isEmpty() || ! chosen.isDirectory())
        return;

    const auto old = presets.presetFolder();
    const auto files = presets.presetFilesIn (old);

    if (chosen == old || files.isEmpty())
    {
        presets.setPresetFolder (chosen);
        return;
    }

    std::weak_ptr<bool> owner = alive;
    // The number asked about is of files found, not of files that will be copied: with 3 presets,
    // one of them already in the new folder, it says 3 and "Yes" copies 2.
    askQuestion (questionTitle, copyQuestion (files.size()), [this, owner, chosen, files] (int result)
                 {
                     if (owner.expired())
                         return;

                     // files taken when the question was asked; the folder switches whatever the answer
                     if (result == 1)
                         copyPresetsWithoutOverwrite (files, chosen);

                     presets.setPresetFolder (chosen);
                 });
}
} // namespace orvane
