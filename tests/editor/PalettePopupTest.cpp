// The theme and palette picker over an editor-sized parent, driven by synthetic mouse and key
// events.
#include "LookTestSupport.h"
#include "SnapshotSupport.h"

#include "look/Palette.h"
#include "look/PalettePopup.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace
{
// Its size fixes the numbers used below: a 400 by 190 card centred in 560 by 601 starts at x = 160
// / 2 = 80 and y = 411 / 2 = 205, rounded down.
class EditorStandIn : public juce::Component
{
public:
    EditorStandIn() { setSize (560, 601); }
    void paint (juce::Graphics& g) override { g.fillAll (palette().T0); }
};

// The count must not exceed the number of rows in the theme table, which is indexed here without a
// check.
std::vector<PalettePopup::Entry> themeEntries (int count)
{
    std::vector<PalettePopup::Entry> entries;

    for (int i = 0; i < count; ++i)
    {
        const auto& theme = themeTable()[static_cast<size_t> (i)];
        const auto colour = [&] (int column) { return juce::Colour (theme.colours[static_cast<size_t> (column)]); };
        entries.push_back ({ theme.name, { colour (1), colour (5), colour (6) }, 3, colour (5) });
    }

    return entries;
}

// The popup deletes itself, so the fixture holds it by a SafePointer that turns null when that
// happens. A test has to let one popup go before it opens the next, because open() overwrites the
// pointer.
class PalettePopupTest : public ::testing::Test
{
protected:
    // The palette is shared by the whole test program, so a known theme is set before any colour
    // is read.
    void SetUp() override { applyTheme (0); }

    void TearDown() override
    {
        // A test that has dismissed its popup and waited leaves null here; one that ended early or
        // kept it open still needs the dismissal.
        if (popup != nullptr)
            popup->dismiss();

        // Deletion comes later through the message loop, so the loop is run until the pointer is
        // null, while the editor still exists.
        EXPECT_TRUE (look::pumpUntil ([this] { return popup == nullptr; }));
    }

    PalettePopup& open (int count, int current = 0)
    {
        popup = new PalettePopup ("Theme", themeEntries (count), current);
        popup->onPick = [this] (int index)
        {
            picks.push_back (index);
            // Records at the moment of the pick whether the popup still had a parent; afterwards
            // it would be too late to tell.
            pickedWhileShown = popup != nullptr && popup->getParentComponent() != nullptr;
        };
        editor.addAndMakeVisible (popup.getComponent());
        return *popup;
    }

    EditorStandIn editor;
    juce::Component::SafePointer<PalettePopup> popup;
    std::vector<int> picks;
    bool pickedWhileShown = false;
};

// The centre of entry i's box on a card at `card` with cells `cellW` wide, two columns.
juce::Point<float> entryBoxCentre (juce::Rectangle<int> card, int cellW, int i)
{
    // Two entries to a row, rows 30 high. Entry 3 on a card at (80, 205) with cells 190 wide has
    // its cell at (270, 235) and its box at (283, 267), 184 by 26, so the centre is (375, 280).
    const auto x = card.getX() + (i % 2) * cellW, y = card.getY() + (i / 2) * 30;
    return juce::Rectangle<int> (x + 13, y + 32, cellW - 6, 26).toFloat().getCentre();
}
} // namespace

TEST_F (PalettePopupTest, CardIsCentredAndKeptOffTheEdges)
{
    struct Case
    {
        const char* what;
        int entries, width, height;
        juce::Rectangle<int> card;
        int cellWidth;
        int probeIndex;
        juce::Point<int> probeOrigin;
    };

    // The height is 40 plus 30 per row: ten entries make 5 rows and 190, seven make 4 rows and
    // 160. A small parent limits the card to 10 from each side and 6 from top and bottom. The cell
    // width is (card width - 20) / 2, so 280 gives 130. Entry 9 is in column 1, row 4, hence (80 +
    // 190, 205 + 120).
    const Case cases[] {
        { "ten themes in the editor", 10, 560, 601, { 80, 205, 400, 190 }, 190, 9, { 270, 325 } },
        { "seven palettes in the editor", 7, 560, 601, { 80, 220, 400, 160 }, 190, 6, { 80, 310 } },
        { "a narrow, short parent", 10, 300, 100, { 10, 6, 280, 88 }, 130, 3, { 140, 36 } },
        { "a tiny parent", 7, 100, 60, { 10, 6, 80, 48 }, 30, 1, { 40, 6 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& p = open (c.entries);
        editor.setSize (c.width, c.height);
        // The parent was resized after the popup was added, so the popup is given the new bounds
        // before its layout is read.
        p.setBounds (editor.getLocalBounds());

        EXPECT_EQ (p.getCardBounds(), c.card);
        EXPECT_EQ (p.getCellWidth(), c.cellWidth);
        EXPECT_EQ (p.getCellOrigin (c.probeIndex), c.probeOrigin);

        p.dismiss();
        ASSERT_TRUE (look::pumpUntil ([this] { return popup == nullptr; }));
        editor.setSize (560, 601);
    }
}

TEST_F (PalettePopupTest, HitAreasFollowTheCellsAndOnlyRealEntries)
{
    auto& p = open (7);

    // Neighbouring cells leave no gap: x = 279 is still entry 0 and x = 280 is already entry 1.
    // The point (300, 345) lies in row 3, column 1, which would be index 7, one past the last of
    // the seven entries, so the answer is -1.
    struct Case
    {
        juce::Point<int> at;
        int entry;
    };

    // Card (80, 220); entry i's area starts 10 right and 30 below its cell origin, one cell wide.
    for (const auto& c : { Case { { 100, 255 }, 0 }, Case { { 279, 255 }, 0 }, Case { { 280, 255 }, 1 }, Case { { 300, 330 }, 5 }, Case { { 300, 345 }, -1 },
                           Case { { 89, 255 }, -1 }, Case { { 100, 249 }, -1 }, Case { { 100, 340 }, 6 }, Case { { 300, 370 }, -1 } })
    {
        SCOPED_TRACE (c.at.toString());
        EXPECT_EQ (p.entryAt (c.at), c.entry);
    }
}

TEST_F (PalettePopupTest, ClickOnAnEntryPicksItAfterTheCardHasGone)
{
    // Entry 4 is in the left column and entry 3 in the right, so both columns are clicked.
    for (const auto entry : { 4, 3 })
    {
        SCOPED_TRACE (entry);
        picks.clear();
        auto& p = open (10);

        p.mouseDown (look::mouseAt (p, entryBoxCentre ({ 80, 205, 400, 190 }, 190, entry)));

        EXPECT_EQ (picks, std::vector<int> { entry });
        // The popup must leave its parent before it calls onPick. Both happen inside mouseDown, so
        // no message loop is needed until the deletion.
        EXPECT_FALSE (pickedWhileShown);
        EXPECT_EQ (editor.getNumChildComponents(), 0);
        EXPECT_TRUE (look::pumpUntil ([this] { return popup == nullptr; })) << "the popup deletes itself";
    }
}

TEST_F (PalettePopupTest, ClicksBesideEntriesAndEscapeDismissWithoutAPick)
{
    struct Case
    {
        const char* what;
        std::function<bool (PalettePopup&)> act; // returns whether the event was consumed
        bool dismissed, consumed;
    };

    // mouseDown returns nothing, so a click always counts as consumed here; for clicks the
    // dismissed column is the real check.
    const auto click = [] (juce::Point<float> at)
    {
        return [at] (PalettePopup& p)
        {
            p.mouseDown (look::mouseAt (p, at));
            return true;
        };
    };
    const auto key = [] (juce::KeyPress k) { return [k] (PalettePopup& p) { return p.keyPressed (k); }; };

    // The card ends at y = 205 + 190 = 395, so 396 is just outside it. The title click at y = 215
    // is on the card but above the first entry's area, which starts at 235.
    const Case cases[] {
        { "a click on the darkened area", click ({ 20.0f, 20.0f }), true, true },
        { "a click just below the card", click ({ 200.0f, 396.0f }), true, true },
        { "a click on the card's title", click ({ 200.0f, 215.0f }), false, true },
        { "Escape", key (juce::KeyPress (juce::KeyPress::escapeKey)), true, true },
        { "Shift + Escape", key (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)), false, false },
        { "another key", key (juce::KeyPress ('a')), false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        picks.clear();
        auto& p = open (10);

        EXPECT_EQ (c.act (p), c.consumed);
        EXPECT_TRUE (picks.empty());
        // A dismissed popup leaves its parent at once, although the object itself lives on until
        // messages are pumped.
        EXPECT_EQ (editor.getNumChildComponents(), c.dismissed ? 0 : 1);

        if (! c.dismissed)
            p.dismiss();

        ASSERT_TRUE (look::pumpUntil ([this] { return popup == nullptr; }));
    }
}

TEST_F (PalettePopupTest, HoverLightsTheEntryUnderTheMouse)
{
    const auto& pal = palette();
    auto& p = open (10, 0);
    const juce::Rectangle<int> card { 80, 205, 400, 190 };

    // A spot in each box clear of its swatches and name.
    const auto boxFill = [&] (int i, float scale)
    {
        // The box is 184 wide, so 80 right of its centre is still 12 inside its right edge.
        const auto centre = entryBoxCentre (card, 190, i);
        return look::at (snapshot::of (editor, scale), centre.translated (80.0f, 0.0f), scale);
    };
    // The current entry is T1L with T5 laid over it at alpha 0x33, that is 51 / 255 or one fifth.
    const auto currentFill = pal.T1L.overlaidWith (pal.T5.withAlpha (static_cast<juce::uint8> (0x33)));

    p.mouseMove (look::mouseAt (p, entryBoxCentre (card, 190, 2)));
    EXPECT_EQ (p.getHoverIndex(), 2);

    for (const auto scale : { 1.0f, 2.0f })
    {
        snapshot::keep (snapshot::of (editor, scale), "palette-popup-hover-x" + juce::String (scale));
        EXPECT_TRUE (snapshot::near (boxFill (2, scale), pal.T1LL, 1)) << "hovered, scale " << scale;
        EXPECT_TRUE (snapshot::near (boxFill (1, scale), pal.T1S, 1)) << "plain, scale " << scale;
        EXPECT_TRUE (snapshot::near (boxFill (0, scale), currentFill, 2)) << "current, scale " << scale;
    }

    p.mouseMove (look::mouseAt (p, { 20.0f, 20.0f }));
    EXPECT_EQ (p.getHoverIndex(), -1);
    EXPECT_TRUE (snapshot::near (boxFill (2, 1.0f), pal.T1S, 1));

    // An entry is lit again first, so that mouseExit has a hover to clear.
    p.mouseMove (look::mouseAt (p, entryBoxCentre (card, 190, 5)));
    p.mouseExit (look::mouseAt (p, { 20.0f, 20.0f }));
    EXPECT_EQ (p.getHoverIndex(), -1);
}

TEST_F (PalettePopupTest, DeletesItselfWhenItsParentGoesAway)
{
    auto parent = std::make_unique<EditorStandIn>();
    // Built by hand because open() would attach it to the fixture's editor, which outlives the
    // test body. Nothing here sets its bounds, so it has to take them from the parent when it is
    // added.
    popup = new PalettePopup ("Spectrogram", themeEntries (7), 0);
    parent->addAndMakeVisible (popup.getComponent());
    EXPECT_EQ (popup->getBounds(), parent->getLocalBounds()) << "it covers its parent";

    parent.reset();
    EXPECT_NE (popup, nullptr) << "deleted later, not inside the parent's teardown";
    EXPECT_TRUE (look::pumpUntil ([this] { return popup == nullptr; }));
}
