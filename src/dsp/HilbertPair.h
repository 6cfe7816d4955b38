#pragma once

#include <array>
#include <cstddef>

// A polyphase IIR Hilbert transformer: two chains of four allpass sections in z², whose
// outputs are about 90 degrees apart over most of the band. One object transforms a left and
// a right signal; the four chains (in-phase and quadrature of each side) run side by side.
namespace orvane
{
class HilbertPair
{
public:
    static constexpr std::size_t sectionsPerChain = 4;
    static constexpr std::array<double, sectionsPerChain> inPhaseCoefficients { 0.4021921162426, 0.856171088242,
                                                                                0.9722909545651, 0.9952884791278 };
    static constexpr std::array<double, sectionsPerChain> quadratureCoefficients { 0.6923878, 0.9360654322959,
                                                                                   0.988229522686, 0.9987488452737 };

    void reset() noexcept;

    // The in-phase (re) and quadrature (im) outputs of each side for one input pair.
    void process (double left, double right, double& reLeft, double& imLeft, double& reRight, double& imRight) noexcept;

private:
    // lanes: left in-phase, left quadrature, right in-phase, right quadrature
    struct Lanes
    {
        double v[4];
    };

    // The sections look two samples back only, so each keeps one input and one output per
    // sample parity: the slot of this parity holds n - 2 and is overwritten with n.
    struct Memory
    {
        std::array<Lanes, sectionsPerChain> x {}, y {};
    };

    std::array<Memory, 2> memory {};
    int parity = 0;
    double previousLeft = 0.0, previousRight = 0.0;
};
} // namespace orvane
