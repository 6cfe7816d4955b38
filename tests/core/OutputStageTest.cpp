#include "EngineFixture.h"

#include "dsp/OutputClip.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST (OutputStage, ClipCurveAndMeter)
{
    struct Case { float in, out, meter; };

    for (const auto& c : std::initializer_list<Case> {
             { 0.5f, 0.5f, 0.0f }, { 0.8f, 0.8f, 0.0f }, { -0.8f, -0.8f, 0.0f },
             { 1.0f, 0.8f + 0.2f - 0.04f / 0.72f, 0.2f / 0.36f },
             { 1.16f, 0.98f, 1.0f }, { 2.0f, 0.98f, 1.0f }, { -2.0f, -0.98f, 1.0f } })
    {
        SCOPED_TRACE (c.in);
        EXPECT_NEAR (outputclip::apply (c.in), c.out, 1e-6f);
        EXPECT_NEAR (outputclip::meter (c.in), c.meter, 1e-6f);
    }

    // the knee meets the ceiling with zero slope
    EXPECT_NEAR (outputclip::apply (1.1599f), 0.98f, 1e-6f);
}

namespace
{
// A chain that passes its input straight through: no notches, no shifter, no delay.
void makeTransparent (EngineFixture& f)
{
    f.bareNotches();
    f.params.sweep.notches = 0;
}
} // namespace

TEST (OutputStage, LoudSamplesAreClippedAndMetered)
{
    EngineFixture f;
    makeTransparent (f);
    f.params.output.clipOn = true;
    f.prepare();
    std::vector<float> l (512, 2.0f), r (512, 0.5f);
    f.run (l, r);
    EXPECT_NEAR (l[511], 0.98f, 1e-6f);
    EXPECT_NEAR (r[511], 0.5f, 1e-6f);
    EXPECT_EQ (f.engine->analysis().clipLevel.load(), 1.0f);

    f.params.output.clipOn = false;
    std::vector<float> l2 (512, 2.0f), r2 (512, 2.0f);
    f.run (l2, r2);
    EXPECT_NEAR (l2[511], 2.0f, 1e-6f);
    EXPECT_EQ (f.engine->analysis().clipLevel.load(), 0.0f);
}

TEST (OutputStage, MeterReadsTheBlocksLoudestSampleOnEitherChannel)
{
    // Blocks of 100 samples run as 32 and 68: a sample early on, one amid the 68 and one in
    // their last few, on the left and on the right, under quieter music on both channels.
    struct Case { const char* what; bool right; int position; float level; };

    for (const auto& c : std::initializer_list<Case> { { "left, first run", false, 5, 1.05f },
                                                       { "right, second run", true, 50, -1.1f },
                                                       { "left, last samples", false, 98, 0.95f },
                                                       { "right, last sample", true, 99, 1.0f } })
    {
        SCOPED_TRACE (c.what);
        EngineFixture f (48000.0, 100);
        makeTransparent (f);
        f.params.output.clipOn = true;
        f.prepare();

        auto l = EngineFixture::sine (300.0, 48000.0, 100, 0.6f);
        auto r = EngineFixture::sine (710.0, 48000.0, 100, 0.7f);
        auto& loud = c.right ? r : l;
        loud[static_cast<size_t> (c.position)] = c.level;
        f.run (l, r);

        EXPECT_NEAR (f.engine->analysis().clipLevel.load(), outputclip::meter (c.level), 1e-6f);
        EXPECT_NEAR (loud[static_cast<size_t> (c.position)], outputclip::apply (c.level), 1e-6f);
    }
}

TEST (OutputStage, DryIsBitExactOnceTheWetRampHasEnded)
{
    EngineFixture f;   // everything at its defaults, the shifter and LFO running
    f.params.sweep.notches = 36;
    f.prepare();
    f.params.output.globalWet = 0.0f;

    auto l = EngineFixture::sine (440.0, 48000.0, 4096);
    auto r = EngineFixture::sine (660.0, 48000.0, 4096);
    const auto inL = l, inR = r;
    f.run (l, r);

    for (size_t i = 512; i < l.size(); ++i)
    {
        ASSERT_EQ (l[i], inL[i]) << i;
        ASSERT_EQ (r[i], inR[i]) << i;
    }
}

TEST (OutputStage, ReloadFadesTheWetShareInOver35ms)
{
    EngineFixture f;
    makeTransparent (f);
    f.params.output.globalWet = 50.0f;
    f.params.output.clipOn = false;
    f.prepare();
    std::vector<float> warm (4800, 1.0f), warmR (4800, 1.0f);
    f.run (warm, warmR);
    ASSERT_NEAR (warm.back(), 1.0f, 1e-6f);

    ++f.shared.stateGeneration;
    std::vector<float> l (4800, 1.0f), r (4800, 1.0f);
    f.run (l, r);

    // wet half fades from 0 to 1 over floor(0.035 · 48000) = 1680 samples; the dry half stays
    constexpr int rampLength = 1680;
    EXPECT_NEAR (l[0], 0.5f + 0.5f / rampLength, 1e-5f);
    EXPECT_NEAR (l[rampLength / 2 - 1], 0.75f, 1e-3f);
    EXPECT_NEAR (l[rampLength - 1], 1.0f, 1e-6f);
    EXPECT_NEAR (l[rampLength + 100], 1.0f, 1e-6f);
}

TEST (OutputStage, SilenceBeforePrepare)
{
    EngineFixture f;
    std::vector<float> l (64, 0.7f), r (64, 0.7f);
    f.run (l, r);
    EXPECT_EQ (*std::max_element (l.begin(), l.end()), 0.0f);
    EXPECT_EQ (*std::max_element (r.begin(), r.end()), 0.0f);
    EXPECT_FALSE (f.engine->isPrepared());
}

TEST (OutputStage, MonoBufferWritesOneChannelAndFeedsTheLeftTwice)
{
    EngineFixture f;
    f.prepare();
    auto mono = EngineFixture::sine (300.0, 48000.0, 1024);
    float* channels[1] { mono.data() };
    f.engine->process (channels, 1, 1024, f.params, f.transport, {});

    const auto& fifo = f.engine->analysis().fifo;
    EXPECT_EQ (fifo.nextWriteIndex(), 1024);

    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_EQ (fifo.left (i), mono[static_cast<size_t> (i)]);
        ASSERT_EQ (fifo.right (i), fifo.left (i));
    }

    // the right input of a mono bus is silence: a stereo run with a silent right channel
    // gives the same left output
    EngineFixture g;
    g.prepare();
    auto left = EngineFixture::sine (300.0, 48000.0, 1024);
    std::vector<float> right (1024, 0.0f);
    float* stereo[2] { left.data(), right.data() };
    g.engine->process (stereo, 2, 1024, g.params, g.transport, {});
    EXPECT_EQ (left, mono);
}
