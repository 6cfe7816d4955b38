#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace orvane
{
// One UI theme: its display name and the eight base colours T0..T7 (0xAARRGGBB).
struct ThemeRecord
{
    const char* name;
    std::array<juce::uint32, 8> colours;
};

// One spectrogram palette: its display name and its two colours.
struct SpectroRecord
{
    const char* name;
    juce::uint32 first;
    juce::uint32 second;
};

constexpr int themeCount = 10;
constexpr int spectroPaletteCount = 7;

const std::array<ThemeRecord, themeCount>& themeTable() noexcept;
const std::array<SpectroRecord, spectroPaletteCount>& spectroTable() noexcept;

int clampThemeIndex (int index) noexcept;
int clampSpectroIndex (int index) noexcept;

// The process-wide palette every drawing routine reads. It is shared by every editor of every
// instance in the process, and touched only on the message thread; each editor re-applies its
// own theme before it paints, so no lock is needed.
struct Palette
{
    int themeIndex = 0;
    int spectroIndex = 0;
    bool spectroSwapped = false;

    juce::Colour T0, T1, T2, T3, T4, T5, T6, T7;
    juce::Colour T1L, T1M, T1LL, T1S, T2L, T2M, T5D;
    juce::Colour accentA, accentB;

    static inline const juce::Colour white { 0xFFFFFFFFu };
    static inline const juce::Colour black { 0xFF000000u };
    static inline const juce::Colour transparent { 0x00000000u };
    static inline const juce::Colour fixedRed { 0xFFE85A68u };
    static inline const juce::Colour fixedAmber { 0xFFFFAE3Cu };
    static inline const juce::Colour fixedTeal { 0xFF00F5D2u };
};

// The palette itself; it starts on theme 0 with spectrogram palette 0 unswapped.
Palette& palette() noexcept;

// Sets T0..T7 from the table (index clamped to 0..9) and recomputes every derived entry.
void applyTheme (int index) noexcept;

// Sets accentA / accentB from the spectrogram table (index clamped to 0..6).
void applySpectroPalette (int index, bool swapped) noexcept;

// Brings the palette to the given choice; cheap when nothing changed.
void syncPalette (int theme, int spectro, bool swapped) noexcept;
} // namespace orvane
