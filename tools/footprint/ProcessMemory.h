#pragma once

#include <cstddef>

// The resident memory of this process, in bytes; 0 where the system gives no figure.
namespace orvane::footprint
{
std::size_t residentBytes();
}
