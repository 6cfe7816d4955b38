#include "dsp/BandSplit.h"

#include "dsp/PortableMath.h"
#include "dsp/DspMath.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"
#include "dsp/WavefrontSteps.h"
#include "params/ParameterMappings.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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
    // the last output and the new input come in last: the run form's serial chains run
    // through them
    const float y = c.b1 * x1 + c.b2 * x2 - c.a2 * y2 - c.a1 * y1 + c.b0 * x;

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

void BandSplit::process (const StereoRun& run, int n) noexcept
{
    for (int from = 0; from < n; from += stretch)
        processStretch (run, from, std::min (stretch, n - from));
}

// All sixteen biquads side by side. Lane 2f + c holds filter f of channel c (f = 0 the low
// band's low-pass, 1 the band's high-pass, 2 the high band's high-pass, 3 the band's
// low-pass), the first biquads in one set of vectors and the second ones in another. A
// biquad whose input is another's output of the same sample takes it a step later, so that
// the biquads of a step are independent and their serial chains overlap: each second biquad
// runs one step behind its first, the band's low-pass one step behind the band's high-pass.
// A lane keeps its state while it has no sample (the wave filling and draining), and only
// the active filters' states are kept, so an inactive one stays cleared. The baseline takes
// the eight lanes in two vectors of four, the wider sets in one.
void BandSplit::processStretch (const StereoRun& run, int from, int n) noexcept
{
#if defined(__GNUC__)
    if (activeInstructionSet() == InstructionSet::baseline)
        waveStretch<4> (run, from, n);
    else
        runOnTarget<&BandSplit::waveStretch<8>> (this, run, from, n);
#else
    for (int ch = 0; ch < 2; ++ch)
        for (int i = from; i < from + n; ++i)
            processOne (ch, run.in[ch][i], run.band[ch][i], run.kept[ch][i]);
#endif
}

#if defined(__GNUC__)
namespace
{
template <int width>
struct LaneTypes;

template <>
struct LaneTypes<4>
{
    typedef float Lanes __attribute__ ((vector_size (16)));
    typedef int Mask __attribute__ ((vector_size (16)));
};

template <>
struct LaneTypes<8>
{
    typedef float Lanes __attribute__ ((vector_size (32)));
    typedef int Mask __attribute__ ((vector_size (32)));
};
} // namespace

template <int width>
void BandSplit::waveStretch (const StereoRun& run, int from, int n) noexcept
{
    using Lanes = typename LaneTypes<width>::Lanes;
    using Mask = typename LaneTypes<width>::Mask;
    constexpr int halves = lanes / width;

    struct Wave
    {
        Lanes b0[halves], b1[halves], b2[halves], a1[halves], a2[halves];
        Lanes x1[halves], x2[halves], y1[halves], y2[halves];
        Lanes offset[halves];   // a lane's sample at step t is t − offset
    };

    const std::array<Pair*, 4> filters { &lowBand, &bandHighPass, &highBand, &bandLowPass };
    const std::array<const Biquad*, 4> coefficients { &lowAtHp, &highAtHp, &highAtLp, &lowAtLp };
    const std::array<bool, 4> active { hpActive, hpActive, lpActive, lpActive };
    constexpr int bandLowPassFilter = 3;
    const int bandLowPassOffset = slope24 ? 2 : 1;
    Wave wave[2];

    const auto load = [&]
    {
        for (int q = 0; q < 2; ++q)
            for (int f = 0; f < 4; ++f)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const int half = (2 * f + ch) / width, lane = (2 * f + ch) % width;
                    const auto& c = *coefficients[static_cast<std::size_t> (f)];
                    const auto& pair = *filters[static_cast<std::size_t> (f)];
                    const auto& st = (q == 0 ? pair.first : pair.second)[static_cast<std::size_t> (ch)];
                    auto& w = wave[q];
                    w.b0[half][lane] = c.b0;
                    w.b1[half][lane] = c.b1;
                    w.b2[half][lane] = c.b2;
                    w.a1[half][lane] = c.a1;
                    w.a2[half][lane] = c.a2;
                    w.x1[half][lane] = st.x1;
                    w.x2[half][lane] = st.x2;
                    w.y1[half][lane] = st.y1;
                    w.y2[half][lane] = st.y2;
                    w.offset[half][lane] = static_cast<float> ((f == bandLowPassFilter ? bandLowPassOffset : 0) + q);
                }
    };

    const float* x[2] { run.in[0] + from, run.in[1] + from };
    const Lanes zero {};
    Lanes length, stepLane;

    for (int l = 0; l < width; ++l)
    {
        length[l] = static_cast<float> (n);
        stepLane[l] = 1.0f;
    }

    // One biquad step of every lane of a vector. Guarded, as State::run takes it: a non-finite
    // output clears the lane and gives 0. Unguarded, that check stays off the lanes' serial
    // chains, and the step only notes whether every output stayed finite.
    const auto biquads = [&] (Wave& w, int h, Lanes in, Lanes sample, auto masked, auto guarded, Mask& allFinite)
        ORVANE_INLINE_LAMBDA
    {
        Lanes y = w.b1[h] * w.x1[h] + w.b2[h] * w.x2[h] - w.a2[h] * w.y2[h] - w.a1[h] * w.y1[h] + w.b0[h] * in;
        Lanes x2 = w.x1[h], x1 = in, y2 = w.y1[h];
        const Mask finite = (y - y) == zero;

        if constexpr (guarded)
        {
            y = finite ? y : zero;
            x2 = finite ? x2 : zero;
            x1 = finite ? x1 : zero;
            y2 = finite ? y2 : zero;
        }
        else
        {
            allFinite &= finite;
        }

        if constexpr (masked)
        {
            const Lanes at = sample - w.offset[h];
            const Mask has = (at >= zero) & (at < length);
            w.x2[h] = has ? x2 : w.x2[h];
            w.x1[h] = has ? x1 : w.x1[h];
            w.y2[h] = has ? y2 : w.y2[h];
            w.y1[h] = has ? y : w.y1[h];
        }
        else
        {
            w.x2[h] = x2;
            w.x1[h] = x1;
            w.y2[h] = y2;
            w.y1[h] = y;
        }

        return y;
    };

    // both channels' samples at i, repeated across a vector
    const auto pairAt = [&x, n] (int i) ORVANE_INLINE_LAMBDA
    {
        const bool in = i >= 0 && i < n;
        const float l = in ? x[0][i] : 0.0f, r = in ? x[1][i] : 0.0f;
        Lanes v;

        for (int k = 0; k < width; k += 2)
        {
            v[k] = l;
            v[k + 1] = r;
        }

        return v;
    };

    // the vectors' inputs: the samples at t, and for the band's low-pass (the last pair of
    // lanes) what comes in behind it
    const auto inputs = [] (Lanes now, Lanes behind, Lanes* in) ORVANE_INLINE_LAMBDA
    {
        // the two compilers name their shuffle differently
        if constexpr (width == 8)
        {
   #if defined(__clang__)
            in[0] = __builtin_shufflevector (now, behind, 0, 1, 2, 3, 4, 5, 10, 11);
   #else
            in[0] = __builtin_shuffle (now, behind, Mask { 0, 1, 2, 3, 4, 5, 10, 11 });
   #endif
        }
        else
        {
            in[0] = now;
   #if defined(__clang__)
            in[1] = __builtin_shufflevector (now, behind, 0, 1, 6, 7);
   #else
            in[1] = __builtin_shuffle (now, behind, Mask { 0, 1, 6, 7 });
   #endif
        }
    };

    // Whether every output stayed finite (always, guarded).
    const auto runWave = [&] (auto cascaded, auto guarded) ORVANE_INLINE_LAMBDA
    {
        constexpr int depth = cascaded ? 3 : 1;
        Lanes first[halves] {}, second[halves] {};   // the outputs of the step before
        Lanes sample {};                              // the step's number in every lane
        Mask allFinite = zero == zero;

        const auto step = [&] (int t, auto masked) ORVANE_INLINE_LAMBDA
        {
            // the band's low-pass takes the band's high-pass output of the step before, or
            // the input as many steps back when there is no high-pass
            const Lanes behind = hpActive ? (cascaded ? second[0] : first[0]) : pairAt (t - bandLowPassOffset);
            Lanes in[halves];
            inputs (pairAt (t), behind, in);

            if constexpr (cascaded)
                for (int h = 0; h < halves; ++h)
                {
                    second[h] = biquads (wave[1], h, first[h], sample, masked, guarded, allFinite);
                    __builtin_memcpy (secondOut[static_cast<std::size_t> (t)].data() + width * h, &second[h], sizeof (Lanes));
                }

            for (int h = 0; h < halves; ++h)
            {
                first[h] = biquads (wave[0], h, in[h], sample, masked, guarded, allFinite);
                __builtin_memcpy (firstOut[static_cast<std::size_t> (t)].data() + width * h, &first[h], sizeof (Lanes));
            }

            sample += stepLane;
        };

        forEachWavefrontStep (n, depth, step);

        for (int l = 0; l < width; ++l)
            if (allFinite[l] == 0)
                return false;

        return true;
    };

    // A non-finite output is rare: the stretch runs again from its start, guarded.
    const auto runStretch = [&] (auto cascaded) ORVANE_INLINE_LAMBDA
    {
        load();

        if (! runWave (cascaded, std::false_type {}))
        {
            load();
            runWave (cascaded, std::true_type {});
        }
    };

    if (slope24)
        runStretch (std::true_type {});
    else
        runStretch (std::false_type {});

    for (int q = 0; q < (slope24 ? 2 : 1); ++q)
        for (int f = 0; f < 4; ++f)
            if (active[static_cast<std::size_t> (f)])
                for (int ch = 0; ch < 2; ++ch)
                {
                    const int half = (2 * f + ch) / width, lane = (2 * f + ch) % width;
                    auto& pair = *filters[static_cast<std::size_t> (f)];
                    auto& st = (q == 0 ? pair.first : pair.second)[static_cast<std::size_t> (ch)];
                    const auto& w = wave[q];
                    st = { w.x1[half][lane], w.x2[half][lane], w.y1[half][lane], w.y2[half][lane] };
                }

    // a sample's last biquads gave their outputs `lag` steps after it entered
    const auto& last = slope24 ? secondOut : firstOut;
    const int lag = slope24 ? 1 : 0, bandLag = lag + bandLowPassOffset;

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto c = static_cast<std::size_t> (ch);
        float* band = run.band[ch] + from;
        float* kept = run.kept[ch] + from;

        for (int i = 0; i < n; ++i)
        {
            const auto& out = last[static_cast<std::size_t> (i + lag)];
            float k = 0.0f, b = x[ch][i];

            if (hpActive)
            {
                k += out[c];
                b = out[2 + c];
            }

            if (lpActive)
            {
                k += out[4 + c];
                b = last[static_cast<std::size_t> (i + bandLag)][6 + c];
            }

            kept[i] = k;
            band[i] = b;
        }
    }
}
#endif
} // namespace orvane
