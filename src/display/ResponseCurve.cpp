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
    phasors.resize (static_cast<size_t> (count * subPositions));

    for (int i = 0; i < count; ++i)
        for (int k = 0; k < subPositions; ++k)
        {
            const double x = first + i - 0.5 + (k + 0.5) / subPositions;
            const double w = juce::MathConstants<double>::twoPi * display::frequencyAt (x, width) / sampleRate;
            phasors[static_cast<size_t> (i * subPositions + k)] = { std::cos (w), std::sin (w), std::cos (2.0 * w), std::sin (2.0 * w) };
        }
}

double ResponseCurve::mixDb (const ResponseSnapshot& snapshot, int sections, double c1, double s1, double c2,
                             double s2) noexcept
{
    // Numerator and denominator products of the chain, each section
    // (b0 + b1 z^-1 + z^-2) / (1 + b1 z^-1 + b0 z^-2) at z^-1 = e^-jw.
    double nr = 1.0, ni = 0.0, dr = 1.0, di = 0.0;

    for (int i = 0; i < sections; ++i)
    {
        const double b0 = snapshot.sectionB0 (i), b1 = snapshot.sectionB1 (i);
        const double snr = b0 + b1 * c1 + c2, sni = -(b1 * s1 + s2);
        const double sdr = 1.0 + b1 * c1 + b0 * c2, sdi = -(b1 * s1 + b0 * s2);
        const double tnr = nr * snr - ni * sni, tdr = dr * sdr - di * sdi;
        ni = nr * sni + ni * snr;
        nr = tnr;
        di = dr * sdi + di * sdr;
        dr = tdr;
    }

    // |1 + N/D| / 2 = |D + N| / (2 |D|)
    const double sumSquared = (dr + nr) * (dr + nr) + (di + ni) * (di + ni);
    const double denSquared = dr * dr + di * di;
    const double mixSquared = sumSquared / (4.0 * denSquared);

    if (! std::isfinite (mixSquared))
        return 0.0;

    return juce::jmax (10.0 * std::log10 (juce::jmax (mixSquared, minimumMix * minimumMix)), floorDb);
}

void ResponseCurve::compute (const ResponseSnapshot& snapshot, double sampleRate, int width, float top, float baseline)
{
    mapColumns (width, sampleRate);

    // A reader may meet a count newer than some coefficients; it never uses more than the
    // snapshot can hold, whatever it reads.
    const int sections = juce::jlimit (0, maxSections, snapshot.sections());
    const double span = baseline - top;
    const auto count = static_cast<int> (heights.size());

    for (int i = 0; i < count; ++i)
    {
        double sum = 0.0, deepest = 0.0;

        for (int k = 0; k < subPositions; ++k)
        {
            const auto& p = phasors[static_cast<size_t> (i * subPositions + k)];
            const double d = mixDb (snapshot, sections, p.c1, p.s1, p.c2, p.s2);
            sum += d;
            deepest = juce::jmin (deepest, d);
        }

        const double v = averageWeight * sum / subPositions + (1.0 - averageWeight) * deepest;
        heights[static_cast<size_t> (i)] = static_cast<float> (baseline + v / bandDb * span);
    }

    curve.clear();
    above.clear();

    if (count == 0)
        return;

    for (int i = 0; i < count; ++i)
    {
        const auto x = static_cast<float> (first + i);
        const float y = heights[static_cast<size_t> (i)];

        if (i == 0)
        {
            curve.startNewSubPath (x, y);
            above.startNewSubPath (x, y);
        }
        else
        {
            curve.lineTo (x, y);
            above.lineTo (x, y);
        }
    }

    above.lineTo (static_cast<float> (lastColumn()), top);
    above.lineTo (static_cast<float> (first), top);
    above.closeSubPath();
}
} // namespace orvane
