#include "dsp/Clippers.h"

#include "dsp/InstructionSet.h"
#include "dsp/PortableMath.h"
#include "params/ParameterMappings.h"

#include <algorithm>
#include <cmath>

namespace orvane::clippers
{
namespace
{
constexpr float thresholdRangeDb = 48.0f;
constexpr float thresholdCurve = 3.337f;
constexpr float maxMakeUp = 4.0f;
} // namespace

namespace
{
// A separate per-target function over plain arrays: merged into the loop that gathers the
// predecessors, the larger curves no longer vectorise.
template <ClipperType type>
void meansOverBody (const float* previous, const float* x, int n, float t, float* out) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = meanOf<type> (previous[i], x[i], t);
}

template <ClipperType type>
void meansOver (const float* previous, const float* x, int n, float t, float* out) noexcept
{
    runOnTarget<&meansOverBody<type>> (previous, x, n, t, out);
}

using MeansOver = void (*) (const float*, const float*, int, float, float*) noexcept;

MeansOver meansFor (ClipperType type) noexcept
{
    switch (type)
    {
        case ClipperType::foldback: return meansOver<ClipperType::foldback>;
        case ClipperType::hardClip: return meansOver<ClipperType::hardClip>;
        case ClipperType::saturate: return meansOver<ClipperType::saturate>;
        case ClipperType::tube:     return meansOver<ClipperType::tube>;
        case ClipperType::none:     break;
    }

    return meansOver<ClipperType::none>;
}
} // namespace

// Each sample's predecessor is gathered first, so that the means run over whole vectors
// without a scalar remainder for the one sample that reads the memory.
void processRun (ClipperType type, const float* x, int n, Memory& m, float t, float* out) noexcept
{
    constexpr int chunk = 64;
    float previous[chunk];
    const auto means = meansFor (type);

    for (int start = 0; start < n; start += chunk)
    {
        const int count = std::min (chunk, n - start);
        previous[0] = m.input;

        for (int i = 1; i < count; ++i)
            previous[i] = finiteOrZero (x[start + i - 1]);

        means (previous, x + start, count, t, out + start);
        m.input = finiteOrZero (x[start + count - 1]);
    }
}

float thresholdForRate (float rateHz) noexcept
{
    const float e = std::clamp (RateCurve::toPosition (std::clamp (rateHz, 0.0f, RateCurve::maxRate)), 0.0f, 1.0f);
    return portable::pow (10.0f, -thresholdRangeDb * portable::pow (1.0f - e, thresholdCurve) / 20.0f);
}

float makeUpFor (float t) noexcept
{
    return t <= thresholdFloor ? maxMakeUp : std::min (0.5f / t, maxMakeUp);
}
} // namespace orvane::clippers
