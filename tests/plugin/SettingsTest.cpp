/*
 * Follows integer options and the preset folder between processors and the settings file: defaults
 * when it is absent, immediate writes, writes at destruction, and a file that cannot be parsed.
 * The fixture deletes the file before and after a test, so a value can only come from what that
 * test did. Processors are created after the file is in the state under test, since they read
 * their engine options when constructed.
 */
#include "processor/OrvaneAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::File settingsFile()
{
    return orvane::PresetManager::settingsOptions().getDefaultFile();
}

// Every test starts without a settings file and leaves none behind.
class Settings : public testing::Test
{
protected:
    void SetUp() override { settingsFile().deleteFile(); }
    void TearDown() override { settingsFile().deleteFile(); }
};
} // namespace

TEST_F (Settings, DefaultsWithoutAFile)
{
    OrvaneAudioProcessor p;
    auto& m = p.presetManager;

    // The value serves as both the fallback passed in and the answer expected, since a key that is
    // not stored gives the fallback back.
    struct Case { const char* key; int value; };

    for (const auto& c : std::initializer_list<Case> { { "spectroBands", 4096 }, { "showPresetName", 1 }, { "showHints", 0 },
                                                       { "uiTheme", 0 }, { "spectroTheme", 0 }, { "spectroSwap", 0 },
                                                       { "uiScalePct", 100 }, { "lfoHostSync", 1 }, { "fbInputClamp", 1 },
                                                       { "hqSweepInterp", 0 } })
        EXPECT_EQ (m.intSetting (c.key, c.value), c.value) << c.key;

    EXPECT_TRUE (p.lfoHostSync.load());
    EXPECT_TRUE (p.fbInputClamp.load());
    EXPECT_FALSE (p.hqSweepInterp.load());
    EXPECT_EQ (m.presetFolder(), orvane::PresetManager::defaultPresetFolder());
    // Constructing a processor and reading settings must not create the file; it appears with the
    // first write.
    EXPECT_FALSE (settingsFile().exists());

    // the settings sit beside the default preset folder
    EXPECT_EQ (settingsFile().getFileName(), "Orvane.settings");
    EXPECT_EQ (settingsFile().getParentDirectory(), orvane::PresetManager::defaultPresetFolder().getParentDirectory());
}

TEST_F (Settings, AWriteIsOnDiskAtOnceAndTheLastWriterWins)
{
    // Both instances live through the test, so neither write can be explained by a destructor
    // saving its changes.
    OrvaneAudioProcessor first, second;
    first.presetManager.setIntSetting ("spectroBands", 1024);
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("1024"));

    second.presetManager.setIntSetting ("spectroBands", 512);
    EXPECT_EQ (first.presetManager.intSetting ("spectroBands", 4096), 512);   // read again on access

    OrvaneAudioProcessor third;
    EXPECT_EQ (third.presetManager.intSetting ("spectroBands", 4096), 512);
}

TEST_F (Settings, PendingChangesAreWrittenWhenTheProcessorGoes)
{
    {
        OrvaneAudioProcessor p;
        p.presetManager.settings()->setValue ("showHints", 1);   // no save yet
        // The value so far exists in memory only. The end of this scope destroys the processor,
        // and that is what writes it.
        EXPECT_FALSE (settingsFile().exists());
    }

    OrvaneAudioProcessor next;
    EXPECT_EQ (next.presetManager.intSetting ("showHints", 0), 1);
}

TEST_F (Settings, AnUnreadableFileLeavesTheDefaults)
{
    // With no settings saved yet the directory may not exist, and the bad file needs a place to
    // go.
    settingsFile().getParentDirectory().createDirectory();
    settingsFile().replaceWithText ("<<< not a settings file");

    OrvaneAudioProcessor p;
    // An unparsable file leaves no settings object at all, so code using this pointer directly has
    // to check for null.
    EXPECT_EQ (p.presetManager.settings(), nullptr);
    EXPECT_TRUE (p.fbInputClamp.load());
    EXPECT_EQ (p.presetManager.intSetting ("uiScalePct", 100), 100);
    p.presetManager.setIntSetting ("uiScalePct", 150);   // does nothing
    // The 150 is not kept in memory either, so the fallback of 100 comes back.
    EXPECT_EQ (p.presetManager.intSetting ("uiScalePct", 100), 100);
    EXPECT_EQ (p.presetManager.presetFolder(), orvane::PresetManager::defaultPresetFolder());
}
