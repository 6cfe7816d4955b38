#pragma once

#include <cstdint>

// The sample-and-hold draws: the framework's 48-bit linear-congruential generator, so a
// seed gives the same sequence the framework's Random gives, without the framework.
namespace orvane
{
class ModRandom
{
public:
    explicit ModRandom (std::int64_t initialSeed) noexcept { setSeed (initialSeed); }

    void setSeed (std::int64_t newSeed) noexcept { seed = newSeed; }

    std::uint32_t nextUint32() noexcept
    {
        seed = (seed * 0x5deece66dLL + 11) & 0xffffffffffffLL;
        return static_cast<std::uint32_t> (seed >> 16);
    }

    // next 32-bit value / 2^32, kept below 1
    float nextDraw() noexcept
    {
        constexpr float largestBelowOne = 0.99999988f;
        const float v = static_cast<float> (static_cast<double> (nextUint32()) / 4294967296.0);
        return v < largestBelowOne ? v : largestBelowOne;
    }

private:
    std::int64_t seed;
};
} // namespace orvane
