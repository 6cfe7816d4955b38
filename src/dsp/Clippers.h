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

    // A clipper's memory of its last input, with the antiderivative there so that each sample
    // evaluates it only once.
    struct Memory
    {
        float input = 0.0f;
        double integral = 0.0;
        float threshold = -1.0f;   // the threshold the integral belongs to
        ClipperType type = ClipperType::none;
    };

    // One anti-aliased sample; the memory is updated in every case.
    float process (ClipperType, float x, Memory&, float t) noexcept;

    // Threshold from a slot's Rate (Hz): -48 dB at 0 Hz to 0 dB at 20 Hz.
    float thresholdForRate (float rateHz) noexcept;

    // Make-up gain for a threshold: min(0.5 / t, 4).
    float makeUpFor (float threshold) noexcept;
}
} // namespace orvane
