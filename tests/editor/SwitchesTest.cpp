/*
 * Tests a three-position switch and a clip lamp by sending them mouse events and reading back
 * state, callbacks and snapshot pixels. The switch stands alone and reports selections through a
 * callback. The lamp is wired to a parameter and to a meter value held by the fixture. The tests
 * advance its level by calling poll through tick, so the level after a given number of ticks can
 * be computed. A change to the meter or the parameter is followed by a tick before the lamp's
 * level or on state is checked.
 */
#include "controls/ClipLed.h"
#include "controls/ThreeWaySwitch.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "editor/SnapshotSupport.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;

// --- ThreeWaySwitch ----------------------------------------------------------------------------

class ThreeWaySwitchTest : public ::testing::Test
{
protected:
    ThreeWaySwitchTest()
    {
        applyTheme (0);
        toggle.setSize (40, 78);
        toggle.onSelect = [this] (int s) { selected.push_back (s); };
        toggle.onRightClick = [this] (const juce::MouseEvent&) { ++rightClicks; };
    }

    ThreeWaySwitch toggle;
    std::vector<int> selected;
    int rightClicks = 0;
};

// The 78-pixel height splits into three segments of 26, so 25 is still in segment 0, 26 starts
// segment 1 and 52 starts segment 2. Positions outside are clamped: -3 selects the first segment,
// and 90, which would fall in a fourth, selects the last.
TEST_F (ThreeWaySwitchTest, PressSelectsTheSegmentUnderIt)
{
    struct Case
    {
        float y;
        int segment;
    };

    for (const auto& c : std::initializer_list<Case> { { 25.0f, 0 }, { 26.0f, 1 }, { 51.9f, 1 }, { 52.0f, 2 }, { -3.0f, 0 },
                                                       { 77.0f, 2 }, { 90.0f, 2 } })
    {
        SCOPED_TRACE (c.y);
        mouse::click (toggle, { 20.0f, c.y }, mouse::left);
        EXPECT_EQ (toggle.getPosition(), c.segment);
        EXPECT_EQ (selected.back(), c.segment);
    }
}

TEST_F (ThreeWaySwitchTest, PressingTheSelectedSegmentReportsItAgainAndRightNeverSelects)
{
    mouse::click (toggle, { 20.0f, 60.0f }, mouse::left);
    mouse::click (toggle, { 20.0f, 60.0f }, mouse::middle);
    // Left and middle presses both select, and the second report arrives although the position was
    // already 2.
    EXPECT_EQ (selected, (std::vector<int> { 2, 2 }));

    mouse::click (toggle, { 20.0f, 5.0f }, mouse::right);
    EXPECT_EQ (toggle.getPosition(), 2);
    EXPECT_EQ (selected.size(), 2u);
    EXPECT_EQ (rightClicks, 1);

    // drags and releases do nothing
    mouse::Gesture (toggle, { 20.0f, 60.0f }, mouse::left).dragTo ({ 20.0f, 5.0f }).release();
    EXPECT_EQ (toggle.getPosition(), 2);
}

TEST_F (ThreeWaySwitchTest, FrameTurnsAmberOnlyWhenHighlightedAndTheTintStaysTheSame)
{
    toggle.setPosition (0);

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        toggle.setHighlighted (false);
        const auto plain = snapshot::of (toggle, scale);
        toggle.setHighlighted (true);
        const auto amber = snapshot::of (toggle, scale);
        snapshot::keep (plain, "switch@" + juce::String (scale));
        snapshot::keep (amber, "switch-highlighted@" + juce::String (scale));

        // the frame's left edge at mid-height, the selected segment's inside and an unselected
        // one's, both beside their captions
        const juce::Point<int> frame (1, 39), tint (14, 21), other (3, 57);
        EXPECT_GT (snapshot::pixel (amber, frame.x, frame.y, scale).getRed(), 200);
        EXPECT_LT (snapshot::pixel (plain, frame.x, frame.y, scale).getRed(), 80);
        EXPECT_TRUE (snapshot::near (snapshot::pixel (amber, tint.x, tint.y, scale), snapshot::pixel (plain, tint.x, tint.y, scale), 1));

        // the selected segment is tinted toward the accent, the others keep the body colour
        const auto body = juce::Colour (0xFF1A1E25u);
        EXPECT_GT (snapshot::pixel (plain, tint.x, tint.y, scale).getGreen(), body.getGreen() + 20);
        EXPECT_TRUE (snapshot::near (snapshot::pixel (plain, other.x, other.y, scale), body, 2));
    }
}

TEST_F (ThreeWaySwitchTest, CaptionsComeFromTheLabels)
{
    toggle.setPosition (1);
    const auto before = snapshot::of (toggle);
    toggle.setLabels ("SIN", "TRI", "TAN");
    const auto after = snapshot::of (toggle);
    snapshot::keep (after, "switch-shapes");

    // Both pictures share one position, so a changed pixel can come only from the captions. The
    // threshold is 30 of 40 * 78 = 3120 pixels.
    int changed = 0;

    for (int y = 0; y < 78; ++y)
        for (int x = 0; x < 40; ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;

    EXPECT_GT (changed, 30);
}

// --- ClipLed -----------------------------------------------------------------------------------

class ClipLedTest : public ProcessorFixture
{
protected:
    ClipLedTest()
    {
        applyTheme (0);
        led.setSize (ledSize, ledSize);
    }

    void tick() { led.poll(); }

    static constexpr int ledSize = 30;
    // The meter is declared before the lamp, which is built from it and sees later changes to it,
    // so the meter exists first and is destroyed last.
    std::atomic<float> meter { 0.0f };
    ClipLed led { meter, processor.parameters.getParameter ("clipOn") };
};

// A rising level closes 0.6 of the gap on each tick: 0 to 0.6, then 0.6 + 0.6 * 0.4 = 0.84. A
// falling one is multiplied by 0.92, so five ticks bring 0.84 down to about 0.55.
TEST_F (ClipLedTest, FastAttackSlowRelease)
{
    meter = 1.0f;
    tick();
    EXPECT_NEAR (led.getLevel(), 0.6f, 1.0e-6f);
    tick();
    EXPECT_NEAR (led.getLevel(), 0.84f, 1.0e-6f);

    meter = 0.0f;
    float expected = 0.84f;

    for (int i = 0; i < 5; ++i)
    {
        tick();
        expected *= 0.92f;
        EXPECT_NEAR (led.getLevel(), expected, 1.0e-5f);
    }
}

TEST_F (ClipLedTest, SwitchedOffClipperShowsNoLevel)
{
    meter = 1.0f;
    tick();
    setPlain ("clipOn", 0.0f);
    tick();
    EXPECT_FALSE (led.showsOn());
    // The meter still reads 1 here, but with the clipper off the lamp aims at 0, so the level
    // takes one release step to 0.552.
    EXPECT_NEAR (led.getLevel(), 0.6f * 0.92f, 1.0e-6f);

    // back on: lit on the next tick although the meter reads 0
    meter = 0.0f;
    setPlain ("clipOn", 1.0f);
    tick();
    EXPECT_TRUE (led.showsOn());
}

// The distance from the centre (15, 15) is reduced to whole pixels before it is compared with 11.
// The offset (8, 8) is 11.31 away and counts as 11, a hit; (8, 9) is 12.04 away and counts as 12,
// a miss. Comparing squares with 121 would wrongly reject (8, 8).
TEST_F (ClipLedTest, HitRadiusIsElevenWholePixels)
{
    struct Case
    {
        int dx, dy;
        bool hit;
    };

    for (const auto& c : std::initializer_list<Case> { { 11, 0, true }, { 12, 0, false }, { 0, -11, true }, { 8, 8, true }, { 8, 9, false },
                                                       { 0, 0, true } })
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        EXPECT_EQ (led.hitTest (15 + c.dx, 15 + c.dy), c.hit);
    }
}

TEST_F (ClipLedTest, PressTogglesTheClipperAsOneHostGesture)
{
    log.clear();
    mouse::click (led, { 15.0f, 15.0f }, mouse::left);
    EXPECT_FLOAT_EQ (plain ("clipOn"), 0.0f);
    mouse::click (led, { 15.0f, 15.0f }, mouse::right);
    EXPECT_FLOAT_EQ (plain ("clipOn"), 1.0f);

    EXPECT_EQ (log.gesturesOf (param ("clipOn")), 2);
    EXPECT_EQ (log.valuesOf (param ("clipOn")), (std::vector<float> { 0.0f, 1.0f }));
    EXPECT_TRUE (log.cleanGestures (param ("clipOn")));
}

TEST_F (ClipLedTest, LensGlowAndGlintFollowStateAndLevel)
{
    const juce::Point<int> lens (15, 15), glow (15 + 11, 15), glint (10, 15);

    setPlain ("clipOn", 1.0f);
    meter = 1.0f;

    // Each tick leaves 0.4 of the gap, so after 20 the level is practically 1.
    for (int i = 0; i < 20; ++i)
        tick();

    const auto lit = snapshot::of (led);
    const auto lit2 = snapshot::of (led, 2.0f);

    // switched off while the meter still glows: the level is still high, but nothing shows it
    setPlain ("clipOn", 0.0f);
    tick();
    // One release step takes the level from about 1 to 0.92, so the dark picture below is due to
    // the switch and not to a faded level.
    ASSERT_GT (led.getLevel(), 0.5f);
    const auto off = snapshot::of (led);
    snapshot::keep (off, "clipled-off");
    snapshot::keep (lit, "clipled-lit");
    snapshot::keep (lit2, "clipled-lit@2");

    EXPECT_TRUE (snapshot::near (snapshot::pixel (off, lens.x, lens.y), juce::Colour (0xFF110E0Eu), 1));
    EXPECT_TRUE (snapshot::near (snapshot::pixel (lit, lens.x, lens.y), juce::Colour (0xFFFF2B2Bu), 3));
    EXPECT_TRUE (snapshot::near (snapshot::pixel (lit2, lens.x, lens.y, 2.0f), juce::Colour (0xFFFF2B2Bu), 3));

    // outside the ring: nothing when off, the red glow when lit
    EXPECT_EQ (snapshot::pixel (off, glow.x, glow.y).getAlpha(), 0);
    EXPECT_GT (snapshot::pixel (lit, glow.x, glow.y).getAlpha(), 100);
    EXPECT_GT (snapshot::pixel (lit, glow.x, glow.y).getRed(), 200);

    // the glint on the lens's left side is brighter when lit
    EXPECT_GT (snapshot::pixel (lit, glint.x, glint.y).getGreen(), snapshot::pixel (off, glint.x, glint.y).getGreen() + 40);
}
