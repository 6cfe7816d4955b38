/*
 * Opens the radial snap menu over a backdrop and checks which zone a point hits, which parameters
 * a click changes and when the menu closes; the picture tests look at rendered pixels. Points are
 * given as an angle and a radius around the menu's centre, which at() turns into coordinates.
 * open() normally steps the opening animation to its end and then clears the host log, so that
 * only what follows is recorded. Dismissal hides the menu at once but destroys it later, so tests
 * wait for the safe pointer to turn null before the next menu opens.
 */
#include "controls/RadialSnapMenu.h"
#include "editor/LookTestSupport.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "editor/SnapshotSupport.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orvane;

namespace
{
// Factor from degrees to radians, as the sine and cosine in at() need.
constexpr float degree = juce::MathConstants<float>::pi / 180.0f;

// Zones are compared by name so that a failing case prints words instead of enumerator numbers.
const char* zoneName (RadialZone z)
{
    switch (z)
    {
        case RadialZone::None: return "None";
        case RadialZone::CentreLeft: return "CentreLeft";
        case RadialZone::CentreBottom: return "CentreBottom";
        case RadialZone::ScaleRing: return "ScaleRing";
        case RadialZone::KeyRing: return "KeyRing";
        case RadialZone::CentreRight: return "CentreRight";
        case RadialZone::OctaveRing: return "OctaveRing";
    }

    return "?";
}

// The order in which parameters changed.
struct ChangeOrder : juce::AudioProcessorParameter::Listener
{
    std::vector<int> indices;
    void parameterValueChanged (int index, float) override { indices.push_back (index); }
    void parameterGestureChanged (int, bool) override {}
};

// The editor's background, so that pictures hold opaque colours.
struct Backdrop : juce::Component
{
    Backdrop() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (palette().T0); }
};
} // namespace

class RadialSnapMenuTest : public ProcessorFixture
{
protected:
    RadialSnapMenuTest()
    {
        // The colours are shared by all tests, so each one sets them to the same state before
        // anything is painted.
        applyTheme (0);
        applySpectroPalette (0, false);
        editor.setSize (600, 600);
    }

    // The menu is a child of the editor member, so it has to be gone before the members are
    // destroyed. If it has closed already, the cast yields null and the wait ends at once.
    ~RadialSnapMenuTest() override
    {
        if (auto* m = dynamic_cast<RadialSnapMenu*> (opened.getComponent()))
            m->dismiss();

        look::pumpUntil ([this] { return opened == nullptr; }, 3000);
    }

    // The centre's menu gets three parameters: scale, key and key follow. The shifter's set adds
    // octave and power, which bring the octave ring and a different left half.
    RadialSnapMenu::Parameters centreParams()
    {
        return { &param ("centerSnapScale"), &param ("centerSnapKey"), &param ("centerKeyFollow") };
    }

    RadialSnapMenu::Parameters shifterParams()
    {
        return { &param ("fsKeySnapScale"), &param ("fsKeyRoot"), &param ("fsKeyFollow"), &param ("fsKeyOct"), &param ("fsShiftOn") };
    }

    // Expects a complete set of parameters, because the result is dereferenced; the refusal of an
    // incomplete set is tested on the static function directly. Without settling, the key ring
    // stays folded at amount 0.
    RadialSnapMenu& open (const RadialSnapMenu::Parameters& p, float radius = 40.0f, bool settled = true)
    {
        auto* menu = RadialSnapMenu::open (p, centre, radius, &editor);
        EXPECT_NE (menu, nullptr);
        opened = menu;

        if (settled)
            for (int i = 0; i < 40; ++i)
                menu->step();

        // Drops the changes made while the test set its starting values, so the log holds only
        // what the clicks cause.
        log.clear();
        return *menu;
    }

    // A point of the menu at an angle (degrees clockwise from straight up) and a radius.
    static juce::Point<float> at (const RadialSnapMenu& m, float degrees, float radius)
    {
        const auto c = juce::Point<float> ((float) m.getWidth() * 0.5f, (float) m.getHeight() * 0.5f);
        // The vertical axis points down, so straight up is minus the cosine. At 90 degrees the
        // point lies to the right, at 180 below the centre.
        return c.translated (radius * std::sin (degrees * degree), -radius * std::cos (degrees * degree));
    }

    void press (RadialSnapMenu& m, float degrees, float radius) { mouse::click (m, at (m, degrees, radius), mouse::left); }

    bool closesSoon() { return look::pumpUntil ([this] { return opened == nullptr; }, 3000); }

    // Parameter values are floats that pass through the 0 to 1 range and back, so they are rounded
    // before being compared with a choice's index.
    int choice (const char* id) { return juce::roundToInt (plain (id)); }

    const juce::Point<int> centre { 300, 300 };
    Backdrop editor;
    juce::Component::SafePointer<juce::Component> opened;
};

TEST_F (RadialSnapMenuTest, ZonesAndIndicesAtAnglesAndRadii)
{
    struct Case
    {
        bool shifter;
        bool keyRingOut;
        float degrees, radius;
        RadialZone zone;
        int index;
    };

    using Z = RadialZone;
    // inner radius 40: scale ring to 78, key ring to 80 while folded and to 118 when out
    for (const auto& c : std::initializer_list<Case> {
             { false, true, 180.0f, 10.0f, Z::CentreBottom, 0 },
             { false, true, 136.0f, 30.0f, Z::CentreBottom, 0 },
             { false, true, 224.0f, 30.0f, Z::CentreBottom, 0 },
             { false, true, 134.0f, 30.0f, Z::CentreRight, 0 },
             { false, true, 10.0f, 39.0f, Z::CentreRight, 0 },
             { false, true, 350.0f, 39.0f, Z::CentreLeft, 0 },
             { false, true, 226.0f, 30.0f, Z::CentreLeft, 0 },
             { false, true, 0.0f, 41.0f, Z::ScaleRing, 0 },
             { false, true, 19.0f, 60.0f, Z::ScaleRing, 0 },
             { false, true, 21.0f, 60.0f, Z::ScaleRing, 1 },
             { false, true, 100.0f, 77.0f, Z::ScaleRing, 3 },
             { false, true, 339.0f, 60.0f, Z::ScaleRing, 8 },
             { false, true, 341.0f, 60.0f, Z::ScaleRing, 0 },
             { false, false, 61.0f, 79.0f, Z::KeyRing, 0 },
             { false, false, 61.0f, 81.0f, Z::None, 0 },
             { false, true, 61.0f, 117.0f, Z::KeyRing, 0 },
             { false, true, 61.0f, 119.0f, Z::None, 0 },
             { false, true, 185.0f, 100.0f, Z::KeyRing, 6 },
             { false, true, 299.0f, 100.0f, Z::KeyRing, 11 },
             { false, true, 30.0f, 100.0f, Z::None, 0 },
             { false, true, 330.0f, 100.0f, Z::None, 0 },
             { true, true, 30.0f, 100.0f, Z::OctaveRing, 1 },
             { true, true, 59.0f, 100.0f, Z::OctaveRing, 1 },
             { true, true, 301.0f, 100.0f, Z::OctaveRing, 0 },
             { true, true, 330.0f, 100.0f, Z::OctaveRing, 0 },
             { true, true, 175.0f, 100.0f, Z::KeyRing, 5 },
             { true, true, 0.0f, 20.0f, Z::CentreRight, 0 },
         })
    {
        SCOPED_TRACE (juce::String (c.shifter ? "shifter " : "centre ") + juce::String (c.degrees) + " deg, r " + juce::String (c.radius)
                      + (c.keyRingOut ? "" : ", key ring folded"));
        auto& m = open (c.shifter ? shifterParams() : centreParams(), 40.0f, c.keyRingOut);
        // Makes sure the ring really is fully out or fully folded, since its outer radius depends
        // on that amount.
        ASSERT_FLOAT_EQ (m.getKeyRingAmount(), c.keyRingOut ? 1.0f : 0.0f);
        const auto hit = m.zoneAt (at (m, c.degrees, c.radius));
        EXPECT_STREQ (zoneName (hit.zone), zoneName (c.zone));

        // Only the rings have segments; for the other zones the index column is a filler and is
        // not compared.
        if (c.zone == Z::ScaleRing || c.zone == Z::KeyRing || c.zone == Z::OctaveRing)
        {
            EXPECT_EQ (hit.index, c.index);
        }

        // Each case opens its own menu, and the one before has to be destroyed first.
        m.dismiss();
        ASSERT_TRUE (closesSoon());
    }
}

TEST_F (RadialSnapMenuTest, ClicksSetTheirParametersAndCloseOrStay)
{
    struct Press
    {
        float degrees, radius;
    };

    struct Case
    {
        const char* what;
        bool shifter;
        int startScale, startKey;
        std::vector<Press> presses;
        int scale, key;
        bool follow;
        int octave;
        bool powerOn;
        bool stays;
    };

    // The outside point is beyond the key ring's edge at 118 but still within the component, so
    // the press reaches the menu itself.
    const Press left { 270.0f, 20.0f }, right { 90.0f, 20.0f }, bottom { 180.0f, 20.0f }, outside { 45.0f, 125.0f };
    // Ring segment i stands for scale i + 2, because Off and Chromatic are not on the ring: 80
    // degrees is segment 2, scale 4. Key 7 has its middle at 60 + 7.5 * 20 = 210 degrees.
    const Press scalePentaMajor { 80.0f, 60.0f }, keyG { 60.0f + 7.5f * 20.0f, 100.0f };
    const Press octaveUp { 30.0f, 100.0f }, octaveDown { 330.0f, 100.0f };

    // A scale click only turns the ring; the key click that follows writes both values and closes
    // the menu. A key alone uses the scale the ring shows, which is Major when the parameter is
    // Off or Chromatic. An octave half pressed again goes back to 0, while the opposite half goes
    // straight to its own value.
    for (const auto& c : std::initializer_list<Case> {
             { "Hz turns snapping off", false, 3, 5, { left }, 0, 5, false, 0, true, false },
             { "the bottom picks chromatic and keeps the key", false, 3, 5, { bottom }, 1, 5, false, 0, true, false },
             { "key follow toggles and the menu stays", false, 3, 5, { right }, 3, 5, true, 0, true, true },
             { "key follow twice is off again", false, 3, 5, { right, right }, 3, 5, false, 0, true, true },
             { "a scale alone changes nothing yet", false, 3, 5, { scalePentaMajor }, 3, 5, false, 0, true, true },
             { "a scale then a key", false, 3, 5, { scalePentaMajor, keyG }, 4, 7, false, 0, true, false },
             { "a key alone takes the ring's scale: Major from Off", false, 0, 5, { keyG }, 2, 7, false, 0, true, false },
             { "a key alone from Chromatic is Major too", false, 1, 5, { keyG }, 2, 7, false, 0, true, false },
             { "a key alone keeps the present ring scale", false, 6, 5, { keyG }, 6, 7, false, 0, true, false },
             { "outside the rings closes", false, 3, 5, { outside }, 3, 5, false, 0, true, false },
             { "the shifter's left toggles its power", true, 3, 5, { left }, 3, 5, false, 0, false, false },
             { "OCT + twice returns to 0", true, 3, 5, { octaveUp, octaveUp }, 3, 5, false, 0, true, true },
             { "OCT - after OCT + gives -1", true, 3, 5, { octaveUp, octaveDown }, 3, 5, false, -1, true, true },
             { "the shifter's bottom is chromatic", true, 3, 5, { bottom }, 1, 5, false, 0, true, false },
         })
    {
        SCOPED_TRACE (c.what);
        const char* scaleId = c.shifter ? "fsKeySnapScale" : "centerSnapScale";
        const char* keyId = c.shifter ? "fsKeyRoot" : "centerSnapKey";
        const char* followId = c.shifter ? "fsKeyFollow" : "centerKeyFollow";
        // All cases share one processor, so every parameter is put back first. The centre's cases
        // thereby also check that the shifter's octave and power stay untouched.
        setPlain (scaleId, (float) c.startScale);
        setPlain (keyId, (float) c.startKey);
        setPlain (followId, 0.0f);
        setPlain ("fsKeyOct", 0.0f);
        setPlain ("fsShiftOn", 1.0f);

        auto& m = open (c.shifter ? shifterParams() : centreParams());

        for (const auto& p : c.presses)
            if (opened != nullptr)
                press (m, p.degrees, p.radius);

        EXPECT_EQ (choice (scaleId), c.scale);
        EXPECT_EQ (choice (keyId), c.key);
        EXPECT_EQ (plain (followId) > 0.5f, c.follow);
        EXPECT_EQ (choice ("fsKeyOct"), c.octave);
        EXPECT_EQ (plain ("fsShiftOn") > 0.5f, c.powerOn);

        if (c.stays)
        {
            // A menu that stays must also remain modal, or it would no longer take the input meant
            // for it.
            EXPECT_TRUE (m.isVisible());
            EXPECT_TRUE (m.isCurrentlyModal());
            m.dismiss();
        }

        EXPECT_TRUE (closesSoon());
    }
}

TEST_F (RadialSnapMenuTest, ValuesReachTheHostAsPlainChangesScaleBeforeKey)
{
    setPlain ("centerSnapScale", 3.0f);
    auto& scale = param ("centerSnapScale");
    auto& key = param ("centerSnapKey");
    auto& m = open (centreParams());
    press (m, 80.0f, 60.0f);                     // P.MAJ
    ChangeOrder order;
    // Attached after the scale click, so the order list covers the key click alone. The log was
    // cleared earlier, in open(), so its single entry per parameter also shows that the scale
    // click wrote nothing.
    scale.addListener (&order);
    key.addListener (&order);
    press (m, 60.0f + 7.5f * 20.0f, 100.0f);     // G
    // The listener is a local object, so it is removed before it goes out of scope.
    scale.removeListener (&order);
    key.removeListener (&order);

    ASSERT_EQ (log.valuesOf (scale).size(), 1u);
    ASSERT_EQ (log.valuesOf (key).size(), 1u);
    EXPECT_FLOAT_EQ (log.valuesOf (scale).front(), scale.convertTo0to1 (4.0f));
    EXPECT_FLOAT_EQ (log.valuesOf (key).front(), key.convertTo0to1 (7.0f));
    // The values are set without a begin or end of a gesture around them.
    EXPECT_EQ (log.gesturesOf (scale), 0);
    EXPECT_EQ (log.gesturesOf (key), 0);
    // Scale first, then key: whoever reacts to the new key already finds the new scale in place.
    EXPECT_EQ (order.indices, (std::vector<int> { scale.getParameterIndex(), key.getParameterIndex() }));
    EXPECT_TRUE (closesSoon());
}

TEST_F (RadialSnapMenuTest, EscapeClosesButNotWithShiftCtrlOrAlt)
{
    auto& m = open (centreParams());

    for (const auto modifier : { juce::ModifierKeys::altModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::shiftModifier })
    {
        // Returning false leaves the key unconsumed, so that another handler can still have it.
        EXPECT_FALSE (m.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys (modifier), 0)));
        EXPECT_TRUE (m.isVisible());
    }

    EXPECT_FALSE (m.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (m.isCurrentlyModal());
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Hidden at once, while the object itself lives on until the message loop runs, which is why m
    // can still be asked here.
    EXPECT_FALSE (m.isVisible());
    EXPECT_TRUE (closesSoon());
}

TEST_F (RadialSnapMenuTest, AKnobOf40By40GetsTheSmallestCentreDisc)
{
    // the editor hands half the smaller side of the knob's area as the radius
    auto& m = open (centreParams(), 20.0f);
    // Half of 40 is 20, which is raised to the minimum of 34.
    EXPECT_FLOAT_EQ (m.getInnerRadius(), 34.0f);
    EXPECT_EQ (m.getWidth(), 252);   // ceil ((34 + 76 + 16) * 2)
    EXPECT_EQ (m.getHeight(), 252);
    EXPECT_EQ (m.getBounds().getCentre(), centre);
    // The two probes lie half a unit on either side of the disc's edge at 34, so they show that
    // the zones use the raised radius too.
    EXPECT_EQ (m.zoneAt (at (m, 90.0f, 33.5f)).zone, RadialZone::CentreRight);
    EXPECT_EQ (m.zoneAt (at (m, 90.0f, 34.5f)).zone, RadialZone::ScaleRing);

    // a larger knob gets a larger disc, and an odd side still centres on the knob
    m.dismiss();
    ASSERT_TRUE (closesSoon());
    auto& big = open (centreParams(), 51.3f);
    EXPECT_FLOAT_EQ (big.getInnerRadius(), 51.3f);
    EXPECT_EQ (big.getWidth(), 287);   // ceil ((51.3 + 92) * 2)
    // The side is 287, and whole-number division gives 143, so the left edge is at 300 - 143 =
    // 157.
    EXPECT_EQ (big.getX(), centre.x - 287 / 2);
}

TEST_F (RadialSnapMenuTest, OpensOnlyWithItsParametersAndAnimatesOpen)
{
    auto missing = centreParams();
    missing.follow = nullptr;
    EXPECT_EQ (RadialSnapMenu::open (missing, centre, 40.0f, &editor), nullptr);
    // A refused menu must not leave a child behind in the editor.
    EXPECT_EQ (editor.getNumChildComponents(), 0);

    auto& m = open (centreParams(), 40.0f, false);
    EXPECT_TRUE (m.isCurrentlyModal());
    EXPECT_FALSE (m.hasShifterExtras());
    EXPECT_FLOAT_EQ (m.getOpenAmount(), 0.0f);
    m.step();
    // Each step covers 0.3 of the distance still to go, so after n steps 0.7^n is missing: 0.3 is
    // reached after one step, 0.51 after two. The key ring unfolds at the same rate.
    EXPECT_NEAR (m.getOpenAmount(), 0.3f, 1.0e-6f);
    EXPECT_NEAR (m.getKeyRingAmount(), 0.3f, 1.0e-6f);

    for (int i = 0; i < 11; ++i)
        m.step();

    // 0.7^12 is about 0.014 short: one more step lands exactly
    EXPECT_LT (m.getOpenAmount(), 1.0f);
    // Easing alone would never arrive, so the last bit is snapped to 1. At the thirteenth step
    // less than 0.01 would be missing.
    m.step();
    EXPECT_FLOAT_EQ (m.getOpenAmount(), 1.0f);
    EXPECT_FLOAT_EQ (m.getKeyRingAmount(), 1.0f);
}

// The menu polls a probe on every step. Replacing the probe lets the test supply the button, the
// pointer and the foreground state without a real mouse or window.
TEST_F (RadialSnapMenuTest, ClosesOnAPressOutsideOrALostForegroundOrAModalClickElsewhere)
{
    const auto inside = centre, outside = centre.translated (200, 0);

    struct Case
    {
        const char* what;
        OutsideClickWatcher::Probe second;
        bool closes;
    };

    for (const auto& c : std::initializer_list<Case> { { "press inside", { true, inside, true }, false },
                                                       { "press outside", { true, outside, true }, true },
                                                       { "foreground lost", { false, inside, false }, true } })
    {
        SCOPED_TRACE (c.what);
        auto& m = open (centreParams());
        int polls = 0;
        // The first poll reports a released button with the application in front, so the second
        // one brings the change. The counter is captured by reference, so the menu must be gone
        // before this round of the loop ends.
        m.setDismissProbe ([&polls, c, inside]
                           { return polls++ == 0 ? OutsideClickWatcher::Probe { false, inside, true } : c.second; });
        m.step();
        m.step();
        EXPECT_EQ (m.isVisible(), ! c.closes);

        if (! c.closes)
            m.dismiss();

        EXPECT_TRUE (closesSoon());
    }

    auto& m = open (centreParams());
    // JUCE calls this on a modal component when the user clicks something it blocks.
    m.inputAttemptWhenModal();
    EXPECT_TRUE (closesSoon());
}

// The sync callback runs once for each painting while the given component exists. After that
// component is destroyed, painting goes on but the callback must not run.
TEST_F (RadialSnapMenuTest, ThemeIsSyncedOnlyWhileItsEditorLives)
{
    int syncs = 0;
    auto themeEditor = std::make_unique<juce::Component>();
    auto& m = open (centreParams());
    m.setThemeSource (*themeEditor, [&syncs] { ++syncs; });

    (void) snapshot::of (editor);
    EXPECT_EQ (syncs, 1);
    themeEditor.reset();
    (void) snapshot::of (editor);
    EXPECT_EQ (syncs, 1);
}

// --- pictures -------------------------------------------------------------------------------------

class RadialSnapMenuPicture : public RadialSnapMenuTest, public ::testing::WithParamInterface<float>
{
protected:
    // The pixel at the middle of key segment i of the expanded key ring (inner radius 40).
    juce::Colour keyPixel (const juce::Image& image, const RadialSnapMenu& m, int key, float scale)
    {
        // The middle is meant in angle only; a radius of 110 is in the outer part of the ring,
        // which ends at 118. The menu's position is added because the image shows the editor,
        // while at() works in the menu's own coordinates.
        const auto p = at (m, 60.0f + ((float) key + 0.5f) * 20.0f, 110.0f) + m.getPosition().toFloat();
        return look::at (image, p, scale);
    }
};

// The ring can show a scale that is not yet stored. The centre's menu marks its key only while the
// stored scale is on show; the shifter's marks it whichever scale is shown.
TEST_P (RadialSnapMenuPicture, TheCentreKeyIsMarkedOnlyOnItsOwnScaleTheShiftersOnEvery)
{
    const float scale = GetParam();
    const auto accent = palette().T5;

    struct Case
    {
        const char* what;
        bool shifter;
        bool showMajor;
        bool marked;
    };

    for (const auto& c : std::initializer_list<Case> { { "centre on its own Minor", false, false, true },
                                                       { "centre showing Major", false, true, false },
                                                       { "shifter showing Major", true, true, true } })
    {
        SCOPED_TRACE (c.what);
        setPlain (c.shifter ? "fsKeySnapScale" : "centerSnapScale", 3.0f);   // Minor
        setPlain (c.shifter ? "fsKeyRoot" : "centerSnapKey", 4.0f);          // E
        auto& m = open (c.shifter ? shifterParams() : centreParams());

        if (c.showMajor)
            press (m, 0.0f, 60.0f);

        ASSERT_EQ (m.getRingScale(), c.showMajor ? 2 : 3);
        // The menu's corner is outside all rings, so no hover colour from the press before
        // disturbs the comparison.
        mouse::move (m, { 1.0f, 1.0f });   // nothing hovered
        const auto image = snapshot::of (editor, scale);
        snapshot::keep (image, juce::String ("radial-") + (c.shifter ? "shifter" : "centre") + (c.showMajor ? "-major-" : "-minor-")
                                   + juce::String (scale));

        const auto marked = keyPixel (image, m, 4, scale), plainKey = keyPixel (image, m, 6, scale);
        // To count as marked, key 4 has to be more than 40 closer to the accent than key 6, so
        // slight differences in shading do not pass for a mark.
        EXPECT_EQ (snapshot::channelDistance (marked, accent) < snapshot::channelDistance (plainKey, accent) - 40, c.marked)
            << marked.toDisplayString (true) << " against " << plainKey.toDisplayString (true);
        // Key 8 is a second unmarked key. If 6 and 8 look alike, key 6 is a fair reference.
        EXPECT_LE (snapshot::channelDistance (plainKey, keyPixel (image, m, 8, scale)), 6);

        m.dismiss();
        ASSERT_TRUE (closesSoon());
    }
}

TEST_P (RadialSnapMenuPicture, HoverLightsTheSegmentUnderThePointer)
{
    const float scale = GetParam();
    auto& m = open (centreParams());
    const auto idle = snapshot::of (editor, scale);
    // 120 degrees is the middle of segment 3, which reaches from 100 to 140.
    mouse::move (m, at (m, 120.0f, 60.0f));   // scale ring segment 3, P.MIN
    EXPECT_EQ (m.getHover(), (RadialSnapMenu::Hit { RadialZone::ScaleRing, 3 }));
    const auto lit = snapshot::of (editor, scale);
    snapshot::keep (lit, "radial-hover-" + juce::String (scale));

    // 136 degrees and radius 72 are still in segment 3 but near its corner. The same point is read
    // in both images, so only the hover can make the difference.
    const auto probe = at (m, 136.0f, 72.0f) + m.getPosition().toFloat();   // clear of the label
    const auto accent = palette().T5;
    EXPECT_LT (snapshot::channelDistance (look::at (lit, probe, scale), accent),
               snapshot::channelDistance (look::at (idle, probe, scale), accent) - 20);

    // The distance from the centre is 200 here, far beyond the outermost ring, so the hover has to
    // be cleared.
    mouse::move (m, at (m, 200.0f, 200.0f));
    EXPECT_EQ (m.getHover().zone, RadialZone::None);
}

INSTANTIATE_TEST_SUITE_P (Scales, RadialSnapMenuPicture, ::testing::Values (1.0f, 2.0f));
