#include "dsp/FeedbackLanes.h"

#include "dsp/FastMath.h"
#include "dsp/ForceInline.h"
#include "dsp/InstructionSet.h"

namespace orvane
{
namespace
{
using Lanes = FeedbackLanes::Lanes;
using Memories = std::array<clippers::Memory, FeedbackLanes::numLanes>;
constexpr int numLanes = FeedbackLanes::numLanes;

// one unsigned comparison for both bounds: a branch here would keep the lane loops scalar
ORVANE_ALWAYS_INLINE bool kept (int lane, const FeedbackLanes::Inputs& in) noexcept
{
    return static_cast<unsigned> (lane - in.beginLane) < static_cast<unsigned> (in.endLane - in.beginLane);
}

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
} // namespace

void FeedbackLanes::clear() noexcept
{
    for (auto& m : memories)
        m.fill ({});

    dcX1.fill (0.0f);
    dcY1.fill (0.0f);
}

void FeedbackLanes::clearStage (int stage) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        const auto l = static_cast<std::size_t> (laneOf (stage, c));

        for (auto& m : memories)
            m[l] = {};

        dcX1[l] = 0.0f;
        dcY1[l] = 0.0f;
    }
}

void FeedbackLanes::evaluate (const MatrixBlock& m, const int* first, int numFirst, const int* second, int numSecond,
                              const Inputs& in, float dcPole, Lanes& feedback) noexcept
{
    runOnTarget<&FeedbackLanes::evaluateBody> (this, m, first, numFirst, second, numSecond, in, dcPole, feedback);
}

void FeedbackLanes::evaluateBody (const MatrixBlock& m, const int* first, int numFirst, const int* second, int numSecond,
                                  const Inputs& in, float dcPole, Lanes& feedback) noexcept
{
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
}
} // namespace orvane
