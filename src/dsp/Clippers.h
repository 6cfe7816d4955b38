#pragma once

// The four clipper curves with first-order antiderivative anti-aliasing, shared by the
// feedback network and the output clipper.
namespace orvane
{
enum class ClipperType { none = 0, foldback = 1, hardClip = 2, saturate = 3, tube = 4 };

namespace clippers
{
    // The curve itself and its antiderivative, at threshold t.
    float curve (ClipperType, float x, float t) noexcept;
    double antiderivative (ClipperType, double x, double t) noexcept;

    // One anti-aliased sample; `previous` is the clipper's memory of its last input and is
    // updated in every case.
    float process (ClipperType, float x, float& previous, float t) noexcept;

    // Threshold from a slot's Rate (Hz): -48 dB at 0 Hz to 0 dB at 20 Hz.
    float thresholdForRate (float rateHz) noexcept;

    // Make-up gain for a threshold: min(0.5 / t, 4).
    float makeUpFor (float threshold) noexcept;
}
} // namespace orvane
