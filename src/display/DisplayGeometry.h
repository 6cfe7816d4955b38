#pragma once

#include <cmath>

// Where things sit on the display panel: a logarithmic 20 Hz .. 20 kHz axis across a plot that
// is inset 2 units on each side, under a 12-unit label strip.
namespace orvane::display
{
constexpr int sideInset = 2;       // plot and spectrogram start 2 units in from each side
constexpr int labelStrip = 12;     // the labels live above this line; the plot starts on it
constexpr int bottomInset = 2;     // below the spectrogram
constexpr float lowestHz = 20.0f;
constexpr float axisRatio = 1000.0f;        // 20 Hz .. 20 kHz: three decades
constexpr float plotHeightWhenOff = 142.0f; // the curve band keeps its size without a spectrogram

inline int spectrogramColumns (int width) noexcept { return width - 2 * sideInset; }
inline int spectrogramRows (int height) noexcept { return height - labelStrip - bottomInset; }

// The 0 dB line of the response curve: a quarter of the plot below the label strip.
inline float baselineY (int height, bool spectrogramOn) noexcept
{
    const float plot = spectrogramOn ? static_cast<float> (spectrogramRows (height)) : plotHeightWhenOff;
    return static_cast<float> (labelStrip) + plot / 4.0f;
}

// Frequency of a horizontal position on the panel.
inline double frequencyAt (double x, int width) noexcept
{
    return lowestHz * std::pow (static_cast<double> (axisRatio), (x - sideInset) / spectrogramColumns (width));
}

// Horizontal position of a frequency on the panel.
inline float xOfFrequency (float hz, int width) noexcept
{
    return static_cast<float> (sideInset)
           + static_cast<float> (spectrogramColumns (width)) * std::log (hz / lowestHz) / std::log (axisRatio);
}
} // namespace orvane::display
