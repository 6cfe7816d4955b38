#pragma once

#include "dsp/AnalysisFeed.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

namespace orvane
{
// Both channels of the analysis ring turned into an intensity 0..1 per display column: the
// newest samples under a Hann window, a forward FFT, the strongest bin of each column's
// frequency span (or the two nearest bins where the span is narrower than a bin), a
// 5 dB-per-octave tilt about 1 kHz and a 60 dB range above black.
class SpectrumAnalyser
{
public:
    static constexpr int minSize = 256;
    static constexpr int maxSize = AnalysisFifo::size;
    static constexpr int defaultSize = 4096;

    explicit SpectrumAnalyser (int fftSize = defaultSize);

    // Rounds up to a power of two within minSize..maxSize; rebuilds the FFT and the window and
    // empties the work buffer. Allocates: call it from the message thread, never per tick.
    void setSize (int fftSize);
    int size() const noexcept { return fftSize; }

    static int sizeFor (int bands) noexcept;

    // Fills one level per element of `left` and `right` (the same count). After the first call
    // for a column count, sample rate and size, it allocates nothing.
    void analyse (const AnalysisFifo& fifo, int writeIndex, double sampleRate, float gainDb, std::vector<float>& left,
                  std::vector<float>& right);

private:
    // What a column reads from the spectrum: either the two bins it interpolates between, or the
    // span of bins whose maximum it takes.
    struct ColumnSpan
    {
        int firstBin;
        int endBin;         // one past the last bin of the span; firstBin + 1 when interpolating
        float fraction;     // position between firstBin and endBin when interpolating, else -1
        float tiltDb;
    };

    void mapColumns (int columns, double sampleRate);
    void transform (const AnalysisFifo& fifo, int writeIndex);
    void toLevels (const std::vector<float>& magnitude, float gainDb, std::vector<float>& levels) const;

    int fftSize = defaultSize;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window;   // the framework's Hann table, not normalised
    std::vector<juce::dsp::Complex<float>> input, spectrum;
    std::vector<float> magnitudeLeft, magnitudeRight;   // bins 0 .. size / 2
    std::vector<ColumnSpan> spans;
    double mappedRate = 0.0;
    int mappedSize = 0;
};
} // namespace orvane
