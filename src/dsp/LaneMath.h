#pragma once

#include "dsp/ForceInline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The few operations the clipper and fast-math formulas need beyond arithmetic, for a plain
// float and, where the compiler has vector types, for eight lanes at once. Written once
// against these, a formula is the same whether a loop's vectoriser takes it a sample at a
// time or the feedback takes it eight lanes at a time.
namespace orvane::lanes
{
ORVANE_ALWAYS_INLINE float select (bool c, float a, float b) noexcept { return c ? a : b; }
ORVANE_ALWAYS_INLINE std::int32_t select (bool c, std::int32_t a, std::int32_t b) noexcept { return c ? a : b; }
ORVANE_ALWAYS_INLINE float minOf (float a, float b) noexcept { return std::min (a, b); }
ORVANE_ALWAYS_INLINE float maxOf (float a, float b) noexcept { return std::max (a, b); }
ORVANE_ALWAYS_INLINE float absOf (float x) noexcept { return std::abs (x); }
ORVANE_ALWAYS_INLINE float toFloat (std::int32_t i) noexcept { return static_cast<float> (i); }
ORVANE_ALWAYS_INLINE std::int32_t truncated (float x) noexcept { return static_cast<std::int32_t> (x); }

ORVANE_ALWAYS_INLINE std::int32_t bitsOf (float x) noexcept
{
    std::int32_t i;
    std::memcpy (&i, &x, sizeof (i));
    return i;
}

ORVANE_ALWAYS_INLINE float floatOf (std::int32_t i) noexcept
{
    float x;
    std::memcpy (&x, &i, sizeof (x));
    return x;
}

#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)
 #define ORVANE_HAS_VECTOR_LANES 1

// Eight int32 lanes: a comparison's result (all ones or zero) and the bit patterns of floats.
struct IntLanes
{
    typedef std::int32_t Native __attribute__ ((vector_size (32)));
    Native v;

    IntLanes (std::int32_t x) noexcept : v (Native {} + x) {}
    explicit IntLanes (Native n) noexcept : v (n) {}

    friend IntLanes operator+ (IntLanes a, IntLanes b) noexcept { return IntLanes (a.v + b.v); }
    friend IntLanes operator- (IntLanes a, IntLanes b) noexcept { return IntLanes (a.v - b.v); }
    friend IntLanes operator* (IntLanes a, IntLanes b) noexcept { return IntLanes (a.v * b.v); }
    friend IntLanes operator>> (IntLanes a, int s) noexcept { return IntLanes (a.v >> s); }
    friend IntLanes operator& (IntLanes a, IntLanes b) noexcept { return IntLanes (a.v & b.v); }
    friend IntLanes operator== (IntLanes a, IntLanes b) noexcept { return IntLanes (a.v == b.v); }
    friend IntLanes operator< (IntLanes a, IntLanes b) noexcept { return IntLanes (a.v < b.v); }
};

using MaskLanes = IntLanes;

// Eight float lanes; a float operand stands for itself in every lane.
struct FloatLanes
{
    typedef float Native __attribute__ ((vector_size (32)));
    Native v;

    FloatLanes() noexcept : v {} {}
    FloatLanes (float x) noexcept : v (Native {} + x) {}
    explicit FloatLanes (Native n) noexcept : v (n) {}

    static FloatLanes load (const float* p) noexcept
    {
        Native n;
        __builtin_memcpy (&n, p, sizeof (n));
        return FloatLanes (n);
    }

    void store (float* p) const noexcept { __builtin_memcpy (p, &v, sizeof (v)); }

    friend FloatLanes operator+ (FloatLanes a, FloatLanes b) noexcept { return FloatLanes (a.v + b.v); }
    friend FloatLanes operator- (FloatLanes a, FloatLanes b) noexcept { return FloatLanes (a.v - b.v); }
    friend FloatLanes operator* (FloatLanes a, FloatLanes b) noexcept { return FloatLanes (a.v * b.v); }
    friend FloatLanes operator/ (FloatLanes a, FloatLanes b) noexcept { return FloatLanes (a.v / b.v); }
    friend FloatLanes operator- (FloatLanes a) noexcept { return FloatLanes (-a.v); }
    FloatLanes& operator+= (FloatLanes b) noexcept { v += b.v; return *this; }

    friend MaskLanes operator< (FloatLanes a, FloatLanes b) noexcept { return MaskLanes (a.v < b.v); }
    friend MaskLanes operator<= (FloatLanes a, FloatLanes b) noexcept { return MaskLanes (a.v <= b.v); }
    friend MaskLanes operator> (FloatLanes a, FloatLanes b) noexcept { return MaskLanes (a.v > b.v); }
    friend MaskLanes operator>= (FloatLanes a, FloatLanes b) noexcept { return MaskLanes (a.v >= b.v); }
};

ORVANE_ALWAYS_INLINE FloatLanes select (MaskLanes c, FloatLanes a, FloatLanes b) noexcept { return FloatLanes (c.v ? a.v : b.v); }
ORVANE_ALWAYS_INLINE IntLanes select (MaskLanes c, IntLanes a, IntLanes b) noexcept { return IntLanes (c.v ? a.v : b.v); }

// as std::min and std::max: b where it compares below (above) a, else a
ORVANE_ALWAYS_INLINE FloatLanes minOf (FloatLanes a, FloatLanes b) noexcept { return select (b < a, b, a); }
ORVANE_ALWAYS_INLINE FloatLanes maxOf (FloatLanes a, FloatLanes b) noexcept { return select (a < b, b, a); }

ORVANE_ALWAYS_INLINE IntLanes bitsOf (FloatLanes x) noexcept
{
    IntLanes::Native i;
    __builtin_memcpy (&i, &x.v, sizeof (i));
    return IntLanes (i);
}

ORVANE_ALWAYS_INLINE FloatLanes floatOf (IntLanes i) noexcept
{
    FloatLanes::Native x;
    __builtin_memcpy (&x, &i.v, sizeof (x));
    return FloatLanes (x);
}

ORVANE_ALWAYS_INLINE FloatLanes absOf (FloatLanes x) noexcept { return floatOf (bitsOf (x) & IntLanes (0x7fffffff)); }
ORVANE_ALWAYS_INLINE FloatLanes toFloat (IntLanes i) noexcept
{
    return FloatLanes (__builtin_convertvector (i.v, FloatLanes::Native));
}

// toward zero, as a float's conversion to int
ORVANE_ALWAYS_INLINE IntLanes truncated (FloatLanes x) noexcept
{
    return IntLanes (__builtin_convertvector (x.v, IntLanes::Native));
}

// Whether a comparison held in every lane, folded in halves rather than lane by lane.
ORVANE_ALWAYS_INLINE bool allOf (MaskLanes m) noexcept
{
    auto v = m.v & __builtin_shufflevector (m.v, m.v, 4, 5, 6, 7, 0, 1, 2, 3);
    v = v & __builtin_shufflevector (v, v, 2, 3, 0, 1, 6, 7, 4, 5);
    v = v & __builtin_shufflevector (v, v, 1, 0, 3, 2, 5, 4, 7, 6);
    return v[0] != 0;
}

// Lanes in pairs (a stage's left and right): each pair's two lanes swapped.
ORVANE_ALWAYS_INLINE FloatLanes pairsSwapped (FloatLanes x) noexcept
{
    return FloatLanes (__builtin_shufflevector (x.v, x.v, 1, 0, 3, 2, 5, 4, 7, 6));
}

// Every pair moved one pair up, the last dropped and `first` taking the first pair's place.
ORVANE_ALWAYS_INLINE FloatLanes pairsShiftedUp (FloatLanes x, float firstLeft, float firstRight) noexcept
{
    const FloatLanes::Native first { firstLeft, firstRight };
    return FloatLanes (__builtin_shufflevector (x.v, first, 8, 9, 0, 1, 2, 3, 4, 5));
}
#else
 #define ORVANE_HAS_VECTOR_LANES 0
#endif
} // namespace orvane::lanes
