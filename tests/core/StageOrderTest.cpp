#include "EngineFixture.h"

#include "params/ChoiceLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// The stage topology on audio: which stages run their shifter first, what that changes, and
// that a change of topology fades instead of clicking. Left and right carry different signals.

using namespace orvane;
using namespace orvane::choices;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 9600;
constexpr int numTopologies = 5;   // "PPPP", "SSSS", "PSPS", "SPSP", "PPSS"
constexpr int stagesOfMode[] { 1, 2, 4 };

struct Stereo
{
    std::vector<float> left, right;
};

Stereo distinctInputs (int n, double leftHz = 440.0, double rightHz = 290.0)
{
    return { EngineFixture::sine (leftHz, rate, n, 0.4f), EngineFixture::sine (rightHz, rate, n, 0.3f) };
}

struct Settings
{
    int chainMode = 2;
    bool shifter = true;
    bool feedback = false;   // slots on every tap, the shifter's output tap among them
};

void configure (BlockParams& p, const Settings& s)
{
    p.sweep.notches = 12;
    p.center.hz = 900.0f;
    p.sweep.spread = 40.0f;
    p.delay.ms = 2.0f;
    p.lfo.on = false;
    p.output.clipOn = false;
    p.chain.mode = s.chainMode;
    p.shifter.on = s.shifter;
    p.shifter.mode = shiftModeX20;
    p.shifter.shift = 3.0f;   // 60 Hz
    p.shifter.lrRatio = 21;   // the right side at twice the left's shift
    p.matrix.fbGlobal = 60.0f;

    if (s.feedback)
    {
        EngineFixture::setSlot (p, 0, dstDryFb, 30.0f);
        EngineFixture::setSlot (p, 1, dstPhaserFbBipolar, 25.0f, shapeSaturate, 10.0f);
        EngineFixture::setSlot (p, 2, dstPhaserFbPositive, 20.0f);
        EngineFixture::setSlot (p, 3, dstPhaserFbNegative, -20.0f);
        EngineFixture::setSlot (p, 4, dstShifterFb, 40.0f);
    }
}

Stereo render (const Settings& s, int topology, int block = 256)
{
    EngineFixture f (rate, block);
    configure (f.params, s);
    f.params.chain.topo = topology;
    f.prepare();
    auto io = distinctInputs (length);
    f.run (io.left, io.right);
    return io;
}

bool identical (const Stereo& a, const Stereo& b)
{
    return a.left.size() == b.left.size()
           && std::memcmp (a.left.data(), b.left.data(), a.left.size() * sizeof (float)) == 0
           && std::memcmp (a.right.data(), b.right.data(), a.right.size() * sizeof (float)) == 0;
}

// The largest difference of the two renders on either channel, relative to the first's peak.
float relativeDifference (const Stereo& a, const Stereo& b)
{
    float worst = 0.0f, peak = 0.0f;

    for (size_t i = 0; i < a.left.size(); ++i)
    {
        worst = std::max ({ worst, std::abs (a.left[i] - b.left[i]), std::abs (a.right[i] - b.right[i]) });
        peak = std::max ({ peak, std::abs (a.left[i]), std::abs (a.right[i]) });
    }

    return peak > 0.0f ? worst / peak : 0.0f;
}

// Whether the stages a chain of `stages` runs have the same orders under both topologies.
bool sameRunningOrders (int a, int b, int stages)
{
    return std::string (StageTopoNames[a]).compare (0, static_cast<size_t> (stages), StageTopoNames[b], 0,
                                                    static_cast<size_t> (stages))
           == 0;
}
} // namespace

// Two topologies sound the same exactly when the stages that run have the same orders, and
// otherwise clearly differ: each letter steers its own stage, in feed-forward and feedback runs.
TEST (StageOrder, EachStageFollowsItsLetterWithTheShifterOn)
{
    for (bool feedback : { false, true })
        for (int mode = 0; mode < 3; ++mode)
        {
            std::vector<Stereo> renders;

            for (int t = 0; t < numTopologies; ++t)
                renders.push_back (render ({ mode, true, feedback }, t));

            for (int a = 0; a < numTopologies; ++a)
                for (int b = a + 1; b < numTopologies; ++b)
                {
                    SCOPED_TRACE (testing::Message() << "feedback " << feedback << " stages " << stagesOfMode[mode] << ": "
                                                     << StageTopoNames[a] << " against " << StageTopoNames[b]);
                    const auto& x = renders[static_cast<size_t> (a)];
                    const auto& y = renders[static_cast<size_t> (b)];

                    if (sameRunningOrders (a, b, stagesOfMode[mode]))
                        EXPECT_TRUE (identical (x, y));
                    else
                        EXPECT_GT (relativeDifference (x, y), 0.05f);
                }
        }
}

// With the shifter off the order has nothing to move, so every topology is the notch-first
// chain bit for bit, the feedback taps included.
TEST (StageOrder, WithTheShifterOffEveryTopologySoundsAsNotchFirst)
{
    for (bool feedback : { false, true })
        for (int block : { 1, 100, 512 })
        {
            const Settings s { 2, false, feedback };
            const auto notchFirst = render (s, 0, block);

            for (int t = 1; t < numTopologies; ++t)
            {
                SCOPED_TRACE (testing::Message() << StageTopoNames[t] << " feedback " << feedback << " block " << block);
                EXPECT_TRUE (identical (render (s, t, block), notchFirst));
            }
        }
}

// A change of topology while the shifter sounds fades the shifter out, changes the order in
// silence and fades it back in: no sample-to-sample step around the change is larger than the
// steps the two orders make on their own, and the new order is reached.
TEST (StageOrder, AChangeOfTopologyIsClickFree)
{
    constexpr int block = 64;
    constexpr int changeAt = 4800;
    constexpr int window = 2400;   // 50 ms: both fades and the settling after them

    struct Change { int from, to; };

    for (bool feedback : { false, true })
        for (const auto& c : { Change { 0, 1 }, Change { 1, 0 }, Change { 2, 3 }, Change { 4, 2 } })
        {
            SCOPED_TRACE (testing::Message() << StageTopoNames[c.from] << " to " << StageTopoNames[c.to] << " feedback "
                                             << feedback);
            const Settings s { 2, true, feedback };
            EngineFixture f (rate, block);
            configure (f.params, s);
            f.params.chain.topo = c.from;
            f.prepare();
            // low tones, so that a signal's own steps are small beside a jump
            auto io = distinctInputs (3 * length, 110.0, 73.0);

            for (int from = 0; from < static_cast<int> (io.left.size()); from += block)
            {
                if (from == changeAt)
                    f.params.chain.topo = c.to;

                f.runBlock (io.left, io.right, from, block);
            }

            const auto steadyStep = [] (const Stereo& x, size_t from, size_t to)
            {
                return std::max (EngineFixture::largestStep (x.left, from, to), EngineFixture::largestStep (x.right, from, to));
            };

            const auto before = steadyStep (io, changeAt - window, changeAt);
            const auto around = steadyStep (io, changeAt - 1, changeAt + window);
            const auto after = steadyStep (io, changeAt + window, io.left.size());
            EXPECT_LE (around, 1.15f * std::max (before, after)) << "before " << before << " after " << after;

            // the order it landed in: the tail matches a render that ran the new topology all along
            auto reference = distinctInputs (3 * length, 110.0, 73.0);
            EngineFixture g (rate, block);
            configure (g.params, s);
            g.params.chain.topo = c.to;
            g.prepare();
            g.run (reference.left, reference.right);
            const size_t tail = io.left.size() - length / 2;
            const Stereo tailOf { { io.left.begin() + tail, io.left.end() }, { io.right.begin() + tail, io.right.end() } };
            const Stereo tailRef { { reference.left.begin() + tail, reference.left.end() },
                                   { reference.right.begin() + tail, reference.right.end() } };
            EXPECT_LT (relativeDifference (tailRef, tailOf), 0.02f);
        }
}
