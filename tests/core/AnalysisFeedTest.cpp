/*
 * Drives an engine through the fixture and reads back what it publishes for analysis: a ring of
 * samples, the coefficients of the filter sections, the live delay and the clip level. Two tests
 * read after the engine has run, on the same thread. The last one reads from a second thread while
 * blocks are being processed.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace orvane;

TEST (AnalysisFeed, ZerosBeforeTheFirstBlockAndARingAfter)
{
    EngineFixture f;
    const auto& feed = f.engine->analysis();
    EXPECT_EQ (feed.response.sections(), 0);
    EXPECT_EQ (feed.fifo.nextWriteIndex(), 0);

    for (int i = 0; i < AnalysisFifo::size; ++i)
    {
        ASSERT_EQ (feed.fifo.left (i), 0.0f);
        ASSERT_EQ (feed.fifo.right (i), 0.0f);
    }

    f.prepare();
    // 100 samples more than the ring holds make it wrap once, so the next write goes to 100 and
    // the newest sample sits at 99. Opposite signs on the two channels would reveal a swap.
    std::vector<float> l (AnalysisFifo::size + 100, 0.25f), r (l.size(), -0.25f);
    f.run (l, r);
    EXPECT_EQ (feed.fifo.nextWriteIndex(), 100);   // wrapped
    EXPECT_EQ (feed.fifo.left (99), l.back());
    EXPECT_EQ (feed.fifo.right (99), r.back());
    EXPECT_EQ (feed.response.sections(), 12);
    // The pairing of b0 with a2 and b1 with a1 is that of a second-order all-pass, whose numerator
    // mirrors its denominator.
    EXPECT_EQ (feed.response.sectionB0 (3), f.engine->lastGeometry().a2[3]);
    EXPECT_EQ (feed.response.sectionB1 (3), f.engine->lastGeometry().a1[3]);
}

TEST (AnalysisFeed, LiveDelayIsNaNWhileTheLfoRests)
{
    EngineFixture f;
    f.params.lfo.on = false;
    f.prepare();
    std::vector<float> l (4800, 0.0f), r (l);
    f.run (l, r);
    EXPECT_TRUE (std::isnan (f.engine->analysis().liveDelayMs.load()));

    // The same engine goes on running, so this also shows that the value leaves NaN once the LFO
    // starts.
    f.params.lfo.on = true;
    f.params.lfo.speedHz = 1.0f;
    f.params.delay.ms = 4.0f;
    f.run (l, r);
    const float live = f.engine->analysis().liveDelayMs.load();
    EXPECT_TRUE (std::isfinite (live));
    EXPECT_GE (live, 0.0f);
    EXPECT_LE (live, 4.0f);
}

// A reader on another thread while the audio thread writes: it never waits and only ever sees
// finite values (run under ThreadSanitizer by the tsan test target).
TEST (AnalysisFeed, ConcurrentReaderSeesFiniteValues)
{
    EngineFixture f (48000.0, 256);
    f.params.sweep.notches = 36;
    f.prepare();
    std::atomic<bool> done { false };
    std::atomic<long> reads { 0 };
    std::atomic<bool> bad { false };

    // The thread starts after prepare, so it overlaps block processing only. It reports through
    // atomics, and the expectations are checked after the join.
    std::thread reader ([&]
    {
        const auto& feed = f.engine->analysis();

        while (! done.load())
        {
            const int w = feed.fifo.nextWriteIndex();
            const int n = std::min (feed.response.sections(), maxSections);

            // With i at 0 this reads the slot that the writer fills next, where the two threads
            // come closest. Once the write index is small, w - i goes below zero.
            for (int i = 0; i < 512; ++i)
                if (! std::isfinite (feed.fifo.left (w - i)) || ! std::isfinite (feed.fifo.right (w - i)))
                    bad = true;

            for (int i = 0; i < n; ++i)
                if (! std::isfinite (feed.response.sectionB0 (i)) || ! std::isfinite (feed.response.sectionB1 (i)))
                    bad = true;

            if (! std::isfinite (feed.clipLevel.load()))
                bad = true;

            ++reads;
        }
    });

    std::vector<float> l (256), r (256);

    for (int b = 0; b < 2000; ++b)
    {
        for (int i = 0; i < 256; ++i)
            l[static_cast<size_t> (i)] = r[static_cast<size_t> (i)] = 0.3f * static_cast<float> (std::sin (0.01 * (b * 256 + i)));

        // The centre moves with each block, from 200 to 5150 Hz in steps of 50, so the
        // coefficients keep changing under the reader.
        f.params.center.hz = 200.0f + static_cast<float> (b % 100) * 50.0f;
        f.runBlock (l, r, 0, 256);
    }

    // Must come before the join, because the reader loops until it sees the flag.
    done = true;
    reader.join();
    EXPECT_FALSE (bad.load());
    EXPECT_GT (reads.load(), 0);
}
