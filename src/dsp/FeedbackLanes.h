#pragma once

#include "dsp/Clippers.h"
#include "dsp/ModMatrix.h"

#include <array>

// The nonlinear end of every stage's feedback side by side, one lane per stage and channel:
// a stage's feedback for a sample reads only its taps of the sample before, so the feedback
// of all stages for a sample is one vector of eight lanes, computed before the stages run.
namespace orvane
{
class FeedbackLanes
{
public:
    static constexpr int maxStages = 4;
    static constexpr int numLanes = 2 * maxStages;
    static constexpr int numTaps = 5;
    using Lanes = std::array<float, numLanes>;

    static constexpr int laneOf (int stage, int channel) noexcept { return 2 * stage + channel; }

    void clear() noexcept;
    void clearStage (int stage) noexcept;   // its DC blockers and clipper memories

    // What one evaluation reads, lane by lane. Each stage may be on a sample of its own, so
    // the slot values and the gate come per stage and per lane.
    struct Inputs
    {
        std::array<Lanes, numTaps> taps {};
        Lanes base {}, gate {};
        std::array<const float*, maxStages> slotValues {};   // each stage's row of slot values
        int beginLane = 0, endLane = numLanes;                // only these lanes keep their new state
    };

    // One sample's feedback for every lane: base, plus each slot at the list positions in
    // `first` and then in `second` (its lane's tap, through its clipper, times its value),
    // then tanh, the DC blocker and the gate.
    void evaluate (const MatrixBlock&, const int* first, int numFirst, const int* second, int numSecond,
                   const Inputs&, float dcPole, Lanes& feedback) noexcept;

    // evaluate without its dispatch to the processor's instructions, for a per-target body to
    // take in (defined in dsp/FeedbackEvaluation.h)
    inline void evaluateInPlace (const MatrixBlock&, const int* first, int numFirst, const int* second,
                                 int numSecond, const Inputs&, float dcPole, Lanes& feedback) noexcept;

#if ORVANE_HAS_VECTOR_LANES
    // The feedback of the slots at `positions` added to `onto`, a lane whose result is not
    // finite as 0 (the line's input as it takes it), from lanes already in vectors,
    // for a caller that keeps its lanes there from sample to sample: a slot reads its tap as
    // tapOf (tap) and its value as valueOf (j, position) for the j-th position; only the lanes
    // in `keep` keep their new state (defined in dsp/FeedbackEvaluation.h).
    template <typename TapOf, typename ValueOf>
    inline lanes::FloatLanes evaluateLanes (const MatrixBlock&, const int* positions, int count, TapOf&& tapOf,
                                            ValueOf&& valueOf, lanes::FloatLanes base, lanes::FloatLanes gate,
                                            lanes::MaskLanes keep, float dcPole, lanes::FloatLanes onto) noexcept;

    // evaluateLanes for a list of one slot whose clipper is known where the caller is
    // compiled: a caller's loop over samples then holds no loop over the slots and no choice
    // of clipper, and keeps more of its own values in registers.
    template <ClipperType type, typename TapOf, typename ValueOf>
    inline lanes::FloatLanes evaluateOneLanes (const MatrixBlock&, int position, TapOf&& tapOf, ValueOf&& valueOf,
                                               lanes::FloatLanes base, lanes::FloatLanes gate, lanes::MaskLanes keep,
                                               float dcPole, lanes::FloatLanes onto) noexcept;

    static constexpr int maxRunSums = 128;   // the longest run sumRuns takes

    // The wet-tap slots at `positions` over a run of up to maxRunSums samples, every lane at
    // once: the taps a stage's slots read are known for its whole run before the run's samples
    // go through its line. Sample i of lane l reads its tap as runOf (tap, l)[i] and the slot's
    // value as valuesOf (position)[i], and `rows` takes each sample's sum of the slots,
    // numLanes floats a sample. Only the lanes in `keep` keep their clippers' memories
    // (defined in dsp/FeedbackEvaluation.h).
    template <typename RunOf, typename ValuesOf>
    inline void sumRuns (const MatrixBlock&, const int* positions, int count, int numSamples, RunOf&& runOf,
                         ValuesOf&& valuesOf, lanes::MaskLanes keep, float* rows) noexcept;
#endif

    // The DC blocker of one lane decaying on silence, for a list of stereo slots only.
    float decay (int lane, float dcPole, float gate) noexcept
    {
        const auto l = static_cast<std::size_t> (lane);
        const float y = dcPole * dcY1[l] - dcX1[l];
        dcX1[l] = 0.0f;
        dcY1[l] = clippers::finiteOrZero (y);
        return dcY1[l] * gate;
    }

    // A slot's clipper memory in one lane, for a stage running its wet-tap slots over a run.
    clippers::Memory& memory (int position, int lane) noexcept
    {
        return memories[static_cast<std::size_t> (position)][static_cast<std::size_t> (lane)];
    }

private:
    std::array<std::array<clippers::Memory, numLanes>, numMatrixSlots> memories {};
    Lanes dcX1 {}, dcY1 {};
};
} // namespace orvane
