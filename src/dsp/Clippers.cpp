/*
 * Clips buffers of any length in stack-sized chunks through the shared inline loop, and maps a
 * rate to a threshold and a threshold to make-up gain.
 */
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
void processRunBody (ClipperType type, const float* x, int n, Memory& m, float t, float* out) noexcept
{
    constexpr int chunk = 64;
    float previous[chunk];

    // The memory hands each chunk's last input to the next, so borders leave no seam. It is read
    // from x after out is written, so the two must not overlap.
    for (int start = 0; start < n; start += chunk)
        processRunInPlace (type, x + start, std::min (chunk, n - start), m, t, previous, out + start);
}
} // namespace

void processRun (ClipperType type, const float* x, int n, Memory& m, float t, float* out) noexcept
{
    runOnTarget<&processRunBody> (type, x, n, m, t, out);
}

float thresholdForRate (float rateHz) noexcept
{
    const float e = std::clamp (RateCurve::toPosition (std::clamp (rateHz, 0.0f, RateCurve::maxRate)), 0.0f, 1.0f);
    // Halfway, e = 0.5 gives 48 · 0.099 ≈ 4.75 dB down, so t ≈ 0.58.
    return portable::pow (10.0f, -thresholdRangeDb * portable::pow (1.0f - e, thresholdCurve) / 20.0f);
}

float makeUpFor (float t) noexcept
{
    // The cap takes over below t = 0.125; testing the floor first keeps zero out of the division.
    return t <= thresholdFloor ? maxMakeUp : std::min (0.5f / t, maxMakeUp);
}
} // namespace orvane::clippers
