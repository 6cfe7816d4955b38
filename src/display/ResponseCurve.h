#pragma once

#include "dsp/AnalysisFeed.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orvane
{
// The notch bank's response as the display draws it: for each pixel column, the 50/50 mix of the
// input and the allpass chain |1 + H| / 2 at four sub-positions, in dB (floored at -18), weighted
// toward the deepest so narrow notches still show, and mapped so that 0 dB lies on the baseline
// and -15 dB on the top of the curve band.
class ResponseCurve
{
public:
    static constexpr int subPositions = 4;
    static constexpr double floorDb = -18.0;
    static constexpr double bandDb = 15.0;     // depth that reaches the top of the band

    // Evaluates the snapshot for a panel `width` wide; `top` and `baseline` bound the band.
    void compute (const ResponseSnapshot& snapshot, double sampleRate, int width, float top, float baseline);

    int firstColumn() const noexcept { return first; }
    int lastColumn() const noexcept { return first + static_cast<int> (heights.size()) - 1; }
    float yAt (int column) const noexcept { return heights[static_cast<size_t> (column - first)]; }

    const juce::Path& line() const noexcept { return curve; }      // through every column
    const juce::Path& region() const noexcept { return above; }    // between the line and the top

    // The mix's depth in dB at one frequency, as the display evaluates it: |1 + H| / 2 with H the
    // product of the snapshot's sections.
    static double mixDb (const ResponseSnapshot& snapshot, int sections, double cosW, double sinW, double cos2W,
                         double sin2W) noexcept;

private:
    void mapColumns (int width, double sampleRate);

    struct Phasor
    {
        double c1, s1, c2, s2;   // cos and sin of w and 2w
    };

    std::vector<Phasor> phasors;   // subPositions per column
    std::vector<float> heights;
    int mappedWidth = 0;
    double mappedRate = 0.0;
    int first = 2;
    juce::Path curve, above;
};
} // namespace orvane
