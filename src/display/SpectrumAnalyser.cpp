#include "display/SpectrumAnalyser.h"

#include "display/DisplayGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
constexpr float floorDb = -120.0f;
constexpr float rangeDb = 60.0f;          // -60 dB (tilted, before gain) is black, 0 dB full colour
constexpr float tiltDbPerOctave = 5.0f;
constexpr double tiltPivotHz = 1000.0;
} // namespace

SpectrumAnalyser::SpectrumAnalyser (int size) { setSize (size); }

int SpectrumAnalyser::sizeFor (int bands) noexcept
{
    return juce::jlimit (minSize, maxSize, juce::nextPowerOfTwo (juce::jmax (bands, 1)));
}

void SpectrumAnalyser::setSize (int size)
{
    fftSize = sizeFor (size);
    fft = std::make_unique<juce::dsp::FFT> (juce::roundToInt (std::log2 (fftSize)));
    window = std::make_unique<juce::dsp::WindowingFunction<float>> (static_cast<size_t> (fftSize),
                                                                     juce::dsp::WindowingFunction<float>::hann, false);
    work.assign (static_cast<size_t> (2 * fftSize), 0.0f);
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
    const auto clampBin = [topBin] (double b) { return juce::jlimit (0, topBin, static_cast<int> (b)); };

    for (int x = 0; x < columns; ++x)
    {
        const double f0 = display::lowestHz * std::pow (static_cast<double> (display::axisRatio), static_cast<double> (x) / columns);
        const double f1 = display::lowestHz * std::pow (static_cast<double> (display::axisRatio), static_cast<double> (x + 1) / columns);
        auto& span = spans[static_cast<size_t> (x)];
        span.firstBin = clampBin (std::floor (f0 / binHz));
        span.endBin = clampBin (std::ceil (f1 / binHz));
        span.fraction = -1.0f;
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

float SpectrumAnalyser::columnMagnitude (const ColumnSpan& span) const noexcept
{
    const float* magnitude = work.data();

    if (span.fraction >= 0.0f)
        return magnitude[span.firstBin] + span.fraction * (magnitude[span.endBin] - magnitude[span.firstBin]);

    return *std::max_element (magnitude + span.firstBin, magnitude + span.endBin);
}

void SpectrumAnalyser::analyse (const AnalysisFifo& fifo, Channel channel, int writeIndex, double sampleRate,
                                float gainDb, std::vector<float>& levels)
{
    const int columns = static_cast<int> (levels.size());
    mapColumns (columns, sampleRate);

    const int start = writeIndex - fftSize;
    float* buffer = work.data();

    if (channel == Channel::left)
        for (int i = 0; i < fftSize; ++i)
            buffer[i] = fifo.left (start + i);
    else
        for (int i = 0; i < fftSize; ++i)
            buffer[i] = fifo.right (start + i);

    std::fill (buffer + fftSize, buffer + 2 * fftSize, 0.0f);
    window->multiplyWithWindowingTable (buffer, static_cast<size_t> (fftSize));
    fft->performFrequencyOnlyForwardTransform (buffer, true);

    const float toFullScale = 1.0f / static_cast<float> (fftSize);

    for (int x = 0; x < columns; ++x)
    {
        const auto& span = spans[static_cast<size_t> (x)];
        const float m = columnMagnitude (span) * toFullScale;
        const float db = m > 0.0f ? juce::jmax (20.0f * std::log10 (m), floorDb) : floorDb;
        levels[static_cast<size_t> (x)] = juce::jlimit (0.0f, 1.0f, (db + span.tiltDb + gainDb) / rangeDb + 1.0f);
    }
}
} // namespace orvane
