#include "editor/MatrixTestSupport.h"
#include "editor/SnapshotSupport.h"
#include "look/ComponentProperties.h"

using namespace orvane;
using namespace matrixtest;
using namespace orvane::choices;
using param::slotAmt, param::slotDst, param::slotLfo, param::slotRate, param::slotRatio, param::slotSync;

namespace
{
constexpr int slot = 4;

constexpr int idOf (int choice) { return choice + 1; }

bool enabled (UpwardComboBox& box, int id)
{
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        if (it.getItem().itemID == id)
            return it.getItem().isEnabled;

    ADD_FAILURE() << "no item " << id;
    return false;
}

std::vector<int> enabledIds (UpwardComboBox& box)
{
    std::vector<int> ids;

    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        if (it.getItem().itemID != 0 && it.getItem().isEnabled)
            ids.push_back (it.getItem().itemID);

    return ids;
}
} // namespace

// One row on its own, as the panel holds it: 524 × 36 on a stage that stands in for the list.
class MatrixRowTest : public MatrixFixture
{
protected:
    MatrixRowTest()
    {
        stage.setLookAndFeel (&lookAndFeel);
        stage.setSize (600, 400);
        row = std::make_unique<MatrixRow> (processor, slot, [this] (int s) { removed.push_back (s); });
        stage.addAndMakeVisible (*row);
        row->setBounds (20, 300, rowWidth, rowHeight);
        flushMessages();
        log.clear();
    }

    ~MatrixRowTest() override
    {
        row.reset();
        stage.setLookAndFeel (nullptr);
    }

    bool chooseDestination (int choice) { return choose (row->getDestinationBox(), stage, idOf (choice)); }
    bool chooseShape (int choice) { return choose (row->getLfoBox(), stage, idOf (choice)); }

    void rightClick (juce::Component& c) { mouse::click (c, centreOf (c), mouse::right); }

    bool filterSteep() { return plain ("dryLpPole24") > 0.5f; }

    juce::Component stage;
    std::unique_ptr<MatrixRow> row;
    std::vector<int> removed;
};

TEST_F (MatrixRowTest, ControlsShareTheRowFromBothEnds)
{
    struct Case
    {
        const char* what;
        juce::Component& control;
        juce::Rectangle<int> bounds;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "grip", row->getGrip(), { 0, 0, 14, 36 } },
             { "amount", row->getAmountSlider(), { 15, 5, 102, 26 } },
             { "shape", row->getLfoBox(), { 121, 5, 92, 26 } },
             { "rate", row->getRateSlider(), { 217, 5, 110, 26 } },
             { "ratio", row->getRatioSlider(), { 217, 5, 110, 26 } },
             { "destination", row->getDestinationBox(), { 331, 5, 162, 26 } },
             { "cross", row->getRemoveButton(), { 494, 0, 30, 36 } },
         })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.control.getBounds(), c.bounds);
    }

    // a row too narrow for everything squeezes the later controls to nothing, never below
    row->setSize (100, 36);
    EXPECT_EQ (row->getAmountSlider().getWidth(), 54);
    EXPECT_EQ (row->getLfoBox().getWidth(), 0);
    EXPECT_EQ (row->getDestinationBox().getWidth(), 0);
}

TEST_F (MatrixRowTest, ItemListsFollowTheirGroupsAndLeaveOutOffAndWet)
{
    const auto itemsOf = [] (UpwardComboBox& box)
    {
        std::vector<juce::String> items;

        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
            items.push_back (it.getItem().isSeparator ? juce::String ("--")
                                                      : it.getItem().text + (box.groupEndIds.contains (it.getItem().itemID) ? " _" : ""));

        return items;
    };

    const auto minus = juce::String::fromUTF8 ("\xe2\x88\x92"), plusMinus = juce::String::fromUTF8 ("\xc2\xb1");
    EXPECT_EQ (itemsOf (row->getDestinationBox()),
               (std::vector<juce::String> { "PHASER L/R", "PHASER M/S", plusMinus + "PHASER Bias _", "Global Stereo _", "DELAY",
                                            "DELAY LFO _", "SHIFTER Hz", "SHIFTER Phase _", "Global LFO Mult _", "Formula", "Spread",
                                            "Center", "--", "LP/HP 12", "--", "+PHASER FB", minus + "PHASER FB",
                                            plusMinus + "PHASER FB _", "DRY FB", "SHIFTER FB _", "Global Volume" }));
    EXPECT_EQ (itemsOf (row->getLfoBox()),
               (std::vector<juce::String> { "Foldback", "Hard Clip", "Saturate", "Tube", "--", "Static", "Sine", "Tri", "Saw",
                                            "Square", "S&H", "Smooth S&H", "Tan" }));
    EXPECT_EQ (row->getLfoBox().minimumPopupWidth, 170);

    // with the slot Off the box reads Off
    EXPECT_EQ (row->getDestinationBox().getSelectedId(), 0);
    EXPECT_EQ (row->getDestinationBox().getTextWhenNothingSelected(), "Off");

    // only the clippers are tinted, in the accent turned a twelfth round the hue circle
    const auto accent = palette().T5;
    const auto tint = MatrixRow::clipperTint();
    EXPECT_NEAR (std::fmod (tint.getHue() - accent.getHue() + 1.0f, 1.0f), 1.0f / 12.0f, 0.01f);
    EXPECT_NEAR (tint.getSaturation(), juce::jmin (1.0f, accent.getSaturation() + 0.05f), 0.01f);

    for (int shape = 0; shape < numShapes; ++shape)
        EXPECT_EQ (row->getLfoBox().itemColour (idOf (shape)).getAlpha() > 0, shape >= shapeFoldback) << shape;
}

// Choosing LP/HP zeroes the amount's travel and opens the rate fully, greys the shape box,
// shows the rate even with sync on, and turns every right-click of the row into the slope.
TEST_F (MatrixRowTest, TheFilterDestinationTakesOverTheRow)
{
    setSlot (slot, slotSync, 1.0f);
    setSlot (slot, slotAmt, 30.0f);
    setSlot (slot, slotRate, 2.0f);
    flushMessages();
    ASSERT_TRUE (row->getRatioSlider().isVisible());
    log.clear();

    ASSERT_TRUE (chooseDestination (dstLpHp));

    EXPECT_TRUE (row->isLpHpMode());
    EXPECT_FLOAT_EQ (slotParam (slot, slotAmt).getValue(), 0.0f);
    EXPECT_FLOAT_EQ (slotParam (slot, slotRate).getValue(), 1.0f);
    EXPECT_FALSE (row->getLfoBox().isEnabled());
    EXPECT_NEAR (row->getLfoBox().getAlpha(), 0.45f, 0.01f);
    EXPECT_TRUE (row->getRateSlider().isVisible());
    EXPECT_FALSE (row->getRatioSlider().isVisible());
    EXPECT_TRUE (props::flag (row->getAmountSlider(), props::dryLpMode));
    EXPECT_TRUE (props::flag (row->getRateSlider(), props::hpHzMode));

    for (auto* c : std::initializer_list<juce::Component*> { &row->getAmountSlider(), &row->getRateSlider(), &row->getDestinationBox() })
        EXPECT_EQ (props::text (*c, props::hint), "RMB: 12 or 24 dB/oct");

    for (auto field : { slotDst, slotAmt, slotRate })
        EXPECT_TRUE (log.cleanGestures (slotParam (slot, field)));

    // each right-click flips the slope, and the box shows the item's new text
    struct Click
    {
        const char* what;
        juce::Component& target;
    };

    EXPECT_EQ (row->getDestinationBox().getText(), "LP/HP 12");
    bool steep = false;

    for (const auto& c : std::initializer_list<Click> {
             { "amount", row->getAmountSlider() }, { "rate", row->getRateSlider() }, { "destination", row->getDestinationBox() } })
    {
        SCOPED_TRACE (c.what);
        rightClick (c.target);
        steep = ! steep;
        EXPECT_EQ (filterSteep(), steep);
        EXPECT_EQ (row->getDestinationBox().getText(), steep ? "LP/HP 24" : "LP/HP 12");
    }

    EXPECT_EQ (log.gesturesOf (param ("dryLpPole24")), 3);
    EXPECT_TRUE (log.cleanGestures (param ("dryLpPole24")));
    EXPECT_FLOAT_EQ (slotPlain (slot, slotSync), 1.0f);   // sync is not what a right-click does here
    EXPECT_EQ (processor.requests.slotLfoResetMask.load(), 0u);
}

// A clipper on a feedback destination makes the rate a threshold and limits the destinations to
// the feedback ones; the others cannot be chosen until the shape changes.
TEST_F (MatrixRowTest, AClipperOnDryFeedbackLimitsTheDestinations)
{
    setSlot (slot, slotDst, dstDryFb);
    ASSERT_TRUE (chooseShape (shapeTube));

    EXPECT_TRUE (row->isThresholdMode());
    EXPECT_TRUE (props::flag (row->getRateSlider(), props::threshMode));
    EXPECT_EQ (props::text (row->getRateSlider(), props::hint), "");
    EXPECT_EQ (enabledIds (row->getDestinationBox()), (std::vector<int> { 10, 9, 1, 8, 2, 17 }));

    ASSERT_TRUE (chooseDestination (dstSpread));
    EXPECT_FLOAT_EQ (slotPlain (slot, slotDst), static_cast<float> (dstDryFb));

    // a threshold never syncs: the rate shows whatever the sync says
    setSlot (slot, slotSync, 1.0f);
    flushMessages();
    EXPECT_TRUE (row->getRateSlider().isVisible());

    ASSERT_TRUE (chooseShape (shapeSine));
    EXPECT_TRUE (enabled (row->getDestinationBox(), idOf (dstSpread)));
    ASSERT_TRUE (chooseDestination (dstSpread));
    EXPECT_FLOAT_EQ (slotPlain (slot, slotDst), static_cast<float> (dstSpread));

    // and away from feedback the clippers are not offered
    for (int shape = shapeFoldback; shape <= shapeTube; ++shape)
        EXPECT_FALSE (enabled (row->getLfoBox(), idOf (shape)));
}

TEST_F (MatrixRowTest, AClipperTakingOverFromAnLfoStartsWithNoAmount)
{
    struct Case
    {
        const char* what;
        int from, to;
        bool zeroed;
    };

    setSlot (slot, slotDst, dstPhaserFbBipolar);

    for (const auto& c : std::initializer_list<Case> {
             { "Sine to Hard Clip", shapeSine, shapeHardClip, true },
             { "Static to Foldback", shapeStatic, shapeFoldback, true },
             { "Hard Clip to Tube", shapeHardClip, shapeTube, false },
             { "Tube to Saw", shapeTube, shapeSaw, false },
             { "Sine to Tri", shapeSine, shapeTri, false },
         })
    {
        SCOPED_TRACE (c.what);
        setSlot (slot, slotLfo, static_cast<float> (c.from));
        setSlot (slot, slotAmt, 40.0f);
        log.clear();

        ASSERT_TRUE (chooseShape (c.to));

        EXPECT_FLOAT_EQ (slotPlain (slot, slotLfo), static_cast<float> (c.to));
        EXPECT_FLOAT_EQ (slotPlain (slot, slotAmt), c.zeroed ? 0.0f : 40.0f);
        EXPECT_EQ (log.gesturesOf (slotParam (slot, slotLfo)), 1);
        EXPECT_TRUE (log.cleanGestures (slotParam (slot, slotLfo)));
        EXPECT_TRUE (log.cleanGestures (slotParam (slot, slotAmt)));
    }
}

// A destination picked in the box starts from no amount; one that arrives from automation or
// a preset leaves the amount as it is.
TEST_F (MatrixRowTest, OnlyADestinationPickedInTheBoxResetsTheAmount)
{
    setSlot (slot, slotDst, dstCenter);
    setSlot (slot, slotAmt, -55.0f);

    setSlot (slot, slotDst, dstFormula);
    EXPECT_EQ (row->getDestinationBox().getSelectedId(), idOf (dstFormula));
    EXPECT_FLOAT_EQ (slotPlain (slot, slotAmt), -55.0f);

    log.clear();
    ASSERT_TRUE (chooseDestination (dstDelay));
    EXPECT_FLOAT_EQ (slotPlain (slot, slotDst), static_cast<float> (dstDelay));
    EXPECT_FLOAT_EQ (slotPlain (slot, slotAmt), 0.0f);
    EXPECT_EQ (log.gesturesOf (slotParam (slot, slotDst)), 1);
    EXPECT_TRUE (log.cleanGestures (slotParam (slot, slotDst)));
    EXPECT_TRUE (log.cleanGestures (slotParam (slot, slotAmt)));

    // picking the destination that is already set changes nothing
    setSlot (slot, slotAmt, 20.0f);
    log.clear();
    ASSERT_TRUE (chooseDestination (dstDelay));
    EXPECT_FLOAT_EQ (slotPlain (slot, slotAmt), 20.0f);
    EXPECT_FALSE (log.touched (slotParam (slot, slotDst)));
}

// What each control means, and says in its hint, for a destination and a shape.
TEST_F (MatrixRowTest, ModesFollowDestinationAndShape)
{
    struct Case
    {
        const char* what;
        int dst, shape;
        bool threshold, lpHp, unused;
        const char* amountHint;
        const char* rateHint;
        const char* glow;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "an LFO on Spread", dstSpread, shapeSine, false, false, false, "RMB: restart this LFO", "RMB: Hz or tempo ratio", "center" },
             { "Static on Spread", dstSpread, shapeStatic, false, false, true, "RMB: restart this LFO", "", "center" },
             { "a clipper on the volume", dstGlobalVolume, shapeSaturate, true, false, false, "RMB: restart this LFO", "", "center" },
             { "Static on shifter feedback", dstShifterFb, shapeStatic, false, false, true, "RMB: restart this LFO", "", "center" },
             { "the filter with Static", dstLpHp, shapeStatic, false, true, false, "RMB: 12 or 24 dB/oct", "RMB: 12 or 24 dB/oct", "center" },
             { "stereo", dstPhaserLR, shapeSine, false, false, false, "RMB: restart this LFO", "RMB: Hz or tempo ratio", "stereo" },
             { "mid/side", dstPhaserMS, shapeTri, false, false, false, "RMB: restart this LFO", "RMB: Hz or tempo ratio", "ms" },
         })
    {
        SCOPED_TRACE (c.what);
        setSlot (slot, slotDst, static_cast<float> (c.dst));
        setSlot (slot, slotLfo, static_cast<float> (c.shape));

        EXPECT_EQ (row->isThresholdMode(), c.threshold);
        EXPECT_EQ (row->isLpHpMode(), c.lpHp);
        EXPECT_EQ (row->isUnusedMode(), c.unused);
        EXPECT_EQ (props::text (row->getAmountSlider(), props::hint), c.amountHint);
        EXPECT_EQ (props::text (row->getRateSlider(), props::hint), c.rateHint);
        EXPECT_EQ (props::text (row->getRatioSlider(), props::hint), c.rateHint);
        EXPECT_EQ (props::text (row->getAmountSlider(), props::glowMode), c.glow);
        EXPECT_EQ (props::flag (row->getRateSlider(), props::unusedMode), c.unused);

        for (auto* bar : { &row->getRateSlider(), &row->getRatioSlider() })
        {
            EXPECT_EQ (bar->isEnabled(), ! c.unused);
            EXPECT_NEAR (bar->getAlpha(), c.unused ? 0.45f : 1.0f, 0.01f);
        }

        EXPECT_EQ (row->getLfoBox().isEnabled(), ! c.lpHp);
        const auto& p = palette();
        EXPECT_EQ (row->getLfoBox().findColour (juce::ComboBox::backgroundColourId),
                   c.shape >= shapeFoldback ? p.T1L.interpolatedWith (MatrixRow::clipperTint(), 0.3f) : p.T1L);
    }
}

// The amount's right-click restarts this slot's LFO; the rate's switches between Hz and a tempo
// ratio, except when the rate has nothing to do.
TEST_F (MatrixRowTest, RightClicksRestartTheLfoOrSwitchTheRateToARatio)
{
    setSlot (slot, slotDst, dstSpread);
    setSlot (slot, slotLfo, shapeSine);
    log.clear();

    rightClick (row->getAmountSlider());
    EXPECT_EQ (processor.requests.slotLfoResetMask.load(), 1u << slot);
    EXPECT_TRUE (row->getAmountSlider().isPulseActive());
    EXPECT_FALSE (log.touched (slotParam (slot, slotAmt)));

    rightClick (row->getRateSlider());
    EXPECT_FLOAT_EQ (slotPlain (slot, slotSync), 1.0f);
    flushMessages();
    EXPECT_TRUE (row->getRatioSlider().isVisible());
    EXPECT_FALSE (row->getRateSlider().isVisible());

    rightClick (row->getRatioSlider());
    EXPECT_FLOAT_EQ (slotPlain (slot, slotSync), 0.0f);
    flushMessages();
    EXPECT_TRUE (row->getRateSlider().isVisible());
    EXPECT_EQ (log.gesturesOf (slotParam (slot, slotSync)), 2);
    EXPECT_TRUE (log.cleanGestures (slotParam (slot, slotSync)));

    // with the Static shape they do nothing, and the destination box never acts on a right-click
    setSlot (slot, slotLfo, shapeStatic);
    log.clear();
    rightClick (row->getRateSlider());
    rightClick (row->getDestinationBox());
    EXPECT_FALSE (log.touched (slotParam (slot, slotSync)));
    EXPECT_FALSE (log.touched (param ("dryLpPole24")));
    EXPECT_FALSE (row->getDestinationBox().isPopupActive());
}

// Automation of sync reaches the row too, on the next message.
TEST_F (MatrixRowTest, SyncFromTheHostSwapsRateAndRatio)
{
    setSlot (slot, slotLfo, shapeSine);
    setSlot (slot, slotSync, 1.0f);
    flushMessages();
    EXPECT_TRUE (row->getRatioSlider().isVisible());
    EXPECT_FALSE (row->getRateSlider().isVisible());

    setSlot (slot, slotSync, 0.0f);
    flushMessages();
    EXPECT_FALSE (row->getRatioSlider().isVisible());
    EXPECT_TRUE (row->getRateSlider().isVisible());
}

// Every control of the row writes its parameter as a host would record it: a drag is one
// gesture of many values, a pick or a right-click one short gesture.
TEST_F (MatrixRowTest, EveryControlWritesAsOneHostGesture)
{
    setSlot (slot, slotDst, dstSpread);
    setSlot (slot, slotLfo, shapeSine);
    log.clear();

    mouse::Gesture (row->getAmountSlider(), { 50.0f, 13.0f }, mouse::left).dragBy (10.0f, 0.0f).dragBy (30.0f, 3.0f).release();
    mouse::Gesture (row->getRateSlider(), { 50.0f, 13.0f }, mouse::left).dragBy (-20.0f, 0.0f).release();
    rightClick (row->getRateSlider());
    flushMessages();
    mouse::Gesture (row->getRatioSlider(), { 50.0f, 13.0f }, mouse::left).dragBy (40.0f, 0.0f).release();
    ASSERT_TRUE (chooseShape (shapeSquare));
    ASSERT_TRUE (chooseDestination (dstCenter));

    EXPECT_NEAR (slotPlain (slot, slotAmt), 0.0f, 1.0e-4f);   // the new destination reset it
    EXPECT_LT (slotPlain (slot, slotRate), 1.0f);
    EXPECT_GT (slotPlain (slot, slotRatio), 5.0f);

    for (auto field : { slotDst, slotAmt, slotLfo, slotRate, slotSync, slotRatio })
    {
        SCOPED_TRACE (slotId (slot, field));
        EXPECT_TRUE (log.touched (slotParam (slot, field)));
        EXPECT_TRUE (log.cleanGestures (slotParam (slot, field)));
    }

    EXPECT_EQ (log.gesturesOf (slotParam (slot, slotAmt)), 2);   // the drag, then the reset
}

// Outside a list the cross removes at once; the question needs a list to cover.
TEST_F (MatrixRowTest, OutsideAListTheCrossRemovesAtOnce)
{
    clickButton (row->getRemoveButton());
    EXPECT_EQ (removed, (std::vector<int> { slot }));
    EXPECT_TRUE (props::flag (row->getRemoveButton(), props::boldX));
}

TEST_F (MatrixRowTest, GripHoversAndForwardsItsDragWithTheSlot)
{
    std::vector<juce::String> calls;
    row->beginRowDrag = [&] (int s) { calls.push_back ("begin " + juce::String (s)); };
    row->dragRow = [&] (int s, const juce::MouseEvent& e) { calls.push_back ("drag " + juce::String (s) + " " + juce::String (e.y)); };
    row->endRowDrag = [&] (int s) { calls.push_back ("end " + juce::String (s)); };

    auto& grip = row->getGrip();
    EXPECT_EQ (props::text (grip, props::hint), "Drag to reorder");
    EXPECT_EQ (grip.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));

    const auto dots = [&] { return snapshot::pixel (snapshot::of (grip), 4, 12); };   // inside the top-left dot
    const auto resting = dots();
    grip.mouseEnter (mouse::event (grip, { 5.0f, 5.0f }, mouse::none, { 5.0f, 5.0f }));
    EXPECT_TRUE (grip.isHovered());
    EXPECT_GT (dots().getAlpha(), resting.getAlpha());
    grip.mouseExit (mouse::event (grip, { 5.0f, 5.0f }, mouse::none, { 5.0f, 5.0f }));
    EXPECT_FALSE (grip.isHovered());

    mouse::Gesture (grip, { 7.0f, 18.0f }, mouse::left).dragTo ({ 7.0f, 40.0f }).release();
    EXPECT_EQ (calls, (std::vector<juce::String> { "begin 4", "drag 4 40", "end 4" }));
}

// The palette is shared by every editor in the process: a row inside an editor draws in its
// own instance's theme, and a theme change reaches the shape box's colours through updateModes.
TEST_F (MatrixRowTest, TheRowFollowsItsInstancesTheme)
{
    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}
    } editor (processor);

    setSlot (slot, slotDst, dstShifterFb);
    setSlot (slot, slotLfo, shapeFoldback);

    // on its own the row leaves the palette as it finds it
    applyTheme (3);
    row->updateModes (-1, -1);
    EXPECT_EQ (palette().themeIndex, 3);
    EXPECT_EQ (row->getLfoBox().findColour (juce::ComboBox::backgroundColourId),
               palette().T1L.interpolatedWith (MatrixRow::clipperTint(), 0.3f));

    // inside an editor it brings the palette to its instance's choice first
    processor.uiTheme = 6;
    editor.addAndMakeVisible (*row);
    row->updateModes (-1, -1);
    EXPECT_EQ (palette().themeIndex, 6);
    EXPECT_EQ (row->getLfoBox().findColour (juce::ComboBox::backgroundColourId),
               palette().T1L.interpolatedWith (MatrixRow::clipperTint(), 0.3f));
    EXPECT_EQ (row->getLfoBox().findColour (juce::ComboBox::textColourId), palette().T4);

    editor.removeChildComponent (row.get());
    applyTheme (0);
}
