/*
 * Turns the newest stretch of two-channel audio into one 0..1 level per display column and
 * channel. A call to analyse first brings the column-to-bin table up to date, then fills both
 * magnitude arrays from one transform, then reduces each array to levels through that table. The
 * order matters, because the last step indexes the table by column and reads what the transform
 * left behind. The work buffers are members overwritten on each call, so calls on one instance
 * must not overlap.
 */
#include "display/SpectrumAnalyser.h"

#include "display/DisplayGeometry.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace orvane
{
namespace
{
// Also stands in for silence: at 16 kHz the tilt adds 20 dB, and -120 + 20 is still black at zero
// gain.
constexpr float floorDb = -120.0f;
constexpr float rangeDb = 60.0f;          // -60 dB (tilted, before gain) is black, 0 dB full colour
constexpr float tiltDbPerOctave = 5.0f;
constexpr double tiltPivotHz = 1000.0;

// |z| without the overflow guard of std::abs: spectra of samples in the audio range cannot
// overflow a float's square, and the guarded form costs more than the transform's butterflies.
float magnitude (juce::dsp::Complex<float> z) noexcept { return std::sqrt (z.real() * z.real() + z.imag() * z.imag()); }
} // namespace

SpectrumAnalyser::SpectrumAnalyser (int size) { setSize (size); }

int SpectrumAnalyser::sizeFor (int bands) noexcept
{
    // 100 becomes 128 and then 256, while 1000 becomes 1024. Zero or negative requests end at
    // minSize.
    return juce::jlimit (minSize, maxSize, juce::nextPowerOfTwo (juce::jmax (bands, 1)));
}

void SpectrumAnalyser::setSize (int size)
{
    fftSize = sizeFor (size);
    // The FFT takes the exponent, not the length: 4096 gives 12.
    fft = std::make_unique<juce::dsp::FFT> (juce::roundToInt (std::log2 (fftSize)));
    window.resize (static_cast<size_t> (fftSize));
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), window.size(),
                                                              juce::dsp::WindowingFunction<float>::hann, false);
    input.assign (static_cast<size_t> (fftSize), {});
    spectrum.assign (static_cast<size_t> (fftSize), {});
    magnitudeLeft.assign (static_cast<size_t> (fftSize / 2 + 1), 0.0f);
    magnitudeRight.assign (static_cast<size_t> (fftSize / 2 + 1), 0.0f);
    // No valid size is 0, so the next analyse rebuilds the column table.
    mappedSize = 0;
}

void SpectrumAnalyser::mapColumns (int columns, double sampleRate)
{
    if (static_cast<int> (spans.size()) == columns && mappedRate == sampleRate && mappedSize == fftSize)
        return;

    spans.resize (static_cast<size_t> (columns));
    mappedRate = sampleRate;
    mappedSize = fftSize;

    const double binHz = sampleRate / fftSize;
    const int topBin = fftSize / 2;
    // Bins 0 to size / 2 are the ones the magnitude arrays hold, so columns beyond half the sample
    // rate stay on the last bin.
    const auto clampBin = [topBin] (double b) { return juce::jlimit (0, topBin, static_cast<int> (b)); };

    for (int x = 0; x < columns; ++x)
    {
        const double f0 = display::lowestHz * std::pow (static_cast<double> (display::axisRatio), static_cast<double> (x) / columns);
        const double f1 = display::lowestHz * std::pow (static_cast<double> (display::axisRatio), static_cast<double> (x + 1) / columns);
        auto& span = spans[static_cast<size_t> (x)];
        span.firstBin = clampBin (std::floor (f0 / binHz));
        span.endBin = clampBin (std::ceil (f1 / binHz));
        span.fraction = -1.0f;
        // The geometric mean is the column's centre on a logarithmic axis. At 4 kHz, two octaves
        // above the pivot, the tilt is +10 dB; at 250 Hz it is -10 dB.
        span.tiltDb = static_cast<float> (tiltDbPerOctave * std::log2 (std::sqrt (f0 * f1) / tiltPivotHz));

        if (span.endBin - span.firstBin < 1)
        {
            const double u = (f0 + f1) / (2.0 * binHz);
            span.firstBin = clampBin (std::floor (u));
            span.endBin = clampBin (std::floor (u) + 1.0);
            span.fraction = static_cast<float> (u - std::floor (u));
        }
    }
}

// Both channels in one complex transform of size N, the left as the real part and the right as
// the imaginary one: with Z the transform, L[k] = (Z[k] + conj Z[N-k]) / 2 and
// R[k] = (Z[k] - conj Z[N-k]) / 2j. This is the same spectrum two real transforms would give,
// at the cost of one.
void SpectrumAnalyser::transform (const AnalysisFifo& fifo, int writeIndex)
{
    // The block ends just before writeIndex. The start goes negative when writeIndex is below
    // fftSize and is passed on unwrapped.
    const int start = writeIndex - fftSize;

    for (int i = 0; i < fftSize; ++i)
    {
        const float w = window[static_cast<size_t> (i)];
        input[static_cast<size_t> (i)] = { w * fifo.left (start + i), w * fifo.right (start + i) };
    }

    fft->perform (input.data(), spectrum.data(), false);

    for (int k = 0; k <= fftSize / 2; ++k)
    {
        const auto z = spectrum[static_cast<size_t> (k)];
        // The mask sends k = 0 to bin 0 instead of one past the end; it relies on a power-of-two
        // size.
        const auto mirror = std::conj (spectrum[static_cast<size_t> ((fftSize - k) & (fftSize - 1))]);
        magnitudeLeft[static_cast<size_t> (k)] = 0.5f * magnitude (z + mirror);
        // Dividing by 2j only halves the length and turns the phase, so the j can be dropped here.
        magnitudeRight[static_cast<size_t> (k)] = 0.5f * magnitude (z - mirror);
    }
}

void SpectrumAnalyser::toLevels (const std::vector<float>& magnitude, float gainDb, std::vector<float>& levels) const
{
    const float toFullScale = 1.0f / static_cast<float> (fftSize);
    const float* bins = magnitude.data();

    for (size_t x = 0; x < levels.size(); ++x)
    {
        const auto& span = spans[x];
        const float m = toFullScale * (span.fraction >= 0.0f
                                           ? bins[span.firstBin] + span.fraction * (bins[span.endBin] - bins[span.firstBin])
                                           : *std::max_element (bins + span.firstBin, bins + span.endBin));
        // The test keeps zero, and NaN too, away from the logarithm.
        const float db = m > 0.0f ? juce::jmax (20.0f * std::log10 (m), floorDb) : floorDb;
        // A full-scale sine at 1 kHz reaches a quarter of the size through the Hann window, about
        // -12 dB, so at zero gain its level is 0.8.
        levels[x] = juce::jlimit (0.0f, 1.0f, (db + span.tiltDb + gainDb) / rangeDb + 1.0f);
    }
}

void SpectrumAnalyser::analyse (const AnalysisFifo& fifo, int writeIndex, double sampleRate, float gainDb,
                                std::vector<float>& left, std::vector<float>& right)
{
    // The table is sized from left alone, and toLevels indexes it with right's columns too.
    jassert (left.size() == right.size());
    mapColumns (static_cast<int> (left.size()), sampleRate);
    transform (fifo, writeIndex);
    toLevels (magnitudeLeft, gainDb, left);
    toLevels (magnitudeRight, gainDb, right);
}
} // namespace orvane
