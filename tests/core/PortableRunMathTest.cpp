#include "dsp/PortableRunMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace orvane;

namespace
{
// distance in float steps; both values finite and of one sign, or both zero
std::int64_t stepsBetween (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof (ia));
    std::memcpy (&ib, &b, sizeof (ib));
    return std::abs (static_cast<std::int64_t> (ia) - static_cast<std::int64_t> (ib));
}

struct Agreement
{
    std::int64_t worstSteps = 0;
    int exact = 0, total = 0;

    void add (float got, double wanted)
    {
        const auto steps = stepsBetween (got, static_cast<float> (wanted));
        worstSteps = std::max (worstSteps, steps);
        exact += steps == 0 ? 1 : 0;
        ++total;
    }
};
} // namespace

// Against the value in double rounded once, as the library's form gives it: never more than a
// step away, and that only where the double lands next to a rounding boundary.
TEST (PortableRunMath, SineCosineAndExp2AgreeWithTheDoubleValueRounded)
{
    constexpr int points = 200000;
    Agreement sine, cosine, power;

    for (int i = 0; i <= points; ++i)
    {
        const float w = static_cast<float> (M_PI * i / points);
        float s, c;
        portable::run::sinCos (w, s, c);
        sine.add (s, std::sin (static_cast<double> (w)));

        // cos crosses zero at π/2, where float steps shrink without end: judge it absolutely there
        if (std::abs (std::cos (static_cast<double> (w))) > 1.0e-3)
            cosine.add (c, std::cos (static_cast<double> (w)));
        else
            EXPECT_NEAR (c, std::cos (static_cast<double> (w)), 1.0e-9) << w;

        const float x = -portable::run::exp2Limit + 2.0f * portable::run::exp2Limit * static_cast<float> (i) / points;
        power.add (portable::run::exp2 (x), std::exp2 (static_cast<double> (x)));
    }

    for (const auto* a : { &sine, &cosine, &power })
    {
        EXPECT_LE (a->worstSteps, 1);
        EXPECT_GT (a->exact, a->total - a->total / 1000);
    }

    // whole octaves land exactly, and the ends of the range are held
    for (int k = -16; k <= 16; ++k)
        EXPECT_EQ (portable::run::exp2 (static_cast<float> (k)), std::ldexp (1.0f, k)) << k;

    EXPECT_EQ (portable::run::exp2 (40.0f), 65536.0f);
    EXPECT_EQ (portable::run::exp2 (-40.0f), 1.0f / 65536.0f);
}
