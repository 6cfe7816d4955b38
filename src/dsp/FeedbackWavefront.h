#pragma once

#include "dsp/ChainStage.h"
#include "dsp/FeedbackEvaluation.h"
#include "dsp/ForceInline.h"
#include "dsp/LaneMath.h"

#include <algorithm>
#include <array>

// The per-sample end of a feedback run with every stage's left and right in one vector of
// eight lanes. Stage k takes sample step − k: its sample follows its own sample before (whose
// dry tap it feeds back) and the stage before's same sample (its input) by one step each, so
// a step is the same few operations in every lane, and the stages' serial chains overlap.
// In a run the dry tap sits at zero delay: it is the line's input itself, and as nothing in
// the run reads the line, the line is written once the run is through.
namespace orvane
{
#if ORVANE_HAS_VECTOR_LANES
struct FeedbackWavefront
{
    static constexpr int maxStages = FeedbackLanes::maxStages;
    static constexpr int numLanes = FeedbackLanes::numLanes;
    static constexpr int maxRun = ChainStage::maxRun;

    struct Run
    {
        std::array<ChainStage*, maxStages> stages {};
        int active = 1;
        int count = 0;
        float* left = nullptr;   // the run's input, which the chain's output replaces
        float* right = nullptr;
        const StageControls* controls = nullptr;
        const std::array<float, numMatrixSlots>* slotValues = nullptr;
        const ChainStage::SlotRuns* wetSlotValues = nullptr;   // each wet-tap slot's values over the run
        const MatrixBlock* matrix = nullptr;
        const StageBlock* block = nullptr;
        float stageLimit = 0.0f;
    };

    // After each stage's beginRunWithFeedback, without its wet-tap slots' values: the wavefront
    // sums the wet-tap slots itself, every stage at once. `dryTaps` holds each lane's dry tap of
    // the sample before the run. The stages' endRunWithFeedback follows.
    static void run (const Run&, FeedbackLanes&, const FeedbackLanes::Lanes& dryTaps) noexcept;

private:
    using FloatLanes = lanes::FloatLanes;
    using IntLanes = lanes::IntLanes;
    using MaskLanes = lanes::MaskLanes;

    // A value of each sample at [lead + i], with room before and after for the lanes of
    // stages not yet at their first sample or past their last.
    static constexpr int lead = maxStages - 1;
    using PerSample = std::array<float, maxRun + 2 * lead>;
    using Rows = std::array<std::array<float, numLanes>, maxRun + maxStages - 1>;

    // each stage's lanes of a per-sample value at step t: stage k's sample t − k
    static ORVANE_ALWAYS_INLINE FloatLanes perStage (const PerSample& q, int t) noexcept
    {
        const float* p = q.data() + t;
        return FloatLanes (FloatLanes::Native { p[3], p[3], p[2], p[2], p[1], p[1], p[0], p[0] });
    }

    // each lane's value at its stage's sample at[k]: valueAt (lane, sample)
    template <typename ValueAt>
    static ORVANE_ALWAYS_INLINE FloatLanes atStageSamples (ValueAt&& valueAt, const std::array<int, maxStages>& at) noexcept
    {
        FloatLanes::Native v;

        for (int lane = 0; lane < numLanes; ++lane)
            v[lane] = valueAt (lane, at[static_cast<std::size_t> (lane / 2)]);

        return FloatLanes (v);
    }

    // the room either side holds 0, not whatever the stack held: a lane there is never kept,
    // but its values are read all the same
    template <typename Value>
    static void fillPerSample (PerSample& q, int n, Value&& value) noexcept
    {
        std::fill_n (q.begin(), lead, 0.0f);
        std::fill_n (q.begin() + lead + n, lead, 0.0f);

        for (int i = 0; i < n; ++i)
            q[static_cast<std::size_t> (lead + i)] = value (i);
    }

    static ORVANE_ALWAYS_INLINE FloatLanes mixed (FloatLanes out, FloatLanes dry, bool stereoDelay, FloatLanes lr,
                                                  FloatLanes ms) noexcept;
};

// The stage's output mix (ChainStage::mixOutput) on every lane: with a stereo delay amount a
// lane's sum needs its pair's other channel, one swap of the pairs away.
ORVANE_ALWAYS_INLINE lanes::FloatLanes FeedbackWavefront::mixed (FloatLanes out, FloatLanes dry, bool stereoDelay,
                                                                 FloatLanes lr, FloatLanes ms) noexcept
{
    const auto plain = (out + dry) * 0.5f;

    if (! stereoDelay)
        return plain;

    const IntLanes leftLane { IntLanes::Native { -1, 0, -1, 0, -1, 0, -1, 0 } };
    const FloatLanes leftSign { FloatLanes::Native { 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f } };
    const auto signedLR = lr * leftSign;
    const auto own = (1.0f + signedLR) * 0.5f * out + (1.0f - signedLR) * 0.5f * dry;   // l on the left lane, r on the right
    const auto other = lanes::pairsSwapped (own);
    const auto mid = (own + other) * 0.5f;
    const auto difference = own - other;
    const auto leftMinusRight = lanes::select (leftLane, difference, lanes::pairsSwapped (difference));
    const auto side = ((dry + lanes::pairsSwapped (dry)) * 0.5f - (out + lanes::pairsSwapped (out)) * 0.5f) * (ms * 0.5f)
                      + leftMinusRight * 0.5f;
    const auto still = (lanes::absOf (lr) <= 0.0f) & (lanes::absOf (ms) <= 0.0f);
    return lanes::select (still, plain, lanes::select (leftLane, mid + side, mid - side));
}

inline void FeedbackWavefront::run (const Run& r, FeedbackLanes& feedbackLanes, const FeedbackLanes::Lanes& dryTaps) noexcept
{
    const int n = r.count, active = r.active;
    const auto& m = *r.matrix;

    const auto* c = r.controls;
    PerSample gate, delayLR, delayMS;
    fillPerSample (gate, n, [c] (int i) { return c[i].gate; });
    fillPerSample (delayLR, n, [c] (int i) { return c[i].delayLR; });
    fillPerSample (delayMS, n, [c] (int i) { return c[i].delayMS; });

    std::array<PerSample, numMatrixSlots> values;

    for (int j = 0; j < m.numDryTapFeedback; ++j)
    {
        const auto position = static_cast<std::size_t> (m.dryTapFeedback[static_cast<std::size_t> (j)]);
        fillPerSample (values[static_cast<std::size_t> (j)], n, [&r, position] (int i) { return r.slotValues[i][position]; });
    }

    // counted rather than stopped at the first, so that the loop needs no branch
    int stereoSamples = 0;

    for (int i = 0; i < n; ++i)
        stereoSamples += delayLR[static_cast<std::size_t> (lead + i)] != 0.0f || delayMS[static_cast<std::size_t> (lead + i)] != 0.0f ? 1 : 0;

    const bool stereoDelay = r.block->stereo && stereoSamples > 0;

    // the lanes of stages that do not run read the first stage's runs, and are never kept
    const auto stageOf = [active] (int lane) { return lane / 2 < active ? lane / 2 : 0; };
    std::array<const float*, numLanes> outputs;

    for (int lane = 0; lane < numLanes; ++lane)
        outputs[static_cast<std::size_t> (lane)] = r.stages[static_cast<std::size_t> (stageOf (lane))]->outputTapRun (lane % 2);

    const IntLanes stageOfLane { IntLanes::Native { 0, 0, 1, 1, 2, 2, 3, 3 } };
    const auto laterStage = IntLanes (0) < stageOfLane;
    const auto running = stageOfLane < IntLanes (active);

    static_assert (maxRun <= FeedbackLanes::maxRunSums);
    std::array<float, numLanes * maxRun> wetSums;
    feedbackLanes.sumRuns (
        m, m.wetTapFeedback.data(), m.numWetTapFeedback, n,
        [&r, &stageOf] (int tap, int lane) { return r.stages[static_cast<std::size_t> (stageOf (lane))]->tapRunOf (tap, lane % 2); },
        [&r] (std::size_t position) { return (*r.wetSlotValues)[position].data(); }, running, wetSums.data());
    const auto limit = FloatLanes (r.stageLimit);
    const int lastLane = 2 * (active - 1);

    auto dry = FloatLanes::load (dryTaps.data());
    FloatLanes output;
    Rows rows;

    // each lane's sample at the step, and the lanes' bounds: carried from step to step, as a
    // vector made from a scalar afresh every step costs eight inserts on AVX2
    auto sample = IntLanes (0) - stageOfLane;
    const auto beforeFirst = IntLanes (-1), pastLast = IntLanes (n);

    // the run's steps, each with `evaluate` for the feedback of its dry-tap slots
    const auto steps = [&] (auto&& evaluate) ORVANE_INLINE_LAMBDA
    {
        for (int t = 0; t < n + active - 1; ++t)
        {
            std::array<int, maxStages> at;

            for (int k = 0; k < maxStages; ++k)
                at[static_cast<std::size_t> (k)] = std::clamp (t - k, 0, n - 1);

            const MaskLanes keep = running & (beforeFirst < sample) & (sample < pastLast);
            sample = sample + IntLanes (1);

            // stage k's input is stage k − 1's output of the step before, clamped
            auto x = lanes::pairsShiftedUp (output, t < n ? r.left[t] : 0.0f, t < n ? r.right[t] : 0.0f);
            x = lanes::select (laterStage, lanes::minOf (lanes::maxOf (x, -limit), limit), x);

            // the line's input, a lane that came out non-finite as 0
            const auto input = evaluate (
                [&dry] (int) { return dry; },
                [&values, t] (int j, std::size_t) { return perStage (values[static_cast<std::size_t> (j)], t); },
                atStageSamples ([&wetSums] (int lane, int i) { return wetSums[static_cast<std::size_t> (numLanes * i + lane)]; }, at),
                perStage (gate, t), keep, x);

            dry = lanes::select (keep, input, dry);
            input.store (rows[static_cast<std::size_t> (t)].data());
            const auto outputTaps = atStageSamples ([&outputs] (int lane, int i) { return outputs[static_cast<std::size_t> (lane)][i]; }, at);
            output = mixed (outputTaps, input, stereoDelay, perStage (delayLR, t), perStage (delayMS, t));

            if (t >= active - 1)
            {
                r.left[t - (active - 1)] = output.v[lastLane];
                r.right[t - (active - 1)] = output.v[lastLane + 1];
            }
        }
    };

    // A list of one dry-tap slot, the usual case, has the steps compiled for its clipper: with
    // the slots' loop and its choice of clipper in each step, AVX2's sixteen registers spill.
    const float dcPole = r.block->dcPole;
    const int single = m.numDryTapFeedback == 1 ? m.dryTapFeedback[0] : -1;

    const auto stepsWith = [&] (auto type) ORVANE_INLINE_LAMBDA
    {
        steps ([&] (auto&& tapOf, auto&& valueOf, FloatLanes base, FloatLanes g, MaskLanes keep, FloatLanes onto)
                   ORVANE_INLINE_LAMBDA
               {
                   return feedbackLanes.evaluateOneLanes<decltype (type)::value> (m, single, tapOf, valueOf, base, g, keep,
                                                                                  dcPole, onto);
               });
    };

    using Type = ClipperType;

    if (single < 0)
        steps ([&] (auto&& tapOf, auto&& valueOf, FloatLanes base, FloatLanes g, MaskLanes keep, FloatLanes onto)
                   ORVANE_INLINE_LAMBDA
               {
                   return feedbackLanes.evaluateLanes (m, m.dryTapFeedback.data(), m.numDryTapFeedback, tapOf, valueOf,
                                                       base, g, keep, dcPole, onto);
               });
    else
        switch (m.sampleSlots[static_cast<std::size_t> (single)].clipper)
        {
            case Type::none:     stepsWith (std::integral_constant<Type, Type::none> {}); break;
            case Type::foldback: stepsWith (std::integral_constant<Type, Type::foldback> {}); break;
            case Type::hardClip: stepsWith (std::integral_constant<Type, Type::hardClip> {}); break;
            case Type::saturate: stepsWith (std::integral_constant<Type, Type::saturate> {}); break;
            case Type::tube:     stepsWith (std::integral_constant<Type, Type::tube> {}); break;
        }

    for (int k = 0; k < active; ++k)
    {
        std::array<float, maxRun> left, right;

        for (int i = 0; i < n; ++i)
        {
            const auto& row = rows[static_cast<std::size_t> (i + k)];
            left[static_cast<std::size_t> (i)] = row[static_cast<std::size_t> (2 * k)];
            right[static_cast<std::size_t> (i)] = row[static_cast<std::size_t> (2 * k + 1)];
        }

        r.stages[static_cast<std::size_t> (k)]->writeDryRun (left.data(), right.data(), n);
    }
}
#endif
} // namespace orvane
