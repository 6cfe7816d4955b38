#include "dsp/StaggeredBanks.h"

#include "dsp/Float8.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"
#include "dsp/LaneMath.h"

#include <algorithm>
#include <array>

namespace orvane
{
void StaggeredBanks::begin (const std::array<AllpassBank*, maxBanks>& b, int n, int numSamples, const SectionRamp& ramp) noexcept
{
    banks = b;
    numBanks = n;
    count = ramp.activeCount();
    samples = std::min (numSamples, maxSamples);
    runOnTarget<&StaggeredBanks::beginBody> (this, samples, ramp);
}

namespace
{
// One coefficient's sequence, as SectionRamp's value after a number of steps: the ramp's
// end from its last step on, before it start plus increment times steps. The samples' values
// are worked out once, in a loop that vectorises, and then laid out latest first and each
// twice, the last and the first held through the padding after and before them.
ORVANE_ALWAYS_INLINE void fillSequence (float* sequence, int n, int padding, int remaining, float start, float increment,
                                        float target) noexcept
{
    const float end = remaining > 0 ? target : start;
    std::array<float, StaggeredBanks::maxSamples> values;

    for (int i = 0; i < n; ++i)
    {
        const int steps = i + 1;
        values[static_cast<std::size_t> (i)] = steps >= remaining ? end : start + increment * static_cast<float> (steps);
    }

    const auto hold = [&sequence] (float v)
    {
        sequence[0] = sequence[1] = v;
        sequence += 2;
    };

    for (int k = 0; k < padding; ++k)
        hold (values[static_cast<std::size_t> (n - 1)]);

    for (int i = n - 1; i >= 0; --i)
        hold (values[static_cast<std::size_t> (i)]);

    for (int k = 0; k < padding; ++k)
        hold (values[0]);
}
} // namespace

void StaggeredBanks::beginBody (int n, const SectionRamp& ramp) noexcept
{
    const int remaining = ramp.remainingSteps();

    for (int j = 0; j < count; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        positiveThroughout[i] = ramp.mixAfter (j, 1) > 0.0f && ramp.mixAfter (j, n) > 0.0f;

        auto& c = coefficients[i];
        fillSequence (c.a1.data(), n, padding, remaining, ramp.currentA1()[i], ramp.incA1()[i], ramp.targetA1()[i]);
        fillSequence (c.a2.data(), n, padding, remaining, ramp.currentA2()[i], ramp.incA2()[i], ramp.targetA2()[i]);
        fillSequence (c.w.data(), n, padding, remaining, ramp.currentMix()[i], ramp.incMix()[i], ramp.targetMix()[i]);

        auto& s = sections[i];

        for (int k = 0; k < maxBanks; ++k)
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto lane = static_cast<std::size_t> (2 * k + ch);
                const auto c0 = static_cast<std::size_t> (ch);

                if (k < numBanks)
                {
                    const auto& st = banks[static_cast<std::size_t> (k)]->states[i];
                    s.x1[lane] = st.x[c0];
                    s.x2[lane] = st.x[c0 + 2];
                    s.d1[lane] = st.d[c0];
                    s.d2[lane] = st.d[c0 + 2];
                }
                else
                {
                    s.x1[lane] = s.x2[lane] = s.d1[lane] = s.d2[lane] = 0.0f;
                }
            }
    }
}

void StaggeredBanks::end() noexcept
{
    for (int j = 0; j < count; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        const auto& s = sections[i];

        for (int k = 0; k < numBanks; ++k)
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto lane = static_cast<std::size_t> (2 * k + ch);
                const auto c0 = static_cast<std::size_t> (ch);
                auto& st = banks[static_cast<std::size_t> (k)]->states[i];
                st.x[c0] = s.x1[lane];
                st.x[c0 + 2] = s.x2[lane];
                st.d[c0] = s.d1[lane];
                st.d[c0 + 2] = s.d2[lane];
            }
    }
}

void StaggeredBanks::step (float* h, int step, int first, int last) noexcept
{
    runOnTarget<&StaggeredBanks::stepBody> (this, h, step, first, last);
}

// The sample-by-sample section of AllpassBank in every lane at once. A lane whose bank does
// not run, or whose section's weight is 0 at its sample, takes weight 0, which passes its
// input through unchanged, and keeps its state.
void StaggeredBanks::stepBody (float* h, int step, int first, int last) noexcept
{
    Lanes running {};

    for (int k = first; k <= last; ++k)
        running[static_cast<std::size_t> (2 * k)] = running[static_cast<std::size_t> (2 * k + 1)] = 1.0f;

    // lanes past the last bank are never handed back, so only the banks' own lanes count
    const bool allRun = first == 0 && last == numBanks - 1;
    const Float8 run = Float8::load (running.data());
    const Float8 zero {}, one = Float8::splat (1.0f);
    const auto at = static_cast<std::size_t> (2 * (padding + samples - 1 - step));
    Float8 x = Float8::load (h);

    for (int j = 0; j < count; ++j)
    {
        const auto i = static_cast<std::size_t> (j);
        const auto& c = coefficients[i];
        auto& s = sections[i];
        const Float8 a1 = Float8::load (c.a1.data() + at), a2 = Float8::load (c.a2.data() + at);
        Float8 w = Float8::load (c.w.data() + at) * run;
        const bool plain = positiveThroughout[i];

        if (! plain)
        {
            Lanes weights;
            w.store (weights.data());

            for (auto& v : weights)
                v = v > 0.0f ? v : 0.0f;

            w = Float8::load (weights.data());
        }

        const Float8 x1 = Float8::load (s.x1.data()), x2 = Float8::load (s.x2.data());
        const Float8 d1 = Float8::load (s.d1.data()), d2 = Float8::load (s.d2.data());
        const Float8 b = one - a2;

        // everything but the new input first, then the input through one multiply-add, as the
        // bank's own sample form does
        const Float8 rest = zero - b * x2 - a2 * d2 - a1 * d1;
        const Float8 weightedRest = zero - w * rest;
        const Float8 out = x * (one - w * b) + weightedRest;
        const Float8 dn = b * x + rest;

        if (allRun && plain)
        {
            x.store (s.x1.data());
            x1.store (s.x2.data());
            dn.store (s.d1.data());
            d1.store (s.d2.data());
        }
        else
        {
#if ORVANE_HAS_VECTOR_LANES
            // lanes at weight 0 keep their state: selected whole, as a per-lane branch would
            // make every fill and drain step of the wavefront scalar
            using lanes::FloatLanes;
            const auto moves = FloatLanes (w.v) > 0.0f;
            lanes::select (moves, FloatLanes (x1.v), FloatLanes (x2.v)).store (s.x2.data());
            lanes::select (moves, FloatLanes (x.v), FloatLanes (x1.v)).store (s.x1.data());
            lanes::select (moves, FloatLanes (d1.v), FloatLanes (d2.v)).store (s.d2.data());
            lanes::select (moves, FloatLanes (dn.v), FloatLanes (d1.v)).store (s.d1.data());
#else
            Lanes weights, input, newD;
            w.store (weights.data());
            x.store (input.data());
            dn.store (newD.data());

            for (std::size_t l = 0; l < weights.size(); ++l)
            {
                if (! (weights[l] > 0.0f))
                    continue;

                s.x2[l] = s.x1[l];
                s.x1[l] = input[l];
                s.d2[l] = s.d1[l];
                s.d1[l] = newD[l];
            }
#endif
        }

        x = out;
    }

    x.store (h);
}
} // namespace orvane
