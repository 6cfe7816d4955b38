/*
 * Takes a change of preset folder from the choice to the switch without showing a dialog. choose()
 * starts the flow and answers the chooser with a folder. If that is a different, existing folder
 * and the old one holds presets, the copy question follows and waits in answer until the test
 * calls it with 1 for yes or 0 for no. The outcome is read from the PresetManager, its stored
 * setting and the files in two temporary folders.
 */
#include "editor/ProcessorFixture.h"
#include "presets/PresetFolderChange.h"
#include "presets/PresetManager.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvane;

// The flow driven through its dialogs' callbacks: the chooser and the question are stand-ins
// that keep what they were asked and answer when the test says.
class PresetFolderChangeTest : public ProcessorFixture
{
protected:
    PresetFolderChangeTest()
    {
        oldFolder = uniqueTemporaryFolder ("orvane-old-presets");
        newFolder = uniqueTemporaryFolder ("orvane-new-presets");
        // Has to come before any preset is saved, so that the presets land in the test's own
        // folder.
        presets.setPresetFolder (oldFolder);
        change = std::make_unique<PresetFolderChange> (
            presets,
            [this] (const juce::File& start, std::function<void (const juce::File&)> chosen)
            {
                chooserStart = start;
                chooseDone = std::move (chosen);
            },
            [this] (const juce::String& title, const juce::String& message, std::function<void (int)> answered)
            {
                ++questions;
                questionTitle = title;
                questionText = message;
                answer = std::move (answered);
            });
    }

    ~PresetFolderChangeTest() override
    {
        // The manager is given an empty path before the folders it may be using are deleted.
        presets.setPresetFolder ({});
        oldFolder.deleteRecursively();
        newFolder.deleteRecursively();
    }

    void choose (const juce::File& folder)
    {
        change->choose (nullptr);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE (chooseDone != nullptr);
        // True only while the folder has not been switched, so a test may call this again only
        // after choices that changed nothing.
        EXPECT_EQ (chooserStart, oldFolder);
        // Moved into a local first, so the callback being run is not the member that another
        // choose would overwrite.
        auto done = std::move (chooseDone);
        done (folder);
    }

    // The fallback text tells a key that is missing from one that holds a path.
    juce::String storedFolder() { return presets.settings()->getValue (settingKeys::presetFolder, "absent"); }

    juce::StringArray namesIn (const juce::File& folder) const
    {
        juce::StringArray names;

        // Lists every file, not just presets, so an unwanted copy would show up too. The names are
        // sorted below because the order of a directory listing is not fixed.
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());

        names.sort (true);
        return names;
    }

    PresetManager& presets = processor.presetManager;
    juce::File oldFolder, newFolder;
    // Held by pointer so that a test can destroy it while a question is still open.
    std::unique_ptr<PresetFolderChange> change;
    juce::File chooserStart;
    std::function<void (const juce::File&)> chooseDone;
    int questions = 0;
    juce::String questionTitle, questionText;
    std::function<void (int)> answer;
};

TEST_F (PresetFolderChangeTest, YesCopiesWithoutOverwritingThenSwitches)
{
    for (const auto* name : { "Same", "Other", "Third" })
        ASSERT_TRUE (presets.savePreset (name));

    // A file with the same name but other contents, to show that the copy skips it. The question
    // still says 3, as it counts the presets in the old folder and not the files that will be
    // copied.
    newFolder.getChildFile ("Same.orvane").replaceWithText ("theirs");
    choose (newFolder);
    ASSERT_EQ (questions, 1);
    EXPECT_EQ (questionTitle, "Copy presets?");
    EXPECT_EQ (questionText, "Copy 3 existing preset(s) into the new folder?");
    EXPECT_EQ (presets.presetFolder(), oldFolder);   // nothing changes while the question is open

    answer (1);
    EXPECT_EQ (presets.presetFolder(), newFolder);
    EXPECT_EQ (storedFolder(), newFolder.getFullPathName());
    EXPECT_EQ (namesIn (newFolder), juce::StringArray ({ "Other.orvane", "Same.orvane", "Third.orvane" }));
    EXPECT_EQ (newFolder.getChildFile ("Same.orvane").loadFileAsString(), "theirs");
    // The copied file must parse as XML, so an empty or cut-off copy would not pass.
    EXPECT_TRUE (juce::parseXML (newFolder.getChildFile ("Other.orvane")) != nullptr);
    EXPECT_EQ (namesIn (oldFolder), juce::StringArray ({ "Other.orvane", "Same.orvane", "Third.orvane" }));   // copied, not moved
}

TEST_F (PresetFolderChangeTest, NoOrADismissedBoxSwitchesWithNothingCopied)
{
    ASSERT_TRUE (presets.savePreset ("Mine"));
    choose (newFolder);
    ASSERT_EQ (questions, 1);
    EXPECT_EQ (questionText, "Copy 1 existing preset(s) into the new folder?");
    answer (0);
    EXPECT_EQ (presets.presetFolder(), newFolder);
    EXPECT_TRUE (namesIn (newFolder).isEmpty());
    EXPECT_EQ (namesIn (oldFolder), juce::StringArray ({ "Mine.orvane" }));
    // The list now comes from the new folder, although the old one still holds a preset.
    EXPECT_EQ (presets.listPresetNames().size(), 0);
}

TEST_F (PresetFolderChangeTest, NoQuestionForTheSameFolderOrAnEmptyOne)
{
    // the present folder again
    ASSERT_TRUE (presets.savePreset ("Mine"));
    choose (oldFolder);
    EXPECT_EQ (questions, 0);
    EXPECT_EQ (presets.presetFolder(), oldFolder);

    // a new folder while the old one has no presets
    oldFolder.getChildFile ("Mine.orvane").deleteFile();
    // Only presets count: with just a text file left, the old folder is treated as empty and the
    // switch happens without a question.
    oldFolder.getChildFile ("notes.txt").replaceWithText ("not a preset");
    choose (newFolder);
    EXPECT_EQ (questions, 0);
    EXPECT_EQ (presets.presetFolder(), newFolder);
    EXPECT_EQ (storedFolder(), newFolder.getFullPathName());
}

TEST_F (PresetFolderChangeTest, CancelOrAPathThatIsNoFolderChangesNothing)
{
    ASSERT_TRUE (presets.savePreset ("Mine"));
    const auto aFile = newFolder.getChildFile ("plain.txt");
    aFile.replaceWithText ("x");

    // An empty File stands for a cancelled chooser; the others are an ordinary file and a path
    // that does not exist. With a preset saved, accepting any of them would bring up the question.
    for (const auto& chosen : { juce::File(), aFile, newFolder.getChildFile ("vanished") })
    {
        SCOPED_TRACE (chosen.getFullPathName());
        choose (chosen);
        EXPECT_EQ (questions, 0);
        EXPECT_EQ (presets.presetFolder(), oldFolder);
        EXPECT_EQ (storedFolder(), oldFolder.getFullPathName());
    }
}

TEST_F (PresetFolderChangeTest, TheDefaultFolderRemovesTheKey)
{
    ASSERT_TRUE (presets.savePreset ("Mine"));
    const auto fallback = PresetManager::defaultPresetFolder();
    // The folder has to exist, because a path that is no folder is refused.
    ASSERT_TRUE (fallback.createDirectory());
    choose (fallback);
    ASSERT_EQ (questions, 1);
    answer (0);
    // Choosing the default folder drops the setting and does not store its path, yet
    // presetFolder() still gives that folder.
    EXPECT_EQ (storedFolder(), "absent");
    EXPECT_EQ (presets.presetFolder(), fallback);
}

TEST_F (PresetFolderChangeTest, AnAnswerAfterItsOwnerHasGoneIsIgnored)
{
    ASSERT_TRUE (presets.savePreset ("Mine"));
    choose (newFolder);
    ASSERT_EQ (questions, 1);
    // The callback itself lives on in the fixture and can still be called. It is answered with 1,
    // since a yes would both copy and switch if it still took effect.
    change.reset();
    answer (1);
    EXPECT_EQ (presets.presetFolder(), oldFolder);
    EXPECT_TRUE (namesIn (newFolder).isEmpty());
}

TEST (PresetFolderChangeText, TheQuestionCountsThePresets)
{
    // The wording and the title belong to the class, so no processor or folder is needed here.
    EXPECT_EQ (PresetFolderChange::copyQuestion (3), "Copy 3 existing preset(s) into the new folder?");
    EXPECT_STREQ (PresetFolderChange::chooserTitle, "Choose a folder for Orvane presets");
}
