/*
 * Checks how an encoder value from 0 to 100 becomes one or two formula names, first as numbers and
 * then as pixels. The first test compares the index, size, opacity and shift computed for chosen
 * values with figures worked out here. The second applies a theme, drives a real slider and
 * pictures the display at two pixel densities, then measures in which rows the text lies and how
 * the backdrop is shaded.
 */
#include "controls/FormulaDisplay.h"
#include "editor/SnapshotSupport.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;

TEST (FormulaDisplay, NamesSizesAndShiftsFollowTheEncoder)
{
    constexpr float h = 60.0f;
    // The size of a name that holds half the weight: 21 × 0.5^0.34 ≈ 16.6. Three names share the
    // range, so a value v sits at 3v / 100; 50 gives 1.5, half way between names 1 and 2.
    const float half = 21.0f * std::pow (0.5f, 0.34f);

    struct Expected
    {
        int index;
        float size, alpha, shift;
    };

    struct Case
    {
        const char* what;
        double value;
        std::vector<Expected> names;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "0: Log alone", 0.0, { { 0, 21.0f, 1.0f, 0.0f } } },
             { "100: Log alone again", 100.0, { { 0, 21.0f, 1.0f, 0.0f } } },
             { "50: Exp sliding down, Flam coming in from above", 50.0,
               { { 1, half, 0.55f + 0.45f * half / 21.0f, 0.15f * h }, { 2, half, 0.55f + 0.45f * half / 21.0f, -0.15f * h } } },
             { "33.2: the 0.004 of Log is too little to draw", 33.2, { { 1, 21.0f * std::pow (0.996f, 0.34f), 0.0f, 0.0f } } },
             { "99: Flam leaving, Log arriving", 99.0,
               { { 2, 21.0f * std::pow (0.03f, 0.34f), 0.0f, 0.3f * h * 0.97f }, { 0, 21.0f * std::pow (0.97f, 0.34f), 0.0f, -0.3f * h * 0.03f } } },
         })
    {
        SCOPED_TRACE (c.what);
        const auto names = FormulaDisplay::namesFor (c.value, h);
        // Fatal, because the loop below indexes names up to the expected count.
        ASSERT_EQ ((size_t) names.size(), c.names.size());

        for (size_t i = 0; i < c.names.size(); ++i)
        {
            const auto& got = names[(int) i];
            const auto& want = c.names[i];
            EXPECT_EQ (got.index, want.index);
            EXPECT_NEAR (got.fontHeight, want.size, 2.0e-3f);
            EXPECT_NEAR (got.shift, want.shift, 1.0e-2f);

            // An expected alpha of 0 means that the opacity is not compared for that row.
            if (want.alpha > 0.0f)
            {
                EXPECT_NEAR (got.alpha, want.alpha, 1.0e-4f);
            }
        }
    }

    EXPECT_NEAR (half, 16.6f, 0.05f);
    EXPECT_EQ (FormulaDisplay::nameText (0), "Log");
    EXPECT_EQ (FormulaDisplay::nameText (1), "Exp");
    EXPECT_EQ (FormulaDisplay::nameText (2), "Flam");
}

namespace
{
// Rows of the picture whose pixels are text (well above the backdrop's shade).
juce::Range<int> inkRows (const juce::Image& image)
{
    // Without text, first stays at the height and last at -1, which gives an empty range at the
    // bottom edge, and the centring check fails.
    int first = image.getHeight(), last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.45f)
            {
                first = juce::jmin (first, y);
                last = juce::jmax (last, y);
            }

    return { first, last + 1 };
}
} // namespace

TEST (FormulaDisplay, PictureCentresOneNameAndSplitsTwo)
{
    applyTheme (0);
    juce::Slider encoder;
    encoder.setRange (0.0, 100.0);
    FormulaDisplay display (encoder);
    display.setSize (80, 60);

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        encoder.setValue (0.0);
        const auto one = snapshot::of (display, scale);
        encoder.setValue (50.0);
        const auto two = snapshot::of (display, scale);
        snapshot::keep (one, "formula-log@" + juce::String (scale));
        snapshot::keep (two, "formula-exp-flam@" + juce::String (scale));

        const auto single = inkRows (one);
        EXPECT_NEAR ((single.getStart() + single.getEnd()) / 2.0f, 30.0f * scale, 3.0f * scale);

        // the two names sit 0.15 of the height above and below the middle
        const auto both = inkRows (two);
        // At scale 1 the names centre on 30 - 9 = 21 and 30 + 9 = 39, so ink must start above row
        // 20 and reach past row 40.
        EXPECT_LT (both.getStart(), juce::roundToInt (20.0f * scale));
        EXPECT_GT (both.getEnd(), juce::roundToInt (40.0f * scale));

        // the backdrop: the shade in the middle, fading out toward the corners
        EXPECT_TRUE (snapshot::near (snapshot::pixel (one, 40, 5, scale), palette().T1S, 2));
        EXPECT_LT (snapshot::pixel (one, 0, 0, scale).getAlpha(), 10);
    }
}
