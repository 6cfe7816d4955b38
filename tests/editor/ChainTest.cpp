/*
 * Drives the chain's chip column and its slide-out drawer with synthetic mouse and key events,
 * then checks parameter values, logged gestures, geometry and rendered pixels. Both fixtures build
 * the control on the processor's own parameters, so a click is judged by what reaches them. The
 * chips are a plain member, whereas the drawer is heap-allocated, modal and deleted through the
 * message loop after it is dismissed. Drawer tests therefore watch it through a safe pointer and
 * pump messages before they open another.
 */
#include "controls/ChainChips.h"
#include "controls/StageTopoOverlay.h"
#include "editor/LookTestSupport.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "editor/SnapshotSupport.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;

namespace
{
// Chips are 34 pixels square with a gap of 4, so chip 2 is centred at 17 + 2 × 38 = 93.
juce::Point<float> chipCentre (int chip) { return { 17.0f, 17.0f + 38.0f * (float) chip }; }
} // namespace

// --- ChainChips --------------------------------------------------------------------------------

class ChainChipsTest : public ProcessorFixture
{
protected:
    // The log is cleared last, so nothing recorded during setup can count as a touch or gesture in
    // a test.
    ChainChipsTest()
    {
        applyTheme (0);
        chips.setSize (34, 110);
        chips.onOpenSquashDrawer = [this] { ++drawerToggles; };
        log.clear();
    }

    int mode() { return juce::roundToInt (plain ("chainMode")); }
    bool squash() { return plain ("chainSquash") > 0.5f; }

    ChainChips chips { processor.parameters.getParameter ("chainMode"), processor.parameters.getParameter ("chainSquash") };
    int drawerToggles = 0;
};

TEST_F (ChainChipsTest, ChipsTakeTheMouseOnlyOverThemselves)
{
    struct Case
    {
        int x, y, chip;
    };

    // The points sit on the limits: chip 0 covers y 0 to 33, chip 1 38 to 71 and chip 2 76 to 109.
    // The gaps and points outside give -1.
    for (const auto& c : std::initializer_list<Case> { { 0, 0, 0 }, { 33, 33, 0 }, { 34, 10, -1 }, { 10, 34, -1 }, { 10, 37, -1 },
                                                       { 10, 38, 1 }, { 10, 71, 1 }, { 10, 72, -1 }, { 10, 76, 2 }, { 33, 109, 2 },
                                                       { 10, 110, -1 }, { -1, 10, -1 } })
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (ChainChips::chipAt ({ c.x, c.y }), c.chip);
    }
}

TEST_F (ChainChipsTest, LeftClickPicksAChipAsOneGestureAndTheGapDoesNothing)
{
    // y 35 lies in the gap. The mode would be 0 anyway, so the untouched log is what proves that
    // the click wrote nothing.
    mouse::move (chips, { 17.0f, 35.0f });
    mouse::click (chips, { 17.0f, 35.0f }, mouse::left);
    EXPECT_EQ (mode(), 0);
    EXPECT_FALSE (log.touched (param ("chainMode")));

    mouse::move (chips, chipCentre (2));
    mouse::click (chips, chipCentre (2), mouse::left);
    EXPECT_EQ (mode(), 2);
    EXPECT_EQ (param ("chainMode").getCurrentValueAsText(), "x4");
    EXPECT_EQ (log.gesturesOf (param ("chainMode")), 1);
    EXPECT_TRUE (log.cleanGestures (param ("chainMode")));
}

TEST_F (ChainChipsTest, RightClickTogglesTheSquashOnlyOnX2AndX4)
{
    mouse::click (chips, chipCentre (0), mouse::right);
    EXPECT_FALSE (squash());
    EXPECT_FALSE (log.touched (param ("chainSquash")));

    // Both chips switch the same parameter, so chip 1 turns it on and chip 2 turns it off again.
    // The mode stays 0 because a right click does not select the chip.
    ASSERT_EQ (mode(), 0);
    mouse::click (chips, chipCentre (1), mouse::right);
    EXPECT_TRUE (squash());
    EXPECT_EQ (mode(), 0);
    mouse::click (chips, chipCentre (2), mouse::right);
    EXPECT_FALSE (squash());

    EXPECT_EQ (log.gesturesOf (param ("chainSquash")), 2);
    EXPECT_TRUE (log.cleanGestures (param ("chainSquash")));
    EXPECT_FALSE (log.touched (param ("chainMode")));
}

TEST_F (ChainChipsTest, HintAndCursorFollowTheChipUnderTheMouse)
{
    struct Case
    {
        int chip;
        bool hinted;
    };

    // Chips with and without a hint alternate, so the hint has to be removed as well as set. The
    // last move goes into the gap, inside the component but on no chip.
    for (const auto& c : std::initializer_list<Case> { { 1, true }, { 0, false }, { 2, true }, { -1, false } })
    {
        SCOPED_TRACE (c.chip);
        mouse::move (chips, c.chip >= 0 ? chipCentre (c.chip) : juce::Point<float> (17.0f, 35.0f));
        EXPECT_EQ (chips.getHoverChip(), c.chip);
        EXPECT_EQ (chips.getProperties().contains ("hint"), c.hinted);
        EXPECT_EQ (chips.getProperties()["hint"].toString(), c.hinted ? "RMB: Chain Squash on/off" : "");

        EXPECT_EQ (chips.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor), c.chip >= 0);
    }
}

TEST_F (ChainChipsTest, LeftDoubleClickOnX2OrX4OpensTheDrawer)
{
    mouse::doubleClick (chips, chipCentre (0), mouse::left);
    mouse::doubleClick (chips, chipCentre (1), mouse::right);
    EXPECT_EQ (drawerToggles, 0);

    mouse::doubleClick (chips, chipCentre (1), mouse::left);
    EXPECT_EQ (drawerToggles, 1);
    EXPECT_EQ (mode(), 1);   // its first click picked the chip, as a single click does
    mouse::doubleClick (chips, chipCentre (2), mouse::left);
    EXPECT_EQ (drawerToggles, 2);
}

TEST_F (ChainChipsTest, SquashGlowsAmberOnX2AndX4)
{
    const auto& pal = palette();
    setPlain ("chainMode", 1.0f);
    // The reference with x2 selected and the squash still off, so it has to be taken before the
    // next parameter change.
    const auto before = snapshot::of (chips);
    setPlain ("chainSquash", 1.0f);

    for (float scale : { 1.0f, 2.0f })
    {
        const auto squashed = snapshot::of (chips, scale);
        snapshot::keep (squashed, "chips-squashed@" + juce::String (scale));

        // each chip's left edge at mid-height
        for (int chip : { 1, 2 })
            EXPECT_GT (snapshot::pixel (squashed, 1, 17 + 38 * chip, scale).getRed(), 200) << chip;

        // Chip 0 is x1, which has no squash, so its edge stays dark while the other two glow.
        EXPECT_LT (snapshot::pixel (squashed, 1, 17, scale).getRed(), 100);
        // the selected chip's inside, away from its label and frame
        EXPECT_TRUE (snapshot::near (snapshot::pixel (squashed, 8, 38 + 26, scale), pal.T5D, 3));
    }

    snapshot::keep (before, "chips");
    // Chip 2's edge is dark without the squash. The selected chip's inside is T5D here as well as
    // above: the squash must not change that fill.
    EXPECT_LT (snapshot::pixel (before, 1, 17 + 38 * 2).getRed(), 100);
    EXPECT_TRUE (snapshot::near (snapshot::pixel (before, 8, 38 + 26), pal.T5D, 3));
}

// --- StageTopoOverlay --------------------------------------------------------------------------

class StageTopoOverlayTest : public ProcessorFixture
{
protected:
    StageTopoOverlayTest()
    {
        applyTheme (0);
        editor.setSize (900, 500);
    }

    // Dismisses a drawer still open and lets the message loop delete it. Members are destroyed
    // after this body, so the drawer goes while its parent and the parameters it uses still exist.
    ~StageTopoOverlayTest() override
    {
        if (auto* d = dynamic_cast<StageTopoOverlay*> (opened.getComponent()))
            d->dismiss();

        look::pumpUntil ([this] { return opened == nullptr; }, 500);
    }

    // The caller must not delete the drawer, which goes away by itself after dismissal and so
    // clears the safe pointer. The anchor is copied into the lambda, so it can be asked for after
    // this call has returned.
    StageTopoOverlay* open (juce::Rectangle<int> anchor)
    {
        auto* drawer = new StageTopoOverlay (processor.parameters.getParameter ("stageTopo"), processor.parameters.getParameter ("chainSquash"),
                                             processor.parameters.getParameter ("chainMode"), [anchor] { return anchor; }, &editor);
        opened = drawer;
        return drawer;
    }

    // Advances the slide by hand instead of waiting for a timer; 40 steps are enough to reach an
    // open amount of 1.
    void settle (StageTopoOverlay& drawer, int ticks = 40)
    {
        for (int i = 0; i < ticks; ++i)
            drawer.step();
    }

    // Deletion is asynchronous, so messages are pumped for up to 500 ms until the safe pointer
    // clears.
    bool deletedSoon()
    {
        return look::pumpUntil ([this] { return opened == nullptr; }, 500);
    }

    // the button's middle, the chevron's middle, in drawer coordinates
    juce::Point<float> buttonCentre (const StageTopoOverlay& d) const
    {
        // The button ends 30 before the drawer's right edge and is as wide as the label column.
        // Its rows run from 30 to 77, which puts the middle at 54.
        const int right = d.getWidth() - 60 + 30;
        return { (float) (right - d.getLabelColumn() / 2), 54.0f };
    }

    const juce::Point<float> chevron { 24.0f, 66.0f };

    juce::Component editor;
    juce::Component::SafePointer<juce::Component> opened;
};

TEST_F (StageTopoOverlayTest, SizesComeFromItsTexts)
{
    // Expected sizes are measured from the same fonts and strings, so no font width is fixed here.
    // The drawer exceeds its panel by a margin of 18 on each side, hence the 36.
    auto* d = open ({ 500, 40, 300, 120 });
    const int label = (int) std::ceil (textWidth (uiFont (19.0f, FontWeight::bold), "Multi-clipper")) + 18;
    const int title = (int) std::ceil (textWidth (uiFont (21.0f, FontWeight::bold), "Chain Squash"));
    EXPECT_EQ (d->getLabelColumn(), label);
    EXPECT_EQ (d->getPanelWidth(), label + title + 38);
    EXPECT_EQ (d->getWidth(), d->getPanelWidth() + 36);
    EXPECT_EQ (d->getHeight(), 96 + 36);
    EXPECT_TRUE (d->isCurrentlyModal());
    EXPECT_EQ (d->getStageTopo(), processor.parameters.getParameter ("stageTopo"));
    d->dismiss();
}

TEST_F (StageTopoOverlayTest, SlidesOutLeftOfTheAnchorOrInOverItAtTheScreenEdge)
{
    struct Case
    {
        const char* what;
        int anchorX;
        bool inward;
    };

    for (const auto& c : std::initializer_list<Case> { { "room on the left", 500, false }, { "at the left edge", 10, true } })
    {
        SCOPED_TRACE (c.what);
        auto* d = open ({ c.anchorX, 40, 300, 120 });
        EXPECT_EQ (d->opensInwardNow(), c.inward);
        // With the anchor at 500 the panel starts at x 500 and slides left by its own width. At 10
        // there is no room for that, so it starts at 10 - 40 = -30 and slides right to 10, over
        // the anchor.
        const int closedX = c.inward ? c.anchorX - 40 : c.anchorX;
        EXPECT_EQ (d->getX() + 18, closedX);
        EXPECT_EQ (d->getY() + 18, 40);

        d->step();
        EXPECT_NEAR (d->getOpenAmount(), 0.3f, 1.0e-6f);
        settle (*d);
        EXPECT_FLOAT_EQ (d->getOpenAmount(), 1.0f);
        EXPECT_EQ (d->getX() + 18, c.inward ? c.anchorX : c.anchorX - d->getPanelWidth());
        // The drawer must be gone before the next case, because open() reuses the one safe
        // pointer.
        d->dismiss();
        EXPECT_TRUE (deletedSoon());
    }
}

TEST_F (StageTopoOverlayTest, ChevronEscapeAndMarginDismissButOtherKeysDoNot)
{
    auto* d = open ({ 500, 40, 300, 120 });
    EXPECT_FALSE (d->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (d->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (d->isVisible());
    EXPECT_TRUE (d->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Hidden at once, though the object lives on until the message loop deletes it.
    EXPECT_FALSE (d->isVisible());
    EXPECT_TRUE (deletedSoon());

    d = open ({ 500, 40, 300, 120 });
    mouse::click (*d, chevron, mouse::left);
    EXPECT_TRUE (deletedSoon());

    d = open ({ 500, 40, 300, 120 });
    // y 8 is inside the drawer but above the panel, which starts at 18, so the click lands in the
    // margin.
    mouse::click (*d, { 100.0f, 8.0f }, mouse::left);
    EXPECT_TRUE (deletedSoon());

    d = open ({ 500, 40, 300, 120 });
    // JUCE calls this on a modal component when input goes to something it blocks; the direct call
    // stands for such a click.
    d->inputAttemptWhenModal();
    EXPECT_TRUE (deletedSoon());
}

TEST_F (StageTopoOverlayTest, ChevronRegion)
{
    auto* d = open ({ 500, 40, 300, 120 });
    struct Case
    {
        int x, y;
        bool over;
    };

    // c = 48: x 18..29, y 40..91
    for (const auto& c : std::initializer_list<Case> { { 18, 40, true }, { 29, 91, true }, { 30, 66, false }, { 24, 39, false },
                                                       { 24, 92, false }, { 17, 66, false } })
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (d->isOverHandle ({ c.x, c.y }), c.over);
    }

    d->dismiss();
}

TEST_F (StageTopoOverlayTest, ButtonIsDeadAtX1AndTogglesTheSquashOtherwise)
{
    // The mode is 0, so the click must write nothing; as it lands inside the panel, it must not
    // dismiss the drawer either.
    auto* d = open ({ 500, 40, 300, 120 });
    mouse::move (*d, buttonCentre (*d));
    EXPECT_EQ (d->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor), false);
    mouse::click (*d, buttonCentre (*d), mouse::left);
    EXPECT_FLOAT_EQ (plain ("chainSquash"), 0.0f);
    EXPECT_TRUE (d->isVisible());

    // The open drawer has to follow the mode without being reopened. The log is then emptied, so
    // the two gestures counted below belong to the two clicks.
    setPlain ("chainMode", 1.0f);
    log.clear();
    mouse::move (*d, buttonCentre (*d));
    EXPECT_EQ (d->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor), true);
    mouse::click (*d, buttonCentre (*d), mouse::left);
    EXPECT_FLOAT_EQ (plain ("chainSquash"), 1.0f);
    mouse::click (*d, buttonCentre (*d), mouse::left);
    EXPECT_FLOAT_EQ (plain ("chainSquash"), 0.0f);
    EXPECT_EQ (log.gesturesOf (param ("chainSquash")), 2);
    EXPECT_TRUE (log.cleanGestures (param ("chainSquash")));
    EXPECT_TRUE (d->isVisible());
    d->dismiss();
}

TEST_F (StageTopoOverlayTest, ButtonRegionEdges)
{
    auto* d = open ({ 500, 40, 300, 120 });
    setPlain ("chainMode", 2.0f);
    const int right = d->getWidth() - 60 + 30;
    const int left = right - d->getLabelColumn();

    struct Case
    {
        int x, y;
        bool over;
    };

    // The left and top edges belong to the button, the right and bottom limits do not: x runs to
    // right - 1 and y from 30 to 77.
    for (const auto& c : std::initializer_list<Case> { { left, 30, true }, { right - 1, 77, true }, { right, 50, false }, { left - 1, 50, false },
                                                       { left + 5, 29, false }, { left + 5, 78, false } })
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (d->isOverLiveButton ({ c.x, c.y }), c.over);
    }

    d->dismiss();
}

TEST_F (StageTopoOverlayTest, OutsideClickWatcherReportsCloseIt)
{
    auto* d = open ({ 500, 40, 300, 120 });
    OutsideClickWatcher::Probe probe { false, {}, true };
    // The probe is read by reference, so each assignment below is what the next step sees. The
    // probe must outlive the drawer, whose deletion the last check waits for.
    d->setDismissProbe ([&probe] { return probe; });

    const auto inside = d->getScreenBounds().getCentre();
    // A press and release inside must leave the drawer open. The first flag returns to false
    // before the outside press, which therefore starts as a new one.
    d->step();
    probe = { true, inside, true };
    d->step();
    probe = { false, inside, true };
    d->step();
    EXPECT_TRUE (d->isVisible());

    probe = { true, inside.translated (0, 400), true };
    d->step();
    EXPECT_TRUE (deletedSoon());
}

TEST_F (StageTopoOverlayTest, PictureShowsTitleButtonAndItsStates)
{
    const auto& pal = palette();
    auto* d = open ({ 500, 40, 300, 120 });
    settle (*d);
    const auto button = buttonCentre (*d).toInt();
    // a point inside the button but off its label
    const juce::Point<int> buttonFill (button.x - d->getLabelColumn() / 2 + 6, 38);

    // Each state builds on the one before, so the order matters: mode 0, then x2 with the mouse
    // over the button, then the squash on. The last picture is made at scale 2 and must be read at
    // that scale.
    const auto dead = snapshot::of (*d);
    setPlain ("chainMode", 1.0f);
    mouse::move (*d, buttonCentre (*d));
    const auto hover = snapshot::of (*d);
    setPlain ("chainSquash", 1.0f);
    const auto active = snapshot::of (*d, 2.0f);
    snapshot::keep (dead, "drawer-dead");
    snapshot::keep (hover, "drawer-hover");
    snapshot::keep (active, "drawer-active@2");

    EXPECT_TRUE (snapshot::near (snapshot::pixel (dead, buttonFill.x, buttonFill.y), pal.T1L, 3));
    EXPECT_TRUE (snapshot::near (snapshot::pixel (hover, buttonFill.x, buttonFill.y), pal.T1LL, 3));
    const auto activeFill = snapshot::pixel (active, buttonFill.x, buttonFill.y, 2.0f);
    // The active fill is held between limits: greener than the hover fill by more than 10, and
    // brighter than T1L by at most 0.15.
    EXPECT_GT (activeFill.getGreen(), pal.T1LL.getGreen() + 10);
    EXPECT_GT (activeFill.getBrightness(), pal.T1L.getBrightness());
    EXPECT_LE (activeFill.getBrightness(), pal.T1L.getBrightness() + 0.15f);

    // the panel over its shadow, and the transparent margin beyond the shadow
    EXPECT_TRUE (snapshot::near (snapshot::pixel (dead, 40, 100), pal.T1L, 2));
    EXPECT_EQ (snapshot::pixel (dead, 1, 1).getAlpha(), 0);
    // The panel ends at 18 + 96 = 114 and this row is 132 - 13 = 119, so the shadow is measured
    // five pixels below it.
    EXPECT_GT (snapshot::pixel (dead, d->getWidth() / 2, d->getHeight() - 13).getAlpha(), 20);
    d->dismiss();
}

// In its own desktop window, as a host shows it; with no display the window has no handle, but
// the drawer still opens, slides and closes, and asks the desktop about the mouse harmlessly.
TEST_F (StageTopoOverlayTest, OpensAndClosesInADesktopWindow)
{
    const juce::Rectangle<int> anchor (500, 40, 300, 120);
    // open() would pass the editor as parent; without that argument the drawer goes on the
    // desktop.
    auto* d = new StageTopoOverlay (processor.parameters.getParameter ("stageTopo"), processor.parameters.getParameter ("chainSquash"),
                                    processor.parameters.getParameter ("chainMode"), [anchor] { return anchor; });
    opened = d;
    EXPECT_TRUE (d->isOnDesktop());
    EXPECT_TRUE (d->isCurrentlyModal());
    settle (*d);
    EXPECT_FLOAT_EQ (d->getOpenAmount(), 1.0f);
    EXPECT_EQ (d->getScreenPosition().x + 18, anchor.getX() - d->getPanelWidth());
    d->dismiss();
    EXPECT_TRUE (deletedSoon());
}

