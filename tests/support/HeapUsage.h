#pragma once

#include <cstddef>

// Bytes the process holds through operator new at this moment: every new and delete of the
// test binary is counted, so a test can tell whether a cycle of work gives back all it took.
// (The framework's own leak detector is compiled only into debug builds.) Deleted blocks are
// overwritten, so that a call into a destroyed object crashes at once.
std::ptrdiff_t liveHeapBytes();
