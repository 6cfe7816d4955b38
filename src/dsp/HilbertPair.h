#pragma once

#include <array>
#include <cstddef>

// A polyphase IIR Hilbert transformer: two chains of four allpass sections in z², whose
// outputs are about 90 degrees apart over most of the band.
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

    // Returns the in-phase (re) and quadrature (im) outputs for one input sample.
    void process (double x, double& re, double& im) noexcept;

private:
    struct Chain
    {
        std::array<double, sectionsPerChain> x1 {}, x2 {}, y1 {}, y2 {};

        double process (double x, const std::array<double, sectionsPerChain>& c) noexcept
        {
            for (std::size_t i = 0; i < sectionsPerChain; ++i)
            {
                const double y = c[i] * (x + y2[i]) - x2[i];
                x2[i] = x1[i];
                x1[i] = x;
                y2[i] = y1[i];
                y1[i] = y;
                x = y;
            }

            return x;
        }
    };

    Chain inPhase, quadrature;
    double previousInput = 0.0;
};
} // namespace orvane
