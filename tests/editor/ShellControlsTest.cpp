/*
 * Checks where two custom controls take the mouse and how their painted colours answer to it.
 * Synthetic events drive each control without a window, and the outcome is read from a click
 * counter, from hit tests or from single pixels of a snapshot. Tests that compare with palette
 * colours apply a theme before they paint, because the control and the expected colours must come
 * from the same palette. Sample points depend on the size set in each test, so a changed size
 * needs new coordinates.
 */
#include "EditorTestSupport.h"
#include "SnapshotSupport.h"
#include "controls/CollapseTab.h"
#include "controls/GearButton.h"
#include "look/Palette.h"

using namespace editortest;

TEST (CollapseTab, ClicksCountOnlyWhenReleasedOnTheTab)
{
    orvane::CollapseTab tab ("EQ");
    tab.setSize (200, 16);
    int clicks = 0;
    tab.onClick = [&] { ++clicks; };

    click (tab, { 100.0f, 8.0f });
    EXPECT_EQ (clicks, 1);

    tab.mouseDown (mouseAt (tab, { 100.0f, 8.0f }, leftButton));
    tab.mouseUp (mouseAt (tab, { 100.0f, 30.0f }, leftButton));
    // The tab is 200 wide, so its last column is 199 and a release at x = 200 is already outside,
    // just as y = 30 lies below the 16-pixel height. The count stays at the 1 from the ordinary
    // click.
    tab.mouseDown (mouseAt (tab, { 100.0f, 8.0f }, leftButton));
    tab.mouseUp (mouseAt (tab, { 200.0f, 8.0f }, leftButton));
    EXPECT_EQ (clicks, 1);
}

TEST (CollapseTab, HoverChangesFillOutlineTitleAndChevronTogether)
{
    orvane::applyTheme (0);
    const auto& p = orvane::palette();
    orvane::CollapseTab tab ("MATRIX");
    tab.setSize (200, 16);

    const auto idle = snapshot::of (tab);
    tab.mouseEnter (mouseAt (tab, { 1.0f, 1.0f }));
    const auto hovered = snapshot::of (tab);

    EXPECT_TRUE (snapshot::near (snapshot::pixel (idle, 150, 8), p.T1L));
    EXPECT_TRUE (snapshot::near (snapshot::pixel (hovered, 150, 8), p.T1LL));
    EXPECT_TRUE (snapshot::near (snapshot::pixel (idle, 150, 0), p.T2, 8));
    EXPECT_TRUE (snapshot::near (snapshot::pixel (hovered, 150, 0), p.T5.withAlpha (juce::uint8 (178)).overlaidWith ({}), 200));

    // the chevron's centre: dim when idle, accent when hovered
    const auto chevronIdle = snapshot::pixel (idle, 100, 10);
    const auto chevronHovered = snapshot::pixel (hovered, 100, 10);
    EXPECT_LT (snapshot::channelDistance (chevronIdle, p.T3), snapshot::channelDistance (chevronIdle, p.T5));
    EXPECT_LT (snapshot::channelDistance (chevronHovered, p.T5), snapshot::channelDistance (chevronHovered, p.T3));
}

TEST (CollapseTab, TheChevronPointsDownWhileClosedAndUpWhileOpen)
{
    orvane::applyTheme (0);
    orvane::CollapseTab tab ("");
    tab.setSize (200, 16);

    // closed: "v" with its point at the bottom (y = 10); open: "^" with its point at the top (y = 6)
    const auto closed = snapshot::of (tab);
    tab.setExpanded (true);
    const auto open = snapshot::of (tab);
    const auto bright = [] (const juce::Image& im, int x, int y) { return im.getPixelAt (x, y).getBrightness(); };

    // Both sides come from the same picture, so the check needs only the chevron's contrast and no
    // exact palette colour.
    EXPECT_GT (bright (closed, 100, 10), bright (closed, 100, 5));
    EXPECT_GT (bright (open, 100, 5), bright (open, 100, 10));
}

TEST (GearButton, OnlyTheTabRightOfItsCurvedEdgeTakesTheMouse)
{
    orvane::GearButton gear;
    gear.setSize (60, 133);
    const int c = 22;   // arc depth: min (0.4 x 60, 22)

    // At mid-height the edge has moved left from 54 to 54 - 22 = 32, so x = 30 misses and x = 32
    // hits.
    EXPECT_FALSE (gear.hitTest (60 - 8 - c, 133 / 2));
    EXPECT_TRUE (gear.hitTest (60 - 6 - c, 133 / 2));

    for (int y : { 0, 20, 66, 120, 133 })
    {
        SCOPED_TRACE (y);
        EXPECT_TRUE (gear.hitTest (60 - 5, y));
    }

    EXPECT_FALSE (gear.hitTest (60 - 12, 0));   // 6 wide at its ends
    EXPECT_FALSE (gear.hitTest (60 - 5, 134));
    EXPECT_NEAR (gear.edgeAt (0.0f), 54.0f, 1e-4);
    EXPECT_NEAR (gear.edgeAt (66.5f), 54.0f - c, 1e-4);

    int clicks = 0;
    gear.onClick = [&] { ++clicks; };
    // At y = 66 the edge is near 32: x = 57 lies on the tab and x = 10 left of it, so one click
    // counts.
    click (gear, { 57.0f, 66.0f });
    click (gear, { 10.0f, 66.0f });
    EXPECT_EQ (clicks, 1);
}

TEST (GearButton, TheGearLightsUpUnderTheMouse)
{
    orvane::applyTheme (5);
    const auto& p = orvane::palette();
    orvane::GearButton gear;
    gear.setSize (60, 133);

    // the tooth pointing right: (gx + 7.15, gy) with gx = 47
    const auto idle = snapshot::pixel (snapshot::of (gear, 2.0f), 54, 66, 2.0f);
    gear.mouseEnter (mouseAt (gear, { 57.0f, 66.0f }));
    const auto hovered = snapshot::pixel (snapshot::of (gear, 2.0f), 54, 66, 2.0f);

    EXPECT_LT (snapshot::channelDistance (hovered, p.T5), snapshot::channelDistance (idle, p.T5));
    EXPECT_LT (snapshot::channelDistance (idle, p.T3), snapshot::channelDistance (idle, p.T5));
}
