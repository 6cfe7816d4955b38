#pragma once

// Hot loops are compiled for the portable baseline, for AVX2 with FMA and for AVX-512 (whose
// 32 registers hold a pair of sections' states without spilling), and the loader picks the
// best one the processor has. Other compilers get the baseline only, and so do sanitizer
// builds (ORVANE_NO_TARGET_CLONES): the loader runs the choosing code before a sanitizer is up.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) && ! defined(ORVANE_NO_TARGET_CLONES)
 #define ORVANE_TARGET_CLONES __attribute__ ((target_clones ("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
 #define ORVANE_TARGET_CLONES
#endif

// A helper a cloned loop must take in, so that it is compiled for the clone's instructions
// too rather than called in its baseline form.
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
