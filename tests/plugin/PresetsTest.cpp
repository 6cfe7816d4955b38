/*
 * Runs a real processor's preset manager against a folder on disk and checks both ends: the files
 * that appear and the state that comes back. The fixture points the manager at a fresh folder
 * before a test and back at the default one afterwards, so no test sees another's presets. A
 * typical test sets parameters and saves, then moves the parameters or tampers with the files, and
 * finally loads, renames or deletes. Results are read from the files themselves as well as from
 * the manager, so its own answers are not the sole evidence.
 */
#include "StateTestSupport.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace statetest;

namespace
{
// Each test gets its own preset folder inside the temporary home.
class Presets : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = uniqueTemporaryFolder ("orvane-presets");
        ASSERT_TRUE (folder.isDirectory());
        processor.presetManager.setPresetFolder (folder);
        // Read back before going on: had the manager kept another folder, the tests would write
        // their presets there.
        ASSERT_EQ (processor.presetManager.presetFolder(), folder);
    }

    void TearDown() override
    {
        // Done before the folder is deleted. An empty File selects the default folder and removes
        // the stored key, so a later processor does not start with a path that is gone.
        processor.presetManager.setPresetFolder ({});
        folder.deleteRecursively();
    }

    // Adds just the extension and cleans nothing, so tests must pass the name as it should stand
    // on disk: "abc", not "a/b:c?".
    juce::File file (const juce::String& name) const { return folder.getChildFile (name + ".orvane"); }

    OrvaneAudioProcessor processor;
    // Declared after the processor because it refers to a member of it, which has to be
    // constructed first.
    orvane::PresetManager& presets = processor.presetManager;
    juce::File folder;
};
} // namespace

TEST_F (Presets, SaveTrimsAndCleansTheName)
{
    ASSERT_TRUE (presets.savePreset ("Warm Pad"));
    const auto first = file ("Warm Pad");
    ASSERT_TRUE (first.existsAsFile());
    const auto modified = first.getLastModificationTime();

    // Changes the state so that the second save has something new to write over the first file.
    set (processor, "center", 3000.0f);
    ASSERT_TRUE (presets.savePreset ("   Warm Pad  "));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (presets.currentPresetName(), "Warm Pad");
    // Greater or equal, since a file system with coarse timestamps can give both saves the same
    // time.
    EXPECT_GE (first.getLastModificationTime(), modified);

    // The three characters a file name cannot hold are dropped, which leaves "abc" on disk, while
    // the presetName attribute checked below keeps the full "a/b:c?".
    ASSERT_TRUE (presets.savePreset ("a/b:c?"));
    EXPECT_TRUE (file ("abc").existsAsFile());
    EXPECT_FALSE (presets.savePreset ("   "));

    // the file is the tree as multi-line XML with the name it was saved under
    const auto xml = juce::parseXML (file ("abc"));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "a/b:c?");
    EXPECT_TRUE (file ("abc").loadFileAsString().contains ("\r\n"));
}

TEST_F (Presets, HostileNamesStayInsideTheFolder)
{
    // The literal with \x01 is split in two because a hex escape takes all hex digits that follow:
    // joined, the "c" of "char" would become part of the escape.
    for (const auto* name : { "../../escape", "..\\..\\escape", "/etc/passwd", "C:\\Windows\\x", "..", "~/home",
                              "line\nbreak", "tab\there", "bell\x07", "nul\x01" "char", "a:b|c*d\"e<f>g" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (presets.savePreset (name)) << name;
        const auto f = presets.presetFileFor (name);
        // The parent must be the folder itself: a separator or ".." that survived cleaning would
        // move the file up or into a subfolder.
        EXPECT_EQ (f.getParentDirectory(), folder);
        EXPECT_TRUE (f.existsAsFile());

        for (auto c : f.getFileName())
            EXPECT_GE (static_cast<int> (c), 0x20);
    }

    // The search does not recurse, so it sees files lying beside the folder and not the presets
    // just saved inside it.
    EXPECT_EQ (folder.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.orvane").size(), 0);
}

TEST_F (Presets, NamesOfNothingLegalAreRefusedAndDeviceNamesMended)
{
    // nothing but characters a file name cannot hold would leave a hidden ".orvane"
    ASSERT_TRUE (presets.savePreset ("Kept"));
    EXPECT_FALSE (orvane::PresetManager::isUsablePresetName ("?*:|"));
    EXPECT_FALSE (presets.savePreset ("?*:|"));
    // A rename returns nothing to check here, so a refusal shows in the old file and the current
    // name both staying.
    presets.renamePreset ("Kept", "<>|");
    EXPECT_TRUE (file ("Kept").existsAsFile());
    EXPECT_EQ (presets.currentPresetName(), "Kept");

    // This is the file that a name cleaned down to nothing would lead to. With it in place,
    // deleting "///" would remove a real file unless the empty name is refused first.
    folder.getChildFile (".orvane").replaceWithText ("stray");
    EXPECT_FALSE (presets.loadPreset ("///"));
    EXPECT_FALSE (presets.deletePreset ("///"));
    EXPECT_TRUE (folder.getChildFile (".orvane").existsAsFile());

    // Windows opens a device for these names whatever follows them
    for (const auto* name : { "CON", "nul", "Aux.txt", "com1", "LPT9 ", "prn" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (presets.savePreset (name));
        const auto f = presets.presetFileFor (name);
        // The mark has to come before the first dot, because the device name is the part in front
        // of it: "Aux.txt" must not keep a bare "Aux" there.
        EXPECT_TRUE (f.getFileNameWithoutExtension().upToFirstOccurrenceOf (".", false, false).trim().endsWith ("_")) << f.getFileName();
        EXPECT_TRUE (f.existsAsFile());
        EXPECT_TRUE (presets.loadPreset (f.getFileNameWithoutExtension()));   // the listed name finds it again
        // Mending must be stable: a name that already carries its underscore maps to the same file
        // and does not gain a second one.
        EXPECT_EQ (presets.presetFileFor (f.getFileNameWithoutExtension()), f);
    }

    // names that only resemble them are kept as they are
    for (const auto* name : { "CONSOLE", "com", "nullify", "LPT10" })
        EXPECT_EQ (presets.presetFileFor (name).getFileNameWithoutExtension(), juce::String (name).trim());
}

TEST_F (Presets, ListingIsNaturalAndOnlyPresetFiles)
{
    for (const auto* name : { "Preset 10", "preset 2", "Preset 1" })
        ASSERT_TRUE (presets.savePreset (name));

    // Three decoys: a preset's content under another extension, a directory with the preset
    // extension, and an ordinary text file.
    file ("Preset 1").copyFileTo (folder.getChildFile ("Old.orvane.bak"));
    folder.getChildFile ("Sub.orvane").createDirectory();
    folder.getChildFile ("notes.txt").replaceWithText ("x");

    // Plain character order would put "Preset 10" before "preset 2", both for the capital letter
    // and because "1" sorts before "2". The listing ignores case and compares 2 with 10 as
    // numbers.
    EXPECT_EQ (presets.listPresetNames(), juce::StringArray ({ "Preset 1", "preset 2", "Preset 10" }));
}

TEST_F (Presets, LoadAppliesTheWholeTreeAndFadesIn)
{
    set (processor, "spread", 11.0f);
    set (processor, "notches", 7.0f);
    // Set directly on the state tree rather than through a parameter, to cover what a preset holds
    // besides parameter values.
    processor.parameters.state.setProperty ("mxOrder", "3 1 2", nullptr);
    ASSERT_TRUE (presets.savePreset ("One"));

    set (processor, "spread", 90.0f);
    set (processor, "notches", 30.0f);
    // A value other than zero, so that a load which reset the phase would show.
    processor.engineShared.lfoPhase = 0.3;
    const int generation = processor.stateGeneration;

    ASSERT_TRUE (presets.loadPreset ("One"));
    EXPECT_NEAR (value (processor, "spread"), 11.0f, 1e-5f);
    EXPECT_EQ (value (processor, "notches"), 7.0f);
    EXPECT_EQ (processor.parameters.state.getProperty ("mxOrder").toString(), "3 1 2");
    // One load counts as exactly one step, however many parameters it changes.
    EXPECT_EQ (processor.stateGeneration, generation + 1);
    EXPECT_EQ (processor.engineShared.lfoPhase.load(), 0.3);   // phases are not a preset's business
    EXPECT_EQ (presets.currentPresetName(), "One");
    EXPECT_EQ (processor.getProgramName (0), "One");

    // listed name wins over the stored one
    file ("One").copyFileTo (file ("Copy"));
    // The copy still has "One" in its presetName attribute, so the name can come from nowhere but
    // the file.
    ASSERT_TRUE (presets.loadPreset ("Copy"));
    EXPECT_EQ (presets.currentPresetName(), "Copy");
}

TEST_F (Presets, LoadLeavesEveryParameterAtItsLoadedPosition)
{
    // a host may leave a switch anywhere in its half: 0.55 is on, but a loaded "on" must read 1
    const auto park = [this] (float position)
    {
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (position);
    };

    park (0.55f);
    ASSERT_TRUE (presets.savePreset ("Parked"));
    // For a switch 0.7 means "on" just as the saved 0.55 does, so its value does not change. A
    // load that skipped unchanged values would leave the position at 0.7.
    park (0.7f);
    ASSERT_TRUE (presets.loadPreset ("Parked"));

    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        SCOPED_TRACE (ranged->getParameterID());
        // The temporary ID string lives until the end of this full expression, so the raw pointer
        // stays valid during the call.
        const float loaded = value (processor, ranged->getParameterID().toRawUTF8());
        // Maps the loaded value back to its position and expects the parameter to stand there: a
        // switch that is on must report 1, not 0.55 or 0.7.
        EXPECT_NEAR (p->getValue(), ranged->convertTo0to1 (loaded), 1e-6f);
    }
}

TEST_F (Presets, BadFilesChangeNothing)
{
    set (processor, "spread", 42.0f);
    file ("Broken").replaceWithText ("<Parameters><PARAM id=\"spread\" value=\"1\"");
    file ("Foreign").replaceWithText ("<?xml version=\"1.0\"?><Other><PARAM id=\"spread\" value=\"1\"/></Other>");
    // The length is given explicitly because the data begins with a zero byte, which would end a C
    // string at once.
    file ("Binary").replaceWithData ("\x00\xff\x13", 3);
    // Taken after the files are written and before the first attempt, so a load that applied part
    // of a file before failing would differ from it.
    const auto before = save (processor);
    const int generation = processor.stateGeneration;

    for (const auto* name : { "Broken", "Foreign", "Binary", "Missing" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (presets.loadPreset (name));
        EXPECT_EQ (processor.stateGeneration, generation);
        EXPECT_EQ (save (processor), before);
    }
}

TEST_F (Presets, RenameAndDelete)
{
    set (processor, "spread", 5.0f);
    ASSERT_TRUE (presets.savePreset ("A"));
    set (processor, "spread", 95.0f);
    ASSERT_TRUE (presets.savePreset ("B"));
    // Makes A the current preset, so the rename also has to carry the current name over to B.
    ASSERT_TRUE (presets.loadPreset ("A"));

    presets.renamePreset ("A", "B");   // replaces B
    EXPECT_FALSE (file ("A").existsAsFile());
    EXPECT_EQ (presets.currentPresetName(), "B");
    ASSERT_TRUE (presets.loadPreset ("B"));
    // A was saved with 5 and B with 95, so reading 5 shows that B now holds A's content.
    EXPECT_NEAR (value (processor, "spread"), 5.0f, 1e-5f);

    presets.renamePreset ("B", "  ");   // empty new name: nothing
    EXPECT_TRUE (file ("B").existsAsFile());

    EXPECT_TRUE (presets.deletePreset ("B"));
    EXPECT_EQ (presets.currentPresetName(), "");
    EXPECT_FALSE (presets.deletePreset ("B"));
}

TEST_F (Presets, UnwritableFolderFailsAndKeepsTheOldFile)
{
    ASSERT_TRUE (presets.savePreset ("Keep"));
    const auto original = file ("Keep").loadFileAsString();
    // Without this change a save that went through would write the same settings, and the
    // comparison with the old text could miss it.
    set (processor, "center", 9000.0f);

    folder.setReadOnly (true, false);
    const bool writable = folder.getChildFile ("probe").create().wasOk();   // root ignores permissions
    folder.getChildFile ("probe").deleteFile();

    if (! writable)
    {
        EXPECT_FALSE (presets.savePreset ("Keep"));
        EXPECT_EQ (file ("Keep").loadFileAsString(), original);
    }

    // Write permission must return before the blocker file below can be created and before
    // TearDown can empty the folder.
    folder.setReadOnly (false, false);

    // a folder under a file cannot exist at all
    const auto blocker = folder.getChildFile ("blocker");
    blocker.replaceWithText ("x");
    // This path fails for root too, unlike the permission check above, because a file cannot have
    // children.
    presets.setPresetFolder (blocker.getChildFile ("presets"));
    EXPECT_FALSE (presets.savePreset ("Nowhere"));
}

TEST_F (Presets, FolderChangeCopiesWithoutOverwriting)
{
    ASSERT_TRUE (presets.savePreset ("Same"));
    ASSERT_TRUE (presets.savePreset ("Other"));

    // Lies beside the fixture's folder, not in it, so TearDown does not reach it and the test
    // deletes it at its end.
    const auto target = folder.getSiblingFile (folder.getFileName() + "-new");
    target.createDirectory();
    target.getChildFile ("Same.orvane").replaceWithText ("theirs");

    const auto files = presets.presetFilesIn (presets.presetFolder());
    EXPECT_EQ (files.size(), 2);
    // Two files are offered and "Same" already exists in the target, so the count is 1: files
    // skipped are not counted.
    EXPECT_EQ (orvane::copyPresetsWithoutOverwrite (files, target), 1);
    EXPECT_EQ (target.getChildFile ("Same.orvane").loadFileAsString(), "theirs");
    EXPECT_TRUE (target.getChildFile ("Other.orvane").existsAsFile());
    EXPECT_TRUE (file ("Same").existsAsFile());   // copied, not moved

    presets.setPresetFolder (target);
    EXPECT_EQ (presets.settings()->getValue ("presetFolder"), target.getFullPathName());
    EXPECT_EQ (presets.listPresetNames(), juce::StringArray ({ "Other", "Same" }));

    // the default folder is not stored: the key goes
    presets.setPresetFolder (orvane::PresetManager::defaultPresetFolder());
    EXPECT_FALSE (presets.settings()->containsKey ("presetFolder"));
    // Stores the key again, so that the empty File has something to remove.
    presets.setPresetFolder (target);
    presets.setPresetFolder ({});
    EXPECT_FALSE (presets.settings()->containsKey ("presetFolder"));
    EXPECT_EQ (presets.presetFolder(), orvane::PresetManager::defaultPresetFolder());
    target.deleteRecursively();
}
