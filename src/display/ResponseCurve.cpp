#include "display/ResponseCurve.h"

#include "display/DisplayGeometry.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr double averageWeight = 0.4;   // the rest goes to the deepest of the four sub-positions
constexpr double minimumMix = 1.0e-5;
} // namespace

void ResponseCurve::mapColumns (int width, double sampleRate)
{
    if (width == mappedWidth && sampleRate == mappedRate)
        return;

    mappedWidth = width;
    mappedRate = sampleRate;
    first = display::sideInset;
    const int count = juce::jmax (0, width - display::sideInset - first + 1);
    heights.resize (static_cast<size_t> (count));
    phasors.resize (static_cast<size_t> (count));

    for (int i = 0; i < count; ++i)
    {
        auto& p = phasors[static_cast<size_t> (i)];

        for (size_t k = 0; k < subPositions; ++k)
        {
            const double x = first + i - 0.5 + (static_cast<double> (k) + 0.5) / subPositions;
            const double w = juce::MathConstants<double>::twoPi * display::frequencyAt (x, width) / sampleRate;
            p.c1[k] = std::cos (w);
            p.s1[k] = std::sin (w);
            p.c2[k] = std::cos (2.0 * w);
            p.s2[k] = std::sin (2.0 * w);
        }
    }
}

// The column's weighted depth: |1 + H| / 2 at each sub-position, H the product of the sections
// (b0 + b1 z^-1 + z^-2) / (1 + b1 z^-1 + b0 z^-2) at z^-1 = e^-jw, kept as a numerator and a
// denominator product; the four sub-positions run side by side.
double ResponseCurve::columnDepthDb (int column, int sections) const noexcept
{
    const auto& p = phasors[static_cast<size_t> (column)];
    std::array<double, subPositions> nr, ni, dr, di;
    nr.fill (1.0);
    ni.fill (0.0);
    dr.fill (1.0);
    di.fill (0.0);

    for (size_t i = 0; i < static_cast<size_t> (sections); ++i)
    {
        const double a = b0[i], b = b1[i];

        for (size_t k = 0; k < subPositions; ++k)
        {
            const double snr = a + b * p.c1[k] + p.c2[k], sni = -(b * p.s1[k] + p.s2[k]);
            const double sdr = 1.0 + b * p.c1[k] + a * p.c2[k], sdi = -(b * p.s1[k] + a * p.s2[k]);
            const double tnr = nr[k] * snr - ni[k] * sni, tdr = dr[k] * sdr - di[k] * sdi;
            ni[k] = nr[k] * sni + ni[k] * snr;
            nr[k] = tnr;
            di[k] = dr[k] * sdi + di[k] * sdr;
            dr[k] = tdr;
        }
    }

    double sum = 0.0, deepest = 0.0;

    for (size_t k = 0; k < subPositions; ++k)
    {
        // |1 + N/D|^2 / 4 = |D + N|^2 / (4 |D|^2)
        const double mix = ((dr[k] + nr[k]) * (dr[k] + nr[k]) + (di[k] + ni[k]) * (di[k] + ni[k]))
                           / (4.0 * (dr[k] * dr[k] + di[k] * di[k]));
        const double d = std::isfinite (mix) ? juce::jmax (10.0 * std::log10 (juce::jmax (mix, minimumMix * minimumMix)), floorDb) : 0.0;
        sum += d;
        deepest = juce::jmin (deepest, d);
    }

    return averageWeight * sum / subPositions + (1.0 - averageWeight) * deepest;
}

void ResponseCurve::compute (const ResponseSnapshot& snapshot, double sampleRate, int width, float top, float baseline)
{
    mapColumns (width, sampleRate);

    // A reader may meet a count newer than some coefficients; it never uses more than the
    // snapshot can hold, whatever it reads.
    const int sections = juce::jlimit (0, maxSections, snapshot.sections());

    for (int i = 0; i < sections; ++i)
    {
        b0[static_cast<size_t> (i)] = snapshot.sectionB0 (i);
        b1[static_cast<size_t> (i)] = snapshot.sectionB1 (i);
    }

    const double span = baseline - top;
    const auto count = static_cast<int> (heights.size());

    for (int i = 0; i < count; ++i)
        heights[static_cast<size_t> (i)] = static_cast<float> (baseline + columnDepthDb (i, sections) / bandDb * span);
}
} // namespace orvane
