// One sample's feedback for every stage and channel at once, held lane by lane to its
// definition: base plus each slot's clipped tap times its value, then tanh, the DC blocker
// and the gate, with the lanes outside the evaluated stages left as they were.
#include "dsp/FeedbackEvaluation.h"
#include "dsp/FeedbackLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

using namespace orvane;

namespace
{
using Lanes = FeedbackLanes::Lanes;
constexpr int numLanes = FeedbackLanes::numLanes;
constexpr float dcPole = 0.995f;

struct LaneReference
{
    clippers::Memory memory[2];
    float x1 = 0.0f, y1 = 0.0f;
};
} // namespace

TEST (FeedbackLanes, EachLaneFollowsTheDefinition)
{
    // two slots at list positions 3 and 5: the first reads the dry tap, the second the output
    const ClipperType types[] { ClipperType::none, ClipperType::foldback, ClipperType::hardClip, ClipperType::saturate,
                                ClipperType::tube };
    std::mt19937 random (5);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);

    // the first slot's threshold and the taps' level: within the threshold throughout, across
    // it, stepping in and out of it every few samples, and below a vanishing threshold
    struct Case
    {
        float threshold, level;
        int outsideEvery;   // every so many samples one lane of the first slot leaves the threshold
    };

    const Case cases[] { { 0.8f, 0.3f, 0 }, { 0.8f, 3.0f, 0 }, { 0.8f, 0.3f, 3 }, { 1e-7f, 5e-8f, 0 } };

    for (const auto type : types)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (static_cast<int> (type));
            SCOPED_TRACE (c.threshold);
            SCOPED_TRACE (c.level);
            MatrixBlock m;
            const float thresholds[] { c.threshold, 0.35f };
            const int positions[] { 3, 5 }, taps[] { 0, 4 };

            for (int j = 0; j < 2; ++j)
            {
                auto& e = m.sampleSlots[static_cast<size_t> (positions[j])];
                e.tap = taps[j];
                e.clipper = j == 0 ? type : ClipperType::saturate;
                e.threshold = thresholds[j];
                e.makeUp = clippers::makeUpFor (e.threshold);
            }

            FeedbackLanes lanes;
            lanes.clear();
            LaneReference reference[numLanes];
            std::array<std::array<float, numMatrixSlots>, FeedbackLanes::maxStages> values {};

            for (int sample = 0; sample < 400; ++sample)
            {
                FeedbackLanes::Inputs in;

                const bool outside = c.outsideEvery > 0 && sample % c.outsideEvery == 0;
                const float level = outside ? 10.0f * c.level : c.level;

                for (int l = 0; l < numLanes; ++l)
                {
                    const auto i = static_cast<size_t> (l);
                    in.taps[0][i] = (l == 3 && outside ? 10.0f : 1.0f) * c.level * unit (random);
                    in.taps[4][i] = level * unit (random);
                    in.base[i] = 0.2f * c.level * unit (random);
                    in.gate[i] = 0.5f + 0.5f * std::abs (unit (random));
                }

                for (size_t k = 0; k < values.size(); ++k)
                {
                    values[k][3] = 0.9f * unit (random);
                    values[k][5] = 0.6f * unit (random);
                    in.slotValues[k] = values[k].data();
                }

                // now and then only some stages take a sample, as at a wavefront's ends
                in.beginLane = sample % 5 == 0 ? 2 : 0;
                in.endLane = sample % 7 == 0 ? 6 : numLanes;

                Lanes feedback {};
                lanes.evaluate (m, positions, 1, positions + 1, 1, in, dcPole, feedback);

                for (int l = 0; l < numLanes; ++l)
                {
                    const auto i = static_cast<size_t> (l);
                    const bool kept = l >= in.beginLane && l < in.endLane;
                    auto& r = reference[l];
                    auto memories = r;
                    double sum = in.base[i];

                    for (int j = 0; j < 2; ++j)
                    {
                        const auto& e = m.sampleSlots[static_cast<size_t> (positions[j])];
                        const float x = in.taps[static_cast<size_t> (e.tap)][i];
                        const float a = values[i / 2][static_cast<size_t> (positions[j])];
                        sum += e.clipper == ClipperType::none
                                   ? x * a
                                   : clippers::process (e.clipper, x, memories.memory[j], e.threshold) * e.makeUp * a;
                    }

                    const double f = std::tanh (sum);
                    const double y = dcPole * r.y1 + (f - r.x1);
                    const double expected = y * in.gate[i];
                    EXPECT_NEAR (feedback[i], expected, 2e-5 * std::max (static_cast<double> (c.level), std::abs (expected)))
                        << "lane " << l << " sample " << sample;

                    if (kept)
                        r = { { memories.memory[0], memories.memory[1] }, static_cast<float> (f), static_cast<float> (y) };
                }
            }
        }
}

// A lane whose sum is not finite feeds back nothing for the sample and starts its DC blocker
// again from 0; the lanes beside it carry on as if nothing had happened.
TEST (FeedbackLanes, ANonFiniteSumFeedsBackNothingAndResetsOnlyItsLane)
{
    MatrixBlock m;
    const int position = 2;
    m.sampleSlots[position].tap = 0;
    m.sampleSlots[position].clipper = ClipperType::none;

    FeedbackLanes lanes;
    lanes.clear();
    LaneReference reference[numLanes];
    std::array<float, numMatrixSlots> values {};
    values[position] = 0.7f;
    std::mt19937 random (3);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    const int brokenLane = 3, brokenAt = 20;

    for (int sample = 0; sample < 40; ++sample)
    {
        SCOPED_TRACE (sample);
        FeedbackLanes::Inputs in;
        in.slotValues.fill (values.data());

        for (int l = 0; l < numLanes; ++l)
        {
            const auto i = static_cast<size_t> (l);
            in.taps[0][i] = l == brokenLane && sample == brokenAt ? std::numeric_limits<float>::quiet_NaN() : unit (random);
            in.base[i] = 0.1f * unit (random);
            in.gate[i] = 1.0f;
        }

        Lanes feedback {};
        lanes.evaluate (m, &position, 1, nullptr, 0, in, dcPole, feedback);

        for (int l = 0; l < numLanes; ++l)
        {
            const auto i = static_cast<size_t> (l);
            auto& r = reference[l];

            if (l == brokenLane && sample == brokenAt)
            {
                EXPECT_EQ (feedback[i], 0.0f);
                r = {};
                continue;
            }

            const double f = std::tanh (in.base[i] + in.taps[0][i] * values[position]);
            const double y = dcPole * r.y1 + (f - r.x1);
            EXPECT_NEAR (feedback[i], y, 2e-5) << "lane " << l;
            r.x1 = static_cast<float> (f);
            r.y1 = static_cast<float> (y);
        }
    }
}

#if ORVANE_HAS_VECTOR_LANES
// The wet-tap slots of a run, every lane at once, held lane by lane to the stages' own
// run-wise clippers: the memory carried from run to run, a non-finite tap, the slots' values
// sample by sample and the lanes whose stages do not run, which keep their memories.
TEST (FeedbackLanes, RunsOfEveryLaneFollowTheRunWiseClippers)
{
    const ClipperType types[] { ClipperType::none, ClipperType::foldback, ClipperType::hardClip, ClipperType::saturate,
                                ClipperType::tube };
    const int runLengths[] { 5, 17, 1, 33, 8, 20 };
    const int positions[] { 2, 6 }, taps[] { 1, 3 };
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);

    for (const auto type : types)
    {
        SCOPED_TRACE (static_cast<int> (type));
        MatrixBlock m;

        for (int j = 0; j < 2; ++j)
        {
            auto& e = m.sampleSlots[static_cast<size_t> (positions[j])];
            e.tap = taps[j];
            e.clipper = j == 0 ? type : ClipperType::saturate;
            e.threshold = j == 0 ? 0.4f : 0.7f;
            e.makeUp = clippers::makeUpFor (e.threshold);
        }

        FeedbackLanes lanes;
        lanes.clear();
        clippers::Memory reference[2][numLanes] {};

        for (size_t r = 0; r < std::size (runLengths); ++r)
        {
            const int n = runLengths[r];
            SCOPED_TRACE (n);
            std::vector<float> tapRuns[2][numLanes], values[numMatrixSlots];

            for (int j = 0; j < 2; ++j)
            {
                values[positions[j]].resize (static_cast<size_t> (n));

                for (auto& v : values[positions[j]])
                    v = unit (random);

                for (auto& run : tapRuns[j])
                {
                    run.resize (static_cast<size_t> (n));

                    for (auto& x : run)
                        x = 1.5f * unit (random);
                }
            }

            tapRuns[0][5][static_cast<size_t> (n / 2)] = std::numeric_limits<float>::infinity();

            // in every other run only the first two stages run
            const bool firstTwo = r % 2 == 1;
            const lanes::MaskLanes keep (lanes::IntLanes::Native { -1, -1, -1, -1, firstTwo ? 0 : -1, firstTwo ? 0 : -1,
                                                                   firstTwo ? 0 : -1, firstTwo ? 0 : -1 });
            std::vector<float> rows (static_cast<size_t> (numLanes * n));
            lanes.sumRuns (
                m, positions, 2, n, [&] (int tap, int lane) { return tapRuns[tap == taps[0] ? 0 : 1][lane].data(); },
                [&] (size_t position) { return values[position].data(); }, keep, rows.data());

            for (int l = 0; l < numLanes; ++l)
            {
                std::vector<double> expected (static_cast<size_t> (n), 0.0);

                for (int j = 0; j < 2; ++j)
                {
                    const auto& e = m.sampleSlots[static_cast<size_t> (positions[j])];
                    const auto& x = tapRuns[j][l];
                    const auto& v = values[positions[j]];
                    auto memory = reference[j][l];
                    std::vector<float> clipped (static_cast<size_t> (n));

                    if (e.clipper != ClipperType::none)
                        clippers::processRun (e.clipper, x.data(), n, memory, e.threshold, clipped.data());

                    for (size_t i = 0; i < x.size(); ++i)
                        expected[i] += e.clipper == ClipperType::none ? x[i] * v[i] : clipped[i] * e.makeUp * v[i];

                    if (! firstTwo || l < 4)
                        reference[j][l] = memory;
                }

                for (int i = 0; i < n; ++i)
                {
                    const float got = rows[static_cast<size_t> (numLanes * i + l)];
                    const double want = expected[static_cast<size_t> (i)];

                    if (std::isfinite (want))
                        EXPECT_NEAR (got, want, 1e-5 * std::max (1.0, std::abs (want))) << "lane " << l << " sample " << i;
                    else
                        EXPECT_FALSE (std::isfinite (got)) << "lane " << l << " sample " << i;
                }
            }
        }
    }
}
#endif
