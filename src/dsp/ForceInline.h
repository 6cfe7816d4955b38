#pragma once

// A helper a per-target hot loop must take in, so that it is compiled for that target's
// instructions too rather than called in its baseline form.
#if defined(__GNUC__)
 #define ORVANE_ALWAYS_INLINE __attribute__ ((always_inline)) inline
#elif defined(_MSC_VER)
 #define ORVANE_ALWAYS_INLINE __forceinline
#else
 #define ORVANE_ALWAYS_INLINE inline
#endif

// The same for a lambda, written after its parameter list.
#if defined(__GNUC__)
 #define ORVANE_INLINE_LAMBDA __attribute__ ((always_inline))
#else
 #define ORVANE_INLINE_LAMBDA
#endif
