#pragma once

#include "dsp/AnalysisFeed.h"
#include "dsp/BandSplit.h"
#include "dsp/BlockRamp.h"
#include "dsp/BlockParams.h"
#include "dsp/ChainFade.h"
#include "dsp/ChainStage.h"
#include "dsp/EngineShared.h"
#include "dsp/InputGate.h"
#include "dsp/KeyFollow.h"
#include "dsp/LinearSmoother.h"
#include "dsp/MainLfo.h"
#include "dsp/ModMatrix.h"
#include "dsp/SectionRamp.h"
#include "dsp/ShifterControl.h"
#include "dsp/StaggeredBanks.h"
#include "dsp/SweepPlan.h"
#include "dsp/VolumeClipper.h"

#include <cstddef>
#include <array>

// The whole audio path of one plug-in instance, with no framework in it: a test or a
// benchmark drives it exactly as the processor does.
namespace orvane
{
class OrvaneEngine
{
public:
    static constexpr int numStages = 4;
    static constexpr double reloadFadeSeconds = 0.035;
    static constexpr double stereoRampSeconds = 0.02;
    static constexpr double delaySmoothingSeconds = 0.015;
    static constexpr float unsetDelay = 1.0e9f;
    static constexpr float squashLimit = 1.25f;
    static constexpr float stageLimit = 4.0f;

    explicit OrvaneEngine (EngineShared& sharedState) noexcept;

    // Sizes every buffer; the only place that allocates. chainMode sets the chain size
    // without a fade.
    void prepare (double sampleRate, int chainMode = 0);
    bool isPrepared() const noexcept { return delayLen >= 1; }

    // Processes the first two channels in place; further channels are left untouched.
    // numChannels 1 is a mono bus.
    void process (float* const* channels, int numChannels, int numSamples, const BlockParams&,
                  const HostTransport&, MidiEvents = {}) noexcept;

    AnalysisFeed& analysis() noexcept { return feed; }
    const AnalysisFeed& analysis() const noexcept { return feed; }

    // For tests and the editor's read-outs.
    const SweepGeometry& lastGeometry() const noexcept { return geometry; }
    float smoothedNotchCount() const noexcept { return plan.currentCount(); }
    int activeStages() const noexcept { return chainFade.activeStages(); }
    float smoothedDelayMs() const noexcept { return smoothedDelay; }
    const ShifterControl& shifterControl() const noexcept { return shifterCtl; }
    const ChainStage& stage (int i) const noexcept { return stages[static_cast<std::size_t> (i)]; }
    const SectionRamp& sectionRamp() const noexcept { return ramp; }
    const BandSplit& bandSplit() const noexcept { return split; }
    const KeyFollow& keyFollow() const noexcept { return keys; }
    float centerHzThisBlock() const noexcept { return blockCenter; }
    SweepInputs sweepThisBlock() const noexcept { return plan.current(); }
    float delayTargetMs() const noexcept { return delayTarget; }
    float wetTarget() const noexcept { return wetRamp.target; }
    float volumeTarget() const noexcept { return volumeRamp.target; }
    float widthTarget() const noexcept { return widthRamp.target; }
    float notchGainTarget() const noexcept { return notchGainRamp.target; }
    float peakGainTarget() const noexcept { return peakGainRamp.target; }
    const MatrixBlock& matrixThisBlock() const noexcept { return matrixBlock; }
    void setRandomSeed (std::int64_t seed) noexcept { matrix.setSeed (seed); }

    // Tests hold the faster paths to the plain sample-by-sample one, which this forces.
    bool forcePerSample = false;

private:
    static constexpr int chunk = SweepPlan::updateInterval;
    static constexpr int maxRun = ChainStage::maxRun;
    static constexpr int linearReadReach = 1;   // samples a read takes past its position
    static constexpr int cubicReadReach = 2;
    static constexpr int wetTapMargin = 1;
    static constexpr int minFeedbackRun = 4; // shorter runs cost more than the samples one by one

    struct BlockState;
    void consumeRequests() noexcept;
    void loadPhases() noexcept;
    void storePhases() noexcept;
    void applyDestinations (const BlockParams&, const HostTransport&, int n, BlockState&) noexcept;
    void renderChunk (float* const* channels, int numChannels, int from, int to, const BlockParams&,
                      BlockState&) noexcept;
    void prepareControls (int count, const BlockParams&, const BlockState&) noexcept;
    void readInputs (float* const* channels, int numChannels, int from, int count) noexcept;
    void finishOutput (float* const* channels, int numChannels, int from, int count, BlockState&) noexcept;
    void runStagesPerSample (int from, int count, BlockState&) noexcept;
    void runStagesSampleWise (int from, int count, BlockState&) noexcept;
    void runStagesWithFeedbackOver (int begin, int end, BlockState&) noexcept;
    void runStagesWithFeedback (int from, int count, BlockState&) noexcept;
    int feedbackRunLength (int from, int count) const noexcept;
    void runStagesStaggered (int from, int count, BlockState&) noexcept;
    void runStagesInRuns (int count, BlockState&) noexcept;
    using FeedbackTaps = std::array<FeedbackLanes::Lanes, FeedbackLanes::numTaps>;
    void gatherTaps (int activeStages, FeedbackTaps&) const noexcept;
    void publishGeometry (const SweepInputs&, int rampLength) noexcept;
    void publishPieces (int from, int to, int total) noexcept;

    EngineShared& shared;
    AnalysisFeed feed;

    double sampleRate = 44100.0;
    float sr = 44100.0f;
    int delayLen = 0;

    std::array<ChainStage, numStages> stages;
    FeedbackLanes feedbackLanes;
    StaggeredBanks staggeredBanks;
    SectionRamp ramp;

    // A moving sweep's ramps for each piece of a feed-forward run, which is longer than the
    // sweep's update interval; numPieces is 0 while the run takes `ramp` alone.
    static constexpr int maxPieces = maxRun / chunk;
    std::array<SectionRamp, maxPieces> pieceRamps;
    int numPieces = 0;

    SweepPlan plan;
    SweepGeometry geometry;
    MainLfo lfo;
    ShifterControl shifterCtl;
    ModMatrix matrix;
    MatrixBlock matrixBlock;
    KeyFollow keys;
    InputGate gate;
    BandSplit split;
    VolumeClipper volumeClipper;
    ChainFade chainFade;

    BlockRamp wetRamp, volumeRamp, widthRamp, notchGainRamp, peakGainRamp;
    LinearSmoother reloadFade, stereoSmoother;
    int lastGeneration = 0;

    float smoothedDelay = unsetDelay;
    int standingControls = 0;   // leading samples of the controls that hold one standing value
    float delayTarget = 0.0f;
    float delayCoefficient = 0.0f;
    float blockCenter = 1000.0f;

    // Per-sample values of one run, computed before the stages run.
    struct ChunkSignals
    {
        std::array<StageControls, maxRun> controls {};
        std::array<std::array<float, numMatrixSlots>, maxRun> slotValues {};
        std::array<float, maxRun> left {}, right {};          // chain signal
        std::array<float, maxRun> inLeft {}, inRight {};      // raw input
        std::array<float, maxRun> keptLeft {}, keptRight {};
        std::array<float, maxRun> wet {}, volume {}, width {}, notchGain {}, peakGain {}, gate {};
        std::array<float, maxRun> phaserLR {}, phaserMS {};   // read only while a stereo slot, which writes them, is in the list
    };
    ChunkSignals signals;
};
} // namespace orvane
