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

// The vector types of a lane count: eight lanes (one AVX register) are the feedback's stages
// and channels; sixteen take two samples of them at once where the registers are that wide,
// and split into halves where they are not.
template <int width>
struct NativeLanes;

template <>
struct NativeLanes<8>
{
    typedef std::int32_t Int __attribute__ ((vector_size (32)));
    typedef float Float __attribute__ ((vector_size (32)));
};

template <>
struct NativeLanes<16>
{
    typedef std::int32_t Int __attribute__ ((vector_size (64)));
    typedef float Float __attribute__ ((vector_size (64)));
};

// int32 lanes: a comparison's result (all ones or zero) and the bit patterns of floats.
template <int width>
struct IntLanesOf
{
    using Native = typename NativeLanes<width>::Int;
    Native v;

    IntLanesOf (std::int32_t x) noexcept : v (Native {} + x) {}
    explicit IntLanesOf (Native n) noexcept : v (n) {}

    friend IntLanesOf operator+ (IntLanesOf a, IntLanesOf b) noexcept { return IntLanesOf (a.v + b.v); }
    friend IntLanesOf operator- (IntLanesOf a, IntLanesOf b) noexcept { return IntLanesOf (a.v - b.v); }
    friend IntLanesOf operator* (IntLanesOf a, IntLanesOf b) noexcept { return IntLanesOf (a.v * b.v); }
    friend IntLanesOf operator>> (IntLanesOf a, int s) noexcept { return IntLanesOf (a.v >> s); }
    friend IntLanesOf operator& (IntLanesOf a, IntLanesOf b) noexcept { return IntLanesOf (a.v & b.v); }
    friend IntLanesOf operator== (IntLanesOf a, IntLanesOf b) noexcept { return IntLanesOf (a.v == b.v); }
    friend IntLanesOf operator< (IntLanesOf a, IntLanesOf b) noexcept { return IntLanesOf (a.v < b.v); }
};

// Float lanes; a float operand stands for itself in every lane.
template <int width>
struct FloatLanesOf
{
    using Native = typename NativeLanes<width>::Float;
    using Mask = IntLanesOf<width>;
    Native v;

    FloatLanesOf() noexcept : v {} {}
    FloatLanesOf (float x) noexcept : v (Native {} + x) {}
    explicit FloatLanesOf (Native n) noexcept : v (n) {}

    static FloatLanesOf load (const float* p) noexcept
    {
        Native n;
        __builtin_memcpy (&n, p, sizeof (n));
        return FloatLanesOf (n);
    }

    void store (float* p) const noexcept { __builtin_memcpy (p, &v, sizeof (v)); }

    friend FloatLanesOf operator+ (FloatLanesOf a, FloatLanesOf b) noexcept { return FloatLanesOf (a.v + b.v); }
    friend FloatLanesOf operator- (FloatLanesOf a, FloatLanesOf b) noexcept { return FloatLanesOf (a.v - b.v); }
    friend FloatLanesOf operator* (FloatLanesOf a, FloatLanesOf b) noexcept { return FloatLanesOf (a.v * b.v); }
    friend FloatLanesOf operator/ (FloatLanesOf a, FloatLanesOf b) noexcept { return FloatLanesOf (a.v / b.v); }
    friend FloatLanesOf operator- (FloatLanesOf a) noexcept { return FloatLanesOf (-a.v); }
    FloatLanesOf& operator+= (FloatLanesOf b) noexcept { v += b.v; return *this; }

    friend Mask operator< (FloatLanesOf a, FloatLanesOf b) noexcept { return Mask (a.v < b.v); }
    friend Mask operator<= (FloatLanesOf a, FloatLanesOf b) noexcept { return Mask (a.v <= b.v); }
    friend Mask operator> (FloatLanesOf a, FloatLanesOf b) noexcept { return Mask (a.v > b.v); }
    friend Mask operator>= (FloatLanesOf a, FloatLanesOf b) noexcept { return Mask (a.v >= b.v); }
};

using IntLanes = IntLanesOf<8>;
using MaskLanes = IntLanes;
using FloatLanes = FloatLanesOf<8>;

template <int w>
ORVANE_ALWAYS_INLINE FloatLanesOf<w> select (IntLanesOf<w> c, FloatLanesOf<w> a, FloatLanesOf<w> b) noexcept
{
    return FloatLanesOf<w> (c.v ? a.v : b.v);
}

template <int w>
ORVANE_ALWAYS_INLINE IntLanesOf<w> select (IntLanesOf<w> c, IntLanesOf<w> a, IntLanesOf<w> b) noexcept
{
    return IntLanesOf<w> (c.v ? a.v : b.v);
}

// as std::min and std::max: b where it compares below (above) a, else a
template <int w>
ORVANE_ALWAYS_INLINE FloatLanesOf<w> minOf (FloatLanesOf<w> a, FloatLanesOf<w> b) noexcept { return select (b < a, b, a); }

template <int w>
ORVANE_ALWAYS_INLINE FloatLanesOf<w> maxOf (FloatLanesOf<w> a, FloatLanesOf<w> b) noexcept { return select (a < b, b, a); }

template <int w>
ORVANE_ALWAYS_INLINE IntLanesOf<w> bitsOf (FloatLanesOf<w> x) noexcept
{
    typename IntLanesOf<w>::Native i;
    __builtin_memcpy (&i, &x.v, sizeof (i));
    return IntLanesOf<w> (i);
}

template <int w>
ORVANE_ALWAYS_INLINE FloatLanesOf<w> floatOf (IntLanesOf<w> i) noexcept
{
    typename FloatLanesOf<w>::Native x;
    __builtin_memcpy (&x, &i.v, sizeof (x));
    return FloatLanesOf<w> (x);
}

template <int w>
ORVANE_ALWAYS_INLINE FloatLanesOf<w> absOf (FloatLanesOf<w> x) noexcept
{
    return floatOf (bitsOf (x) & IntLanesOf<w> (0x7fffffff));
}

template <int w>
ORVANE_ALWAYS_INLINE FloatLanesOf<w> toFloat (IntLanesOf<w> i) noexcept
{
    return FloatLanesOf<w> (__builtin_convertvector (i.v, typename FloatLanesOf<w>::Native));
}

// toward zero, as a float's conversion to int
template <int w>
ORVANE_ALWAYS_INLINE IntLanesOf<w> truncated (FloatLanesOf<w> x) noexcept
{
    return IntLanesOf<w> (__builtin_convertvector (x.v, typename IntLanesOf<w>::Native));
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

// Two sets of eight lanes as one of sixteen, `low` in the first eight.
ORVANE_ALWAYS_INLINE FloatLanesOf<16> joined (FloatLanes low, FloatLanes high) noexcept
{
    return FloatLanesOf<16> (__builtin_shufflevector (low.v, high.v, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

// Eight rows of eight as eight columns: lane j of row i goes to lane i of row j. Each step
// interleaves pairs of rows: single lanes, then pairs of lanes, then halves.
ORVANE_ALWAYS_INLINE void transpose (FloatLanes (&r)[8]) noexcept
{
    FloatLanes::Native t[8], u[8];

    for (int k = 0; k < 8; k += 2)
    {
        t[k] = __builtin_shufflevector (r[k].v, r[k + 1].v, 0, 8, 1, 9, 4, 12, 5, 13);
        t[k + 1] = __builtin_shufflevector (r[k].v, r[k + 1].v, 2, 10, 3, 11, 6, 14, 7, 15);
    }

    for (int k = 0; k < 8; k += 4)
        for (int j = 0; j < 2; ++j)
        {
            u[k + 2 * j] = __builtin_shufflevector (t[k + j], t[k + j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[k + 2 * j + 1] = __builtin_shufflevector (t[k + j], t[k + j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }

    for (int k = 0; k < 4; ++k)
    {
        r[k] = FloatLanes (__builtin_shufflevector (u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11));
        r[k + 4] = FloatLanes (__builtin_shufflevector (u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15));
    }
}
#else
 #define ORVANE_HAS_VECTOR_LANES 0
#endif
} // namespace orvane::lanes
