#include "dsp/SweepGeometry.h"

#include "dsp/PortableMath.h"
#include "dsp/PortableRunMath.h"
#include "dsp/DspMath.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
constexpr float firstKnee = 1.0f / 3.0f;
constexpr float secondKnee = 2.0f / 3.0f;
constexpr float compressedBase = 0.375f;
constexpr float compressedSlope = 0.25f;
} // namespace

namespace
{
// The coefficients in three steps, so that a whole sweep's sections take each step in turn
// as one vector loop: the angles, their sines and cosines, then the divisions.
inline float angleAt (float f, float sr) noexcept
{
    const float fc = dspmath::clampf (f, sweep::minCoefficientHz, sweep::maxCoefficientRatio * sr);
    return static_cast<float> (dspmath::twoPi) * fc / sr;
}

inline void coefficientsFrom (float sine, float cosine, float q, float& a1, float& a2) noexcept
{
    const float alpha = sine / (2.0f * q);
    const float norm = 1.0f / (1.0f + alpha);   // one division for both coefficients
    a2 = (1.0f - alpha) * norm;
    a1 = -2.0f * cosine * norm;
}

inline void coefficientsAt (float f, float q, float sr, float& a1, float& a2) noexcept
{
    const float w = angleAt (f, sr);
    coefficientsFrom (portable::sin (w), portable::cos (w), q, a1, a2);
}
} // namespace

void allpassCoefficients (float f, float q, float sr, float& a1, float& a2) noexcept
{
    coefficientsAt (f, q, sr, a1, a2);
}

namespace
{
inline float positionAt (int i, float x, float m) noexcept
{
    if (x <= 1.0f)
        return 0.0f;

    const float h = dspmath::clampf (2.0f * static_cast<float> (i) / (x - 1.0f) - 1.0f, -sweep::positionLimit,
                                     sweep::positionLimit);
    const float sign = h >= 0.0f ? 1.0f : -1.0f;
    const float squared = h * std::abs (h);
    const float compressed = sign * (compressedBase + compressedSlope * std::abs (h));

    if (m < firstKnee)
        return h + 3.0f * m * (squared - h);

    if (m < secondKnee)
        return squared + 3.0f * (m - firstKnee) * (compressed - squared);

    return compressed + 3.0f * (m - secondKnee) * (h - compressed);
}
} // namespace

float sectionPosition (int i, float x, float m) noexcept
{
    return positionAt (i, x, m);
}

namespace
{
// Each section's width: the octaves to its nearer neighbour in frequency, the spread standing
// in for the missing one at either end. The octave distance of two sections is the distance
// of their positions times the spread, so no logarithm is needed. Every formula blends curves
// that rise with the section's index, so neighbours in frequency are neighbours in index;
// should rounding leave two all but equal positions the wrong way round, their gap is below
// the narrowest width either way.
ORVANE_ALWAYS_INLINE void widthsFromNeighbours (const float* position, int n, float spreadOctaves, float* width) noexcept
{
    std::array<float, maxSections + 1> gap;   // gap[k] lies below the k-th, gap[k + 1] above it

    for (int k = 1; k < n; ++k)
        gap[static_cast<std::size_t> (k)] = (position[k] - position[k - 1]) * spreadOctaves;

    gap[0] = spreadOctaves;
    gap[static_cast<std::size_t> (std::max (n, 1))] = spreadOctaves;

    for (int k = 0; k < n; ++k)
    {
        const auto i = static_cast<std::size_t> (k);
        width[k] = std::max (std::min (gap[i], gap[i + 1]), sweep::minWidthOctaves);
    }
}

bool sameShape (const SweepInputs& a, const SweepInputs& b) noexcept
{
    return a.spread == b.spread && a.formula == b.formula && a.count == b.count;
}

// Positions, ratios, widths and qualities: everything but the centre decides them.
void computeShape (const SweepInputs& in, SweepGeometry& g) noexcept
{
    const float spreadOctaves = sweep::minSpreadOctaves + (sweep::maxSpreadOctaves - sweep::minSpreadOctaves) * in.spread / 100.0f;
    const float shape = in.formula / 100.0f;
    const float x = std::min (in.count, static_cast<float> (maxSections));
    const int n = g.sections;

    // Scratch arrays are left uninitialised: each pass reads only the first n entries, which the
    // pass before wrote, and clearing them cost more than the passes that fill them.
    std::array<float, maxSections> position;

    for (int i = 0; i < n; ++i)
        position[static_cast<std::size_t> (i)] = positionAt (i, x, shape);

    for (int i = 0; i < n; ++i)
        g.centreRatio[static_cast<std::size_t> (i)] = portable::run::exp2 (position[static_cast<std::size_t> (i)] * spreadOctaves);

    widthsFromNeighbours (position.data(), n, spreadOctaves, g.widthOctaves.data());

    if (n == 1)
        g.widthOctaves[0] = sweep::minSpreadOctaves + (sweep::maxSpreadOctaves - sweep::minSpreadOctaves) * (in.spread / 100.0f) * 0.5f;

    for (int i = 0; i < n; ++i)
        g.q[static_cast<std::size_t> (i)] = dspmath::clampf (1.0f / g.widthOctaves[static_cast<std::size_t> (i)], sweep::minQ, sweep::maxQ);

    g.shapeOfRatios = in;
}

void computeGeometry (const SweepInputs& in, float sr, SweepGeometry& g) noexcept
{
    const float x = std::min (in.count, static_cast<float> (maxSections));
    const int n = std::clamp (static_cast<int> (std::ceil (x)), 0, maxSections);
    const float lastWeight = 1.0f - (static_cast<float> (n) - x);

    g.sections = n;

    if (! sameShape (in, g.shapeOfRatios))
        computeShape (in, g);

    for (int i = 0; i < n; ++i)
        g.frequency[static_cast<std::size_t> (i)] = in.centerHz * g.centreRatio[static_cast<std::size_t> (i)];

    std::array<float, maxSections> angle, sine, cosine;

    for (int j = 0; j < n; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        angle[i] = angleAt (g.frequency[i], sr);
    }

    for (int j = 0; j < n; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        portable::run::sinCos (angle[i], sine[i], cosine[i]);
    }

    for (int j = 0; j < n; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        coefficientsFrom (sine[i], cosine[i], g.q[i], g.a1[i], g.a2[i]);
    }

    const float nyquist = sr / 2.0f;
    const float fadeStart = sweep::nyquistFadeStart * nyquist;

    for (int i = 0; i < n; ++i)
    {
        const float f = g.frequency[static_cast<std::size_t> (i)];
        g.weight[static_cast<std::size_t> (i)] = f <= fadeStart ? 1.0f : (f >= nyquist ? 0.0f : 1.0f - (f - fadeStart) / (nyquist - fadeStart));
    }

    if (n > 0)
        g.weight[static_cast<std::size_t> (n - 1)] *= lastWeight;
}
} // namespace

void computeSweepGeometry (const SweepInputs& in, float sr, SweepGeometry& g) noexcept
{
    runOnTarget<&computeGeometry> (in, sr, g);
}
} // namespace orvane
