#pragma once

#include "dsp/BlockParams.h"
#include "dsp/Clippers.h"
#include "dsp/DspMath.h"
#include "dsp/LinearSmoother.h"
#include "dsp/ModRandom.h"
#include "params/ChoiceLists.h"

#include <cstddef>
#include <array>

// The 20-slot modulation matrix: block-rate sums per destination, and the per-sample slots
// that drive feedback and the stereo phaser.
namespace orvane
{
// A slot evaluated every sample.
struct SampleSlot
{
    enum class Kind { feedback, phaserLR, phaserMS };

    int slot = 0;
    Kind kind = Kind::feedback;
    int shape = 0;
    ClipperType clipper = ClipperType::none;
    double increment = 0.0;       // phase per sample
    float smoothing = 0.0f;       // one-pole coefficient of the LFO value
    int tap = 0;                  // stage tap a feedback slot reads
    float threshold = 1.0f;
    float makeUp = 1.0f;
};

struct MatrixBlock
{
    std::array<float, choices::numDestinations> sums {};
    std::array<SampleSlot, numMatrixSlots> sampleSlots {};
    int numSampleSlots = 0;
    bool anyFeedback = false;
    bool anyStereo = false;

    // The feedback slots' list positions in list order, split by what their tap depends on:
    // the dry tap follows the feedback just written, while the other taps come out of the
    // wet tap, which a long delay lets a stage compute a run ahead.
    std::array<int, numMatrixSlots> dryTapFeedback {}, wetTapFeedback {};
    int numDryTapFeedback = 0, numWetTapFeedback = 0;

    // the output clipper, from the last clipper-shaped Global Volume slot
    ClipperType volumeClipper = ClipperType::none;
    float volumeThreshold = 1.0f;
    float volumeMix = 0.0f;

    // the band split, from the first LP/HP slot
    bool hasBandSplit = false;
    float bandSplitAmount = 0.0f;   // percent
    float bandSplitRate = 0.0f;     // Hz
};

struct MatrixTransport
{
    bool hostLocked = false;
    double beatsPerSecond = 2.0;
    double ppq = 0.0;
};

class ModMatrix
{
public:
    static constexpr double amountRampSeconds = 0.02;
    static constexpr float feedbackHeadroom = 0.95f;

    ModMatrix();

    void prepare (double sampleRate) noexcept;
    void setSeed (std::int64_t seed) noexcept { random.setSeed (seed); }

    // Bit n restarts slot n's LFO.
    void resetSlots (std::uint32_t mask) noexcept;

    double phase (int slot) const noexcept { return slots[static_cast<std::size_t> (slot)].phase; }
    void setPhase (int slot, double p) noexcept { slots[static_cast<std::size_t> (slot)].phase = p; }

    // The Global LFO Mult sum of the last block, already clamped (0 after prepare).
    float storedGlobalLfoMult() const noexcept { return globalLfoMult; }

    void beginBlock (const MatrixParams&, int numSamples, const MatrixTransport&, int activeStages,
                     MatrixBlock& out) noexcept;

    // Values of this block's sample slots for the next sample, in list order, and the two
    // stereo phaser sums (each clamped to [-1, 1]).
    void processSample (const MatrixBlock&, float* values, float& lrSum, float& msSum) noexcept;

    // The same for the next `count` samples: row i of `values` and the sums at i are what the
    // i-th call of processSample would give.
    using SlotValues = std::array<float, numMatrixSlots>;
    void processRun (const MatrixBlock&, int count, SlotValues* values, float* lrSums, float* msSums) noexcept;

    static float shapeValue (int shape, double phase, float heldPrevious, float heldCurrent) noexcept;
    static bool isBlockDestination (int destination) noexcept;
    static bool isFeedbackDestination (int destination) noexcept;
    static int tapFor (int destination) noexcept;

private:
    struct SlotState
    {
        double phase = 0.0;
        dspmath::HostPhaseLock lock;
        float held = 1.0f, heldPrevious = 1.0f;
        float smoothed = 0.0f;
        LinearSmoother amount;
    };

    void advancePhase (SlotState&, double delta) noexcept;

    // A run is taken a stretch at a time, a slot at a time within the stretch, except for the
    // serial steps (phase and smoothing), which take up to `lanes` slots side by side so that
    // their chains overlap.
    static constexpr int stretch = 64;
    static constexpr int lanes = 4;
    void processSampleBody (const MatrixBlock&, float* values, float& lrSum, float& msSum) noexcept;
    void processRunBody (const MatrixBlock&, int count, SlotValues* values, float* lrSums, float* msSums) noexcept;
    void processStretch (const MatrixBlock&, int count, SlotValues* values, float* lrSums, float* msSums) noexcept;
    void advancePhases (const MatrixBlock&, int count) noexcept;
    void drawInSampleOrder (const MatrixBlock&) noexcept;
    void fillLfo (const SampleSlot&, int entry, int count) noexcept;
    void smooth (const MatrixBlock&, int count) noexcept;

    // Scratch of one stretch, per list entry: the phase at each sample, the samples after which
    // the phase wrapped and the draws those wraps took, and the slot's value. The last row
    // takes the lanes a group leaves unused.
    static constexpr int rows = numMatrixSlots + 1;
    static constexpr int spareRow = numMatrixSlots;

    struct StretchScratch
    {
        std::array<std::array<double, stretch>, rows> phase;
        std::array<std::array<int, stretch>, rows> wrapAt;
        std::array<std::array<float, stretch>, rows> drawn;
        std::array<std::array<float, stretch>, rows> value;
        std::array<int, rows> wraps;
        std::array<float, stretch> amount;
    };

    double sampleRate = 44100.0;
    std::array<SlotState, numMatrixSlots> slots;
    ModRandom random;
    float globalLfoMult = 0.0f;
    StretchScratch scratch {};
};
} // namespace orvane
