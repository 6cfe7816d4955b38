/*
 * Resets the clipper memories and DC blockers that carry feedback state between samples, and
 * routes evaluation to a per-target body.
 */
#include "dsp/FeedbackLanes.h"

#include "dsp/FeedbackEvaluation.h"
#include "dsp/InstructionSet.h"

namespace orvane
{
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
        // Stage 2, for example, owns lanes 4 and 5; the other stages' state stays untouched.
        const auto l = static_cast<std::size_t> (laneOf (stage, c));

        for (auto& m : memories)
            m[l] = {};

        // Cleared as a pair: a leftover dcX1 would be subtracted from the next sample and sound as
        // a step.
        dcX1[l] = 0.0f;
        dcY1[l] = 0.0f;
    }
}

void FeedbackLanes::evaluate (const MatrixBlock& m, const int* first, int numFirst, const int* second, int numSecond,
                              const Inputs& in, float dcPole, Lanes& feedback) noexcept
{
    runOnTarget<&FeedbackLanes::evaluateInPlace> (this, m, first, numFirst, second, numSecond, in, dcPole, feedback);
}
} // namespace orvane
