// One sample's feedback for every stage and channel at once, held lane by lane to its
// definition: base plus each slot's clipped tap times its value, then tanh, the DC blocker
// and the gate, with the lanes outside the evaluated stages left as they were.
#include "dsp/FeedbackLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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
