/*
 * Pins the conversions between a host's 0 to 1 position and a parameter's real value. One table
 * goes from position to value, the next from value to position and back, so that clamping and
 * snapping show in the result. The round trip then works on the bare ranges of the floating
 * parameters, and the last test calls RateCurve directly, past both its ends.
 */
#include "params/ParameterMappings.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;

namespace
{
const ParamSpec& spec (const char* id)
{
    // The id must be in the table: parameterIndex gives -1 for an unknown one, which the cast
    // turns into an index far past the end.
    return parameterTable()[static_cast<size_t> (parameterIndex (id))];
}

float valueAt (const char* id, float position)
{
    return valueForNormalised (spec (id), position);
}
} // namespace

TEST (ParameterMappings, PositionsGiveTheDocumentedValues)
{
    struct Case { const char* what; const char* id; float position; float value; float tolerance; };

    // The rate curve has equal thirds ending at 1, 5 and 20, so position 1/6 is halfway through
    // the first and gives 0.5.
    for (const auto& c : std::initializer_list<Case> {
             { "center middle is the geometric mean", "center", 0.5f, std::sqrt (70.0f * 18500.0f), 0.05f },
             { "center start", "center", 0.0f, 70.0f, 1e-3f },
             { "center end", "center", 1.0f, 18500.0f, 0.05f },
             { "delay middle", "delay", 0.5f, 0.0f, 0.0f },
             { "delay edge of the linear part", "delay", 0.51f, 0.02f, 1e-6f },
             { "delay end", "delay", 1.0f, 10.0f, 1e-6f },
             { "delay start", "delay", 0.0f, -10.0f, 1e-6f },
             { "rate first knee", "mxS1Rate", 0.33333334f, 1.0f, 1e-5f },
             { "rate second knee", "mxS1Rate", 0.6666667f, 5.0f, 1e-5f },
             { "rate end", "mxS1Rate", 1.0f, 20.0f, 1e-5f },
             { "rate in the first third", "mxS1Rate", 1.0f / 6.0f, 0.5f, 1e-5f },
             { "bipolar rate left end", "lfoSpeed", 0.0f, -20.0f, 1e-5f },
             { "bipolar rate middle", "lfoSpeed", 0.5f, 0.0f, 0.0f },
             { "shift snaps tiny values", "fsShift", 0.5f + 0.004f, 0.0f, 0.0f },
             { "matrix mult middle", "mxLfoSpeed", 0.5f, 1.0f, 1e-6f } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (valueAt (c.id, c.position), c.value, c.tolerance);
    }
}

TEST (ParameterMappings, SnappingRules)
{
    struct Case { const char* what; const char* id; float given; float stored; };

    // The check's 1e-5 tolerance is a tenth of the delay's step. -0.00005 is half a step, which
    // rounding to even would turn into 0.
    for (const auto& c : std::initializer_list<Case> {
             { "delay rounds to 0.0001", "delay", 3.14159f, 3.1416f },
             { "delay halves away from zero", "delay", -0.00005f, -0.0001f },
             { "delay clamps", "delay", 12.0f, 10.0f },
             { "fsShift snaps below 0.03", "fsShift", 0.02f, 0.0f },
             { "fsShift keeps values past the threshold", "fsShift", -0.04f, -0.04f },
             { "lfoSpeed keeps 0.02", "lfoSpeed", 0.02f, 0.02f },
             { "mxLfoSpeed clamps high", "mxLfoSpeed", 8.0f, 4.0f },
             { "mxLfoSpeed clamps low", "mxLfoSpeed", 0.01f, 0.25f },
             { "spread rounds to its step", "spread", 33.34f, 33.3f } })
    {
        SCOPED_TRACE (c.what);
        // the way a host sets a value: to a position, then back
        EXPECT_NEAR (valueForNormalised (spec (c.id), normalisedFor (spec (c.id), c.given)), c.stored, 1e-5f);
    }
}

TEST (ParameterMappings, EveryMappingRoundTripsValueToPositionToValue)
{
    for (const auto& p : parameterTable())
    {
        if (p.kind != ParamKind::floating)
            continue;

        SCOPED_TRACE (p.id);
        constexpr int steps = 997;   // a prime, so the grid does not fall on the knees only

        for (int i = 0; i <= steps; ++i)
        {
            const float position = static_cast<float> (i) / steps;
            const float value = positionToValue (p.range, position);
            const float back = positionToValue (p.range, valueToPosition (p.range, value));
            // Relative above 1, absolute below it: a centre of 18500 may miss by 0.185, a value of
            // 0 by 0.00001.
            const float tolerance = 1e-5f * std::max (1.0f, std::abs (value));
            ASSERT_NEAR (back, value, tolerance) << "at position " << position;

            // The value check alone would pass a curve with a flat part, where many positions
            // share one value. Snapping makes such parts (fsShift gives 0 at 0.504, which returns
            // as 0.5), so these calls take the bare range.
            const float positionBack = valueToPosition (p.range, value);
            ASSERT_NEAR (positionBack, position, 2e-5f) << "value " << value;
        }
    }
}

TEST (ParameterMappings, RateCurveOutsideItsDomain)
{
    EXPECT_EQ (RateCurve::toValue (-0.5f), 0.0f);
    EXPECT_EQ (RateCurve::toValue (2.0f), 20.0f);
    EXPECT_EQ (RateCurve::toPosition (-3.0f), 0.0f);
    EXPECT_EQ (RateCurve::toPosition (100.0f), 1.0f);
}
