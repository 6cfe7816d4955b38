/*
 * Checks where an instance's theme comes from and where a change of it goes. The processor holds
 * the instance's choice, the settings hold the user's default, and orvane::palette() holds the
 * colours in use, which belong to no single instance. An editor settles the choice when it opens
 * and writes it back to the processor; each tick then brings the palette into line with it. Most
 * tests compare a rendered pixel with the theme table, so they cover the painting as well as the
 * stored numbers.
 */
#include "EditorTestSupport.h"
#include "SnapshotSupport.h"
#include "look/Palette.h"
#include "../plugin/StateTestSupport.h"

using namespace editortest;

namespace
{
namespace keys = orvane::settingKeys;

// The first colour of a theme's row is its background.
juce::Colour backgroundOf (int theme) { return juce::Colour (orvane::themeTable()[static_cast<size_t> (theme)].colours[0]); }

// Renders the editor anew on each call, so it can be used before and after a change. The point is
// near the left edge, where the bare background shows, and within the editor's usual height of
// 601.
juce::Colour rimColour (OrvaneAudioProcessorEditor& editor) { return snapshot::pixel (snapshot::of (editor), 2, 450); }
} // namespace

TEST_F (EditorTest, AnInstanceWithoutAThemeTakesTheUsersDefault)
{
    auto& settings = processor.presetManager;
    settings.setIntSetting (keys::uiTheme, 3);
    settings.setIntSetting (keys::spectroTheme, 2);
    settings.setIntSetting (keys::spectroSwap, 1);

    OrvaneAudioProcessorEditor editor (processor);
    // Opening the editor has copied the user's defaults into the instance, so a project saved from
    // now on carries them.
    EXPECT_EQ (processor.uiTheme, 3);
    EXPECT_EQ (processor.uiSpectro, 2);
    EXPECT_EQ (processor.uiSpectroSwap, 1);
    EXPECT_EQ (orvane::palette().themeIndex, 3);
    // With the swap on, the first accent is the palette's second colour.
    EXPECT_EQ (orvane::palette().accentA, juce::Colour (orvane::spectroTable()[2].second));
    EXPECT_TRUE (snapshot::near (rimColour (editor), backgroundOf (3), 1));
}

TEST_F (EditorTest, OutOfRangeChoicesAreClampedAndWrittenBack)
{
    // One value above the table and one below zero: 12 comes down to 9, the last theme, and -3
    // goes up to 0.
    processor.uiTheme = 12;
    processor.uiSpectro = -3;
    processor.uiSpectroSwap = 0;

    OrvaneAudioProcessorEditor editor (processor);
    EXPECT_EQ (processor.uiTheme, 9);   // "Golden"
    EXPECT_EQ (processor.uiSpectro, 0);
    EXPECT_STREQ (orvane::themeTable()[static_cast<size_t> (orvane::palette().themeIndex)].name, "Golden");
    EXPECT_TRUE (snapshot::near (rimColour (editor), backgroundOf (9), 1));

    // The clamped numbers must be in the saved state too, or the project would carry the illegal
    // ones on.
    const auto xml = statetest::xmlOf (statetest::save (processor));
    EXPECT_NE (xml.find ("uiTheme=\"9\""), std::string::npos);
    EXPECT_NE (xml.find ("uiSpectro=\"0\""), std::string::npos);
}

TEST_F (EditorTest, TheThemeIsTheDefaultOnlyUntilAnotherIsPickedAndNotSaved)
{
    OrvaneAudioProcessorEditor editor (processor);
    EXPECT_TRUE (editor.isThemeSavedAsDefault());   // theme 0, palette 0, unswapped on a fresh install

    editor.setTheme (4);
    EXPECT_FALSE (editor.isThemeSavedAsDefault());
    editor.saveThemeAsDefault();
    EXPECT_TRUE (editor.isThemeSavedAsDefault());
    EXPECT_EQ (processor.presetManager.intSetting (keys::uiTheme, -1), 4);

    // Theme 4 is still the default here; a different spectrum palette alone is enough to make the
    // combination unsaved.
    editor.setSpectroTheme (3, true);
    EXPECT_FALSE (editor.isThemeSavedAsDefault());
    editor.saveThemeAsDefault();
    EXPECT_EQ (processor.presetManager.intSetting (keys::spectroTheme, -1), 3);
    EXPECT_EQ (processor.presetManager.intSetting (keys::spectroSwap, -1), 1);
    EXPECT_TRUE (editor.isThemeSavedAsDefault());
    // Only the swap differs now, and it counts too. The call after the check restores the saved
    // combination.
    editor.setSpectroTheme (3, false);
    EXPECT_FALSE (editor.isThemeSavedAsDefault());
    editor.setSpectroTheme (3, true);

    // the file holds it at once, for instances created afterwards
    OrvaneAudioProcessor later;
    OrvaneAudioProcessorEditor laterEditor (later);
    EXPECT_EQ (later.uiTheme, 4);
    EXPECT_EQ (later.uiSpectroSwap, 1);
}

TEST_F (EditorTest, AProjectSavedWithAThemeReopensWithItWhateverTheDefault)
{
    // A default that differs from the project's theme, so that the result shows which of the two
    // was used.
    processor.presetManager.setIntSetting (keys::uiTheme, 7);

    OrvaneAudioProcessor saved;
    saved.uiTheme = 4;
    saved.uiSpectro = 1;
    const auto blob = statetest::save (saved);

    statetest::restore (processor, blob);
    OrvaneAudioProcessorEditor editor (processor);
    EXPECT_EQ (processor.uiTheme, 4);
    EXPECT_EQ (processor.uiSpectro, 1);
    EXPECT_TRUE (snapshot::near (rimColour (editor), backgroundOf (4), 1));
}

TEST_F (EditorTest, APickRepaintsEverythingInTheNewTheme)
{
    OrvaneAudioProcessorEditor editor (processor);
    EXPECT_TRUE (snapshot::near (rimColour (editor), backgroundOf (0), 1));

    editor.setTheme (5);
    EXPECT_EQ (processor.uiTheme, 5);
    EXPECT_TRUE (snapshot::near (rimColour (editor), backgroundOf (5), 1));

    const auto dimText = juce::Colour (orvane::themeTable()[5].colours[3]);
    auto& knob = dynamic_cast<juce::Slider&> (child (editor, "delayKnob"));
    // The knob holds text colours of its own, which a change of theme has to renew; a repaint
    // alone would keep the old ones.
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId), dimText);

    editor.setSpectroTheme (4, true);
    EXPECT_EQ (orvane::palette().accentA, juce::Colour (orvane::spectroTable()[4].second));
    EXPECT_EQ (processor.uiSpectroSwap, 1);
}

TEST_F (EditorTest, AnOpenEditorFollowsARestoredProjectThemeWithinOneTick)
{
    // Opened before the restore, so the new theme has to reach an editor that has already been
    // coloured.
    OrvaneAudioProcessorEditor editor (processor);
    auto& knob = dynamic_cast<juce::Slider&> (child (editor, "delayKnob"));

    OrvaneAudioProcessor saved;
    saved.uiTheme = 8;
    statetest::restore (processor, statetest::save (saved));

    tick (editor);
    EXPECT_EQ (orvane::palette().themeIndex, 8);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (orvane::themeTable()[8].colours[3]));
    EXPECT_TRUE (snapshot::near (rimColour (editor), backgroundOf (8), 1));
}

TEST_F (EditorTest, EachTickBringsThePaletteBackToTheInstanceTheme)
{
    processor.uiTheme = 6;
    OrvaneAudioProcessorEditor editor (processor);
    // Changes the shared palette behind the instance's back, as another instance with its own
    // theme would. The processor still says 6, and the tick goes by that.
    orvane::applyTheme (5);

    tick (editor);
    EXPECT_EQ (orvane::palette().themeIndex, 6);
}
