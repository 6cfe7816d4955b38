/*
 * Drives the preset menu with synthetic mouse and key events and checks its geometry, the files in
 * a temporary preset folder and, in the picture tests, pixels of a rendered snapshot. The fixture
 * points the processor's preset manager at that folder and parents each menu to a backdrop
 * standing in for the editor. Presets written directly go in before open(); the click helpers then
 * act on the menu through its own bounds getters. Closing is asynchronous, so a test pumps the
 * message loop until the safe pointer turns null before it opens another menu.
 */
#include "editor/LookTestSupport.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "editor/SnapshotSupport.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "presets/PresetManager.h"
#include "presets/PresetMenuOverlay.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace
{
// Opaque and filled with T0, so that anything the menu draws half transparent is blended onto a
// known colour in the snapshots.
struct Backdrop : juce::Component
{
    Backdrop() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (palette().T0); }
};

// Matched with a tolerance of 40 when red pixels are counted, because the edges of text and icons
// are blended with what lies behind them.
const juce::Colour warningRed { 0xFFE85A68u };
} // namespace

// A reference returned by open() is good only while the menu exists. After any step that may close
// it, go through the safe pointer or check that first.
class PresetMenuTest : public ProcessorFixture
{
protected:
    PresetMenuTest()
    {
        // The backdrop and the expected colours both read palette(), so every test starts by
        // putting it into the same state.
        syncPalette (0, 0, false);
        // two levels below a private root, so that a name climbing out would land in it
        root = uniqueTemporaryFolder ("orvane-preset-menu");
        folder = root.getChildFile ("user").getChildFile ("Presets");
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE (folder.createDirectory());
        presets.setPresetFolder (folder);
        // The expected panel positions are worked out from this size: a 300 wide panel kept 6 from
        // the right edge starts at 560 - 6 - 300 = 254.
        editor.setSize (560, 601);
    }

    // The order matters. The menu's callbacks capture this fixture and its parent is a member, so
    // it has to be gone before the members are destroyed; the manager lets go of the folder before
    // the folder is deleted.
    ~PresetMenuTest() override
    {
        if (menu != nullptr)
            menu->close();

        look::pumpUntil ([this] { return menu == nullptr; }, 3000);
        presets.setPresetFolder ({});
        root.deleteRecursively();
    }

    // Presets written straight into the folder; none is current afterwards.
    void addPresets (const juce::StringArray& names)
    {
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // with the presets saved so far.
        for (const auto& n : names)
            ASSERT_TRUE (presets.savePreset (n));

        presets.setCurrentPresetName ({});
    }

    // Numbers start at 1. A count of 0 saves nothing, which is how the geometry test gets its
    // empty list.
    void addNumbered (int count)
    {
        juce::StringArray names;

        for (int i = 1; i <= count; ++i)
            names.add ("Preset " + juce::String (i));

        addPresets (names);
    }

    // What the editor does on a right-click on its background.
    PresetMenuOverlay& open (juce::Point<int> anchor = { 40, 40 })
    {
        // No test deletes the menu. It goes away after close(), and the safe pointer set below is
        // how the fixture notices.
        auto* m = new PresetMenuOverlay (presets, anchor, [this] { ++loads; });
        m->revealFolder = [this] (const juce::File& f) { revealed.add (f.getFullPathName()); };
        menu = m;
        editor.addAndMakeVisible (m);
        // Covering the whole editor lets the overlay receive presses beside its panel. It also
        // makes menu coordinates equal editor coordinates, so the picture tests can use the menu's
        // rectangles on a snapshot of the editor without an offset.
        m->setBounds (editor.getLocalBounds());
        return *m;
    }

    // The move comes first because hovering has effects of its own: reaching another row disarms a
    // pending delete before the click is handled.
    void clickAt (juce::Point<int> p)
    {
        mouse::move (*menu, p.toFloat());
        mouse::click (*menu, p.toFloat(), mouse::left);
    }

    // Rows are counted from the top of the visible list, not from the first preset: with a scroll
    // offset of 1, visible row 2 is preset row 3. The shift of 60 to the left keeps the click on
    // the name, away from the icons at the right.
    void clickRow (int visibleRow) { clickAt (menu->getRowBounds (visibleRow).getCentre().translated (-60, 0)); }
    void clickPencil (int visibleRow) { clickAt (menu->getRenameBox (visibleRow).getCentre()); }
    void clickCross (int visibleRow) { clickAt (menu->getDeleteBox (visibleRow).getCentre()); }
    void clickButton (int button) { clickAt (menu->getButtonBounds (button).getCentre()); }

    // Types into the open name field and presses a key there, as the user would.
    void typeAndPress (const juce::String& text, int keyCode)
    {
        auto& field = menu->getNameEditor();
        ASSERT_TRUE (field.isVisible());
        field.setText (text, true);
        // Read before the key goes in, so that the wait below can recognise the change. A key that
        // changes nothing runs into the time limit without failing here; the caller's expectations
        // have to catch it.
        const int mode = menu->getEditMode();
        field.keyPressed (juce::KeyPress (keyCode));
        // the field tells its listener through a posted message
        look::pumpUntil ([this, mode] { return menu == nullptr || menu->getParentComponent() == nullptr || menu->getEditMode() != mode; }, 3000);
    }

    // Waits for the component to be destroyed, not just hidden, and returns false if that does not
    // happen within the limit.
    bool closedSoon() { return look::pumpUntil ([this] { return menu == nullptr; }, 3000); }

    // Takes the name as it stands on disk, after illegal characters were dropped. A typed "a/b:c?"
    // has to be looked up as "abc".
    juce::File file (const juce::String& fileName) const { return folder.getChildFile (fileName + ".orvane"); }

    PresetManager& presets = processor.presetManager;
    juce::File root, folder;
    Backdrop editor;
    // Turns null by itself when the menu is destroyed, which is what every wait for closing looks
    // at.
    juce::Component::SafePointer<PresetMenuOverlay> menu;
    // Counts runs of the callback given to the menu, which a failed load must leave alone.
    int loads = 0;
    juce::StringArray revealed;
};

TEST_F (PresetMenuTest, PanelStaysSixPixelsInsideTheEditor)
{
    struct Case
    {
        const char* what;
        int presetCount;
        int w, h;
        juce::Point<int> anchor;
        juce::Rectangle<int> panel;
    };

    // Height is 186 plus 26 for each visible row: three rows give 186 + 78 = 264, and the
    // bottom-right anchor then puts the top at 601 - 6 - 264 = 331. An empty list still takes one
    // row (212), and twelve presets stop at eight (394). In the 300 by 200 editor the panel
    // shrinks to what is left inside the margins, 288 by 188.
    for (const auto& c : std::initializer_list<Case> {
             { "near the bottom-right corner, three presets", 3, 560, 601, { 550, 595 }, { 254, 331, 300, 264 } },
             { "near the top-left corner", 3, 560, 601, { 2, 1 }, { 6, 6, 300, 264 } },
             { "inside", 3, 560, 601, { 100, 120 }, { 100, 120, 300, 264 } },
             { "no presets keeps one row", 0, 560, 601, { 550, 595 }, { 254, 383, 300, 212 } },
             { "twelve presets show eight rows", 12, 560, 601, { 550, 595 }, { 254, 201, 300, 394 } },
             { "a narrow editor", 3, 300, 200, { 250, 150 }, { 6, 6, 288, 188 } },
         })
    {
        SCOPED_TRACE (c.what);
        // Every case starts from an empty folder; presets left over from the one before would
        // change the row count and so the height.
        folder.deleteRecursively();
        folder.createDirectory();
        addNumbered (c.presetCount);
        editor.setSize (c.w, c.h);
        auto& m = open (c.anchor);
        EXPECT_EQ (m.getPanelBounds(), c.panel);
        // The row count follows the presets alone. The narrow editor still reports three rows
        // although its panel is shorter than three rows need.
        EXPECT_EQ (m.getRowCount(), juce::jlimit (1, 8, c.presetCount));
        const auto p = m.getPanelBounds();
        // The list begins 71 below the panel's top and leaves a one pixel border at each side.
        // What stands under it moves down by 26 for each row, hence the repeated row term.
        EXPECT_EQ (m.getListArea(), juce::Rectangle<int> (p.getX() + 1, p.getY() + 71, p.getWidth() - 2, 26 * m.getRowCount()));
        EXPECT_EQ (m.getButtonBounds (2).getY(), p.getY() + 26 * m.getRowCount() + 80 + 64);
        EXPECT_EQ (m.getNameFieldBounds(), juce::Rectangle<int> (p.getX() + 7, p.getY() + 26 * m.getRowCount() + 113, p.getWidth() - 74, 30));
        // icon boxes: rename 20 wide ending 31 from the right, delete ending 9 from it
        EXPECT_EQ (m.getRenameBox (0), juce::Rectangle<int> (p.getRight() - 51, p.getY() + 77, 20, 14));
        // Both icons are 14 high in a row of 26, so they start 6 below the row's top: 71 + 6 = 77.
        EXPECT_EQ (m.getDeleteBox (0), juce::Rectangle<int> (p.getRight() - 29, p.getY() + 77, 20, 14));
        m.close();
        ASSERT_TRUE (closedSoon());
    }
}

TEST_F (PresetMenuTest, TheCrossArmsOnceAndDeletesOnTheSecondClick)
{
    addPresets ({ "A", "B", "C" });
    auto& m = open();

    clickCross (0);   // arms A
    EXPECT_EQ (m.getPendingDeleteRow(), 0);
    clickCross (1);   // moving to B disarms A, the click arms B
    EXPECT_EQ (m.getPendingDeleteRow(), 1);
    EXPECT_TRUE (file ("A").existsAsFile());
    EXPECT_TRUE (file ("B").existsAsFile());

    // The pointer has not left B since the click that armed it, so this click confirms. Afterwards
    // C slides up under the pointer and must not inherit the armed state, hence the -1 below.
    clickCross (1);   // B again: deleted
    EXPECT_FALSE (file ("B").existsAsFile());
    EXPECT_EQ (m.getPresetNames(), juce::StringArray ({ "A", "C" }));
    EXPECT_EQ (m.getPendingDeleteRow(), -1);

    clickCross (0);
    clickCross (0);   // A twice without moving off it
    EXPECT_FALSE (file ("A").existsAsFile());
    EXPECT_EQ (m.getPresetNames(), juce::StringArray ({ "C" }));

    // moving to the row's name, or leaving the overlay, disarms
    clickCross (0);
    // Disarming goes by row, not by icon: the pointer may wander from the cross to the name of the
    // same row and the delete stays armed.
    mouse::move (m, m.getRowBounds (0).getCentre().toFloat().translated (-60.0f, 0.0f));
    EXPECT_EQ (m.getPendingDeleteRow(), 0);   // still the same row
    mouse::move (m, m.getButtonBounds (0).getCentre().toFloat());
    EXPECT_EQ (m.getPendingDeleteRow(), -1);
    clickCross (0);
    // Sent by hand, since leaving the overlay is a separate event from moving within it. The file
    // and the menu must both survive the disarming.
    m.mouseExit (mouse::event (m, { 0.0f, 0.0f }, mouse::none, { 0.0f, 0.0f }));
    EXPECT_EQ (m.getPendingDeleteRow(), -1);
    EXPECT_TRUE (file ("C").existsAsFile());
    EXPECT_EQ (m.getParentComponent(), &editor);
}

TEST_F (PresetMenuTest, TheWheelScrollsTwelvePresetsOverOffsetsZeroToFour)
{
    addNumbered (12);
    auto& m = open();
    // Taken once and used for the second menu too. Twelve and eight presets both show eight rows
    // at the same anchor, so the point lies in the list both times.
    const auto inList = m.getRowBounds (3).getCentre().toFloat();

    for (int i = 1; i <= 6; ++i)
    {
        mouse::wheel (m, inList, -0.1f);
        // One notch moves one row, and twelve presets less eight visible ones leave 4 as the last
        // offset. Six notches therefore give 1, 2, 3, 4, 4, 4.
        EXPECT_EQ (m.getScrollOffset(), juce::jmin (i, 4));
    }

    // The hover row is an index into all presets: offset 4 plus visible row 3 is 7. No mouse move
    // was sent, so the wheel itself has to update it.
    EXPECT_EQ (m.getHoverRow(), 4 + 3);   // hover follows the rows under the still pointer

    mouse::wheel (m, m.getButtonBounds (0).getCentre().toFloat(), 0.1f);   // outside the list
    // At the lower limit a notch upwards would show as 3 if the wheel also worked over the
    // buttons.
    EXPECT_EQ (m.getScrollOffset(), 4);

    for (int i = 1; i <= 6; ++i)
        mouse::wheel (m, inList, 0.1f);

    EXPECT_EQ (m.getScrollOffset(), 0);

    // eight presets do not scroll
    m.close();
    ASSERT_TRUE (closedSoon());
    folder.deleteRecursively();
    folder.createDirectory();
    addNumbered (8);
    auto& eight = open();
    mouse::wheel (eight, inList, -0.1f);
    EXPECT_EQ (eight.getScrollOffset(), 0);
}

TEST_F (PresetMenuTest, RenamingToABlankNameJustClosesTheField)
{
    addPresets ({ "Keep" });
    auto& m = open();
    clickPencil (0);
    // Edit mode 2 is renaming, 1 is naming a new preset and 0 means that no field is open.
    ASSERT_EQ (m.getEditMode(), 2);
    EXPECT_EQ (m.getNameEditor().getText(), "Keep");   // the old name, to edit
    typeAndPress ("   ", juce::KeyPress::returnKey);
    // The wait in typeAndPress also ends when the menu disappears, so this has to hold before the
    // reference m is used again.
    ASSERT_TRUE (menu != nullptr && menu->getParentComponent() == &editor);
    EXPECT_EQ (m.getEditMode(), 0);
    EXPECT_FALSE (m.getNameEditor().isVisible());
    EXPECT_TRUE (file ("Keep").existsAsFile());
    EXPECT_EQ (m.getPresetNames(), juce::StringArray ({ "Keep" }));

    // a blank new name too: the menu stays, nothing is written
    clickButton (1);
    typeAndPress (" ", juce::KeyPress::returnKey);
    ASSERT_TRUE (menu != nullptr && menu->getParentComponent() == &editor);
    EXPECT_EQ (m.getEditMode(), 0);
    // Still the one file "Keep"; the blank name has not added a second.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);

    // Escape in the field ends the edit, not the menu
    clickPencil (0);
    typeAndPress ("Other", juce::KeyPress::escapeKey);
    EXPECT_EQ (m.getEditMode(), 0);
    EXPECT_TRUE (file ("Keep").existsAsFile());
    EXPECT_EQ (m.getParentComponent(), &editor);
}

// Names of up to sixteen characters are shown whole. From seventeen on, fifteen are kept and the
// ellipsis takes the sixteenth place, so the quoted part never grows beyond sixteen.
TEST_F (PresetMenuTest, AnArmedDeleteShowsAtMostFifteenCharactersOfALongName)
{
    const juce::String longName ("abcdefghijklmnopqrstuvwxyz1234");
    ASSERT_EQ (longName.length(), 30);
    const auto ellipsis = juce::String::charToString (0x2026);
    EXPECT_EQ (PresetMenuOverlay::armedDeleteText (longName), "delete \"abcdefghijklmno" + ellipsis + "\" ?");
    EXPECT_EQ (PresetMenuOverlay::armedDeleteText ("sixteen chars ok"), "delete \"sixteen chars ok\" ?");
    EXPECT_EQ (PresetMenuOverlay::armedDeleteText ("seventeen chars!!"), "delete \"seventeen chars" + ellipsis + "\" ?");
}

TEST_F (PresetMenuTest, LongNamesAreCutWithAnEllipsisToTheirWidth)
{
    const auto font = uiFont (19.0f);
    const auto ellipsis = juce::String::charToString (0x2026);
    const juce::String name ("A rather long preset name that cannot fit");
    const auto cut = PresetMenuOverlay::fittedName (name, font, 150);
    EXPECT_TRUE (cut.endsWith (ellipsis));
    EXPECT_LE (textWidth (font, cut), 150.0f);
    // the longest such prefix: one more character would not fit
    const auto longer = name.substring (0, cut.length()) + ellipsis;
    EXPECT_GT (textWidth (font, longer), 150.0f);
    EXPECT_EQ (PresetMenuOverlay::fittedName ("Short", font, 150), "Short");
    // A width of 0 hands the name back uncut, while a width too small for any character leaves the
    // ellipsis alone.
    EXPECT_EQ (PresetMenuOverlay::fittedName (name, font, 0), name);
    EXPECT_EQ (PresetMenuOverlay::fittedName (name, font, 3), ellipsis);
}

TEST_F (PresetMenuTest, SaveLoadRenameAndDeleteThroughTheMenu)
{
    // SAVE AS a name with characters no file name may hold
    open();
    clickButton (1);
    ASSERT_EQ (menu->getEditMode(), 1);
    EXPECT_EQ (menu->getNameEditor().getText(), "");
    setPlain ("spread", 12.0f);
    typeAndPress ("  a/b:c?  ", juce::KeyPress::returnKey);
    EXPECT_TRUE (closedSoon());
    EXPECT_TRUE (file ("abc").existsAsFile());
    // The typed name, trimmed but with its illegal characters, stays the current name; only the
    // file name loses them.
    EXPECT_EQ (presets.currentPresetName(), "a/b:c?");

    // the list shows the file's name; clicking it loads that preset
    setPlain ("spread", 80.0f);
    // The value is moved away from the saved 12 first, so that finding 12 again proves the file
    // was read.
    open();
    ASSERT_EQ (menu->getPresetNames(), juce::StringArray ({ "abc" }));
    clickRow (0);
    EXPECT_TRUE (closedSoon());
    EXPECT_EQ (loads, 1);
    EXPECT_NEAR (plain ("spread"), 12.0f, 1.0e-4f);
    EXPECT_EQ (presets.currentPresetName(), "abc");

    // SAVE writes over the current preset
    setPlain ("spread", 33.0f);
    open();
    clickButton (0);
    EXPECT_TRUE (closedSoon());
    // Reading the file back tests what SAVE wrote: had it left the file alone, this load would
    // bring back 12 instead of 33.
    ASSERT_TRUE (presets.loadPreset ("abc"));
    EXPECT_NEAR (plain ("spread"), 33.0f, 1.0e-4f);

    // the pencil renames the current preset; the header follows
    open();
    clickPencil (0);
    typeAndPress ("x*y|z <new>", juce::KeyPress::returnKey);
    // Unlike a save or a load, a rename leaves the menu open, so the list can be checked on the
    // same menu.
    EXPECT_EQ (menu->getEditMode(), 0);
    EXPECT_FALSE (file ("abc").existsAsFile());
    EXPECT_TRUE (file ("xyz new").existsAsFile());
    EXPECT_EQ (menu->getPresetNames(), juce::StringArray ({ "xyz new" }));
    EXPECT_EQ (presets.currentPresetName(), "x*y|z <new>");

    // two clicks on the cross delete it and clear the current name
    presets.setCurrentPresetName ("xyz new");
    clickCross (0);
    clickCross (0);
    EXPECT_FALSE (file ("xyz new").existsAsFile());
    EXPECT_TRUE (menu->getPresetNames().isEmpty());
    EXPECT_EQ (presets.currentPresetName(), "");
    EXPECT_EQ (menu->getParentComponent(), &editor);
}

TEST_F (PresetMenuTest, NamesFromTheUserNeverLeaveThePresetFolder)
{
    struct Case
    {
        const char* typed;
        const char* fileName;   // "" when nothing may be written
    };

    // Separators and other illegal characters are dropped, not replaced, so "../../escape" becomes
    // the plain name "....escape". Device names reserved by Windows get an underscore whatever
    // their case, and it goes before the extension: "nul.txt" becomes "nul_.txt".
    for (const auto& c : std::initializer_list<Case> { { "../../escape", "....escape" },
                                                       { "..\\..\\up", "....up" },
                                                       { "/etc/passwd", "etcpasswd" },
                                                       { "C:\\Windows\\x", "CWindowsx" },
                                                       { "..", ".." },
                                                       { "CON", "CON_" },
                                                       { "nul.txt", "nul_.txt" },
                                                       { "lpt1", "lpt1_" },
                                                       { "?*:|", "" },
                                                       { "///", "" } })
    {
        SCOPED_TRACE (c.typed);
        open();
        clickButton (1);
        typeAndPress (c.typed, juce::KeyPress::returnKey);
        // A name made only of illegal characters closes the menu although nothing is written; a
        // blank one keeps it open, as the blank name test shows.
        EXPECT_TRUE (closedSoon());

        const auto written = folder.findChildFiles (juce::File::findFiles, false, "*");   // hidden files too

        if (juce::String (c.fileName).isEmpty())
        {
            EXPECT_EQ (written.size(), 0);
        }
        else
        {
            ASSERT_EQ (written.size(), 1);
            EXPECT_EQ (written[0].getFileName(), juce::String (c.fileName) + ".orvane");
            EXPECT_EQ (written[0].getParentDirectory(), folder);
        }

        // Searches the whole private root, so a file that climbed one or two levels up would be
        // found here.
        for (const auto& f : root.findChildFiles (juce::File::findFiles, true, "*"))
            EXPECT_EQ (f.getParentDirectory(), folder) << f.getFullPathName();
        folder.deleteRecursively();
        folder.createDirectory();
    }

    // a rename to nothing but illegal characters leaves the preset as it was
    addPresets ({ "Safe" });
    open();
    clickPencil (0);
    typeAndPress ("<>|", juce::KeyPress::returnKey);
    EXPECT_TRUE (file ("Safe").existsAsFile());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST_F (PresetMenuTest, SaveIsDeadWithoutACurrentPresetAndTheFooterActs)
{
    auto& m = open();
    mouse::move (m, m.getButtonBounds (0).getCentre().toFloat());
    // With no current preset the button offers no hand cursor and its click neither closes the
    // menu nor writes a file.
    EXPECT_FALSE (m.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    clickButton (0);
    EXPECT_EQ (m.getParentComponent(), &editor);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);

    // SAVE AS twice: the second click on the button's free part commits the field
    clickButton (1);
    m.getNameEditor().setText ("From the button");
    // The name field ends 67 from the panel's right edge, so a point 20 from that edge is on the
    // button but beside the field.
    clickAt ({ m.getPanelBounds().getRight() - 20, m.getButtonBounds (1).getCentreY() });
    EXPECT_TRUE (closedSoon());
    EXPECT_TRUE (file ("From the button").existsAsFile());

    open();
    clickButton (2);
    EXPECT_TRUE (closedSoon());
    // Comparing the whole list also checks that the callback ran exactly once.
    EXPECT_EQ (revealed, juce::StringArray (folder.getFullPathName()));
}

TEST_F (PresetMenuTest, EscapeOrAPressOutsideCloses)
{
    auto& m = open();
    EXPECT_FALSE (m.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (m.keyPressed (juce::KeyPress ('x')));
    EXPECT_EQ (m.getParentComponent(), &editor);
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (closedSoon());

    open ({ 40, 40 });
    // With no presets the panel reaches from (40, 40) to (340, 252), so this point is on the
    // overlay but well outside the panel.
    mouse::click (*menu, { 500.0f, 500.0f }, mouse::left);
    EXPECT_TRUE (closedSoon());

    // a failed load closes too
    addPresets ({ "Gone" });
    open();
    // The file goes while its row is on show, so the click meets a preset that can no longer be
    // loaded.
    file ("Gone").deleteFile();
    clickRow (0);
    EXPECT_TRUE (closedSoon());
    EXPECT_EQ (loads, 0);
}

// --- pictures -------------------------------------------------------------------------------------

class PresetMenuPicture : public PresetMenuTest, public ::testing::WithParamInterface<float>
{
};

TEST_P (PresetMenuPicture, RowsHoverIconsScrollBarAndArmedDelete)
{
    const float scale = GetParam();
    addNumbered (12);
    presets.setCurrentPresetName ("Preset 2");
    auto& m = open ({ 120, 60 });
    mouse::wheel (m, m.getRowBounds (0).getCentre().toFloat(), -0.1f);   // offset 1: Preset 2 on top
    clickCross (2);
    mouse::move (m, m.getRenameBox (2).getCentre().toFloat());          // pencil lit, row still armed
    // Offset 1 plus visible row 2 gives preset row 3. Hover part 1 is the pencil.
    EXPECT_EQ (m.getPendingDeleteRow(), 3);
    EXPECT_EQ (m.getHoverPart(), 1);

    const auto image = snapshot::of (editor, scale);
    snapshot::keep (image, "presets-" + juce::String (scale));
    const auto& pal = palette();
    const auto p = m.getPanelBounds();
    const auto row = m.getRowBounds (2).toFloat();

    EXPECT_TRUE (snapshot::near (look::at (image, { row.getX() + 0.5f, row.getCentreY() }, scale), pal.T1LL.overlaidWith (pal.T5.withAlpha (0.85f)), 3));
    EXPECT_TRUE (snapshot::near (look::at (image, { row.getRight() - 60.0f, row.getY() + 3.0f }, scale), pal.T1LL));
    // The strip ends short of the icon boxes, so the red counted here comes from the armed text
    // and not from the cross, which is counted on its own below.
    EXPECT_GT (look::countNear (image, row.withWidth ((float) p.getWidth() - 70.0f).translated (10.0f, 0.0f), scale, warningRed, 40), 20);
    EXPECT_GT (look::countNear (image, m.getDeleteBox (2).toFloat(), scale, warningRed, 40), 4);
    EXPECT_GT (look::countNear (image, m.getRenameBox (2).toFloat(), scale, pal.T5, 40), 4);

    // the scroll bar: the track in T2, the thumb of 8/12 of 208 from 1/12 of the way down
    const float x = (float) p.getRight() - 3.0f;
    const auto thumb = pal.T2.overlaidWith (pal.T5.withAlpha (0.6f));
    EXPECT_TRUE (snapshot::near (look::at (image, { x, (float) p.getY() + 71.0f + 5.0f }, scale), pal.T2, 3));
    EXPECT_TRUE (snapshot::near (look::at (image, { x, (float) p.getY() + 71.0f + 208.0f / 12.0f + 3.0f }, scale), thumb, 3));
    // The thumb covers 17.3 to 156 of the 208 high list. The three probes sit at 5, 20.3 and 159:
    // above it, just inside its top and just below its end.
    EXPECT_TRUE (snapshot::near (look::at (image, { x, (float) p.getY() + 71.0f + 208.0f * 9.0f / 12.0f + 3.0f }, scale), pal.T2, 3));
}

TEST_P (PresetMenuPicture, AnEmptyFolderShowsInitAndADimmedSave)
{
    const float scale = GetParam();
    auto& m = open ({ 120, 60 });
    mouse::move (m, m.getButtonBounds (0).getCentre().toFloat());
    const auto image = snapshot::of (editor, scale);
    snapshot::keep (image, "presets-empty-" + juce::String (scale));
    const auto& pal = palette();

    // dimmed SAVE: no hover fill, and its label nowhere near full T3
    const auto save = m.getButtonBounds (0).toFloat();
    EXPECT_TRUE (snapshot::near (look::at (image, { save.getX() + 0.5f, save.getCentreY() }, scale), pal.T1L));
    EXPECT_EQ (look::countNear (image, save, scale, pal.T3, 12), 0);
    // The enabled button is the counterpart: it shows that labels do reach full T3, so the zero
    // above means dimmed and not merely a different colour.
    EXPECT_GT (look::countNear (image, m.getButtonBounds (2).toFloat(), scale, pal.T3, 12), 10);
    // "no presets saved" in the list, "(init)" in the header
    EXPECT_GT (look::countNear (image, m.getListArea().toFloat(), scale, pal.T1L.interpolatedWith (pal.T3, 0.6f), 20), 10);
    EXPECT_EQ (look::countNear (image, m.getListArea().toFloat(), scale, pal.T3, 12), 0);
}

TEST_P (PresetMenuPicture, NamingShowsTheFieldOverSaveAsAndEnter)
{
    const float scale = GetParam();
    addPresets ({ "One", "Two" });
    auto& m = open ({ 120, 60 });
    clickButton (1);
    m.getNameEditor().setText ("My new preset");
    const auto image = snapshot::of (editor, scale);
    snapshot::keep (image, "presets-naming-" + juce::String (scale));
    const auto& pal = palette();

    const auto field = m.getNameFieldBounds().toFloat();
    EXPECT_EQ (m.getNameEditor().getBounds(), m.getNameFieldBounds());
    EXPECT_TRUE (snapshot::near (look::at (image, { field.getRight() - 6.0f, field.getCentreY() }, scale), pal.T1S));
    EXPECT_GT (look::countNear (image, field, scale, pal.T4, 30), 20);   // the typed name
    const auto p = m.getPanelBounds();
    // This area starts 10 to the right of the field's end, so the typed text cannot add to the
    // count.
    EXPECT_GT (look::countNear (image, { (float) p.getRight() - 57.0f, field.getY(), 52.0f, 30.0f }, scale, pal.T3, 30), 4);   // "Enter"
}

// Probe points are given in unscaled coordinates and converted with the scale, so the same
// expectations hold at both sizes.
INSTANTIATE_TEST_SUITE_P (Scales, PresetMenuPicture, ::testing::Values (1.0f, 2.0f));
