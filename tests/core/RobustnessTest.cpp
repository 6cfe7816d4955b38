// Random parameter sets at their extremes, fed with very loud noise, DC, silence and bad
// samples: the output stays finite and bounded, recovers at once, and nothing allocates.
#include "EngineFixture.h"

#include "realtime/AllocationCounter.h"

#include <gtest/gtest.h>

#include <random>

using namespace orvane;
using namespace orvane::choices;

namespace
{
// All values come from the one generator passed in, so a seed reproduces the whole set. Adding,
// removing or reordering a draw changes every later value for that seed, including the noise that
// fill() takes from the same generator.
BlockParams randomParams (std::mt19937& rng)
{
    auto p = defaultBlockParams();
    const auto uniform = [&rng] (float lo, float hi) { return std::uniform_real_distribution<float> (lo, hi) (rng); };
    // Both ends are inclusive, so the argument is a number of choices: pick (37) gives 0 to 36.
    const auto pick = [&rng] (int count) { return std::uniform_int_distribution<int> (0, count - 1) (rng); };

    p.center.hz = uniform (70.0f, 18500.0f);
    p.sweep.spread = uniform (0.0f, 100.0f);
    p.sweep.formula = uniform (0.0f, 100.0f);
    p.sweep.notches = pick (37);
    p.delay.ms = uniform (-10.0f, 10.0f);
    p.lfo.speedHz = uniform (-20.0f, 20.0f);
    p.lfo.shape = pick (3);
    p.lfo.centerLock = pick (2) == 1;
    p.lfo.anchorMs = uniform (-10.0f, 10.0f);
    p.shifter.shift = uniform (-20.0f, 20.0f);
    p.shifter.mode = pick (3);
    p.shifter.syncRatio = pick (27);
    p.shifter.lrRatio = pick (24);
    p.shifter.phaseDeg = uniform (-180.0f, 180.0f);
    p.shifter.widthPercent = uniform (0.0f, 100.0f);
    // Half the sets get exactly 100, because the uniform range excludes its upper end and would
    // practically never reach full feedback.
    p.shifter.feedbackPercent = pick (2) == 1 ? 100.0f : uniform (0.0f, 100.0f);
    p.matrix.fbGlobal = 100.0f;
    p.chain.mode = 2;
    p.chain.squash = pick (2) == 1;
    p.delay.stereo = uniform (-100.0f, 100.0f);
    p.delay.stereoMS = pick (2) == 1;
    p.output.globalWet = uniform (0.0f, 100.0f);
    p.output.clipOn = pick (2) == 1;
    p.bandSplit.pole24 = pick (2) == 1;
    p.center.keyFollow = pick (2) == 1;
    p.shifter.keyFollow = pick (2) == 1;
    p.center.snapScale = pick (11);

    for (auto& s : p.matrix.slots)
    {
        s.destination = pick (numDestinations);
        // One slot in three sits at full scale, +100 or -100 with equal chance; the others fall
        // anywhere between.
        s.amount = pick (3) == 0 ? 100.0f * (pick (2) == 0 ? 1.0f : -1.0f) : uniform (-100.0f, 100.0f);
        s.shape = pick (numShapes);
        s.rate = uniform (0.0f, 20.0f);
        s.sync = pick (4) == 0;
        s.ratio = pick (13);
    }

    return p;
}

enum class Feed { loudNoise, dc, silence };

// The loop runs over l's length, so r must be at least as long. The DC feed has opposite signs on
// the two sides, which puts it all in the side signal and none in the mid.
void fill (std::vector<float>& l, std::vector<float>& r, Feed feed, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u (-4.0f, 4.0f);   // +12 dBFS

    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] = feed == Feed::loudNoise ? u (rng) : (feed == Feed::dc ? 1.5f : 0.0f);
        r[i] = feed == Feed::loudNoise ? u (rng) : (feed == Feed::dc ? -1.5f : 0.0f);
    }
}
} // namespace

TEST (Robustness, ExtremeSettingsStayFiniteBoundedAndRecover)
{
    constexpr int block = 256;
    constexpr float bound = 64.0f;   // the stage clamps keep everything far below this
    long allocations = 0;

    for (unsigned seed = 1; seed <= 24; ++seed)
    {
        SCOPED_TRACE (testing::Message() << "seed " << seed);
        std::mt19937 rng (seed);
        EngineFixture f (48000.0, block);
        f.params = randomParams (rng);
        // Eight of the 24 seeds play, and seeds 5, 10, 15 and 20 have a tempo of 0. Seed 15
        // combines the two.
        f.transport.playing = seed % 3 == 0;
        f.transport.bpm = seed % 5 == 0 ? 0.0 : 137.0;
        f.engine->setRandomSeed (seed);
        f.prepare();

        // A note-on at velocity 100. Seeds 1 to 24 give notes 33 to 102; from seed 33 on the
        // number would leave the MIDI range (30 + 99 = 129).
        const MidiEvent note { 0x90, static_cast<std::uint8_t> (30 + seed * 3), 100 };
        std::vector<float> l (block), r (block);

        for (int b = 0; b < 120; ++b)
        {
            // Thirty blocks of each feed: noise in 0 to 29, DC in 30 to 59, silence in 60 to 89,
            // then noise again.
            const auto feed = static_cast<Feed> ((b / 30) % 3);
            fill (l, r, feed, rng);

            // True for blocks 11, 48 and 85, so each kind of feed meets the bad samples once.
            const bool poisoned = b % 37 == 11;

            if (poisoned)
            {
                l[17] = std::numeric_limits<float>::quiet_NaN();
                r[90] = std::numeric_limits<float>::infinity();
                l[200] = -std::numeric_limits<float>::infinity();
            }

            // Block 0 counts too, so the set given to prepare() is replaced before any audio runs.
            // Later sets arrive mid-stream without another prepare().
            if (b % 20 == 0)
                f.params = randomParams (rng);

            float* channels[2] { l.data(), r.data() };
            {
                // The scope holds just the process call, which keeps the test's own allocations,
                // such as failure messages, out of the count.
                AllocationCounter counter;
                f.engine->process (channels, 2, block, f.params, f.transport, { &note, b == 5 ? 1 : 0 });
                allocations += counter.count();
            }

            f.transport.ppq += block / 48000.0 * 137.0 / 60.0;

            // a bad input sample may come out where it went in (the dry path), nowhere else,
            // and the block after it is clean
            for (int i = 0; i < block; ++i)
            {
                const bool badHere = poisoned && (i == 17 || i == 90 || i == 200);

                if (badHere)
                    continue;

                ASSERT_TRUE (std::isfinite (l[static_cast<size_t> (i)])) << "block " << b << " sample " << i;
                ASSERT_TRUE (std::isfinite (r[static_cast<size_t> (i)])) << "block " << b << " sample " << i;
                ASSERT_LT (std::abs (l[static_cast<size_t> (i)]), bound);
                ASSERT_LT (std::abs (r[static_cast<size_t> (i)]), bound);
            }
        }
    }

    EXPECT_EQ (allocations, 0);
}
