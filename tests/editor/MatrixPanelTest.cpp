#include "editor/MatrixTestSupport.h"
#include "look/ComponentProperties.h"
#include "matrix/CullConfirmOverlay.h"
#include "matrix/MatrixOrder.h"

using namespace orvane;
using namespace matrixtest;
using param::slotAmt, param::slotDst, param::slotLfo, param::slotRate, param::slotRatio, param::slotSync;

// --- the stored order --------------------------------------------------------------------------

TEST (MatrixOrder, StoredTextIsReadTolerantlyAndWrittenPlain)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<int> active;
        std::vector<int> expected;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "repeats, out of range and a word dropped", "5 5 99 x 2", { 2, 5, 7 }, { 5, 2, 7 } },
             { "a word reads as 0, kept when 0 is active", "x 3", { 0, 3 }, { 0, 3 } },
             { "the stored order is kept", "3 0 1", { 0, 1, 3 }, { 3, 0, 1 } },
             { "an empty text lists in ascending order", "", { 4, 1 }, { 1, 4 } },
             { "inactive entries dropped, missing ones appended", "6 3", { 1, 3, 8 }, { 3, 1, 8 } },
             { "a sign and blanks before the digits", "+2 -1 04", { 1, 2, 4 }, { 2, 4, 1 } },
             { "trailing letters after the number", "12abc 3", { 3, 12 }, { 12, 3 } },
             { "20 is past the last slot", "20 19 0", { 0, 19 }, { 19, 0 } },
             { "a huge number is out of range", "99999999999999 1", { 1 }, { 1 } },
         })
    {
        SCOPED_TRACE (c.what);
        matrixorder::ActiveSlots active {};

        for (auto s : c.active)
            active[static_cast<size_t> (s)] = true;

        EXPECT_EQ (matrixorder::read (c.text, active), c.expected);
    }

    EXPECT_EQ (matrixorder::write ({ 0, 3, 1 }), "0 3 1");
    EXPECT_EQ (matrixorder::write ({}), "");
}

class MatrixPanelTest : public MatrixFixture
{
};

TEST_F (MatrixPanelTest, ASavedOrderIsListedAfterItIsCleanedUpAndNotWrittenBack)
{
    activate ({ 2, 5, 7 });
    setStoredOrder ("5 5 99 x 2");
    makePanel();

    EXPECT_EQ (panel->listedSlots(), (std::vector<int> { 5, 2, 7 }));
    EXPECT_EQ (shownSlots(), (std::vector<int> { 5, 2, 7 }));

    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ (panel->row (panel->listedSlots()[k]).getBounds(), juce::Rectangle<int> (0, 36 * static_cast<int> (k), 524, 36));

    EXPECT_EQ (panel->getRowsContainer().getHeight(), 108);
    // reading is not saving: the project keeps its text until the user changes the order
    EXPECT_EQ (storedOrder().toString(), "5 5 99 x 2");
}

TEST_F (MatrixPanelTest, AddListsTheLowestFreeSlotAtTheEndWithoutTouchingItsParameters)
{
    activate ({ 0, 1, 3, 4, 5, 6, 7 });
    setStoredOrder ("7 6 5 4 3 1 0");
    makePanel();
    log.clear();

    clickButton (panel->getAddButton());

    EXPECT_EQ (panel->listedSlots(), (std::vector<int> { 7, 6, 5, 4, 3, 1, 0, 2 }));
    EXPECT_EQ (storedOrder().toString(), "7 6 5 4 3 1 0 2");
    EXPECT_TRUE (panel->row (2).isVisible());
    EXPECT_EQ (panel->row (2).getY(), 7 * 36);
    EXPECT_FLOAT_EQ (slotPlain (2, slotDst), static_cast<float> (choices::dstOff));
    EXPECT_FALSE (log.touched (slotParam (2, slotDst)));

    // the list scrolls to its bottom, where the new row is
    auto& view = panel->getViewport();
    EXPECT_EQ (view.getViewPositionY(), 8 * 36 - view.getViewHeight());

    // a slot still Off stays listed: the next tick does not take it away
    panel->refreshFromState();
    EXPECT_EQ (panel->listedSlots().back(), 2);
}

TEST_F (MatrixPanelTest, AddDoesNothingWithAllTwentyListed)
{
    for (int s = 0; s < 20; ++s)
        activate ({ s });

    makePanel();
    const auto before = panel->listedSlots();
    log.clear();

    clickButton (panel->getAddButton());

    EXPECT_EQ (panel->listedSlots(), before);
    EXPECT_EQ (before.size(), 20u);
    EXPECT_FALSE (processor.parameters.state.hasProperty ("mxOrder"));
    EXPECT_EQ (shownSlots(), before);
}

// Dragging a row's grip moves the row to the place under the mouse, clamped to the list; the
// order is stored only when the mouse is released.
TEST_F (MatrixPanelTest, DragMovesTheRowClampedToTheListAndStoresTheOrderOnRelease)
{
    struct Case
    {
        const char* what;
        int slot;
        std::vector<int> containerYs;   // where the mouse goes, in the list's coordinates
        std::vector<int> expected;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "above the top goes first", 2, { 50, -200 }, { 2, 0, 1, 3, 4 } },
             { "below the bottom goes last", 1, { 100, 2000 }, { 0, 2, 3, 4, 1 } },
             { "into the middle", 4, { 150, 80 }, { 0, 1, 4, 2, 3 } },
             { "back to where it was", 3, { 20, 120 }, { 0, 1, 2, 3, 4 } },
         })
    {
        SCOPED_TRACE (c.what);
        panel.reset();
        activate ({ 0, 1, 2, 3, 4 });
        setStoredOrder ("0 1 2 3 4");
        makePanel();

        auto& grip = panel->row (c.slot).getGrip();
        auto& container = panel->getRowsContainer();
        const auto at = [&] (int y) { return grip.getLocalPoint (&container, juce::Point<float> (7.0f, static_cast<float> (y))); };

        mouse::Gesture drag (grip, grip.getLocalBounds().getCentre().toFloat(), mouse::left);

        for (auto y : c.containerYs)
            drag.dragTo (at (y));

        EXPECT_EQ (panel->listedSlots(), c.expected);
        EXPECT_EQ (shownSlots(), c.expected);
        EXPECT_EQ (storedOrder().toString(), "0 1 2 3 4");

        // a tick during the drag leaves the order alone
        panel->refreshFromState();
        EXPECT_EQ (panel->listedSlots(), c.expected);

        drag.release();
        EXPECT_EQ (storedOrder().toString(), matrixorder::write (c.expected));
    }
}

// The cross asks first; "Delete" resets the slot's destination, amount, shape and rate and
// leaves its sync and ratio, "I don't" leaves everything. Other rows keep their slots.
TEST_F (MatrixPanelTest, RemovingARowResetsItsSlotAfterConfirmation)
{
    struct Case
    {
        const char* what;
        bool confirm;
    };

    for (const auto& c : std::initializer_list<Case> { { "I don't", false }, { "Delete", true } })
    {
        SCOPED_TRACE (c.what);
        panel.reset();
        activate ({ 0, 3, 5 });
        setStoredOrder ("5 3 0");
        setSlot (3, slotDst, choices::dstFormula);
        setSlot (3, slotAmt, 40.0f);
        setSlot (3, slotLfo, choices::shapeSine);
        setSlot (3, slotRate, 5.0f);
        setSlot (3, slotSync, 1.0f);
        setSlot (3, slotRatio, 8.0f);
        makePanel();
        flushMessages();
        log.clear();

        clickButton (panel->row (3).getRemoveButton());
        auto* overlay = dynamic_cast<CullConfirmOverlay*> (panel->getViewport().getChildren().getLast());
        ASSERT_NE (overlay, nullptr);
        EXPECT_EQ (overlay->getBounds(), panel->getViewport().getLocalBounds());
        EXPECT_EQ (panel->listedSlots(), (std::vector<int> { 5, 3, 0 }));   // nothing happens before the answer

        clickButton (c.confirm ? overlay->deleteButton() : overlay->keepButton());
        flushMessages();
        EXPECT_EQ (dynamic_cast<CullConfirmOverlay*> (panel->getViewport().getChildren().getLast()), nullptr);

        if (! c.confirm)
        {
            EXPECT_EQ (panel->listedSlots(), (std::vector<int> { 5, 3, 0 }));
            EXPECT_FLOAT_EQ (slotPlain (3, slotAmt), 40.0f);
            EXPECT_FALSE (log.touched (slotParam (3, slotDst)));
            continue;
        }

        EXPECT_EQ (panel->listedSlots(), (std::vector<int> { 5, 0 }));
        EXPECT_EQ (shownSlots(), (std::vector<int> { 5, 0 }));
        EXPECT_EQ (storedOrder().toString(), "5 0");
        EXPECT_FLOAT_EQ (slotPlain (3, slotDst), static_cast<float> (choices::dstOff));
        EXPECT_FLOAT_EQ (slotPlain (3, slotAmt), 0.0f);
        EXPECT_FLOAT_EQ (slotPlain (3, slotLfo), static_cast<float> (choices::shapeStatic));
        EXPECT_FLOAT_EQ (slotPlain (3, slotRate), 1.0f);
        EXPECT_FLOAT_EQ (slotPlain (3, slotSync), 1.0f);
        EXPECT_FLOAT_EQ (slotPlain (3, slotRatio), 8.0f);
        EXPECT_FALSE (log.touched (slotParam (3, slotSync)));
        EXPECT_FALSE (log.touched (slotParam (3, slotRatio)));

        for (auto field : { slotDst, slotAmt, slotLfo, slotRate })
        {
            EXPECT_EQ (log.gesturesOf (slotParam (3, field)), 1);
            EXPECT_TRUE (log.cleanGestures (slotParam (3, field)));
        }

        // the rows below move up but keep their slots
        EXPECT_EQ (panel->row (0).getY(), 36);
        EXPECT_EQ (panel->row (0).getSlot(), 0);
        EXPECT_FLOAT_EQ (slotPlain (0, slotDst), static_cast<float> (choices::dstSpread));
    }
}

// A host state or preset that gives a slot a destination while the panel shows adds its row on
// the next tick: at the end, unless its stored order places it. One that sets a listed slot to
// Off leaves the row listed. Rows that stay are not repainted.
TEST_F (MatrixPanelTest, APresetThatUsesASlotMakesItsRowAppear)
{
    struct Case
    {
        const char* what;
        const char* presetOrder;   // nullptr: the preset stores none
        std::vector<int> expected;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "appended without an order", nullptr, { 0, 1, 11 } },
             { "placed by the preset's order", "11 1 0", { 11, 1, 0 } },
         })
    {
        SCOPED_TRACE (c.what);
        panel.reset();
        processor.parameters.state.removeProperty ("mxOrder", nullptr);
        activate ({ 0, 1 });
        activate ({ 11 }, choices::dstOff);
        makePanel();

        // the preset: this one's slots with slot 12 in use and slot 2 set to Off
        OrvaneAudioProcessor source;
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        source.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        const auto setIn = [&source] (int slot, float dst)
        {
            auto& p = *source.parameters.getParameter (slotId (slot, slotDst));
            p.setValueNotifyingHost (p.convertTo0to1 (dst));
        };
        setIn (11, choices::dstCenter);
        setIn (1, choices::dstOff);

        if (c.presetOrder != nullptr)
            source.parameters.state.setProperty ("mxOrder", c.presetOrder, nullptr);
        else
            source.parameters.state.removeProperty ("mxOrder", nullptr);

        source.getStateInformation (blob);

        RecordingWindow window (*panel);
        flushMessages();
        window.dirty.clear();

        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        flushMessages();
        panel->refreshFromState();

        EXPECT_EQ (panel->listedSlots(), c.expected);
        EXPECT_EQ (shownSlots(), c.expected);

        if (c.presetOrder == nullptr)
        {
            // the rows that stayed in place were not drawn again
            for (int s : { 0 })
            {
                const auto area = window.getLocalArea (&panel->row (s), panel->row (s).getLocalBounds());
                EXPECT_FALSE (window.dirty.intersects (area)) << "row " << s << " repainted: " << window.dirty.getBounds().toString();
            }
        }

        window.removeAllChildren();
    }
}

TEST_F (MatrixPanelTest, ASteadyTickRepaintsNothing)
{
    for (int s = 0; s < 20; ++s)
        activate ({ s }, s % 2 == 0 ? choices::dstPhaserFbBipolar : choices::dstLpHp);

    makePanel();
    RecordingWindow window (*panel);
    flushMessages();
    window.dirty.clear();

    for (int i = 0; i < 30; ++i)
        panel->refreshFromState();

    EXPECT_TRUE (window.dirty.isEmpty()) << window.dirty.getBounds().toString();
    window.removeAllChildren();
}

// With 10 rows (360 pixels) in a 138-pixel view, a notch scrolls two rows and the list rests on
// row boundaries, except at the very bottom; wheel events reach the list through the rows.
TEST_F (MatrixPanelTest, WheelScrollsTwoRowsANotchAndSnapsToRows)
{
    for (int s = 0; s < 10; ++s)
        activate ({ s });

    makePanel();
    auto& view = panel->getViewport();
    ASSERT_EQ (view.getViewHeight(), 138);

    struct Step
    {
        const char* what;
        float delta;
        bool reversed;
        int expected;
    };

    auto& bar = panel->row (0).getAmountSlider();

    for (const auto& step : std::initializer_list<Step> {
             { "down", -0.5f, false, 72 },
             { "down", -0.1f, false, 144 },
             { "down reaches the bottom", -1.0f, false, 222 },
             { "down at the bottom", -0.5f, false, 222 },
             { "up from the bottom lands on a row", 0.5f, false, 144 },
             { "a vanishing movement is ignored", 0.00005f, false, 144 },
             { "a reversed wheel turns the other way", -0.5f, true, 72 },
             { "up", 0.5f, false, 0 },
             { "up at the top", 0.5f, false, 0 },
         })
    {
        SCOPED_TRACE (step.what);
        mouse::wheel (bar, centreOf (bar), step.delta, step.reversed);
        EXPECT_EQ (view.getViewPositionY(), step.expected);
    }

    // the bars hand the wheel on instead of changing their value
    EXPECT_FLOAT_EQ (slotPlain (0, slotAmt), 0.0f);
}

TEST_F (MatrixPanelTest, LayoutSharesTheFreeWidthRoundTheTitle)
{
    makePanel();
    const int tw = panel->getTitleArea().getWidth();
    ASSERT_GT (tw, 40);
    const int g = (550 - 367 - tw) / 5;

    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (8, 54, 534, 138));
    EXPECT_EQ (panel->getMultKnob().getBounds(), juce::Rectangle<int> (22, 3, 103, 57));
    EXPECT_EQ (panel->getWetKnob().getBounds(), juce::Rectangle<int> (439, 3, 103, 57));
    EXPECT_EQ (panel->getAddButton().getBounds(), juce::Rectangle<int> (125 + g, 12, 131, 39));
    EXPECT_EQ (panel->getTitleArea(), juce::Rectangle<int> (256 + 3 * g, 3, tw, 57));

    // a narrow panel gives the title no free width and the list no negative size
    panel->setSize (300, 40);
    EXPECT_EQ (panel->getAddButton().getX(), 125);
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (8, 40, 284, 0));
}

TEST_F (MatrixPanelTest, TheGlobalKnobsResetOnDoubleClickAndMultResyncsEveryLfo)
{
    makePanel();
    auto& mult = panel->getMultKnob();
    auto& wet = panel->getWetKnob();

    setPlain ("mxLfoSpeed", 2.5f);
    setPlain ("globalWet", 30.0f);
    EXPECT_NEAR (mult.getValue(), 2.5, 1.0e-4);

    log.clear();
    mouse::doubleClick (mult, centreOf (mult), mouse::left);
    mouse::click (wet, centreOf (wet), mouse::left.withFlags (juce::ModifierKeys::altModifier));
    EXPECT_NEAR (plain ("mxLfoSpeed"), 1.0f, 1.0e-4f);
    EXPECT_NEAR (plain ("globalWet"), 100.0f, 1.0e-4f);
    EXPECT_TRUE (log.cleanGestures (param ("mxLfoSpeed")));
    EXPECT_TRUE (log.cleanGestures (param ("globalWet")));
    EXPECT_EQ (log.gesturesOf (param ("globalWet")), 1);   // an Alt-click is one short gesture

    processor.requests.slotLfoResetMask = 0;
    mouse::click (mult, centreOf (mult), mouse::right);
    EXPECT_EQ (processor.requests.slotLfoResetMask.load(), 0xFFFFFu);
    EXPECT_TRUE (mult.isPulseActive());
    EXPECT_NEAR (plain ("mxLfoSpeed"), 1.0f, 1.0e-4f);   // a right-click is no value change
    EXPECT_EQ (props::text (mult, props::hint), "RMB: resync dodiroz LFOs");
}
