/*
 * Checks the shared palette that applyTheme, applySpectroPalette and syncPalette change and
 * palette() returns, against colours written out here. The base colours and the spectrogram pairs
 * are compared with the two tables below, the derived colours with values worked out from a
 * theme's base colours. The palette outlives each test, so every test applies the theme or pair it
 * needs before reading it, and the clamping test puts index 0 of both back at the end.
 */
#include "look/Palette.h"

#include <gtest/gtest.h>

#include <array>

using namespace orvane;

// For example, T1 is 14 17 1D, and lightening its red by 0.03 gives 255 - 235 / 1.03 = 26.8, cut
// to 26 or 1A, the red of T1L. T5D is T5 darkened by 0.5: 21 E6 C1 divided by 1.5 gives 16 99 80.
TEST (Palette, ObsidianDerivedEntriesMatchTheFrameworkArithmetic)
{
    applyTheme (0);
    const auto& p = palette();

    struct Case
    {
        const char* what;
        juce::Colour actual;
        juce::uint32 expected;
    };

    for (const auto& c : { Case { "T1L", p.T1L, 0xFF1A1D23 }, Case { "T1M", p.T1M, 0xFF212429 },
                           Case { "T1LL", p.T1LL, 0xFF2C2F35 }, Case { "T2L", p.T2L, 0xFF4B5059 },
                           Case { "T2M", p.T2M, 0xFF2F353F }, Case { "T5D", p.T5D, 0xFF169980 } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.actual.getARGB(), c.expected);
    }
}

namespace
{
// Colours are 0xAARRGGBB, and column c holds the theme's Tc. The order of the rows matters too,
// because a row's index is the number passed to applyTheme.
struct ThemeRow
{
    const char* name;
    juce::uint32 colours[8];
};

// The themes as the design gives them: T0 background .. T7 deep shade.
const ThemeRow designThemes[] {
    { "Obsidian", { 0xFF0D0F13, 0xFF14171D, 0xFF272D38, 0xFF8B94A3, 0xFFE7ECF3, 0xFF21E6C1, 0xFF3FD0FF, 0xFF070A0D } },
    { "Console", { 0xFF16130F, 0xFF231D15, 0xFF3A3020, 0xFFA99A82, 0xFFF0E6D2, 0xFFFFB454, 0xFFFF8A3C, 0xFF0C0A06 } },
    { "Spectra", { 0xFF0A0818, 0xFF1C1633, 0xFF4B3A7A, 0xFF9B8FC7, 0xFFF2ECFF, 0xFFFF2D9B, 0xFF28E0FF, 0xFF070418 } },
    { "Aurora", { 0xFF08110D, 0xFF0F1A14, 0xFF234035, 0xFF7FA594, 0xFFE3F5EC, 0xFF3DF5A0, 0xFF7FFFD0, 0xFF05100B } },
    { "Ultraviolet", { 0xFF0B0814, 0xFF140F24, 0xFF33245C, 0xFF9384C0, 0xFFECE4FF, 0xFF9B5CFF, 0xFFC89BFF, 0xFF080513 } },
    { "Crimson", { 0xFF120A0A, 0xFF1B100F, 0xFF46201D, 0xFFB08A86, 0xFFF7E6E3, 0xFFFF4D4D, 0xFFFF9A6A, 0xFF0E0606 } },
    { "Ice", { 0xFF080D12, 0xFF0E1620, 0xFF23384D, 0xFF7E98AD, 0xFFE3F1FB, 0xFF39C0FF, 0xFF8FE0FF, 0xFF050B10 } },
    { "Slate", { 0xFF0E1013, 0xFF15181D, 0xFF2B313A, 0xFF8A929C, 0xFFEEF1F5, 0xFFC4CCD6, 0xFF9AA6B3, 0xFF090B0E } },
    { "Teal", { 0xFF071918, 0xFF0F2A27, 0xFF215650, 0xFF79BDB4, 0xFFDFF8F5, 0xFF0FE8CC, 0xFF5CFFE6, 0xFF040F0E } },
    { "Golden", { 0xFF14100A, 0xFF211A10, 0xFF473518, 0xFFB69F76, 0xFFF8ECD6, 0xFFE8B23C, 0xFFFFD97A, 0xFF0D0A05 } },
};

// The pair in its unswapped order: first belongs to accentA and second to accentB.
struct SpectroRow
{
    const char* name;
    juce::uint32 first, second;
};

const SpectroRow designSpectros[] {
    { "Green / Blue", 0xFF28E46C, 0xFF2878FF }, { "Teal / Pink", 0xFF15E0C0, 0xFFFF4F9D },
    { "Amber / Cyan", 0xFFFFB454, 0xFF39C0FF }, { "Lime / Violet", 0xFFAAF23C, 0xFF9B5CFF },
    { "Fire", 0xFFFF5A3C, 0xFFFFD23C },         { "Mono", 0xFFE7ECF3, 0xFF7E8B9C },
    { "Gold / Amber", 0xFFFFD23C, 0xFFFF9A1F },
};

// The order has to match the columns of ThemeRow, since the test compares the two by index.
std::array<juce::Colour, 8> baseColours (const Palette& p) { return { p.T0, p.T1, p.T2, p.T3, p.T4, p.T5, p.T6, p.T7 }; }
} // namespace

TEST (Palette, EveryThemeSetsItsEightColoursAndName)
{
    // The bound is the number of rows in designThemes; a theme added there has to be counted here
    // as well, or it goes unchecked.
    for (int i = 0; i < 10; ++i)
    {
        const auto& row = designThemes[i];
        SCOPED_TRACE (row.name);
        applyTheme (i);

        EXPECT_EQ (palette().themeIndex, i);
        EXPECT_STREQ (themeTable()[static_cast<size_t> (i)].name, row.name);

        const auto colours = baseColours (palette());

        for (size_t c = 0; c < colours.size(); ++c)
            EXPECT_EQ (colours[c].getARGB(), row.colours[c]) << "T" << c;
    }
}

TEST (Palette, DerivedEntriesFollowTheLightenAndDarkenArithmetic)
{
    // brighter by x: c -> 255 - (255 - c) / (1 + x), darker by x: c -> c / (1 + x), both truncated.
    // T1S: T1 darkened by 0.55, then its HSB saturation times 0.8, hue and brightness kept.
    struct Case
    {
        int theme;
        const char* name;
        // A pointer to member, not a colour, because each row needs its own theme applied before
        // the entry is read. A colour copied while the table was built would belong to whichever
        // theme was set then.
        juce::Colour Palette::*entry;
        juce::uint32 expected;
    };

    // The way of rounding shows in the results. The red of Crimson's T1L is 33.6 and must become
    // 33 (21), not 34. T1S is truncated when darkened but rounded on the way back from HSB, so its
    // blue of 10.6 becomes 11 (0B).
    const Case cases[] {
        // Crimson, T1 = 1B 10 0F: 255 - 228 / 1.03 = 33.6, 255 - 239 / 1.03 = 22.96, 255 - 240 / 1.03 = 21.99
        { 5, "T1L", &Palette::T1L, 0xFF211615 },
        // 255 - 228 / 1.06 = 39.9, 255 - 239 / 1.06 = 29.5, 255 - 240 / 1.06 = 28.6
        { 5, "T1M", &Palette::T1M, 0xFF271D1C },
        // from T1L 21 16 15: 255 - 222 / 1.09 = 51.3, 255 - 233 / 1.09 = 41.2, 255 - 234 / 1.09 = 40.3
        { 5, "T1LL", &Palette::T1LL, 0xFF332928 },
        // T1 / 1.55 = 11 0A 09 (17, 10.3, 9.7 truncated); saturation 8/17 * 0.8 = 0.376, hue 0.0098, brightness 17:
        // back to RGB: 17, round (17 * (1 - 0.376 * 0.94)) = 11, round (17 * 0.624) = 11
        { 5, "T1S", &Palette::T1S, 0xFF110B0B },
        // T2 = 46 20 1D: 255 - 185 / 1.2 = 100.8, 255 - 223 / 1.2 = 69.2, 255 - 226 / 1.2 = 66.7
        { 5, "T2L", &Palette::T2L, 0xFF644542 },
        // 255 - 185 / 1.04 = 77.1, 255 - 223 / 1.04 = 40.6, 255 - 226 / 1.04 = 37.7
        { 5, "T2M", &Palette::T2M, 0xFF4D2825 },
        // T5 = FF 4D 4D: 255 / 1.5 = 170, 77 / 1.5 = 51.3
        { 5, "T5D", &Palette::T5D, 0xFFAA3333 },
        // Obsidian, T1 = 14 17 1D: / 1.55 = 0C 0E 12; saturation 6/18 * 0.8 = 0.267, hue 0.611, brightness 18:
        // back to RGB: round (18 * 0.733) = 13, round (18 * (1 - 0.267 * 0.667)) = 15, 18
        { 0, "T1S", &Palette::T1S, 0xFF0D0F12 },
    };

    for (const auto& c : cases)
    {
        // The theme is part of the trace because T1S appears for two themes.
        SCOPED_TRACE (juce::String (c.name) + " of theme " + juce::String (c.theme));
        applyTheme (c.theme);
        const auto colour = palette().*c.entry;
        EXPECT_EQ (colour.getARGB(), c.expected) << colour.toDisplayString (true);
    }
}

TEST (Palette, SpectrogramPairSwapsOnRequest)
{
    for (int i = 0; i < 7; ++i)
    {
        const auto& row = designSpectros[i];
        SCOPED_TRACE (row.name);
        EXPECT_STREQ (spectroTable()[static_cast<size_t> (i)].name, row.name);

        // Swapping exchanges only the two accents; the index stays the same. Pair 0 gives accentA
        // 28E46C unswapped and 2878FF swapped.
        for (const auto swapped : { false, true })
        {
            applySpectroPalette (i, swapped);
            EXPECT_EQ (palette().spectroIndex, i);
            EXPECT_EQ (palette().spectroSwapped, swapped);
            EXPECT_EQ (palette().accentA.getARGB(), swapped ? row.second : row.first);
            EXPECT_EQ (palette().accentB.getARGB(), swapped ? row.first : row.second);
        }
    }
}

TEST (Palette, OutOfRangeChoicesAreClampedAndFixedColoursNeverChange)
{
    struct Case
    {
        const char* what;
        int theme, spectro, themeShown, spectroShown;
    };

    // Choices past either end take the nearest valid index: theme 12 becomes 9, pair 9 becomes 6,
    // and -3 becomes 0 for both.
    for (const auto& c : { Case { "too high", 12, 9, 9, 6 }, Case { "negative", -3, -3, 0, 0 } })
    {
        SCOPED_TRACE (c.what);

        applyTheme (c.theme);
        applySpectroPalette (c.spectro, false);
        EXPECT_EQ (palette().themeIndex, c.themeShown);
        EXPECT_EQ (palette().T0.getARGB(), designThemes[c.themeShown].colours[0]);
        EXPECT_EQ (palette().spectroIndex, c.spectroShown);
        EXPECT_EQ (palette().accentA.getARGB(), designSpectros[c.spectroShown].first);

        // The same through the per-editor sync, from another state.
        applyTheme (4);
        // Theme 4, pair 3 and the swap all differ from what is expected after the sync, so a sync
        // that left any of them alone would fail below.
        applySpectroPalette (3, true);
        syncPalette (c.theme, c.spectro, false);
        EXPECT_EQ (palette().themeIndex, c.themeShown);
        EXPECT_EQ (palette().spectroIndex, c.spectroShown);
        EXPECT_FALSE (palette().spectroSwapped);
        EXPECT_EQ (palette().T5.getARGB(), designThemes[c.themeShown].colours[5]);
    }

    // These are members of the Palette class itself, read without palette(), and they are compared
    // after the theme and pair changes above.
    const std::pair<juce::Colour, juce::uint32> fixed[] { { Palette::white, 0xFFFFFFFF }, { Palette::black, 0xFF000000 },
                                                          { Palette::transparent, 0x00000000 }, { Palette::fixedRed, 0xFFE85A68 },
                                                          { Palette::fixedAmber, 0xFFFFAE3C }, { Palette::fixedTeal, 0xFF00F5D2 } };

    for (const auto& [colour, argb] : fixed)
        EXPECT_EQ (colour.getARGB(), argb);

    // Leaves the shared palette on the first theme and the first pair, unswapped, for whatever
    // runs next.
    applyTheme (0);
    applySpectroPalette (0, false);
}
