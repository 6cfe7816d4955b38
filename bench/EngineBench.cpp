// Realtime factor of the engine at 48 kHz on one thread: seconds of stereo audio processed
// per CPU second, reported as the counter x_realtime.
#include "dsp/OrvaneEngine.h"
#include "params/ChoiceLists.h"
#include "processor/ParameterSnapshot.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace orvane;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// 64 blocks of 512 samples are 32768 samples, about 0.68 s of signal before the loop repeats.
constexpr int signalBlocks = 64;

struct Slot
{
    int destination, shape;
    float amount, rate;
};

// Sets four fields and leaves the rest of the slot as the given parameters had it.
void setSlot (BlockParams& p, int index, const Slot& s)
{
    auto& slot = p.matrix.slots[static_cast<size_t> (index)];
    slot.destination = s.destination;
    slot.shape = s.shape;
    slot.amount = s.amount;
    slot.rate = s.rate;
}

// The generator is seeded afresh in each call, so equal arguments give equal samples, from run to
// run as well.
std::vector<float> noise (int length, float level)
{
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> u (-level, level);
    std::vector<float> v (static_cast<size_t> (length));

    for (auto& x : v)
        x = u (random);

    return v;
}

enum class Input { noise, silenceAfterBurst };

// Runs the engine over a looped input; `perBlock` may change the parameters before a block.
template <typename PerBlock>
void runEngine (benchmark::State& state, BlockParams params, Input input, PerBlock perBlock)
{
    // Declared before the engine that is built on it, so that it is destroyed after it.
    EngineShared shared;
    OrvaneEngine engine (shared);
    engine.setRandomSeed (42);
    engine.prepare (sampleRate, params.chain.mode);

    const int length = blockSize * signalBlocks;
    auto sourceL = noise (length, 0.5f), sourceR = noise (length, 0.5f);
    std::vector<float> l (blockSize), r (blockSize);
    HostTransport transport;

    // The burst runs outside the timed loop, so it costs the result nothing; the timed silence
    // then starts from an engine that has already carried signal.
    if (input == Input::silenceAfterBurst)
    {
        // a loud burst through the whole chain, then nothing but silence
        for (int b = 0; b < signalBlocks; ++b)
        {
            std::copy_n (sourceL.begin() + b * blockSize, blockSize, l.begin());
            std::copy_n (sourceR.begin() + b * blockSize, blockSize, r.begin());
            float* channels[2] { l.data(), r.data() };
            engine.process (channels, 2, blockSize, params, transport, {});
        }

        std::fill (sourceL.begin(), sourceL.end(), 0.0f);
        std::fill (sourceR.begin(), sourceR.end(), 0.0f);
    }

    int block = 0;

    for (auto _ : state)
    {
        // Wraps round the source: block 63 starts at sample 32256, block 64 at 0 again.
        const int offset = (block % signalBlocks) * blockSize;
        // The engine gets writable pointers to l and r, so both are refilled each time; the looped
        // source itself is never handed over and stays as generated.
        std::copy_n (sourceL.begin() + offset, blockSize, l.begin());
        std::copy_n (sourceR.begin() + offset, blockSize, r.begin());
        // Runs inside the timed loop, so its own cost counts and it should stay light. It changes
        // this function's copy of the parameters, and what it sets lasts into later blocks.
        perBlock (params, block);
        float* channels[2] { l.data(), r.data() };
        engine.process (channels, 2, blockSize, params, transport, {});
        benchmark::DoNotOptimize (l.data());
        ++block;
    }

    // A rate counter is divided by the elapsed CPU time, as these cases ask for neither real nor
    // manual time. For example, 9375 blocks hold 100 s of audio; done in 2 s they give 50.
    state.counters["x_realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                       benchmark::Counter::kIsRate);
}

void nothing (BlockParams&, int) {}

// The common starting point of every case below except the first two; they change only what they
// name, so their figures can be compared.
BlockParams chain4Notches36()
{
    auto p = defaultBlockParams();
    p.chain.mode = 2;
    p.sweep.notches = 36;
    p.delay.ms = 4.0f;
    p.lfo.speedHz = 0.7f;   // the LFO sweeps the delay
    return p;
}

void sweepCenter (BlockParams& p, int block)
{
    // Steps from 300 Hz at block 0 to 10100 Hz at block 49, then jumps back, so each block brings
    // a centre different from the last.
    p.center.hz = 300.0f + 200.0f * static_cast<float> (block % 50);
}
} // namespace

static void BM_Defaults (benchmark::State& state)
{
    runEngine (state, defaultBlockParams(), Input::noise, nothing);
}

static void BM_Notches36Swept (benchmark::State& state)
{
    auto p = defaultBlockParams();
    p.sweep.notches = 36;
    runEngine (state, p, Input::noise, sweepCenter);
}

static void BM_Chain4Notches36 (benchmark::State& state)
{
    runEngine (state, chain4Notches36(), Input::noise, nothing);
}

static void BM_Chain4Silence (benchmark::State& state)
{
    // Same parameters as BM_Chain4Notches36, so the two differ only in what is fed in.
    runEngine (state, chain4Notches36(), Input::silenceAfterBurst, nothing);
}

static void BM_WorstCase (benchmark::State& state)
{
    using namespace choices;
    auto p = chain4Notches36();
    p.matrix.fbGlobal = 80.0f;
    // The braces follow the member order of Slot: destination, shape, amount, rate. This one has
    // amount 60 and rate 12.
    setSlot (p, 0, { dstDryFb, shapeFoldback, 60.0f, 12.0f });
    setSlot (p, 1, { dstPhaserFbBipolar, shapeHardClip, 50.0f, 8.0f });
    setSlot (p, 2, { dstPhaserFbPositive, shapeSaturate, 40.0f, 15.0f });
    setSlot (p, 3, { dstShifterFb, shapeTube, 30.0f, 5.0f });
    setSlot (p, 4, { dstPhaserLR, shapeSine, 70.0f, 0.8f });
    setSlot (p, 5, { dstPhaserMS, shapeTri, 60.0f, 1.3f });
    setSlot (p, 6, { dstLpHp, shapeStatic, 20.0f, 12.0f });
    setSlot (p, 7, { dstGlobalVolume, shapeSaturate, 50.0f, 16.0f });
    setSlot (p, 8, { dstCenter, shapeSine, 40.0f, 0.5f });
    runEngine (state, p, Input::noise, nothing);
}

static void BM_Chain4ShifterFeedback (benchmark::State& state)
{
    auto p = chain4Notches36();
    p.shifter.mode = choices::shiftModeX20;
    p.shifter.shift = 5.0f;   // 100 Hz
    p.shifter.feedbackPercent = 100.0f;
    p.shifter.widthPercent = 100.0f;
    p.shifter.phaseDeg = 90.0f;
    runEngine (state, p, Input::noise, nothing);
}

// The shifter's own cost: the same chain with the shifter switched off.
static void BM_Chain4ShifterOff (benchmark::State& state)
{
    auto p = chain4Notches36();
    // The counterpart is BM_Chain4Notches36, which keeps the default for this switch.
    p.shifter.on = false;
    runEngine (state, p, Input::noise, nothing);
}

BENCHMARK (BM_Defaults);
BENCHMARK (BM_Notches36Swept);
BENCHMARK (BM_Chain4Notches36);
BENCHMARK (BM_Chain4Silence);
BENCHMARK (BM_WorstCase);
BENCHMARK (BM_Chain4ShifterFeedback);
BENCHMARK (BM_Chain4ShifterOff);
