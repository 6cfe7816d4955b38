#pragma once

#include "dsp/AnalysisFeed.h"

#include <juce_core/juce_core.h>

#include <array>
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

private:
    void mapColumns (int width, double sampleRate);
    double columnDepthDb (int column, int sections) const noexcept;

    // cos and sin of w and 2w at the sub-positions of each column, subPositions to a column
    struct Phasors
    {
        std::array<double, subPositions> c1, s1, c2, s2;
    };

    std::vector<Phasors> phasors;
    std::array<double, maxSections> b0 {}, b1 {};   // one frame's coefficients, read once
    std::vector<float> heights;
    int mappedWidth = 0;
    double mappedRate = 0.0;
    int first = 2;
};
} // namespace orvane
