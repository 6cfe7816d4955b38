/*
 * Clears the filter history, so the next sample follows silence.
 */
#include "dsp/HilbertPair.h"


namespace orvane
{
void HilbertPair::reset() noexcept
{
    memory = {};
    parity = 0;
    previousLeft = previousRight = 0.0;
}

} // namespace orvane
