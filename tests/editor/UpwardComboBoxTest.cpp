/*
 * Exercises UpwardComboBox from four sides: the PopupMenu it builds, the options it opens that
 * menu with, the child list it shows inside a parent component, and the drawing of a single row.
 * The fixture holds one box near the foot of a stage. The cases of a table run one after another
 * on that same box, so a list opened in one case has to be closed before the next opens its own.
 * Free functions gather the rows from a menu or from the desktop's windows and measure alpha in a
 * rendered row.
 */
#include "editor/MatrixTestSupport.h"
#include "editor/SnapshotSupport.h"
#include "matrix/UpwardComboBox.h"

#include <functional>

using namespace orvane;
using namespace matrixtest;

namespace
{
// Opaque (alpha FF), so the weaker alphas that the drawing test expects of a tinted row, 77 and
// 31, come from the row and not from this colour.
const juce::Colour tint { 0xFFE04040u };

// The ChipRows of a menu, with the separators as null entries.
std::vector<UpwardComboBox::ChipRow*> chipRowsOf (const juce::PopupMenu& menu)
{
    std::vector<UpwardComboBox::ChipRow*> rows;

    // An item without a custom component gives a null pointer, and dynamic_cast of null stays
    // null. The entry is pushed all the same, which keeps the indices equal to the menu's own.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        rows.push_back (dynamic_cast<UpwardComboBox::ChipRow*> (it.getItem().customComponent.get()));

    return rows;
}

// The right and bottom edges are excluded: { 22, 3, 40, 20 } covers x 22 to 61 and y 3 to 22. An
// empty area gives 0.
int maxAlphaIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int alpha = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            alpha = juce::jmax (alpha, static_cast<int> (image.getPixelAt (x, y).getAlpha()));

    return alpha;
}

// Walks the tree depth first and appends in child order; the children of a row that was found are
// searched too.
void findChipRows (juce::Component& c, std::vector<UpwardComboBox::ChipRow*>& found)
{
    if (auto* chip = dynamic_cast<UpwardComboBox::ChipRow*> (&c))
        found.push_back (chip);

    for (auto* child : c.getChildren())
        findChipRows (*child, found);
}

// The rows of every open menu window on the desktop, outside `except`.
std::vector<UpwardComboBox::ChipRow*> desktopChipRows (const juce::Component& except)
{
    std::vector<UpwardComboBox::ChipRow*> rows;
    auto& desktop = juce::Desktop::getInstance();

    // An open menu is a desktop window of its own, so this walk reaches it without a handle to the
    // menu. `except` is compared by address and leaves out that one window with all it contains.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != &except)
            findChipRows (*window, rows);

    return rows;
}
} // namespace

// A box near the bottom of its window, with a disabled item, a separator, a tinted item, group
// ends and a selection.
class UpwardComboBoxTest : public ::testing::Test
{
protected:
    UpwardComboBoxTest()
    {
        applyTheme (0);
        stage.setLookAndFeel (&lookAndFeel);
        stage.setSize (400, 600);
        stage.addAndMakeVisible (box);
        // The box ends at y 586 of 600. The 14 pixels below it hold no row of 26, while 560 are
        // free above.
        box.setBounds (50, 560, 120, 26);
        box.addItem ("Alpha", 1);
        box.addItem ("Beta", 2);
        box.setItemEnabled (2, false);
        box.addSeparator();
        box.addItem ("Gamma", 3);
        box.addItem ("Delta", 4);
        // Item 3 is both a group end and tinted, which lets a test see which of the two wins.
        box.groupEndIds.addArray ({ 1, 3 });
        box.itemColour = [] (int id) { return id == 3 ? tint : juce::Colours::transparentBlack; };
        // Selected silently and before onChange is set, so `changes` starts at 0.
        box.setSelectedId (4, juce::dontSendNotification);
        box.onChange = [this] { ++changes; };
    }

    ~UpwardComboBoxTest() override
    {
        flushMessages();
        stage.setLookAndFeel (nullptr);
    }

    int border() { return lookAndFeel.getPopupMenuBorderSizeWithOptions (box.menuOptions()); }

    // Declared before the stage and so destroyed after it, since the stage refers to it.
    DspLookAndFeel lookAndFeel;
    juce::Component stage;
    // Declared after the stage, so it is destroyed first and takes itself out of a parent that
    // still exists.
    UpwardComboBox box;
    int changes = 0;
};

TEST_F (UpwardComboBoxTest, EachItemBecomesARowWithItsStateAndTheSeparatorsStay)
{
    const auto menu = box.buildMenu();
    const auto rows = chipRowsOf (menu);
    // Fatal on purpose: the table below indexes rows 0, 1, 3 and 4 and dereferences them, passing
    // over the null at 2.
    ASSERT_EQ (rows.size(), 5u);
    ASSERT_EQ (rows[2], nullptr);   // the separator

    struct Case
    {
        size_t index;
        const char* text;
        bool enabled, ticked, groupEnd, tinted;
    };

    for (const auto& c : std::initializer_list<Case> {
             { 0, "Alpha", true, false, true, false },
             { 1, "Beta", false, false, false, false },
             { 3, "Gamma", true, false, false, true },   // a tinted item never gets the group line
             { 4, "Delta", true, true, false, false },
         })
    {
        SCOPED_TRACE (c.text);
        const auto& look = rows[c.index]->look();
        EXPECT_EQ (look.text, c.text);
        EXPECT_EQ (look.enabled, c.enabled);
        EXPECT_EQ (look.ticked, c.ticked);
        EXPECT_EQ (look.groupEnd, c.groupEnd);
        EXPECT_EQ (look.tint, c.tinted ? tint : juce::Colour());
        // With this true, the framework's menu picks the row by itself on a click, so a disabled
        // row has to return false.
        EXPECT_EQ (rows[c.index]->isTriggeredAutomatically(), c.enabled);

        // The row asks for the box's own size, 120 by 26, and has to write both values over these
        // zeros.
        int w = 0, h = 0;
        rows[c.index]->getIdealSize (w, h);
        EXPECT_EQ (w, 120);
        EXPECT_EQ (h, 26);
    }
}

TEST_F (UpwardComboBoxTest, TheMenuOpensAboveTheBoxInRowsOfItsHeight)
{
    struct Case
    {
        int boxWidth, minimumWidth;
    };

    // The wider of the two widths decides: 120, then 170 from the minimum, then 200 from the box.
    for (const auto& c : std::initializer_list<Case> { { 120, 0 }, { 120, 170 }, { 200, 170 } })
    {
        SCOPED_TRACE (juce::String (c.boxWidth) + " / " + juce::String (c.minimumWidth));
        box.setSize (c.boxWidth, 26);
        box.minimumPopupWidth = c.minimumWidth;
        const auto wide = juce::jmax (c.boxWidth, c.minimumWidth);

        const auto options = box.menuOptions();
        EXPECT_EQ (options.getMinimumWidth(), wide);
        EXPECT_EQ (options.getStandardItemHeight(), 26);
        EXPECT_EQ (options.getMaximumNumColumns(), 1);
        EXPECT_EQ (options.getTargetComponent(), &box);

        // from the box's top down to the bottom of its screen, or the box itself without one
        const auto screen = box.getScreenBounds();
        const auto target = options.getTargetScreenArea();
        EXPECT_EQ (target.getPosition(), screen.getPosition());
        EXPECT_EQ (target.getWidth(), screen.getWidth());

        // The jmax keeps the area at least one pixel high when the box's top lies at or below the
        // bottom of the user area.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screen))
            EXPECT_EQ (target.getBottom(), juce::jmax (screen.getY() + 1, display->userArea.getBottom()));
        else
            EXPECT_EQ (target, screen);

        // the same list as a child: bottom on the box's top, the framework menu's sizes
        auto& chooser = box.showChooserIn (stage);
        // The list, its rows and the box are compared directly, so the chooser's coordinates have
        // to match the stage's.
        const auto list = chooser.listBounds();
        EXPECT_EQ (list.getBottom(), box.getY());
        EXPECT_EQ (list.getX(), box.getX());
        // The border is added to the box's width but is already part of the minimum. With a border
        // of 2, the three cases would give 124, 170 and 204.
        EXPECT_EQ (list.getWidth(), juce::jmax (c.boxWidth + 2 * border(), c.minimumWidth));
        // The separator is no row here, unlike in the menu's list: Gamma is row 2 of the chooser
        // but item 3 of the menu.
        ASSERT_EQ (chooser.numRows(), 4);

        for (int i = 0; i < chooser.numRows(); ++i)
        {
            const auto r = chooser.row (i).getBounds();
            EXPECT_EQ (r.getHeight(), 26);
            EXPECT_EQ (r.getWidth(), list.getWidth() - 2 * border());
            EXPECT_GE (r.getWidth(), wide - 2 * border());
            EXPECT_LE (r.getBottom(), box.getY());
        }

        // the separator between Beta and Gamma
        EXPECT_GT (chooser.row (2).getY(), chooser.row (1).getBottom());
        // 0 is no item's ID, so the list goes without a choice, and the next case can resize the
        // box and open a new one.
        chooser.finish (0);
    }
}

TEST_F (UpwardComboBoxTest, ARightClickIsTheOwnersOrNothing)
{
    int rightClicks = 0;

    for (bool withCallback : { true, false })
    {
        SCOPED_TRACE (withCallback);
        // Naming std::function gives both branches a common type; a capturing lambda and nullptr
        // have none.
        box.onRightClick = withCallback ? std::function<void()> ([&rightClicks] { ++rightClicks; }) : nullptr;
        mouse::click (box, centreOf (box), mouse::right);
        flushMessages();

        EXPECT_FALSE (box.isPopupActive());
        EXPECT_EQ (box.openChildChooser(), nullptr);
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());   // no menu was open
    }

    // One and not two: the second round has no callback to count with.
    EXPECT_EQ (rightClicks, 1);
}

TEST_F (UpwardComboBoxTest, ChoosingSelectsAfterTheListClosesAndOnlyAChangeIsReported)
{
    struct Case
    {
        const char* what;
        int itemId;
        int selected;
        int changes;
    };

    // The order matters, as the selection carries over: the first two cases leave 4 selected, and
    // the case that changes it comes last.
    for (const auto& c : std::initializer_list<Case> {
             { "the selected item changes nothing", 4, 4, 0 },
             { "a disabled item cannot be chosen", 2, 4, 0 },
             { "another item", 1, 1, 1 },
         })
    {
        SCOPED_TRACE (c.what);
        changes = 0;
        // True is expected even for the disabled item, so this result does not tell a refused
        // choice from a taken one; the selection and the change count below do.
        EXPECT_TRUE (choose (box, stage, c.itemId));
        EXPECT_EQ (box.getSelectedId(), c.selected);
        EXPECT_EQ (changes, c.changes);
        EXPECT_EQ (box.openChildChooser(), nullptr);
    }
}

TEST_F (UpwardComboBoxTest, TheChildListClosesOnEscapeOrAClickOutside)
{
    struct Case
    {
        const char* what;
        std::function<void (UpwardComboBox::ChildChooser&)> act;
        bool closes;
    };

    // The point (380, 10) lies far right of and above a list that starts at x 50 and ends at y
    // 560. The border click lands half a pixel below the list's top edge, inside its bounds.
    for (const auto& c : std::initializer_list<Case> {
             { "Escape", [] (auto& l) { EXPECT_TRUE (l.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); }, true },
             { "another key", [] (auto& l) { EXPECT_FALSE (l.keyPressed (juce::KeyPress ('a'))); }, false },
             { "a click outside", [] (auto& l) { mouse::click (l, { 380.0f, 10.0f }, mouse::left); }, true },
             { "a click on the border", [] (auto& l) { mouse::click (l, l.listBounds().getTopLeft().toFloat().translated (5.0f, 0.5f), mouse::left); }, false },
         })
    {
        SCOPED_TRACE (c.what);
        auto& chooser = box.showChooserIn (stage);
        c.act (chooser);
        flushMessages();
        EXPECT_EQ (box.openChildChooser() == nullptr, c.closes);
        EXPECT_EQ (box.getSelectedId(), 4);
        EXPECT_EQ (changes, 0);

        // The chooser may be gone after the flush, so the box is asked again instead of using the
        // reference from above.
        if (auto* open = box.openChildChooser())
            open->finish (0);
    }
}

// Hover lights only an enabled row; a disabled one is drawn dimmed and ignores the pointer.
TEST_F (UpwardComboBoxTest, HoverLightsOnlyEnabledRows)
{
    auto& chooser = box.showChooserIn (stage);
    // The move goes to the chooser, not to the row, with the row's centre in the chooser's
    // coordinates.
    const auto over = [&chooser] (int i) { mouse::move (chooser, chooser.row (i).getBounds().getCentre().toFloat()); };

    over (0);
    EXPECT_TRUE (chooser.row (0).isItemHighlighted());
    // Moving onto the disabled row must also put out row 0, though nothing else lights up in its
    // place.
    over (1);
    EXPECT_FALSE (chooser.row (1).isItemHighlighted());
    EXPECT_FALSE (chooser.row (0).isItemHighlighted());
    over (3);
    EXPECT_TRUE (chooser.row (3).isItemHighlighted());
    // Leaving the list has no next row to take over the highlight, so the exit itself has to clear
    // it.
    chooser.mouseExit (mouse::event (chooser, { 0.0f, 0.0f }, mouse::none, { 0.0f, 0.0f }));
    EXPECT_FALSE (chooser.row (3).isItemHighlighted());
    chooser.finish (0);
}

// The row's own drawing: tint, hover wash, text alpha, tick column and group line.
TEST_F (UpwardComboBoxTest, ChipRowsDrawTintHoverTickAndGroupLine)
{
    const auto& p = palette();
    using Look = UpwardComboBox::ChipRow::Look;

    struct Case
    {
        const char* what;
        Look look;
        bool highlighted;
        int emptyAlpha;   // alpha right of the text, where only fills show
        int textAlpha;    // the strongest alpha in the text column
        bool tickShows, lineShows;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "plain", { "Sine", {}, true, false, false }, false, 0, 255, false, false },
             { "hovered", { "Sine", {}, true, false, false }, true, 36, 255, false, false },
             { "disabled ignores hover", { "Sine", {}, false, false, false }, true, 0, 140, false, false },
             { "tinted", { "Tube", tint, true, false, false }, false, 77, 255, false, false },
             { "tinted and disabled", { "Tube", tint, false, false, false }, false, 31, 140, false, false },
             { "ticked", { "Saw", {}, true, true, false }, false, 0, 255, true, false },
             { "ends a group", { "Saw", {}, true, false, true }, false, 0, 255, false, true },
         })
    {
        SCOPED_TRACE (c.what);
        // The pointer owns the row and deletes it at the end of the round, after its look and feel
        // has been taken off.
        juce::ReferenceCountedObjectPtr<UpwardComboBox::ChipRow> row (new UpwardComboBox::ChipRow (c.look, 170, 26));
        row->setLookAndFeel (&lookAndFeel);
        row->setSize (170, 26);
        row->setHighlighted (c.highlighted);
        const auto image = snapshot::of (*row);

        EXPECT_NEAR (image.getPixelAt (160, 12).getAlpha(), c.emptyAlpha, 2);
        const int textAlpha = maxAlphaIn (image, { 22, 3, 40, 20 });
        // Thin, antialiased strokes may miss the full alpha, hence the wide margin; 255 and 140
        // still stay far apart.
        EXPECT_NEAR (textAlpha, c.textAlpha, 20);
        // The tick column spans x 2 to 18. A tick has to stand out from the row's fill by more
        // than 60, so that hover or tint alone does not count as one.
        EXPECT_EQ (maxAlphaIn (image, { 2, 3, 17, 20 }) > c.emptyAlpha + 60, c.tickShows);
        // Row 25 is the lowest line of pixels. The colour has to be close to T4 and the alpha
        // above the fill's, so a transparent pixel never passes for the line.
        EXPECT_EQ (snapshot::channelDistance (image.getPixelAt (160, 25), p.T4) < 10 && image.getPixelAt (160, 25).getAlpha() > c.emptyAlpha,
                   c.lineShows);
        row->setLookAndFeel (nullptr);
    }
}

// Under a real display the framework's menu itself opens above a box at the bottom of the
// screen, in rows of the box's height.
TEST_F (UpwardComboBoxTest, TheDesktopMenuOpensAboveTheBox)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();

    if (display == nullptr)
        GTEST_SKIP() << "no display to open a menu on";

    box.minimumPopupWidth = 170;
    // The stage ends 4 pixels above the user area's bottom and the box 14 above that, so 18 pixels
    // remain below the box, fewer than a single row needs.
    stage.setTopLeftPosition (display->userArea.getX() + 40, display->userArea.getBottom() - stage.getHeight() - 4);
    stage.addToDesktop (0);
    stage.setVisible (true);
    // The condition is never true, so this runs to its time limit and gives the new window time to
    // settle.
    look::pumpUntil ([] { return false; }, 200);

    const auto boxOnScreen = box.getScreenBounds();
    box.showPopup();
    const auto rows = desktopChipRows (stage);

    // Fatal, because the loop below would pass without a single check on an empty list. The
    // separator is no ChipRow, hence four.
    ASSERT_EQ (rows.size(), 4u);

    for (auto* row : rows)
    {
        const auto r = row->getScreenBounds();
        EXPECT_EQ (r.getHeight(), 26);
        EXPECT_GE (r.getWidth(), 170 - 2 * border());
        EXPECT_LE (r.getBottom(), boxOnScreen.getY());
    }

    juce::PopupMenu::dismissAllActiveMenus();
    // The menu's window may outlast the dismissal, so the state is read once no rows are left on
    // the desktop.
    look::pumpUntil ([this] { return desktopChipRows (stage).empty(); }, 1000);
    EXPECT_FALSE (box.isPopupActive());
    EXPECT_EQ (box.getSelectedId(), 4);
    stage.removeFromDesktop();
}
