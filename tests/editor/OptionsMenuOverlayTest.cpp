/*
 * Drives a real options menu with synthetic mouse and key events and checks its effect on the
 * display state, the engine switches and the settings file. The fixture plays the editor: its
 * fields hold the theme, the palette order and the display options, and the menu reads and changes
 * them through the callbacks wired in open(). Closing has two stages: the menu leaves its parent
 * first and is deleted later from the message queue, so a test must pump messages before it treats
 * the menu as gone. The picture tests reuse the same fixture at two scales and compare sampled
 * pixels with the shared palette.
 */
#include "controls/OptionsMenuOverlay.h"
#include "editor/LookTestSupport.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "editor/SnapshotSupport.h"
#include "look/Palette.h"
#include "look/PalettePopup.h"
#include "presets/PresetManager.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace orvane;
using Region = OptionsMenuOverlay::Region;

namespace
{
// Stands in for the editor behind the menu. It fills its whole area with T0, which the opaque flag
// requires and which gives the dimming check a known colour under the black.
struct Backdrop : juce::Component
{
    Backdrop() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (palette().T0); }
};

// The value a key holds in the settings file on disk, or "absent".
juce::String storedSetting (PresetManager& presets, const char* key)
{
    // Parses the file again on each call, so a match proves that the value reached the disk and
    // not just the settings held in memory.
    const auto xml = juce::parseXML (presets.settings()->getFile());

    // parseXML gives null for a file that is missing or not valid XML; that case ends in "absent",
    // just like a key that is not there.
    if (xml != nullptr)
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");

    return "absent";
}
} // namespace

// Owns the state an editor would own and hands it to the menu as callbacks that capture `this`.
// The menu must therefore be gone before the fixture's fields are.
class OptionsMenuTest : public ProcessorFixture
{
protected:
    OptionsMenuTest()
    {
        // every test starts from a settings file with no keys
        presets.settings()->clear();
        // storedSetting() reads the disk, so clearing the keys in memory is not enough; the empty
        // set has to be written out too.
        presets.settings()->saveIfNeeded();
        // The palette is shared by the whole process, so an earlier test may have left another
        // theme in it.
        syncPalette (0, 0, false);
        editor.setSize (560, 601);
        // Comes after setSize because open() takes the menu's bounds from the editor.
        open();
    }

    // Closes a menu the test left open and pumps until it is deleted, while the fields its
    // callbacks use still exist. The preset folder goes back to the default last.
    ~OptionsMenuTest() override
    {
        // The safe pointer is already null when the test itself closed the menu and waited for it.
        if (menu != nullptr)
            menu->close();

        look::pumpUntil ([this] { return menu == nullptr; }, 3000);
        presets.setPresetFolder ({});
    }

    // What the editor does: create, wire, add on top and cover.
    void open()
    {
        // Getters as well as setters go through the fixture, so a test can assign a field directly
        // and the menu sees the new value the next time it asks.
        OptionsMenuOverlay::DisplayOptions d;
        d.getAnalysisSize = [this] { return analysisSize; };
        d.setAnalysisSize = [this] (int size) { analysisSize = size; };
        d.getShowPresetName = [this] { return showPresetName; };
        d.setShowPresetName = [this] (bool on) { showPresetName = on; };
        d.getShowHints = [this] { return showHints; };
        d.setShowHints = [this] (bool on) { showHints = on; };

        // Neither the fixture nor the editor deletes this object, since a juce::Component does not
        // own its children. It goes away after close(), which the tests observe through the safe
        // pointer.
        auto* m = new OptionsMenuOverlay (presets, std::move (d));
        m->syncThemeGlobals = [this] { syncPalette (theme, spectro, swapped); };
        m->setTheme = [this] (int index) { theme = clampThemeIndex (index); syncPalette (theme, spectro, swapped); };
        m->setSpectroTheme = [this] (int index, bool swap)
        {
            spectro = clampSpectroIndex (index);
            swapped = swap;
            syncPalette (theme, spectro, swapped);
        };
        // Missing keys read as 0, so with an empty settings file theme 0, palette 0 and no swap
        // already count as the saved default.
        m->isThemeSavedAsDefault = [this]
        {
            return presets.intSetting (settingKeys::uiTheme, 0) == theme && presets.intSetting (settingKeys::spectroTheme, 0) == spectro
                   && (presets.intSetting (settingKeys::spectroSwap, 0) != 0) == swapped;
        };
        m->saveThemeAsDefault = [this]
        {
            ++themeSaves;
            presets.setIntSetting (settingKeys::uiTheme, theme);
            presets.setIntSetting (settingKeys::spectroTheme, spectro);
            presets.setIntSetting (settingKeys::spectroSwap, swapped ? 1 : 0);
        };
        // Records whether the menu was still attached when the chooser was asked for. A deleted
        // menu and a detached one both count as closed.
        m->choosePresetFolder = [this] { chooserOpenedWhileMenuShown = menu != nullptr && menu->getParentComponent() != nullptr; ++chooserRuns; };
        m->openWebPage = [this] (const juce::URL& url) { opened.add (url.toString (true)); };
        m->revealFolder = [this] (const juce::File& f) { revealed.add (f.getFullPathName()); };
        // Wires the engine switches to the processor's own flags, which is why those tests read
        // the processor and not a fixture field.
        m->connectEngineOptions (processor);

        menu = m;
        editor.addAndMakeVisible (m);
        m->setBounds (editor.getLocalBounds());
    }

    juce::Point<float> centreOf (Region r, int cell = 0) const { return menu->getRegionBounds (r, cell).getCentre().toFloat(); }

    // Moves before pressing, so the menu has handled the hover at that point before the click
    // arrives, as with a real pointer.
    void clickOn (Region r, int cell = 0)
    {
        const auto p = centreOf (r, cell);
        mouse::move (*menu, p);
        mouse::click (*menu, p, mouse::left);
    }

    // Waits for the deletion, not just for the menu to leave its parent, and returns false if that
    // takes longer than three seconds.
    bool closedSoon() { return look::pumpUntil ([this] { return menu == nullptr; }, 3000); }

    bool pointing() const { return menu->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor); }

    PresetManager& presets = processor.presetManager;
    Backdrop editor;
    // Turns null by itself when the menu is deleted; it does not keep the menu alive.
    juce::Component::SafePointer<OptionsMenuOverlay> menu;

    int analysisSize = 8192;
    bool showPresetName = true, showHints = false;
    int theme = 0, spectro = 0;
    bool swapped = false;
    int themeSaves = 0, chooserRuns = 0;
    // Starts true so that the check for false can pass only if the callback ran and found the menu
    // closed.
    bool chooserOpenedWhileMenuShown = true;
    juce::StringArray opened, revealed;
};

TEST_F (OptionsMenuTest, PanelGeometryFollowsTheEditorSize)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> panel;
    };

    // The expected panels fit a width of min(430, w - 12) and a height of min(371, h - 12),
    // centred across and 100 above the middle, but never nearer than 6 to the left or top. For 900
    // x 900, y is 450 - 185 - 100 = 165; for a height of 441 it would be 220 - 185 - 100 = -65 and
    // stays at 6. A 10 x 10 editor leaves an empty panel, not a negative size.
    for (const auto& c : std::initializer_list<Case> { { 300, 300, { 6, 6, 288, 288 } },
                                                       { 560, 601, { 65, 15, 430, 371 } },
                                                       { 560, 441, { 65, 6, 430, 371 } },
                                                       { 900, 900, { 235, 165, 430, 371 } },
                                                       { 10, 10, { 6, 6, 0, 0 } } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        editor.setSize (c.w, c.h);
        EXPECT_EQ (menu->getBounds(), editor.getLocalBounds());   // it keeps covering the editor
        EXPECT_EQ (menu->getPanelBounds(), c.panel);
    }

    // the regions of a 300 x 300 editor: L = 16, CW = 268
    editor.setSize (300, 300);
    struct RegionCase
    {
        Region region;
        int cell;
        juce::Rectangle<int> bounds;
    };

    // L is the panel's 6 plus 10, and CW is 288 - 20. The band cells are 38 apart, so cell 6
    // starts at 16 + 6 * 38 = 244; reset ends at 220 + 64 = 284, the right edge of the content.
    // Rows are not squeezed to fit: the last switch starts at 342, below the panel's bottom at
    // 294.
    for (const auto& c : std::initializer_list<RegionCase> {
             { Region::contactLink, 0, { 84, 19, 132, 22 } },
             { Region::folderPath, 0, { 16, 44, 126, 28 } },
             { Region::change, 0, { 150, 47, 64, 22 } },
             { Region::reset, 0, { 220, 47, 64, 22 } },
             { Region::bandCell, 0, { 16, 107, 38, 32 } },
             { Region::bandCell, 6, { 244, 107, 38, 32 } },
             { Region::themeSelector, 0, { 112, 152, 72, 26 } },
             { Region::paletteSelector, 0, { 112, 186, 72, 26 } },
             { Region::setDefault, 0, { 192, 154, 92, 22 } },
             { Region::swap, 0, { 192, 188, 92, 22 } },
             { Region::showPresetName, 0, { 16, 225, 134, 30 } },
             { Region::showHints, 0, { 150, 225, 134, 30 } },
             { Region::lfoHostSync, 0, { 16, 264, 268, 30 } },
             { Region::hqSweepInterp, 0, { 16, 342, 268, 30 } },
         })
    {
        SCOPED_TRACE ((int) c.region);
        EXPECT_EQ (menu->getRegionBounds (c.region, c.cell), c.bounds);
    }
}

TEST_F (OptionsMenuTest, BandCellsSetTheDisplayAndStoreTwiceTheirBands)
{
    struct Case
    {
        int cell;
        int stored;
    };

    // Cell 0 stores 0 and the other cases store 128 shifted left by the cell: 1 gives 256, 3 gives
    // 1024, 6 gives 8192. The fixture starts at 8192, so even the first click is a visible change.
    for (const auto& c : std::initializer_list<Case> { { 0, 0 }, { 3, 1024 }, { 6, 8192 }, { 1, 256 } })
    {
        SCOPED_TRACE (c.cell);
        clickOn (Region::bandCell, c.cell);
        EXPECT_EQ (analysisSize, c.stored);
        EXPECT_EQ (storedSetting (presets, settingKeys::spectroBands), juce::String (c.stored));
        EXPECT_NE (menu, nullptr);
    }
}

TEST_F (OptionsMenuTest, SetDefaultIsInertWhileTheThemeIsTheDefault)
{
    clickOn (Region::setDefault);
    EXPECT_EQ (themeSaves, 0);
    // An inert click must not write at all; a stored "0" would mean the same theme but would fail
    // here.
    EXPECT_EQ (storedSetting (presets, settingKeys::uiTheme), "absent");

    // Set without the menu's callback. The menu asks isThemeSavedAsDefault again at the click,
    // finds 4 against a stored 0, and saves.
    theme = 4;
    clickOn (Region::setDefault);
    EXPECT_EQ (themeSaves, 1);
    EXPECT_EQ (storedSetting (presets, settingKeys::uiTheme), "4");

    clickOn (Region::setDefault);   // now the default again
    EXPECT_EQ (themeSaves, 1);
}

TEST_F (OptionsMenuTest, SwapReversesThePaletteAtOnce)
{
    clickOn (Region::swap);
    EXPECT_TRUE (swapped);
    EXPECT_TRUE (palette().spectroSwapped);
    // Swapping exchanges the two colours of the palette's pair, so the first accent becomes the
    // pair's second entry while the palette index stays 0.
    EXPECT_EQ (palette().accentA, juce::Colour (spectroTable()[0].second));
    clickOn (Region::swap);
    EXPECT_FALSE (swapped);
    EXPECT_EQ (spectro, 0);
}

TEST_F (OptionsMenuTest, EscapeClosesButNotWithCtrlShiftOrAlt)
{
    for (const auto modifier : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::shiftModifier, juce::ModifierKeys::altModifier })
    {
        // False means the key was not consumed, so it stays available to other handlers.
        EXPECT_FALSE (menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys (modifier), 0)));
        EXPECT_EQ (menu->getParentComponent(), &editor);
    }

    EXPECT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The menu has left the editor before keyPressed returns; the deletion follows in the message
    // queue.
    EXPECT_EQ (menu->getParentComponent(), nullptr);
    EXPECT_TRUE (closedSoon());
}

TEST_F (OptionsMenuTest, EachSwitchWritesItsSettingsKeyAtOnce)
{
    struct Case
    {
        Region region;
        const char* key;
        std::function<bool()> state;
    };

    const std::vector<Case> cases {
        { Region::showPresetName, settingKeys::showPresetName, [this] { return showPresetName; } },
        { Region::showHints, settingKeys::showHints, [this] { return showHints; } },
        { Region::lfoHostSync, settingKeys::lfoHostSync, [this] { return processor.lfoHostSync.load(); } },
        { Region::fbInputClamp, settingKeys::fbInputClamp, [this] { return processor.fbInputClamp.load(); } },
        { Region::hqSweepInterp, settingKeys::hqSweepInterp, [this] { return processor.hqSweepInterp.load(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const bool before = c.state();

        // Flips the switch and then flips it back, so the test does not depend on the starting
        // value and sees both "1" and "0" written.
        for (const bool expected : { ! before, before })
        {
            clickOn (c.region);
            EXPECT_EQ (c.state(), expected);
            EXPECT_EQ (storedSetting (presets, c.key), expected ? "1" : "0");
        }
    }

    EXPECT_NE (menu, nullptr);
}

TEST_F (OptionsMenuTest, AnEngineSwitchWithoutItsCallbacksDoesNothing)
{
    // Removes the setter that open() had connected. Neither the engine flag nor the settings file
    // may change then, so the two cannot drift apart.
    menu->setHqSweepInterp = nullptr;
    const bool before = processor.hqSweepInterp.load();
    clickOn (Region::hqSweepInterp);
    EXPECT_EQ (processor.hqSweepInterp.load(), before);
    EXPECT_EQ (storedSetting (presets, settingKeys::hqSweepInterp), "absent");
}

TEST_F (OptionsMenuTest, FolderEntries)
{
    // Reset is dead without a custom folder: no hand, nothing stored
    mouse::move (*menu, centreOf (Region::reset));
    EXPECT_FALSE (pointing());
    mouse::move (*menu, centreOf (Region::change));
    EXPECT_TRUE (pointing());

    const auto custom = uniqueTemporaryFolder ("orvane-options-folder");
    presets.setPresetFolder (custom);
    mouse::move (*menu, centreOf (Region::reset));
    EXPECT_TRUE (pointing());
    mouse::click (*menu, centreOf (Region::reset), mouse::left);
    // Reset removes the key instead of storing the default path, so the folder falls back to the
    // default.
    EXPECT_EQ (storedSetting (presets, settingKeys::presetFolder), "absent");
    EXPECT_EQ (presets.presetFolder(), PresetManager::defaultPresetFolder());
    EXPECT_NE (menu, nullptr);

    // the path reveals the folder and closes
    clickOn (Region::folderPath);
    EXPECT_EQ (revealed, juce::StringArray (PresetManager::defaultPresetFolder().getFullPathName()));
    // The first menu must be gone before open() points `menu` at a new one.
    EXPECT_TRUE (closedSoon());

    // Change closes the menu before the chooser runs
    open();
    clickOn (Region::change);
    EXPECT_EQ (chooserRuns, 1);
    EXPECT_FALSE (chooserOpenedWhileMenuShown);
    EXPECT_TRUE (closedSoon());
    custom.deleteRecursively();
}

TEST_F (OptionsMenuTest, ContactLinkOpensTheMakersPageAndStaysOpen)
{
    clickOn (Region::contactLink);
    // Stops the test here on a wrong count, since the checks below examine the first entry.
    ASSERT_EQ (opened.size(), 1);
    const juce::URL url (opened[0]);
    EXPECT_EQ (url.getScheme(), "https");
    EXPECT_TRUE (url.getDomain().endsWith (".example") || url.getDomain().endsWith (".invalid")) << url.getDomain();
    EXPECT_EQ (url.getSubPath(), "contact.html");
    EXPECT_EQ (menu->getParentComponent(), &editor);
}

TEST_F (OptionsMenuTest, APressOutsideThePanelCloses)
{
    // At 560 x 601 the panel covers x 65 to 495 and y 15 to 386, so this point lies to its left
    // and below it, but still on the menu.
    mouse::click (*menu, { 30.0f, 590.0f }, mouse::left);
    EXPECT_TRUE (closedSoon());
}

TEST_F (OptionsMenuTest, SelectorsOpenPalettePopupsWhosePicksApply)
{
    struct Case
    {
        Region selector;
        int entries;
        int pick;
    };

    for (const auto& c : std::initializer_list<Case> { { Region::themeSelector, themeCount, 6 }, { Region::paletteSelector, spectroPaletteCount, 3 } })
    {
        SCOPED_TRACE ((int) c.selector);
        clickOn (c.selector);
        PalettePopup* popup = nullptr;

        // The popup is added to the editor beside the menu, not inside the menu, so it is looked
        // up among the editor's children.
        for (auto* child : editor.getChildren())
            if (auto* p = dynamic_cast<PalettePopup*> (child))
                popup = p;

        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (popup->getBounds(), editor.getLocalBounds());
        EXPECT_EQ (popup->entryAt (popup->getCellOrigin (c.entries - 1).translated (20, 40)), c.entries - 1);
        // The place where one more cell would follow the last must report no entry.
        EXPECT_EQ (popup->entryAt (popup->getCellOrigin (c.entries).translated (20, 40)), -1);

        const auto at = popup->getCellOrigin (c.pick).translated (20, 40).toFloat();
        mouse::move (*popup, at);
        mouse::click (*popup, at, mouse::left);
        // One child left means that the popup is gone and the menu remains. The next round's
        // search relies on that, or it could meet the old popup.
        ASSERT_TRUE (look::pumpUntil ([&editor = editor] { return editor.getNumChildComponents() == 1; }));
    }

    EXPECT_EQ (theme, 6);
    EXPECT_EQ (spectro, 3);
    EXPECT_FALSE (swapped);
    EXPECT_NE (menu, nullptr);
}

// --- pictures -------------------------------------------------------------------------------------

class OptionsMenuPicture : public OptionsMenuTest, public ::testing::WithParamInterface<float>
{
};

TEST_P (OptionsMenuPicture, DimsTheEditorAndShowsTheCurrentState)
{
    const float scale = GetParam();
    // Cell 3, as 128 shifted left by 3 is 1024. The pointer then rests on cell 5, which leaves
    // cell 1 neither selected nor hovered.
    analysisSize = 1024;   // the "512" cell
    processor.hqSweepInterp = true;
    mouse::move (*menu, centreOf (Region::bandCell, 5));
    const auto image = snapshot::of (editor, scale);
    snapshot::keep (image, "options-" + juce::String (scale));
    const auto& pal = palette();

    // outside the panel: T0 under black at 70/255
    EXPECT_TRUE (snapshot::near (look::at (image, { 20.0f, 590.0f }, scale), pal.T0.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0x46))));

    // the selected cell is filled with the accent, the hovered one with T1LL, the others with T1S
    const auto cellFill = [&] (int cell)
    { return look::at (image, menu->getRegionBounds (Region::bandCell, cell).toFloat().getTopLeft().translated (6.0f, 6.0f), scale); };
    EXPECT_TRUE (snapshot::near (cellFill (3), pal.T5));
    EXPECT_TRUE (snapshot::near (cellFill (5), pal.T1LL));
    EXPECT_TRUE (snapshot::near (cellFill (1), pal.T1S));

    // switch boxes: on filled T5D, off T1S
    const auto boxFill = [&] (Region r) { return look::at (image, menu->getRegionBounds (r).toFloat().getTopLeft().translated (8.0f, 8.0f), scale); };
    EXPECT_TRUE (snapshot::near (boxFill (Region::hqSweepInterp), pal.T5D));
    EXPECT_TRUE (snapshot::near (boxFill (Region::showHints), pal.T1S));

    // the palette selector's swatches in the current order
    const auto swatch = [&] (int j)
    {
        const auto box = menu->getRegionBounds (Region::paletteSelector);
        // Takes a new snapshot per call, so the samples after the swap show the new order.
        // Swatches are 11 apart: the samples lie 14 and 25 from the selector's left edge.
        return look::at (snapshot::of (editor, scale), { (float) box.getX() + 9.0f + 11.0f * (float) j + 5.0f, (float) box.getCentreY() }, scale);
    };
    EXPECT_TRUE (snapshot::near (swatch (0), pal.accentA));
    clickOn (Region::swap);
    EXPECT_TRUE (snapshot::near (swatch (0), juce::Colour (spectroTable()[0].second)));
    EXPECT_TRUE (snapshot::near (swatch (1), juce::Colour (spectroTable()[0].first)));
}

TEST_P (OptionsMenuPicture, SetDefaultShowsNoHoverWhileInert)
{
    const float scale = GetParam();
    const auto& pal = palette();
    const auto corner = menu->getRegionBounds (Region::setDefault).toFloat().getTopLeft().translated (4.0f, 4.0f);
    mouse::move (*menu, centreOf (Region::setDefault));
    const auto inert = snapshot::of (editor, scale);
    snapshot::keep (inert, "options-default-" + juce::String (scale));
    // Theme 0 matches the empty settings, so the button is inert and keeps the plain T1S fill
    // although the pointer is on it.
    EXPECT_TRUE (snapshot::near (look::at (inert, corner, scale), pal.T1S));

    theme = 2;
    // Assigning `theme` does not touch the shared palette as setTheme would, so it is synced by
    // hand. Theme 2 now differs from the saved 0, and the button shows its hover colour without
    // another mouse move.
    syncPalette (theme, spectro, swapped);
    menu->repaint();
    const auto live = snapshot::of (editor, scale);
    snapshot::keep (live, "options-theme2-" + juce::String (scale));
    EXPECT_TRUE (snapshot::near (look::at (live, corner, scale), palette().T1LL));
}

INSTANTIATE_TEST_SUITE_P (Scales, OptionsMenuPicture, ::testing::Values (1.0f, 2.0f));
