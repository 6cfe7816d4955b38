/*
 * Turns parameter values into the short texts shown to the user. formatValue picks the unit, scale
 * and precision from the style, and leaves the digits to the whole-number and fixed-point helpers.
 * decimalsForStep serves values that have no style, by working out how many digits their step
 * needs.
 */
#include "processor/ValueText.h"

#include <cmath>
#include <cstdio>

namespace orvane
{
namespace
{
constexpr float hzToKhzAt = 1000.0f;
constexpr float rateOffBelow = 0.005f;
constexpr float gainRangeDb = 48.0f;
constexpr float speedSpan = 4.0f;
constexpr float speedBase = 2.0f;
} // namespace

int roundToIntLikeFramework (double value) noexcept
{
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The value has to fit an
    // int.
    return static_cast<int> (std::nearbyint (value));
}

std::string fixedText (double value, int decimals)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}

int decimalsForStep (float step) noexcept
{
    constexpr int maxDecimals = 7;

    if (step == 0.0f)
        return maxDecimals;

    if (std::abs (step - std::floor (step)) < 1.0e-6f)
        return 0;

    int decimals = maxDecimals;
    auto scaled = std::abs (roundToIntLikeFramework (step * std::pow (10.0, maxDecimals)));

    // Drops trailing zeros: a step of 0.25 scales to 2500000, loses five zeros and leaves two
    // decimals.
    while (scaled % 10 == 0 && decimals > 0)
    {
        --decimals;
        scaled /= 10;
    }

    return decimals;
}

std::string formatValue (TextStyle style, float v)
{
    switch (style)
    {
        case TextStyle::hz:
            return v < hzToKhzAt ? std::to_string (roundToIntLikeFramework (v)) + " Hz"
                                 : fixedText (v / 1000.0f, 2) + " kHz";

        case TextStyle::percentOfUnit:
            return std::to_string (roundToIntLikeFramework (100.0f * v)) + "%";

        case TextStyle::percent:
            return std::to_string (roundToIntLikeFramework (v)) + "%";

        case TextStyle::signedPercent:
        {
            const int r = roundToIntLikeFramework (v);
            // The sign follows the rounded number, so 0.4 shows "0%" and not "+0%"; negative
            // numbers bring their own sign.
            return (r >= 1 ? "+" : "") + std::to_string (r) + "%";
        }

        case TextStyle::gain:
        {
            // 0.75 gives 48 * 0.75 - 24 = 12, shown as "+12.0 dB".
            const float db = gainRangeDb * v - gainRangeDb / 2.0f;
            return (db >= 0.0f ? "+" : "") + fixedText (db, 1) + " dB";
        }

        case TextStyle::speed:        return fixedText (speedSpan * v + speedBase, 1) + "x";
        // Values below 0.005 would print as 0.00 and are shown as Off instead.
        case TextStyle::rate:         return v < rateOffBelow ? std::string ("Off") : fixedText (v, 2) + "Hz";
        case TextStyle::twoDecimals:  return fixedText (v, 2);
        case TextStyle::fourDecimals: return fixedText (v, 4);
        case TextStyle::milliseconds: return fixedText (v, 4) + "ms";
        case TextStyle::multiplier:   return fixedText (v, 2) + "\u00d7";
        case TextStyle::standard:     break;
    }

    return fixedText (v, 7);
}
} // namespace orvane
