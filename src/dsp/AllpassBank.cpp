#include "dsp/AllpassBank.h"

#include "dsp/Float4.h"
#include "dsp/Float8.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"
#include "dsp/WavefrontSteps.h"

#include <algorithm>
#include <type_traits>

namespace orvane
{
namespace
{
// The sections keep d = x - y, the difference of input and output, instead of the output:
// y[n] = a2 x[n] + a1 x[n-1] + x[n-2] - a1 y[n-1] - a2 y[n-2] becomes
// d[n] = (1 - a2) (x[n] - x[n-2]) - a2 d[n-2] - a1 d[n-1], and y = x - d.
// Near z = 1 (a1 ≈ -2, a2 ≈ 1) y follows x closely, so d is small and keeps its precision in
// 32 bits where y itself would lose the low notches' depth; and d[n-1] enters through a single
// multiply-add, which keeps the recursion short.
struct Section
{
    float x1, x2, d1, d2;

    // The section and its weighted mix in one: h + (y - h) · mix = h - mix · d, written so
    // that the new input h only enters through one multiply-add, which keeps the chain from
    // section to section short.
    inline float process (float h, float a1, float a2, float mix) noexcept
    {
        const float b = 1.0f - a2;
        const float rest = -(b * x2) - a2 * d2 - a1 * d1;
        const float d = b * h + rest;
        x2 = x1;
        x1 = h;
        d2 = d1;
        d1 = d;
        return h * (1.0f - mix * b) - mix * rest;
    }
};

} // namespace

void AllpassBank::prepare (double) noexcept
{
    reset();
}

void AllpassBank::reset() noexcept
{
    for (auto& st : states)
        st = {};
}

void AllpassBank::processSample (float& left, float& right, const SectionRamp& ramp) noexcept
{
    runOnTarget<&AllpassBank::processSampleBody> (this, left, right, ramp);
}

void AllpassBank::processSampleBody (float& left, float& right, const SectionRamp& ramp) noexcept
{
    const auto& a1 = ramp.currentA1();
    const auto& a2 = ramp.currentA2();
    const auto& mix = ramp.currentMix();
    Float4 h { left, right, 0.0f, 0.0f };
    const int count = ramp.activeCount();   // read once: the state stores could alias it

    for (int j = 0; j < count; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        const float w = mix[i];

        if (! (w > 0.0f))
            continue;

        auto& st = states[i];
        const Float4 x = Float4::load (st.x);   // x1 in lanes 0, 1; x2 in 2, 3
        const Float4 d = Float4::load (st.d);   // d1 in lanes 0, 1; d2 in 2, 3
        const float b = 1.0f - a2[i];
        const Float4 c1 { a1[i], a1[i], a1[i], a1[i] }, c2 { a2[i], a2[i], a2[i], a2[i] }, cb { b, b, b, b };
        const float k = 1.0f - w * b;

        // everything but the new input first, then h through one multiply-add: the product
        // with the weight is formed apart so that it is not the one fused into h's chain
        const Float4 rest = Float4 {} - cb * Float4::upperPair (x) - c2 * Float4::upperPair (d) - c1 * d;
        const Float4 weightedRest = Float4 {} - Float4 { w, w, w, w } * rest;
        const Float4 out = h * Float4 { k, k, k, k } + weightedRest;
        const Float4 dn = cb * h + rest;

        Float4::lowerPairs (h, x).store (st.x);
        Float4::lowerPairs (dn, d).store (st.d);
        h = out;
    }

    left = h[0];
    right = h[1];
}

namespace
{
// The vector a run of one, two or four banks takes: both channels of a bank side by side
// (with one bank, lanes 2 and 3 idle).
template <std::size_t banks>
using LanesFor = std::conditional_t<banks == 4, Float8, Float4>;

// One section on every bank and channel of the run in the difference form above: the only
// loop-carried chain is one multiply-add on d1.
template <typename V>
struct StereoSection
{
    V x1, x2, d1, d2;

    template <bool unitWeight = false>
    inline V process (V h, V a1, V a2, V w) noexcept
    {
        const V one = V::splat (1.0f);
        const V d = ((one - a2) * (h - x2) - a2 * d2) - a1 * d1;
        x2 = x1;
        x1 = h;
        d2 = d1;
        d1 = d;
        return unitWeight ? h - d : h - w * d;
    }

    // process for two samples in a row without moving the states: the first sample's new
    // values take the slots of those two back (x2, d2), the second's those of x1, d1, after
    // which each is where process would have put it
    template <bool unitWeight = false>
    inline V processIntoSecond (V h, V a1, V a2, V w) noexcept { return into<unitWeight> (h, x2, d2, d1, a1, a2, w); }

    template <bool unitWeight = false>
    inline V processIntoFirst (V h, V a1, V a2, V w) noexcept { return into<unitWeight> (h, x1, d1, d2, a1, a2, w); }

private:
    template <bool unitWeight>
    static inline V into (V h, V& xBefore, V& dBefore, V dLast, V a1, V a2, V w) noexcept
    {
        const V one = V::splat (1.0f);
        const V d = ((one - a2) * (h - xBefore) - a2 * dBefore) - a1 * dLast;
        xBefore = h;
        dBefore = d;
        return unitWeight ? h - d : h - w * d;
    }
};

struct SectionCoefficients
{
    float a1, a2, w, a1Inc, a2Inc, wInc;

    // after `first`, `first` + 1, … steps, `count` of them; from the ramp's end on, its end value
    inline void fill (int first, int count, int rampSteps, float* c1, float* c2, float* cw) const noexcept
    {
        for (int t = 0; t < count; ++t)
        {
            const int steps = first + t;
            const float s = static_cast<float> (steps < rampSteps ? steps : rampSteps);
            c1[t] = a1 + a1Inc * s;
            c2[t] = a2 + a2Inc * s;
            cw[t] = w + wInc * s;
        }
    }

    // after `steps` steps; from the ramp's end on, its end value
    template <typename V>
    inline void at (int steps, int rampSteps, V& c1, V& c2, V& cw) const noexcept
    {
        const float s = static_cast<float> (steps < rampSteps ? steps : rampSteps);
        c1 = V::splat (a1 + a1Inc * s);
        c2 = V::splat (a2 + a2Inc * s);
        cw = V::splat (w + wInc * s);
    }
};

// One sample of the run: 2 · banks values (one bank: lanes 0 and 1 of four).
template <std::size_t banks>
inline LanesFor<banks> loadPair (const float* h, int s) noexcept
{
    if constexpr (banks == 1)
        return { h[2 * s], h[2 * s + 1], 0.0f, 0.0f };
    else
        return LanesFor<banks>::load (h + 2 * banks * static_cast<std::size_t> (s));
}

template <std::size_t banks>
inline void storePair (float* h, int s, LanesFor<banks> v) noexcept
{
    if constexpr (banks == 1)
    {
        h[2 * s] = v[0];
        h[2 * s + 1] = v[1];
    }
    else
    {
        v.store (h + 2 * banks * static_cast<std::size_t> (s));
    }
}

} // namespace

// Two consecutive sections, the second one sample behind the first: their recursions are
// independent, so the processor overlaps them. Both weights stay above 0 over the run.
template <bool ramping, bool unitWeights, std::size_t banks>
ORVANE_ALWAYS_INLINE static void runPair (StereoSection<LanesFor<banks>>& firstSection, StereoSection<LanesFor<banks>>& secondSection, float* h, int n,
                     const SectionCoefficients& cj, const SectionCoefficients& ck, int rampSteps, bool manyRegisters) noexcept
{
    // local copies: the states stay in registers instead of being reloaded after every store
    using V = LanesFor<banks>;
    StereoSection<V> j = firstSection, k = secondSection;
    V a1j, a2j, wj, a1k, a2k, wk;
    cj.at (ramping ? 1 : rampSteps, rampSteps, a1j, a2j, wj);
    ck.at (rampSteps, rampSteps, a1k, a2k, wk);

    V carry = j.process (loadPair<banks> (h, 0), a1j, a2j, wj);

    if (ramping && rampSteps >= n && manyRegisters)
    {
        // the ramp covers the whole run: the coefficients are base + increment · steps, with
        // the steps counted in vectors (section j is one step ahead of section k)
        const auto splat = [] (float v) { return V::splat (v); };
        const V b1j = splat (cj.a1), b2j = splat (cj.a2), bwj = splat (cj.w);
        const V i1j = splat (cj.a1Inc), i2j = splat (cj.a2Inc), iwj = splat (cj.wInc);
        const V b1k = splat (ck.a1), b2k = splat (ck.a2), bwk = splat (ck.w);
        const V i1k = splat (ck.a1Inc), i2k = splat (ck.a2Inc), iwk = splat (ck.wInc);
        const V one = splat (1.0f), two = splat (2.0f);

        // the coefficients move on by one increment a sample; section j starts at step 2
        V a1J = b1j + i1j * two, a2J = b2j + i2j * two, wJ = bwj + iwj * two;
        V a1K = b1k + i1k, a2K = b2k + i2k, wK = bwk + iwk;

        for (int s = 1; s < n; ++s)
        {
            const V next = j.template process<unitWeights> (loadPair<banks> (h, s), a1J, a2J, unitWeights ? one : wJ);
            storePair<banks> (h, s - 1, k.template process<unitWeights> (carry, a1K, a2K, unitWeights ? one : wK));
            carry = next;
            a1J = a1J + i1j;
            a2J = a2J + i2j;
            a1K = a1K + i1k;
            a2K = a2K + i2k;

            if (! unitWeights)
            {
                wJ = wJ + iwj;
                wK = wK + iwk;
            }
        }
    }
    else if (ramping)
    {
        // The coefficients of a stretch of steps go to memory first, and each sample takes
        // them in one broadcast each. With sixteen vector registers (AVX2 and below), kept in
        // registers with their increments as above, they leave too few for the two sections'
        // states, which then go through the stack every sample. For the same reason the
        // samples go two at a time, the states taking their slots in turn (processIntoSecond):
        // moved every sample, they took a register copy each, and some of them the stack.
        constexpr int stretch = 16;
        float j1[stretch], j2[stretch], jw[stretch], k1[stretch], k2[stretch], kw[stretch];
        const V one = V::splat (1.0f);
        const auto splat = [] (const float* c, int t) ORVANE_INLINE_LAMBDA { return V::splat (c[t]); };
        const auto weight = [one] (const float* c, int t) ORVANE_INLINE_LAMBDA
        { return unitWeights ? one : V::splat (c[t]); };

        for (int from = 1; from < n; from += stretch)
        {
            const int count = std::min (stretch, n - from);
            cj.fill (from + 1, count, rampSteps, j1, j2, jw);
            ck.fill (from, count, rampSteps, k1, k2, kw);
            int t = 0;

            // (with fewer banks the states' four vectors are half as wide, and the pairs of
            // samples made one bank's swept runs slower)
            for (; banks == 4 && t + 1 < count; t += 2)
            {
                const int s = from + t, u = t + 1;
                V next = j.template processIntoSecond<unitWeights> (loadPair<banks> (h, s), splat (j1, t), splat (j2, t),
                                                                    weight (jw, t));
                storePair<banks> (h, s - 1, k.template processIntoSecond<unitWeights> (carry, splat (k1, t), splat (k2, t),
                                                                                        weight (kw, t)));
                carry = next;
                next = j.template processIntoFirst<unitWeights> (loadPair<banks> (h, s + 1), splat (j1, u), splat (j2, u),
                                                                 weight (jw, u));
                storePair<banks> (h, s, k.template processIntoFirst<unitWeights> (carry, splat (k1, u), splat (k2, u),
                                                                                   weight (kw, u)));
                carry = next;
            }

            for (; t < count; ++t)
            {
                const int s = from + t;
                const V next = j.template process<unitWeights> (loadPair<banks> (h, s), splat (j1, t), splat (j2, t),
                                                                weight (jw, t));
                storePair<banks> (h, s - 1, k.template process<unitWeights> (carry, splat (k1, t), splat (k2, t),
                                                                              weight (kw, t)));
                carry = next;
            }
        }
    }
    else
    {
        for (int s = 1; s < n; ++s)
        {
            const V next = j.template process<unitWeights> (loadPair<banks> (h, s), a1j, a2j, wj);
            storePair<banks> (h, s - 1, k.template process<unitWeights> (carry, a1k, a2k, wk));
            carry = next;
        }
    }

    if (ramping)
        ck.at (n, rampSteps, a1k, a2k, wk);

    storePair<banks> (h, n - 1, k.process (carry, a1k, a2k, wk));
    firstSection = j;
    secondSection = k;
}

// One run of one, two or four banks, its steps as named functions. With one bank the lanes
// it leaves idle take further sections instead: see runWave.
template <std::size_t banks>
struct AllpassBank::Run
{
    using V = LanesFor<banks>;
    static constexpr int stride = 2 * static_cast<int> (banks);   // floats a sample

    const std::array<AllpassBank*, banks>& bank;
    float* h;
    const int n;
    const SectionRamp& ramp;
    const int remaining = ramp.remainingSteps();
    const bool manyRegisters = activeInstructionSet() == InstructionSet::avx512;   // 32 vector registers

    ORVANE_ALWAYS_INLINE float weightAt (int j, int steps) const noexcept { return ramp.mixAfter (j, steps); }

    ORVANE_ALWAYS_INLINE bool positiveThroughout (int j) const noexcept
    {
        return weightAt (j, 1) > 0.0f && weightAt (j, n) > 0.0f;
    }

    ORVANE_ALWAYS_INLINE StoredSection& stored (std::size_t b, std::size_t i) const noexcept { return bank[b]->states[i]; }

    // channel 0 is left, 1 right
    ORVANE_ALWAYS_INLINE Section load (int b, int channel, std::size_t i) const noexcept
    {
        const auto& st = stored (static_cast<std::size_t> (b), i);
        const auto c = static_cast<std::size_t> (channel);
        return Section { st.x[c], st.x[c + 2], st.d[c], st.d[c + 2] };
    }

    ORVANE_ALWAYS_INLINE void save (int b, int channel, std::size_t i, const Section& s) const noexcept
    {
        auto& st = stored (static_cast<std::size_t> (b), i);
        const auto c = static_cast<std::size_t> (channel);
        st.x[c] = s.x1; st.x[c + 2] = s.x2; st.d[c] = s.d1; st.d[c + 2] = s.d2;
    }

    ORVANE_ALWAYS_INLINE SectionCoefficients coefficients (std::size_t i) const noexcept
    {
        return SectionCoefficients { ramp.currentA1()[i], ramp.currentA2()[i], ramp.currentMix()[i],
                                     ramp.incA1()[i], ramp.incA2()[i], ramp.incMix()[i] };
    }

    // A section whose weight is 0 at some sample keeps its state untouched there: it runs
    // alone, sample by sample, with the check.
    ORVANE_ALWAYS_INLINE void runChecked (int j) const noexcept
    {
        const auto i = static_cast<std::size_t> (j);

        for (int b = 0; b < static_cast<int> (banks); ++b)
            for (int c = 0; c < 2; ++c)
            {
                Section section = load (b, c, i);
                float* x = h + 2 * b + c;

                for (int s = 0; s < n; ++s)
                {
                    const int steps = s + 1;
                    const float w = weightAt (j, steps);

                    if (w > 0.0f)
                        x[stride * s] = section.process (x[stride * s], ramp.a1After (j, steps), ramp.a2After (j, steps), w);
                }

                save (b, c, i, section);
            }
    }

    // Four stored sections in eight lanes, lane 2p + c holding section p's channel c (four
    // banks' copies of one section, or four sections of one bank's wave), and back.
    using Four = std::array<StoredSection*, 4>;

    ORVANE_ALWAYS_INLINE static StereoSection<Float8> gatherFour (const Four& sections) noexcept
    {
        Float4 x[4], d[4];

        for (std::size_t p = 0; p < 4; ++p)
        {
            x[p] = Float4::load (sections[p]->x);
            d[p] = Float4::load (sections[p]->d);
        }

        return StereoSection<Float8> { Float8::join (Float4::lowerPairs (x[0], x[1]), Float4::lowerPairs (x[2], x[3])),
                                       Float8::join (Float4::upperPairs (x[0], x[1]), Float4::upperPairs (x[2], x[3])),
                                       Float8::join (Float4::lowerPairs (d[0], d[1]), Float4::lowerPairs (d[2], d[3])),
                                       Float8::join (Float4::upperPairs (d[0], d[1]), Float4::upperPairs (d[2], d[3])) };
    }

    ORVANE_ALWAYS_INLINE static void scatterFour (const StereoSection<Float8>& st, const Four& sections) noexcept
    {
        const Float4 halves[2][4] { { st.x1.low(), st.x2.low(), st.d1.low(), st.d2.low() },
                                    { st.x1.high(), st.x2.high(), st.d1.high(), st.d2.high() } };

        for (std::size_t half = 0; half < 2; ++half)
        {
            const auto& [x1, x2, d1, d2] = halves[half];
            Float4::lowerPairs (x1, x2).store (sections[2 * half]->x);
            Float4::lowerPairs (d1, d2).store (sections[2 * half]->d);
            Float4::upperPairs (x1, x2).store (sections[2 * half + 1]->x);
            Float4::upperPairs (d1, d2).store (sections[2 * half + 1]->d);
        }
    }

    ORVANE_ALWAYS_INLINE Four acrossBanks (std::size_t i) const noexcept
    {
        return { &stored (0, i), &stored (1, i), &stored (2, i), &stored (3, i) };
    }

    // A section's stored state straight into the vector form: x1, d1 in lanes 0, 1 (what the
    // upper lanes carry is never stored back).
    ORVANE_ALWAYS_INLINE StereoSection<V> loadStereo (std::size_t i) const noexcept
    {
        if constexpr (banks == 4)
        {
            return gatherFour (acrossBanks (i));
        }
        else
        {
            const Float4 x = Float4::load (stored (0, i).x), d = Float4::load (stored (0, i).d);

            if constexpr (banks == 2)
            {
                const Float4 x2 = Float4::load (stored (1, i).x), d2 = Float4::load (stored (1, i).d);
                return StereoSection<V> { Float4::lowerPairs (x, x2), Float4::upperPairs (x, x2), Float4::lowerPairs (d, d2),
                                          Float4::upperPairs (d, d2) };
            }
            else
            {
                return StereoSection<V> { x, Float4::upperPair (x), d, Float4::upperPair (d) };
            }
        }
    }

    ORVANE_ALWAYS_INLINE void saveStereo (std::size_t i, const StereoSection<V>& st) const noexcept
    {
        if constexpr (banks == 4)
        {
            scatterFour (st, acrossBanks (i));
        }
        else
        {
            Float4::lowerPairs (st.x1, st.x2).store (stored (0, i).x);
            Float4::lowerPairs (st.d1, st.d2).store (stored (0, i).d);

            if constexpr (banks == 2)
            {
                Float4::upperPairs (st.x1, st.x2).store (stored (1, i).x);
                Float4::upperPairs (st.d1, st.d2).store (stored (1, i).d);
            }
        }
    }

    // A section alone, weight above 0 throughout.
    ORVANE_ALWAYS_INLINE void runSingle (int j) const noexcept
    {
        const auto i = static_cast<std::size_t> (j);
        auto st = loadStereo (i);   // a local, kept in registers
        const auto c = coefficients (i);
        V a1, a2, w;
        c.at (remaining, remaining, a1, a2, w);

        for (int s = 0; s < n; ++s)
        {
            if (remaining > 0)
                c.at (s + 1, remaining, a1, a2, w);

            storePair<banks> (h, s, st.process (loadPair<banks> (h, s), a1, a2, w));
        }

        saveStereo (i, st);
    }

    ORVANE_ALWAYS_INLINE void runTwo (int j) const noexcept
    {
        const auto i = static_cast<std::size_t> (j);
        auto first = loadStereo (i), second = loadStereo (i + 1);
        const auto& mix = ramp.currentMix();

        // settled sections of full weight (most of them) skip the weighted mix
        const bool unit = remaining == 0 && mix[i] == 1.0f && mix[i + 1] == 1.0f;

        // a sweep that moves keeps whole weights whole: only the tuning ramps
        const bool unitWhileRamping = remaining >= n && mix[i] == 1.0f && mix[i + 1] == 1.0f
                                      && ramp.incMix()[i] == 0.0f && ramp.incMix()[i + 1] == 0.0f;

        if (unitWhileRamping)
            runPair<true, true, banks> (first, second, h, n, coefficients (i), coefficients (i + 1), remaining, manyRegisters);
        else if (remaining > 0)
            runPair<true, false, banks> (first, second, h, n, coefficients (i), coefficients (i + 1), remaining, manyRegisters);
        else if (unit)
            runPair<false, true, banks> (first, second, h, n, coefficients (i), coefficients (i + 1), 0, manyRegisters);
        else
            runPair<false, false, banks> (first, second, h, n, coefficients (i), coefficients (i + 1), 0, manyRegisters);

        saveStereo (i, first);
        saveStereo (i + 1, second);
    }

    // Whether `count` sections from j on keep a weight of exactly 1 over the whole run.
    ORVANE_ALWAYS_INLINE bool wholeThroughout (int j, int count) const noexcept
    {
        const auto& mix = ramp.currentMix();
        const auto& inc = ramp.incMix();
        int whole = 0;

        for (int k = j; k < j + count; ++k)
            whole += mix[static_cast<std::size_t> (k)] == 1.0f && (remaining == 0 || inc[static_cast<std::size_t> (k)] == 0.0f) ? 1 : 0;

        return whole == count;
    }

    // How many sections from j on keep a weight above 0 over the run, up to `limit`.
    ORVANE_ALWAYS_INLINE int positiveStretch (int j, int limit) const noexcept
    {
        int count = 0;

        while (count < limit && j + count < ramp.activeCount() && positiveThroughout (j + count))
            ++count;

        return count;
    }

    // With one bank: 4 · groups consecutive sections (weights above 0 throughout) as a
    // wavefront. Lanes 2p and 2p + 1 of group q hold section first + 4q + p, which at step t
    // takes sample t - (4q + p): it reads what the section before gave at the step before,
    // so the sections of a step are independent and one vector runs four of them. The
    // section's form lets the new input enter only through one multiply-add, which keeps the
    // step-to-step chain short; the groups of a step overlap. The lanes of a section that has
    // no sample at a step (the wave filling and draining) keep their state.
#if defined(__GNUC__)
    template <int groups, bool ramping, bool unitWeights>
    ORVANE_ALWAYS_INLINE void runWave (int first) const noexcept
    {
        using N = Float8::Native;
        using Mask = Float8::Mask;
        constexpr int depth = 4 * groups - 1;   // steps from a sample's entry to its exit

        N x1[groups], x2[groups], d1[groups], d2[groups], out[groups];
        N a1[groups], a2[groups], w[groups], i1[groups], i2[groups], iw[groups], offset[groups];

        // whole vectors at a time: the sections' states four at once, their coefficients
        // four consecutive values each taken twice, once a channel
        const N pairIndex = Float8::pairsOf (pairIndices).v;

        for (int q = 0; q < groups; ++q)
        {
            const auto i = static_cast<std::size_t> (first + 4 * q);
            const auto state = gatherFour (sectionsFrom (i));
            x1[q] = state.x1.v;
            x2[q] = state.x2.v;
            d1[q] = state.d1.v;
            d2[q] = state.d2.v;

            // the coefficients of sample s are the ramp's after s + 1 steps
            offset[q] = pairIndex + Float8::splat (static_cast<float> (4 * q)).v;
            const N steps = ramping ? Float8::splat (1.0f).v - offset[q] : N {};
            i1[q] = Float8::pairsOf (ramp.incA1().data() + i).v;
            i2[q] = Float8::pairsOf (ramp.incA2().data() + i).v;
            iw[q] = Float8::pairsOf (ramp.incMix().data() + i).v;
            a1[q] = Float8::pairsOf (ramp.currentA1().data() + i).v + i1[q] * steps;
            a2[q] = Float8::pairsOf (ramp.currentA2().data() + i).v + i2[q] * steps;
            w[q] = Float8::pairsOf (ramp.currentMix().data() + i).v + iw[q] * steps;
            out[q] = N {};
        }

        const N one = Float8::splat (1.0f).v, zero = N {}, length = Float8::splat (static_cast<float> (n)).v;

        // One step; `masked` where some section has no sample (the wave filling or draining).
        const auto step = [&] (int t, auto masked) ORVANE_INLINE_LAMBDA
        {
            N fresh {};

            if (t < n)
            {
                fresh[6] = h[2 * t];
                fresh[7] = h[2 * t + 1];
            }

            // each section's input: the section before's output of the step before
            N in[groups];
            in[0] = Float8::shiftInPair (out[0], fresh);

            for (int q = 1; q < groups; ++q)
                in[q] = Float8::shiftInPair (out[q], out[q - 1]);

            for (int q = 0; q < groups; ++q)
            {
                const N b = one - a2[q];
                const N rest = zero - b * x2[q] - a2[q] * d2[q] - a1[q] * d1[q];

                // at full weight w · rest and w · b are rest and b exactly
                if constexpr (unitWeights)
                {
                    out[q] = in[q] * (one - b) - rest;
                }
                else
                {
                    const N weightedRest = zero - w[q] * rest;
                    const N k = one - w[q] * b;
                    out[q] = in[q] * k + weightedRest;
                }

                const N d = b * in[q] + rest;

                if constexpr (masked)
                {
                    const N sample = Float8::splat (static_cast<float> (t)).v - offset[q];
                    const Mask has = (sample >= zero) & (sample < length);
                    x2[q] = has ? x1[q] : x2[q];
                    x1[q] = has ? in[q] : x1[q];
                    d2[q] = has ? d1[q] : d2[q];
                    d1[q] = has ? d : d1[q];
                }
                else
                {
                    x2[q] = x1[q];
                    x1[q] = in[q];
                    d2[q] = d1[q];
                    d1[q] = d;
                }

                if constexpr (ramping)
                {
                    a1[q] += i1[q];
                    a2[q] += i2[q];

                    if constexpr (! unitWeights)
                        w[q] += iw[q];
                }
            }

            if (t >= depth)
            {
                h[2 * (t - depth)] = out[groups - 1][6];
                h[2 * (t - depth) + 1] = out[groups - 1][7];
            }
        };

        forEachWavefrontStep (n, depth, step);

        for (int q = 0; q < groups; ++q)
            scatterFour ({ Float8 (x1[q]), Float8 (x2[q]), Float8 (d1[q]), Float8 (d2[q]) },
                         sectionsFrom (static_cast<std::size_t> (first + 4 * q)));
    }

    // four consecutive sections of the one bank
    ORVANE_ALWAYS_INLINE Four sectionsFrom (std::size_t i) const noexcept
    {
        return { &stored (0, i), &stored (0, i + 1), &stored (0, i + 2), &stored (0, i + 3) };
    }

    static constexpr float pairIndices[4] { 0.0f, 1.0f, 2.0f, 3.0f };

#endif

    // Sections of one bank from j on as wavefronts, as many as fit; returns how many ran.
    ORVANE_ALWAYS_INLINE int runWaves ([[maybe_unused]] int j) const noexcept
    {
#if ! defined(__GNUC__)
        return 0;
#else
        // a ramp that ends inside the run holds its end values from there on, which the
        // wave's per-step increments do not; such runs take the pairs
        if (banks != 1 || (remaining > 0 && remaining < n))
            return 0;

        constexpr int wide = 4 * waveGroups;

        // a ramping wave carries its coefficients' increments too: with AVX2's sixteen
        // registers two groups spill less than three
        const bool narrow = remaining > 0 && activeInstructionSet() != InstructionSet::avx512;
        int done = 0;

        const auto wave = [this] (int first, auto groups) ORVANE_INLINE_LAMBDA
        {
            // most sections sit at full weight, moving or not, and skip the weighted mix
            if (wholeThroughout (first, 4 * groups))
            {
                if (remaining > 0)
                    runWave<groups, true, true> (first);
                else
                    runWave<groups, false, true> (first);
            }
            else if (remaining > 0)
            {
                runWave<groups, true, false> (first);
            }
            else
            {
                runWave<groups, false, false> (first);
            }
        };

        while (! narrow && positiveStretch (j + done, wide) == wide)
        {
            wave (j + done, std::integral_constant<int, waveGroups> {});
            done += wide;
        }

        while (positiveStretch (j + done, 8) == 8)
        {
            wave (j + done, std::integral_constant<int, 2> {});
            done += 8;

            if (! narrow)
                break;
        }

        // four left over (36 sections are four waves of eight and four more): one group
        // still fills all eight lanes, where the pairs would leave half of theirs idle
        if (positiveStretch (j + done, 4) == 4)
        {
            wave (j + done, std::integral_constant<int, 1> {});
            done += 4;
        }

        return done;
#endif
    }

    ORVANE_ALWAYS_INLINE void all() const noexcept
    {
        int pending = -1;   // a section waiting for a partner

        for (int j = 0; j < ramp.activeCount(); ++j)
        {
            if (! positiveThroughout (j))
            {
                if (pending >= 0)
                    runSingle (pending);

                pending = -1;

                // a weight that is 0 at both ends of the run is 0 throughout: nothing to do
                if (weightAt (j, 1) > 0.0f || weightAt (j, n) > 0.0f)
                    runChecked (j);

                continue;
            }

            if (pending < 0)
            {
                if (const int waved = runWaves (j); waved > 0)
                {
                    j += waved - 1;
                    continue;
                }

                pending = j;
                continue;
            }

            runTwo (pending);
            pending = -1;
        }

        if (pending >= 0)
            runSingle (pending);
    }
};

template <std::size_t banks>
ORVANE_ALWAYS_INLINE void AllpassBank::runBanks (const std::array<AllpassBank*, banks>& bank, float* h, int n,
                                                const SectionRamp& ramp) noexcept
{
    if (n > 0)
        Run<banks> { bank, h, n, ramp }.all();
}

void AllpassBank::processRun (float* interleaved, int n, const SectionRamp& ramp) noexcept
{
    runOnTarget<&AllpassBank::runBanks<1>> (std::array<AllpassBank*, 1> { this }, interleaved, n, ramp);
}

void AllpassBank::processRuns (AllpassBank& first, AllpassBank& second, float* quad, int n, const SectionRamp& ramp) noexcept
{
    runOnTarget<&AllpassBank::runBanks<2>> (std::array<AllpassBank*, 2> { &first, &second }, quad, n, ramp);
}

void AllpassBank::processRuns (const std::array<AllpassBank*, 4>& banks, float* lanes, int n, const SectionRamp& ramp) noexcept
{
    runOnTarget<&AllpassBank::runBanks<4>> (banks, lanes, n, ramp);
}
} // namespace orvane
