/*
 * Checks the arc-shaped notch slider in two ways: geometry, hits, presses and drags on a bare
 * slider, and its look through snapshots over a plain background. A mouse position along the bar
 * becomes a count from 0 to 36, reported through callbacks. The picture tests set the count,
 * suffix amount and label alpha through one helper and render at the test parameter's scale, but
 * address pixels in unscaled coordinates.
 */
#include "controls/CurvedNotchSlider.h"
#include "editor/MouseEvents.h"
#include "editor/SnapshotSupport.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;

namespace
{
// The header's notch slider: x0 = 14, x1 = 526, baseline 134, arc height 22.
constexpr int width = 540, height = 140;
// Written out as numbers, so the geometry test compares Geometry with independent values. The bar
// is 6 thick: its top is at 128 at the ends and 106 in the middle.
constexpr float x0 = 14.0f, x1 = 526.0f, baseline = 134.0f;

// The slider over the editor's background, as the header shows it.
struct Backdrop : juce::Component
{
    Backdrop()
    {
        setSize (width, height);
        slider.setBounds (getLocalBounds());
        addAndMakeVisible (slider);
    }

    // The pixel checks take T0 as the empty background; the slider is painted over it as a child.
    void paint (juce::Graphics& g) override { g.fillAll (palette().T0); }

    CurvedNotchSlider slider;
};

// Columns round the label whose pixels stand out from the plate (the text may overhang it).
juce::Range<int> labelInk (const juce::Image& image, float scale)
{
    const CurvedNotchSlider::Geometry geo ({ 0, 0, width, height });
    const int ym = juce::roundToInt ((geo.top (geo.cx) + geo.yb) / 2.0f);
    // Without any ink these stay crossed, and juce::Range lifts an end below its start up to the
    // start, so the result is empty.
    int first = width, last = -1;

    for (int x = juce::roundToInt (geo.cx) - 80; x < juce::roundToInt (geo.cx) + 80; ++x)
        for (int y = ym - 8; y <= ym + 8; ++y)
            if (snapshot::channelDistance (snapshot::pixel (image, x, y, scale), palette().T0) > 60)
            {
                first = juce::jmin (first, x);
                last = juce::jmax (last, x);
            }

    // The end is exclusive, so the length counts columns: ink from 250 to 289 gives 40.
    return { first, last + 1 };
}
} // namespace

TEST (CurvedNotchSlider, GeometryOfTheHeaderSlider)
{
    const CurvedNotchSlider::Geometry geo ({ 0, 0, width, height });
    EXPECT_FLOAT_EQ (geo.x0, x0);
    EXPECT_FLOAT_EQ (geo.x1, x1);
    EXPECT_FLOAT_EQ (geo.c, 22.0f);
    EXPECT_FLOAT_EQ (geo.top (geo.cx), baseline - 6.0f - 22.0f);
    EXPECT_NEAR (geo.top (x0), baseline - 6.0f, 1.0e-3f);
    EXPECT_NEAR (geo.top (x1), baseline - 6.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (geo.top (x0 - 5.0f), baseline - 6.0f);

    // With no height there is no room for an arc, so the top must be flat even in the middle.
    const CurvedNotchSlider::Geometry flat ({ 0, 0, width, 0 });
    EXPECT_FLOAT_EQ (flat.top (270.0f), flat.yb - 6.0f);
}

TEST (CurvedNotchSlider, HitTestFollowsTheBarWithMargins)
{
    CurvedNotchSlider slider;
    slider.setSize (width, height);
    const CurvedNotchSlider::Geometry geo (slider.getLocalBounds());
    const int endTop = juce::roundToInt (geo.top (x0));       // 128
    const int midTop = juce::roundToInt (geo.top (geo.cx));   // 106

    struct Case
    {
        const char* what;
        int x, y;
        bool hit;
    };

    // The margins, limits included, are 8 to the side and 10 above and below. The upper one
    // follows the curve, so y 101 misses at x 20 although y 96 hits in the middle. y 144 is below
    // the component's height of 140, which hitTest does not limit itself to.
    for (const auto& c : std::initializer_list<Case> {
             { "7 left of x0", 7, 130, true },
             { "9 left of x0", 5, 130, false },
             { "8 right of x1", 534, 130, true },
             { "9 right of x1", 535, 130, false },
             { "10 above the middle of the arc", 270, midTop - 10, true },
             { "11 above the middle of the arc", 270, midTop - 11, false },
             { "10 above an end", 20, endTop - 10 + 1, true },
             { "above an end but beside the arc's height", 20, midTop - 5, false },
             { "10 below the baseline", 270, 144, true },
             { "11 below the baseline", 270, 145, false },
         })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (slider.hitTest (c.x, c.y), c.hit);
    }
}

TEST (CurvedNotchSlider, PressPositionGivesTheCount)
{
    struct Case
    {
        const char* what;
        float x;
        int expected;
    };

    // One step is 512 / 36 = 14.22 pixels. At x 277, (277 - 14) / 14.22 = 18.49 gives 18; at 277.2
    // it is 18.51 and gives 19. Presses past an end are clamped.
    for (const auto& c : std::initializer_list<Case> {
             { "at x0", x0, 0 },
             { "7 left of x0", x0 - 7.0f, 0 },
             { "at x1", x1, 36 },
             { "beyond x1", x1 + 8.0f, 36 },
             { "the middle", 270.0f, 18 },
             { "just under half a step past 18", 270.0f + 7.0f, 18 },
             { "just over half a step past 18", 270.0f + 7.2f, 19 },
         })
    {
        SCOPED_TRACE (c.what);
        CurvedNotchSlider slider;
        slider.setSize (width, height);
        // -1 is no valid count, so a press that reports nothing fails even where 0 is expected.
        int reported = -1;
        slider.onValueChange = [&] (int v) { reported = v; };
        mouse::click (slider, { c.x, 130.0f }, mouse::left);
        EXPECT_EQ (slider.getValue(), c.expected);
        EXPECT_EQ (reported, c.expected);
    }
}

TEST (CurvedNotchSlider, DragReportsEveryMoveBetweenStartAndEnd)
{
    CurvedNotchSlider slider;
    slider.setSize (width, height);
    std::vector<std::string> calls;
    slider.onDragStart = [&] { calls.push_back ("start"); };
    slider.onDragEnd = [&] { calls.push_back ("end"); };
    slider.onValueChange = [&] (int v) { calls.push_back (std::to_string (v)); };

    // 14.2 pixels make a step: these moves stay inside the step of 18
    mouse::Gesture (slider, { 270.0f, 130.0f }, mouse::left).dragBy (3.0f, 0.0f).dragBy (5.0f, -40.0f).dragBy (-300.0f, 0.0f).release();

    // The press reports the first 18, and two moves repeat it although the count is unchanged;
    // going up by 40 does not matter. The long move left clamps to 0, and the release adds no
    // value of its own.
    EXPECT_EQ (calls, (std::vector<std::string> { "start", "18", "18", "18", "0", "end" }));
}

TEST (CurvedNotchSlider, OwnerCopiesRepaintOnlyOnRealChanges)
{
    CurvedNotchSlider slider;
    slider.setValue (40);
    EXPECT_EQ (slider.getValue(), 36);
    slider.setValue (-2);
    EXPECT_EQ (slider.getValue(), 0);

    // 0.999 reads back as 1, whereas 0.99 is kept, so a difference of 0.001 does not count and one
    // of 0.01 does.
    slider.setPluralAmount (0.999f);
    EXPECT_FLOAT_EQ (slider.getPluralAmount(), 1.0f);
    slider.setPluralAmount (0.99f);
    EXPECT_FLOAT_EQ (slider.getPluralAmount(), 0.99f);
    slider.setLabelAlpha (0.9985f);
    EXPECT_FLOAT_EQ (slider.getLabelAlpha(), 1.0f);
    slider.setLabelAlpha (0.38f);
    EXPECT_FLOAT_EQ (slider.getLabelAlpha(), 0.38f);
}

class CurvedNotchSliderPicture : public ::testing::TestWithParam<float>
{
protected:
    CurvedNotchSliderPicture() { applyTheme (0); }

    juce::Image picture (int value, float plural = 1.0f, float alpha = 1.0f, const char* name = nullptr)
    {
        // The pictures of a test share one view, so all three values are set on every call and
        // nothing carries over.
        view.slider.setValue (value);
        view.slider.setPluralAmount (plural);
        view.slider.setLabelAlpha (alpha);
        auto image = snapshot::of (view, GetParam());

        if (name != nullptr)
            snapshot::keep (image, juce::String (name) + "@" + juce::String (GetParam()));

        return image;
    }

    Backdrop view;
};

TEST_P (CurvedNotchSliderPicture, FillFollowsTheCount)
{
    const float scale = GetParam();
    const auto& pal = palette();
    // a point on the bar left of the label, one right of it, and the groove's faded end
    const juce::Point<int> left (100, 128), right (440, 128), fadedEnd (15, 131);

    // x 100 lies at (100 - 14) / 14.22 = 6 notches and x 440 at 30, so a count of 18 lights the
    // first point and not the second, while 36 lights both.
    const auto empty = picture (0, 1.0f, 1.0f, "notch-0");
    const auto half = picture (18, 1.0f, 1.0f, "notch-18");
    const auto full = picture (36, 1.0f, 1.0f, "notch-36");

    // empty: only the faint groove over the background
    EXPECT_LT (snapshot::channelDistance (snapshot::pixel (empty, left.x, left.y, scale), pal.T0), 16);
    EXPECT_TRUE (snapshot::near (snapshot::pixel (empty, fadedEnd.x, fadedEnd.y, scale), pal.T0, 3));

    // 18: filled to the middle; 36: filled across
    const auto litHalf = snapshot::pixel (half, left.x, left.y, scale);
    EXPECT_GT (litHalf.getBrightness(), 0.5f);
    EXPECT_LT (snapshot::pixel (half, right.x, right.y, scale).getBrightness(), 0.35f);
    EXPECT_GT (snapshot::pixel (full, right.x, right.y, scale).getBrightness(), 0.5f);
    // The lit part gets brighter with the count as well as longer.
    EXPECT_GT (snapshot::pixel (full, left.x, left.y, scale).getBrightness(), litHalf.getBrightness());

    // the glow spreads above the bar and grows with the count
    const auto above = juce::Point<int> (100, 110);
    EXPECT_GT (snapshot::pixel (full, above.x, above.y, scale).getBrightness(), snapshot::pixel (half, above.x, above.y, scale).getBrightness());
    EXPECT_GT (snapshot::pixel (half, above.x, above.y, scale).getBrightness(), snapshot::pixel (empty, above.x, above.y, scale).getBrightness());
}

// Above a short fill, a low count's glow is much weaker than the full count's: its alpha grows
// with the glow intensity e = (count / 36)^0.42 (0.34 at 6 notches against 0.62 at 36, inner glow).
TEST_P (CurvedNotchSliderPicture, GlowStrengthGrowsWithTheCount)
{
    const float scale = GetParam();
    const CurvedNotchSlider::Geometry geo ({ 0, 0, width, height });
    // Six notches reach 14 + 6 × 14.22 = 99, so x 56 is within both fills. The row is 4 above the
    // bar's top there, which measures the glow and not the bar.
    const int x = 56, y = juce::roundToInt (geo.top (56.0f)) - 4;
    const auto glowAt = [&] (int count)
    {
        return (float) snapshot::channelDistance (snapshot::pixel (picture (count), x, y, scale), palette().T0);
    };

    // The alphas alone would give 0.34 / 0.62 = 0.55, inside the limits; a glow that did not
    // depend on the count would give 1 and fail.
    const float ratio = glowAt (6) / glowAt (36);
    EXPECT_GT (ratio, 0.25f) << ratio;
    EXPECT_LT (ratio, 0.6f) << ratio;
}

TEST_P (CurvedNotchSliderPicture, LabelIsCentredAndClosesTheSuffix)
{
    const float scale = GetParam();
    // Twelve notches fill up to x 185, short of column 190 where labelInk starts, so the filled
    // bar is not taken for ink.
    const auto plural = labelInk (picture (12, 1.0f, 1.0f, "notch-label-12"), scale);
    const auto single = labelInk (picture (1, 0.0f, 1.0f, "notch-label-1"), scale);
    const auto wordFont = uiFont (15.0f, FontWeight::bold);
    const float suffix = textWidth (wordFont, "ES");
    const float digit = textWidth (uiFont (20.0f, FontWeight::bold), "2");

    EXPECT_NEAR ((plural.getStart() + plural.getEnd()) / 2.0f, 270.0f, 2.0f);
    EXPECT_NEAR ((single.getStart() + single.getEnd()) / 2.0f, 270.0f, 2.0f);
    // From 12 to 1 the label loses the digit 2 and, with the plural amount at 0, the suffix, so
    // its ink shrinks by both widths.
    EXPECT_NEAR ((float) (plural.getLength() - single.getLength()), suffix + digit, 4.0f);
}

TEST_P (CurvedNotchSliderPicture, ZeroDimsTheLabel)
{
    const float scale = GetParam();
    const auto bright = picture (0, 1.0f, 1.0f);
    const auto dim = picture (0, 1.0f, 0.38f, "notch-dim");
    // The columns come from the bright picture, because dimmed letters might stay under the
    // distance of 60 that counts as ink. With no columns the loop would compare nothing, so the
    // test stops if there are none.
    const auto ink = labelInk (bright, scale);
    ASSERT_FALSE (ink.isEmpty());

    float brightest = 0.0f, brightestDim = 0.0f;
    const CurvedNotchSlider::Geometry geo ({ 0, 0, width, height });
    const int ym = juce::roundToInt ((geo.top (geo.cx) + geo.yb) / 2.0f);

    for (int x = ink.getStart(); x < ink.getEnd(); ++x)
        for (int y = ym - 8; y <= ym + 8; ++y)
        {
            brightest = juce::jmax (brightest, snapshot::pixel (bright, x, y, scale).getBrightness());
            brightestDim = juce::jmax (brightestDim, snapshot::pixel (dim, x, y, scale).getBrightness());
        }

    // Both pictures have a count of 0, so the label alpha alone makes the difference.
    EXPECT_LT (brightestDim, 0.6f * brightest);
}

// Every picture test runs once at scale 1 and once at scale 2.
INSTANTIATE_TEST_SUITE_P (Scales, CurvedNotchSliderPicture, ::testing::Values (1.0f, 2.0f));
