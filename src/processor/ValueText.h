#pragma once

#include <string>

// The value texts that parameters show to hosts and that the editor's read-outs reuse.
namespace orvane
{
enum class TextStyle
{
    standard,        // the framework's own text: decimals of the step, number, choice name or On/Off
    hz,              // "500 Hz", "1.50 kHz"
    percentOfUnit,   // 0..1 shown as "42%"
    percent,         // "42%"
    signedPercent,   // "+25%", "0%", "-40%"
    gain,            // 0..1 shown as -24..+24 dB: "+0.0 dB"
    speed,           // 0..1 shown as 2..6x: "4.0x"
    rate,            // "Off" or "1.00Hz"
    twoDecimals,     // "0.25"
    fourDecimals,    // "3.1416"
    milliseconds,    // "0.0000ms"
    multiplier       // "1.00×"
};

// Rounds to the nearest integer with halves to even, as the framework's roundToInt does.
int roundToIntLikeFramework (double value) noexcept;

// Fixed-point text with exactly `decimals` digits after the point.
std::string fixedText (double value, int decimals);

std::string formatValue (TextStyle, float value);

// Decimals the framework shows for a float without a text function: those of its step.
int decimalsForStep (float step) noexcept;
} // namespace orvane
