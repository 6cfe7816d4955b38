#pragma once

// Eight float lanes with element-wise arithmetic, for four stages' notch banks side by side:
// the compiler's vector type where it has one (one register with AVX, two without), else a
// plain array it may vectorise itself.
#include "dsp/Float4.h"

#include <cstring>

namespace orvane
{
struct Float8
{
#if defined(__GNUC__)
    typedef float Native __attribute__ ((vector_size (32)));
    Native v;

    Float8() noexcept : v {} {}
    explicit Float8 (Native n) noexcept : v (n) {}

    // Lanes 0–3 from lo, 4–7 from hi, and back, in registers: through memory, the two
    // halves' stores and the whole's load missed the store forwarding every time.
    static Float8 join (Float4 lo, Float4 hi) noexcept
    {
        return Float8 (__builtin_shufflevector (lo.v, hi.v, 0, 1, 2, 3, 4, 5, 6, 7));
    }

    Float4 low() const noexcept { return Float4 (__builtin_shufflevector (v, v, 0, 1, 2, 3)); }
    Float4 high() const noexcept { return Float4 (__builtin_shufflevector (v, v, 4, 5, 6, 7)); }

    // a shuffle of the one lane: written out lane by lane, the compiler built it with seven
    // inserts rather than one broadcast
    static Float8 splat (float x) noexcept
    {
        const Native one { x };
        return Float8 (__builtin_shufflevector (one, one, 0, 0, 0, 0, 0, 0, 0, 0));
    }

    // {p0, p0, p1, p1, p2, p2, p3, p3}: four values each taken for a left and a right lane
    static Float8 pairsOf (const float* p) noexcept
    {
        return Float8 (Native { p[0], p[0], p[1], p[1], p[2], p[2], p[3], p[3] });
    }

    friend Float8 operator+ (Float8 a, Float8 b) noexcept { return Float8 (a.v + b.v); }
    friend Float8 operator- (Float8 a, Float8 b) noexcept { return Float8 (a.v - b.v); }
    friend Float8 operator* (Float8 a, Float8 b) noexcept { return Float8 (a.v * b.v); }

    static Float8 load (const float* p) noexcept
    {
        Native n;
        __builtin_memcpy (&n, p, sizeof (n));
        return Float8 (n);
    }

    void store (float* p) const noexcept { __builtin_memcpy (p, &v, sizeof (v)); }

    // a lane-wise comparison's result, for `mask ? a : b`
    typedef int Mask __attribute__ ((vector_size (32)));

    // {b6, b7, a0, a1, …, a5}: a moved up by one pair of lanes, b's top pair below it
    static Native shiftInPair (Native a, Native b) noexcept
    {
   #if defined(__clang__)
        return __builtin_shufflevector (a, b, 14, 15, 0, 1, 2, 3, 4, 5);
   #else
        return __builtin_shuffle (a, b, Mask { 14, 15, 0, 1, 2, 3, 4, 5 });
   #endif
    }
#else
    float v[8];

    Float8() noexcept : v {} {}

    static Float8 join (Float4 lo, Float4 hi) noexcept
    {
        Float8 r;
        lo.store (r.v);
        hi.store (r.v + 4);
        return r;
    }

    Float4 low() const noexcept { return Float4::load (v); }
    Float4 high() const noexcept { return Float4::load (v + 4); }

    static Float8 splat (float x) noexcept
    {
        Float8 r;
        for (auto& e : r.v)
            e = x;
        return r;
    }

    static Float8 pairsOf (const float* p) noexcept
    {
        Float8 r;
        for (int i = 0; i < 8; ++i)
            r.v[i] = p[i / 2];
        return r;
    }

    template <typename Op>
    static Float8 map (Float8 a, Float8 b, Op op) noexcept
    {
        Float8 r;
        for (int i = 0; i < 8; ++i)
            r.v[i] = op (a.v[i], b.v[i]);
        return r;
    }

    friend Float8 operator+ (Float8 a, Float8 b) noexcept { return map (a, b, [] (float x, float y) { return x + y; }); }
    friend Float8 operator- (Float8 a, Float8 b) noexcept { return map (a, b, [] (float x, float y) { return x - y; }); }
    friend Float8 operator* (Float8 a, Float8 b) noexcept { return map (a, b, [] (float x, float y) { return x * y; }); }

    static Float8 load (const float* p) noexcept
    {
        Float8 r;
        for (int i = 0; i < 8; ++i)
            r.v[i] = p[i];
        return r;
    }

    void store (float* p) const noexcept
    {
        for (int i = 0; i < 8; ++i)
            p[i] = v[i];
    }
#endif
};
} // namespace orvane
