/*
 * Holds the colour tables and the one shared palette that drawing code reads. An index is clamped,
 * its table row is copied into the palette, and the derived shades are recomputed from the base
 * colours. syncPalette is the entry that skips this work when the choice has not changed, while
 * applyTheme and applySpectroPalette refill unconditionally.
 */
#include "look/Palette.h"

namespace orvane
{
namespace
{
// A theme's index is its place in this list, and its colours run T0 to T7 in the order fillTheme
// assigns them, so reordering either changes what an index or a colour slot means.
const std::array<ThemeRecord, themeCount> themes { {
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
} };

const std::array<SpectroRecord, spectroPaletteCount> spectros { {
    { "Green / Blue", 0xFF28E46C, 0xFF2878FF },
    { "Teal / Pink", 0xFF15E0C0, 0xFFFF4F9D },
    { "Amber / Cyan", 0xFFFFB454, 0xFF39C0FF },
    { "Lime / Violet", 0xFFAAF23C, 0xFF9B5CFF },
    { "Fire", 0xFFFF5A3C, 0xFFFFD23C },
    { "Mono", 0xFFE7ECF3, 0xFF7E8B9C },
    { "Gold / Amber", 0xFFFFD23C, 0xFFFF9A1F },
} };

constexpr float panelLift = 0.03f;
constexpr float panelMidLift = 0.06f;
constexpr float panelLightLift = 0.09f;
constexpr float shadeDarkening = 0.55f;
constexpr float shadeSaturation = 0.8f;
constexpr float outlineLift = 0.2f;
constexpr float outlineMidLift = 0.04f;
constexpr float accentDarkening = 0.5f;

// The shade keeps the darkened colour's hue and brightness and only loses some saturation.
juce::Colour desaturatedShade (juce::Colour panel) noexcept
{
    const auto dark = panel.darker (shadeDarkening);
    const auto saturation = juce::jmin (1.0f, dark.getSaturation() * shadeSaturation);
    return juce::Colour (dark.getHue(), saturation, dark.getBrightness(), panel.getAlpha());
}

void fillTheme (Palette& p, int index) noexcept
{
    // The clamped index is what gets stored, which keeps the table lookup in range and gives
    // syncPalette a value it can compare with.
    p.themeIndex = clampThemeIndex (index);

    const auto& c = themes[static_cast<size_t> (p.themeIndex)].colours;
    juce::Colour* base[] = { &p.T0, &p.T1, &p.T2, &p.T3, &p.T4, &p.T5, &p.T6, &p.T7 };

    for (size_t i = 0; i < c.size(); ++i)
        *base[i] = juce::Colour (c[i]);

    // The base colours must be in place before this point. T1LL builds on T1L rather than T1, so
    // the two lifts add up and T1L has to be set first.
    p.T1L = p.T1.brighter (panelLift);
    p.T1M = p.T1.brighter (panelMidLift);
    p.T1LL = p.T1L.brighter (panelLightLift);
    p.T1S = desaturatedShade (p.T1);
    p.T2L = p.T2.brighter (outlineLift);
    p.T2M = p.T2.brighter (outlineMidLift);
    p.T5D = p.T5.darker (accentDarkening);
}

void fillSpectro (Palette& p, int index, bool swapped) noexcept
{
    p.spectroIndex = clampSpectroIndex (index);
    p.spectroSwapped = swapped;

    const auto& s = spectros[static_cast<size_t> (p.spectroIndex)];
    p.accentA = juce::Colour (swapped ? s.second : s.first);
    p.accentB = juce::Colour (swapped ? s.first : s.second);
}

// Fills a local palette directly. Going through applyTheme would call palette() while its static
// is still being initialised, which is undefined behaviour.
Palette makeInitialPalette() noexcept
{
    Palette p;
    fillTheme (p, 0);
    fillSpectro (p, 0, false);
    return p;
}
} // namespace

const std::array<ThemeRecord, themeCount>& themeTable() noexcept { return themes; }
const std::array<SpectroRecord, spectroPaletteCount>& spectroTable() noexcept { return spectros; }

int clampThemeIndex (int index) noexcept { return juce::jlimit (0, themeCount - 1, index); }
int clampSpectroIndex (int index) noexcept { return juce::jlimit (0, spectroPaletteCount - 1, index); }

Palette& palette() noexcept
{
    static Palette p = makeInitialPalette();
    return p;
}

void applyTheme (int index) noexcept { fillTheme (palette(), index); }

void applySpectroPalette (int index, bool swapped) noexcept { fillSpectro (palette(), index, swapped); }

void syncPalette (int theme, int spectro, bool swapped) noexcept
{
    auto& p = palette();
    // Clamping comes before the comparison: theme 12 is stored as 9, so comparing the raw 12 would
    // refill the palette at each call.
    const auto t = clampThemeIndex (theme);
    const auto s = clampSpectroIndex (spectro);

    // Just the indices and the swap flag are compared, so a colour altered directly through
    // palette() stays until the choice changes or an apply function runs.
    if (t != p.themeIndex)
        applyTheme (t);

    if (s != p.spectroIndex || swapped != p.spectroSwapped)
        applySpectroPalette (s, swapped);
}
} // namespace orvane
