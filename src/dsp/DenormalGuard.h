#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <xmmintrin.h>
 #define ORVANE_HAS_MXCSR 1
#else
 #define ORVANE_HAS_MXCSR 0
#endif

namespace orvane
{
// Flush-to-zero and denormals-are-zero for one call, the previous mode restored after: the
// feedback and filter tails would otherwise decay into denormals and cost many times more.
class DenormalGuard
{
public:
   #if ORVANE_HAS_MXCSR
    DenormalGuard() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | flushToZero | denormalsAreZero); }
    ~DenormalGuard() { _mm_setcsr (saved); }
   #else
    DenormalGuard() noexcept = default;
   #endif

    DenormalGuard (const DenormalGuard&) = delete;
    DenormalGuard& operator= (const DenormalGuard&) = delete;

private:
   #if ORVANE_HAS_MXCSR
    static constexpr unsigned int flushToZero = 0x8000;
    static constexpr unsigned int denormalsAreZero = 0x0040;
    unsigned int saved;
   #endif
};
} // namespace orvane
