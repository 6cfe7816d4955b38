#pragma once

#include "dsp/BlockParams.h"

namespace orvane
{
// Builds the engine's block snapshot from the 162 de-normalised values in host order.
BlockParams makeBlockParams (const float* valuesInHostOrder) noexcept;

// The snapshot of a freshly created instance.
BlockParams defaultBlockParams();
} // namespace orvane
