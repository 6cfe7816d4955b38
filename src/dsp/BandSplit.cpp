#include "dsp/BandSplit.h"

#include "dsp/PortableMath.h"
#include "dsp/DspMath.h"
#include "dsp/ForceInline.h"
#include "params/ParameterMappings.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr float butterworthAlpha = 0.70710677f;   // sin(w) / (2Q) with Q = 1/√2
constexpr float minCutoffHz = 1.0f;
constexpr float maxCutoffRatio = 0.499f;
constexpr float highPassSnapHz = 0.05f;
constexpr float lowPassSnapHz = 1.0f;
constexpr float highPassOnAbove = 0.05f;
constexpr float lowPassOnBelow = 18499.0f;
constexpr float fullyOpenPosition = 0.999f;
} // namespace

ORVANE_ALWAYS_INLINE float BandSplit::State::run (const Biquad& c, float x) noexcept
{
    const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;

    // A non-finite sample would stay in the state and silence this band for good.
    if (! std::isfinite (y))
    {
        clear();
        return 0.0f;
    }

    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

ORVANE_ALWAYS_INLINE float BandSplit::Pair::run (int ch, const Biquad& c, float x, bool s24) noexcept
{
    const float y = first[static_cast<std::size_t> (ch)].run (c, x);
    return s24 ? second[static_cast<std::size_t> (ch)].run (c, y) : y;
}

void BandSplit::Pair::clear() noexcept
{
    for (auto* s : { &first, &second })
        for (auto& st : *s)
            st.clear();
}

BandSplit::Biquad BandSplit::lowPass (float hz, float sr) noexcept
{
    const float w = static_cast<float> (dspmath::twoPi) * dspmath::clampf (hz, minCutoffHz, maxCutoffRatio * sr) / sr;
    const float cw = portable::cos (w), alpha = portable::sin (w) * butterworthAlpha, norm = 1.0f + alpha;
    return { (1.0f - cw) / 2.0f / norm, (1.0f - cw) / norm, (1.0f - cw) / 2.0f / norm, -2.0f * cw / norm, (1.0f - alpha) / norm };
}

BandSplit::Biquad BandSplit::highPass (float hz, float sr) noexcept
{
    const float w = static_cast<float> (dspmath::twoPi) * dspmath::clampf (hz, minCutoffHz, maxCutoffRatio * sr) / sr;
    const float cw = portable::cos (w), alpha = portable::sin (w) * butterworthAlpha, norm = 1.0f + alpha;
    return { (1.0f + cw) / 2.0f / norm, -(1.0f + cw) / norm, (1.0f + cw) / 2.0f / norm, -2.0f * cw / norm, (1.0f - alpha) / norm };
}

float BandSplit::stateMagnitude (bool secondBiquads) const noexcept
{
    float sum = 0.0f;

    for (const auto* p : { &lowBand, &bandHighPass, &highBand, &bandLowPass })
        for (const auto& st : secondBiquads ? p->second : p->first)
            sum += std::abs (st.x1) + std::abs (st.x2) + std::abs (st.y1) + std::abs (st.y2);

    return sum;
}

void BandSplit::prepare (double sr) noexcept
{
    sampleRate = static_cast<float> (sr);
    hp = restHighPassHz;
    lp = restLowPassHz;
    hpActive = lpActive = false;
    for (auto* p : { &lowBand, &bandHighPass, &highBand, &bandLowPass })
        p->clear();
}

void BandSplit::beginBlock (bool hasSlot, float amount, float rate, bool s24, int n) noexcept
{
    float hpTarget = restHighPassHz, lpTarget = restLowPassHz;

    if (hasSlot)
    {
        hpTarget = maxHighPassHz * dspmath::clampf ((amount + 100.0f) / 200.0f, 0.0f, 1.0f);
        const float e = RateCurve::toPosition (dspmath::clampf (rate, 0.0f, RateCurve::maxRate));
        lpTarget = e >= fullyOpenPosition ? restLowPassHz : maxHighPassHz * portable::pow (lowPassSpan, e);
    }

    const float a = 1.0f - portable::exp (-static_cast<float> (n) / (static_cast<float> (smoothingSeconds) * sampleRate));
    hp += (hpTarget - hp) * a;
    lp += (lpTarget - lp) * a;

    if (std::abs (hp - hpTarget) < highPassSnapHz)
        hp = hpTarget;

    if (std::abs (lp - lpTarget) < lowPassSnapHz)
        lp = lpTarget;

    slope24 = s24;

    if (slope24 != lastSlope24)
        for (auto* p : { &lowBand, &bandHighPass, &highBand, &bandLowPass })
            p->clearSecond();

    lastSlope24 = slope24;

    hpActive = hp > highPassOnAbove;
    lpActive = lp < lowPassOnBelow;

    if (hpActive)
    {
        lowAtHp = lowPass (hp, sampleRate);
        highAtHp = highPass (hp, sampleRate);
    }
    else
    {
        lowBand.clear();
        bandHighPass.clear();
    }

    if (lpActive)
    {
        highAtLp = highPass (lp, sampleRate);
        lowAtLp = lowPass (lp, sampleRate);
    }
    else
    {
        highBand.clear();
        bandLowPass.clear();
    }
}

ORVANE_ALWAYS_INLINE void BandSplit::processOne (int ch, float x, float& band, float& kept) noexcept
{
    band = x;
    kept = 0.0f;

    if (hpActive)
    {
        kept += lowBand.run (ch, lowAtHp, x, slope24);
        band = bandHighPass.run (ch, highAtHp, x, slope24);
    }

    if (lpActive)
    {
        kept += highBand.run (ch, highAtLp, x, slope24);
        band = bandLowPass.run (ch, lowAtLp, band, slope24);
    }
}

void BandSplit::process (int ch, float x, float& band, float& kept) noexcept
{
    processOne (ch, x, band, kept);
}

// The filters of a sample inlined into one loop, so that their chains overlap.
void BandSplit::process (int ch, const float* x, float* band, float* kept, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        processOne (ch, x[i], band[i], kept[i]);
}
} // namespace orvane
