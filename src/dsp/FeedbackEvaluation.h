#pragma once

#include "dsp/FastMath.h"
#include "dsp/FeedbackLanes.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// FeedbackLanes::evaluateInPlace, for the per-target bodies that evaluate a sample's feedback
// step after step: taken into them, the evaluation needs no dispatch, and the lanes it reads
// stay in the caller's registers rather than going out to memory and back every sample.
namespace orvane
{
namespace feedbackdetail
{
using Lanes = FeedbackLanes::Lanes;
using Memories = std::array<clippers::Memory, FeedbackLanes::numLanes>;
constexpr int numLanes = FeedbackLanes::numLanes;

// one unsigned comparison for both bounds: a branch here would keep the lane loops scalar
ORVANE_ALWAYS_INLINE bool kept (int lane, const FeedbackLanes::Inputs& in) noexcept
{
    return static_cast<unsigned> (lane - in.beginLane) < static_cast<unsigned> (in.endLane - in.beginLane);
}

#if ORVANE_HAS_VECTOR_LANES
// All eight lanes in one vector each. Left to the compiler, the clipper and tanh formulas of
// this one sample came out partly scalar: a per-sample call cannot spread their cost over a
// run the way the run-wise clippers' loops do.
using lanes::FloatLanes;
using lanes::IntLanes;
using lanes::MaskLanes;

static_assert (sizeof (Memories) == sizeof (FloatLanes) && sizeof (Lanes) == sizeof (FloatLanes));
static_assert (std::is_trivially_copyable_v<clippers::Memory>);

ORVANE_ALWAYS_INLINE FloatLanes loadLanes (const Lanes& x) noexcept { return FloatLanes::load (x.data()); }

ORVANE_ALWAYS_INLINE MaskLanes keptLanes (const FeedbackLanes::Inputs& in) noexcept
{
    IntLanes::Native m;

    for (int l = 0; l < numLanes; ++l)
        m[l] = kept (l, in) ? -1 : 0;

    return IntLanes (m);
}

// Whether both inputs of every lane lie within the threshold, where the piecewise-linear
// curves are the identity and their mean is the inputs' middle: a signal below the
// threshold then skips the fold's corners and periods, the heaviest part of a sample.
ORVANE_ALWAYS_INLINE bool withinThreshold (FloatLanes x1, FloatLanes x, float t) noexcept
{
    return lanes::allOf ((lanes::absOf (x1) <= t) & (lanes::absOf (x) <= t)) && t > clippers::thresholdFloor;
}

// The slot's mean times `scale`, added to `sum`. Within the threshold the mean is the middle
// of the inputs, and its half goes into the scale, which waits for nothing: from the new input
// the sample's chain is then an add and a multiply-add.
template <ClipperType type>
ORVANE_ALWAYS_INLINE void addMean (FloatLanes x1, FloatLanes x, float t, FloatLanes scale, FloatLanes& sum) noexcept
{
    constexpr bool linearInside = type == ClipperType::foldback || type == ClipperType::hardClip;

    if (linearInside && withinThreshold (x1, x, t))
        sum += (x + x1) * (0.5f * scale);
    else
        sum += clippers::meanOf<type> (x1, x, FloatLanes (t)) * scale;
}

template <ClipperType type>
ORVANE_ALWAYS_INLINE void addClipped (FloatLanes x, Memories& memory, float t, float makeUp, FloatLanes value,
                                      MaskLanes keep, FloatLanes& sum) noexcept
{
    // a memory is a trivially copyable float, eight of them one vector
    FloatLanes x1;
    std::memcpy (&x1.v, static_cast<const void*> (memory.data()), sizeof (x1.v));
    addMean<type> (x1, x, t, value * makeUp, sum);
    const auto next = lanes::select (keep, clippers::finiteOrZero (x), x1);
    std::memcpy (static_cast<void*> (memory.data()), &next.v, sizeof (next.v));
}

// One slot's part of a sample's sum, its clipper known where it is compiled; a slot without
// one has no memory to keep.
template <ClipperType type>
ORVANE_ALWAYS_INLINE void addSlot (const SampleSlot& e, FloatLanes x, FloatLanes v, MaskLanes keep, Memories& memory,
                                   FloatLanes& sum) noexcept
{
    if constexpr (type == ClipperType::none)
        sum += x * v;
    else
        addClipped<type> (x, memory, e.threshold, e.makeUp, v, keep, sum);
}

// Each slot's tap as tapOf (tap) and its value as valueOf (j, position), for the j-th of the
// positions: evaluateInPlace reads them from its Inputs, the feedback wavefront from lanes it
// already holds.
template <typename TapOf, typename ValueOf>
ORVANE_ALWAYS_INLINE void addSlots (const MatrixBlock& m, const int* positions, int count, TapOf&& tapOf,
                                    ValueOf&& valueOf, MaskLanes keep, std::array<Memories, numMatrixSlots>& memories,
                                    FloatLanes& sum) noexcept
{
    for (int j = 0; j < count; ++j)
    {
        const auto k = static_cast<std::size_t> (positions[j]);
        const auto& e = m.sampleSlots[k];
        const FloatLanes x = tapOf (e.tap);
        const FloatLanes v = valueOf (j, k);
        auto& memory = memories[k];

        switch (e.clipper)
        {
            case ClipperType::none:     addSlot<ClipperType::none> (e, x, v, keep, memory, sum); break;
            case ClipperType::foldback: addSlot<ClipperType::foldback> (e, x, v, keep, memory, sum); break;
            case ClipperType::hardClip: addSlot<ClipperType::hardClip> (e, x, v, keep, memory, sum); break;
            case ClipperType::saturate: addSlot<ClipperType::saturate> (e, x, v, keep, memory, sum); break;
            case ClipperType::tube:     addSlot<ClipperType::tube> (e, x, v, keep, memory, sum); break;
        }
    }
}

// A tap's run in rows, lane l of sample i at rows[numLanes * i + l] from each lane's own run:
// eight samples of the eight lanes at a time through one transposition rather than a lane at
// a time.
template <typename RunOf>
ORVANE_ALWAYS_INLINE void tapRows (RunOf&& runOf, int tap, int n, float* rows) noexcept
{
    std::array<const float*, numLanes> run;

    for (int l = 0; l < numLanes; ++l)
        run[static_cast<std::size_t> (l)] = runOf (tap, l);

    int i = 0;

    for (; i + numLanes <= n; i += numLanes)
    {
        FloatLanes block[numLanes];

        for (int l = 0; l < numLanes; ++l)
            block[l] = FloatLanes::load (run[static_cast<std::size_t> (l)] + i);

        lanes::transpose (block);

        for (int k = 0; k < numLanes; ++k)
            block[k].store (rows + numLanes * (i + k));
    }

    for (; i < n; ++i)
        for (int l = 0; l < numLanes; ++l)
            rows[numLanes * i + l] = run[static_cast<std::size_t> (l)][i];
}

// One slot's contribution to a run's sums, from its tap's rows and its clipper's memory x1;
// hands back the clipper's memory after the run. A sample's mean waits only on its own input
// and the one before, so with `pairs` two samples take sixteen lanes at once, which halves
// the slot's work where the registers are that wide. (Where they are not, the compiler splits
// the selects of sixteen lanes lane by lane.) As in the stages' own run-wise slots
// (clippers::processRun), the means take no middle's shortcut.
template <ClipperType type, bool pairs>
ORVANE_ALWAYS_INLINE FloatLanes addRun (const float* rows, const float* values, int n, FloatLanes x1, float t,
                                        float makeUp, float* sums) noexcept
{
    using Pair = lanes::FloatLanesOf<2 * numLanes>;

    // the sums of sample `at` (or of `at` and the next) from the earlier inputs, the inputs and
    // the values
    const auto add = [&] (auto before, auto x, auto v, int at)
    {
        using T = decltype (x);
        auto sum = T::load (sums + numLanes * at);

        if constexpr (type == ClipperType::none)
            sum += x * v;
        else
            sum += clippers::meanOf<type> (before, x, T (t)) * makeUp * v;

        sum.store (sums + numLanes * at);
    };

    int i = 0;

    for (; pairs && i + 2 <= n; i += 2)
    {
        const auto before = i == 0 ? lanes::joined (x1, clippers::finiteOrZero (FloatLanes::load (rows)))
                                   : clippers::finiteOrZero (Pair::load (rows + numLanes * (i - 1)));
        add (before, Pair::load (rows + numLanes * i), lanes::joined (FloatLanes (values[i]), FloatLanes (values[i + 1])), i);
    }

    for (; i < n; ++i)
        add (i == 0 ? x1 : clippers::finiteOrZero (FloatLanes::load (rows + numLanes * (i - 1))),
             FloatLanes::load (rows + numLanes * i), FloatLanes (values[i]), i);

    return n > 0 ? clippers::finiteOrZero (FloatLanes::load (rows + numLanes * (n - 1))) : x1;
}

// addRun for the slot's clipper; a slot without one keeps its memory as it is
template <bool pairs>
ORVANE_ALWAYS_INLINE FloatLanes addRunOf (const SampleSlot& e, const float* rows, const float* values, int n, FloatLanes x1,
                                          float* sums) noexcept
{
    switch (e.clipper)
    {
        case ClipperType::none:     addRun<ClipperType::none, pairs> (rows, values, n, x1, e.threshold, e.makeUp, sums); break;
        case ClipperType::foldback: return addRun<ClipperType::foldback, pairs> (rows, values, n, x1, e.threshold, e.makeUp, sums);
        case ClipperType::hardClip: return addRun<ClipperType::hardClip, pairs> (rows, values, n, x1, e.threshold, e.makeUp, sums);
        case ClipperType::saturate: return addRun<ClipperType::saturate, pairs> (rows, values, n, x1, e.threshold, e.makeUp, sums);
        case ClipperType::tube:     return addRun<ClipperType::tube, pairs> (rows, values, n, x1, e.threshold, e.makeUp, sums);
    }

    return x1;
}

// tanh and the DC blocker of a sum: the kept lanes' blocker state moves on, a lane whose
// output is not finite starting again from 0. The blocker's part that does not wait for tanh is
// formed first, so that after tanh the sample's chain is one multiply-add.
struct Blocked
{
    FloatLanes tanh, held;   // the blocker's output is tanh + held
    MaskLanes finite;        // whether that output is finite
};

ORVANE_ALWAYS_INLINE Blocked blocked (FloatLanes sum, MaskLanes keep, float dcPole, Lanes& dcX1, Lanes& dcY1) noexcept
{
    const auto zero = FloatLanes (0.0f);
    const auto x1 = loadLanes (dcX1), y1 = loadLanes (dcY1);
    const auto held = dcPole * y1 - x1;
    const auto f = fastmath::tanhOf (sum);
    const auto y = f + held;
    const auto finite = lanes::absOf (y) <= FLT_MAX;
    lanes::select (keep, lanes::select (finite, f, zero), x1).store (dcX1.data());
    lanes::select (keep, lanes::select (finite, y, zero), y1).store (dcY1.data());
    return { f, held, finite };
}

// tanh, the DC blocker and the gate, added to `onto`; a non-finite sum resets the DC blocker
// and adds nothing for the sample.
ORVANE_ALWAYS_INLINE FloatLanes blockAndGate (FloatLanes sum, FloatLanes gate, MaskLanes keep, float dcPole, Lanes& dcX1,
                                              Lanes& dcY1, FloatLanes onto) noexcept
{
    const auto b = blocked (sum, keep, dcPole, dcX1, dcY1);
    const auto added = b.tanh * gate + (b.held * gate + onto);

    // as in finiteBlockAndGate below: the select only where a lane needs it
    if (lanes::allOf (b.finite))
        return added;

    return lanes::select (b.finite, added, onto);
}

// blockAndGate with a non-finite result as 0. Where every lane's blocker output and result are
// finite, as on every sample of a signal that is not broken, both checks hand the result on as
// it is: a branch the processor predicts then keeps their selects off the chain from sample
// to sample, which they lengthen by about a fifth.
ORVANE_ALWAYS_INLINE FloatLanes finiteBlockAndGate (FloatLanes sum, FloatLanes gate, MaskLanes keep, float dcPole,
                                                    Lanes& dcX1, Lanes& dcY1, FloatLanes onto) noexcept
{
    const auto b = blocked (sum, keep, dcPole, dcX1, dcY1);
    const auto added = b.tanh * gate + (b.held * gate + onto);

    if (lanes::allOf (b.finite & (lanes::absOf (added) <= FLT_MAX)))
        return added;

    return clippers::finiteOrZero (lanes::select (b.finite, added, onto));
}
#else
template <ClipperType type>
ORVANE_ALWAYS_INLINE void addClipped (const Lanes& x, Memories& memory, float t, float makeUp, const Lanes& value,
                                      const FeedbackLanes::Inputs& in, Lanes& sum) noexcept
{
    for (int l = 0; l < numLanes; ++l)
    {
        const auto i = static_cast<std::size_t> (l);
        sum[i] += clippers::meanOf<type> (memory[i].input, x[i], t) * makeUp * value[i];
        memory[i].input = kept (l, in) ? clippers::finiteOrZero (x[i]) : memory[i].input;
    }
}

ORVANE_ALWAYS_INLINE void addSlots (const MatrixBlock& m, const int* positions, int count, const FeedbackLanes::Inputs& in,
                                    std::array<Memories, numMatrixSlots>& memories, Lanes& sum) noexcept
{
    for (int j = 0; j < count; ++j)
    {
        const auto k = static_cast<std::size_t> (positions[j]);
        const auto& e = m.sampleSlots[k];
        const auto& x = in.taps[static_cast<std::size_t> (e.tap)];
        auto& memory = memories[k];
        Lanes v;

        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = in.slotValues[i / 2][k];

        switch (e.clipper)
        {
            case ClipperType::none:
                for (std::size_t i = 0; i < x.size(); ++i)
                    sum[i] += x[i] * v[i];
                break;
            case ClipperType::foldback: addClipped<ClipperType::foldback> (x, memory, e.threshold, e.makeUp, v, in, sum); break;
            case ClipperType::hardClip: addClipped<ClipperType::hardClip> (x, memory, e.threshold, e.makeUp, v, in, sum); break;
            case ClipperType::saturate: addClipped<ClipperType::saturate> (x, memory, e.threshold, e.makeUp, v, in, sum); break;
            case ClipperType::tube:     addClipped<ClipperType::tube> (x, memory, e.threshold, e.makeUp, v, in, sum); break;
        }
    }
}
#endif
} // namespace feedbackdetail

ORVANE_ALWAYS_INLINE void FeedbackLanes::evaluateInPlace (const MatrixBlock& m, const int* first, int numFirst,
                                                          const int* second, int numSecond, const Inputs& in,
                                                          float dcPole, Lanes& feedback) noexcept
{
    using namespace feedbackdetail;
#if ORVANE_HAS_VECTOR_LANES
    const auto keep = keptLanes (in);
    const auto tapOf = [&in] (int tap) { return loadLanes (in.taps[static_cast<std::size_t> (tap)]); };
    const auto valueOf = [&in] (int, std::size_t k)
    {
        FloatLanes v;

        for (std::size_t i = 0; i < numLanes; ++i)
            v.v[i] = in.slotValues[i / 2][k];

        return v;
    };

    auto sum = loadLanes (in.base);
    addSlots (m, first, numFirst, tapOf, valueOf, keep, memories, sum);
    addSlots (m, second, numSecond, tapOf, valueOf, keep, memories, sum);
    blockAndGate (sum, loadLanes (in.gate), keep, dcPole, dcX1, dcY1, FloatLanes (0.0f)).store (feedback.data());
#else
    Lanes sum = in.base;
    addSlots (m, first, numFirst, in, memories, sum);
    addSlots (m, second, numSecond, in, memories, sum);

    // a non-finite sum resets the DC blocker and feeds back nothing for the sample
    for (int l = 0; l < numLanes; ++l)
    {
        const auto i = static_cast<std::size_t> (l);
        const float f = fastmath::tanh (sum[i]);
        const float y = dcPole * dcY1[i] + (f - dcX1[i]);
        const bool finite = std::abs (y) <= FLT_MAX;
        const bool keep = kept (l, in);
        dcX1[i] = keep ? (finite ? f : 0.0f) : dcX1[i];
        dcY1[i] = keep ? (finite ? y : 0.0f) : dcY1[i];
        feedback[i] = (finite ? y : 0.0f) * in.gate[i];
    }
#endif
}

#if ORVANE_HAS_VECTOR_LANES
template <typename TapOf, typename ValueOf>
ORVANE_ALWAYS_INLINE lanes::FloatLanes FeedbackLanes::evaluateLanes (const MatrixBlock& m, const int* positions, int count,
                                                                     TapOf&& tapOf, ValueOf&& valueOf,
                                                                     lanes::FloatLanes base, lanes::FloatLanes gate,
                                                                     lanes::MaskLanes keep, float dcPole,
                                                                     lanes::FloatLanes onto) noexcept
{
    using namespace feedbackdetail;
    addSlots (m, positions, count, tapOf, valueOf, keep, memories, base);
    return finiteBlockAndGate (base, gate, keep, dcPole, dcX1, dcY1, onto);
}

template <ClipperType type, typename TapOf, typename ValueOf>
ORVANE_ALWAYS_INLINE lanes::FloatLanes FeedbackLanes::evaluateOneLanes (const MatrixBlock& m, int position, TapOf&& tapOf,
                                                                        ValueOf&& valueOf, lanes::FloatLanes base,
                                                                        lanes::FloatLanes gate, lanes::MaskLanes keep,
                                                                        float dcPole, lanes::FloatLanes onto) noexcept
{
    using namespace feedbackdetail;
    const auto k = static_cast<std::size_t> (position);
    const auto& e = m.sampleSlots[k];
    addSlot<type> (e, tapOf (e.tap), valueOf (0, k), keep, memories[k], base);
    return finiteBlockAndGate (base, gate, keep, dcPole, dcX1, dcY1, onto);
}

template <typename RunOf, typename ValuesOf>
ORVANE_ALWAYS_INLINE void FeedbackLanes::sumRuns (const MatrixBlock& m, const int* positions, int count, int n,
                                                  RunOf&& runOf, ValuesOf&& valuesOf, lanes::MaskLanes keep,
                                                  float* rows) noexcept
{
    using namespace feedbackdetail;
    std::fill_n (rows, numLanes * n, 0.0f);

    const bool pairs = activeInstructionSet() == InstructionSet::avx512;

    // each tap the slots read, in rows once however many slots read it
    std::array<std::array<float, numLanes * maxRunSums>, numTaps> taps;
    std::array<bool, numTaps> inRows {};

    for (int j = 0; j < count; ++j)
    {
        const auto k = static_cast<std::size_t> (positions[j]);
        const auto& e = m.sampleSlots[k];
        const auto tap = static_cast<std::size_t> (e.tap);

        if (! inRows[tap])
        {
            tapRows (runOf, e.tap, n, taps[tap].data());
            inRows[tap] = true;
        }

        const float* x = taps[tap].data();
        const float* v = valuesOf (k);
        auto& memory = memories[k];
        FloatLanes x1;
        std::memcpy (&x1.v, static_cast<const void*> (memory.data()), sizeof (x1.v));
        FloatLanes next = x1;

        if (pairs)
            next = addRunOf<true> (e, x, v, n, x1, rows);
        else
            next = addRunOf<false> (e, x, v, n, x1, rows);

        next = lanes::select (keep, next, x1);
        std::memcpy (static_cast<void*> (memory.data()), &next.v, sizeof (next.v));
    }
}
#endif
} // namespace orvane
