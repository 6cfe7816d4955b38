#include "dsp/HilbertPair.h"

namespace orvane
{
void HilbertPair::reset() noexcept
{
    inPhase = {};
    quadrature = {};
    previousInput = 0.0;
}

void HilbertPair::process (double x, double& re, double& im) noexcept
{
    re = inPhase.process (x, inPhaseCoefficients);
    im = quadrature.process (previousInput, quadratureCoefficients);
    previousInput = x;
}
} // namespace orvane
