#pragma once

#include <array>

// Where the notch sections sit: up to 36 allpass sections from the centre, spread, formula
// and (smoothed, fractional) notch count.
namespace orvane
{
constexpr int maxSections = 36;

struct SweepInputs
{
    float centerHz = 1000.0f;
    float spread = 50.0f;    // 0..100
    float formula = 0.0f;    // 0..100, cyclic
    float count = 0.0f;      // smoothed notch count, at most 36
};

struct SweepGeometry
{
    int sections = 0;                                 // ceil(count)
    std::array<float, maxSections> frequency {};      // Hz, in generation order
    std::array<float, maxSections> widthOctaves {};
    std::array<float, maxSections> q {};
    std::array<float, maxSections> a1 {};
    std::array<float, maxSections> a2 {};
    std::array<float, maxSections> weight {};         // Nyquist fade and the fractional last section

    // Each section's frequency over the centre, with the shape it was worked out for: a sweep
    // whose centre alone moves, as an LFO on the centre does, keeps positions, widths and
    // qualities and pays only for the coefficients.
    std::array<float, maxSections> centreRatio {};
    SweepInputs shapeOfRatios { 0.0f, -1.0f, -1.0f, -1.0f };   // no shape yet
};

namespace sweep
{
    constexpr float minSpreadOctaves = 0.5f;
    constexpr float maxSpreadOctaves = 6.0f;
    constexpr float positionLimit = 1.25f;
    constexpr float minWidthOctaves = 0.001f;
    constexpr float minQ = 0.3f;
    constexpr float maxQ = 20.0f;
    constexpr float minCoefficientHz = 10.0f;
    constexpr float maxCoefficientRatio = 0.499f;   // of the sample rate
    constexpr float nyquistFadeStart = 0.9f;        // of the Nyquist frequency
}

// The allpass of the audio-EQ cookbook at frequency f with quality q.
void allpassCoefficients (float frequencyHz, float q, float sampleRate, float& a1, float& a2) noexcept;

// Position of section i of a sweep with count x and shape amount m in 0..1.
float sectionPosition (int i, float count, float shape) noexcept;

void computeSweepGeometry (const SweepInputs&, float sampleRate, SweepGeometry& out) noexcept;
} // namespace orvane
