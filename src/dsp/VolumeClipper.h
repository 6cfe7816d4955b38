#pragma once

#include "dsp/Clippers.h"

#include <array>

// The output clipper a clipper-shaped Global Volume slot turns on: an automatic drive toward
// an RMS of 0.25, one of the four anti-aliased curves, and a wet/dry amount.
namespace orvane
{
class VolumeClipper
{
public:
    static constexpr double followerSeconds = 0.03;
    static constexpr float targetRms = 0.25f;
    static constexpr float minDrive = 0.5f;
    static constexpr float maxDrive = 2.0f;
    static constexpr float activeMixFloor = 1.0e-4f;

    void prepare (double sampleRate) noexcept;

    void setBlock (ClipperType type, float threshold, float mix) noexcept;
    bool isActive() const noexcept { return type != ClipperType::none && mix > activeMixFloor; }

    void process (float* left, float* right, int numSamples) noexcept;

private:
    static constexpr int stretch = 64;   // samples processBody takes at a time

    void processBody (float* left, float* right, int numSamples) noexcept;
    float follow (const float* left, const float* right, int numSamples, float power, float* out) const noexcept;

    ClipperType type = ClipperType::none;
    float threshold = 1.0f, mix = 0.0f;
    float power = 0.0f, coefficient = 0.0f, dcPole = 0.995f;
    std::array<float, 4> reach {};   // how far the follower goes toward its input in 1 to 4 samples
    std::array<clippers::Memory, 2> memory {};
    std::array<float, 2> dcX1 {}, dcY1 {};
};
} // namespace orvane
