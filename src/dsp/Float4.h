/*
 * Holds four floats as one value, with `__GNUC__` choosing between two builds that share the
 * arithmetic, load, store and pair-shuffle calls, so code using those needs no conditionals. Data
 * enters through `load`, `splat` or the four-value constructor, passes by value through the
 * operators and shuffles, and leaves through `store` or indexing. Operations return new values and
 * leave their operands alone, so no state is shared between calls.
 */
#pragma once

// Four float lanes with element-wise arithmetic: the compiler's vector type where it has
// one, else a plain array it may vectorise itself.
namespace orvane
{
struct Float4
{
#if defined(__GNUC__)
    // The size is in bytes: 16 / 4 bytes per float gives four lanes.
    typedef float Native __attribute__ ((vector_size (16)));
    Native v;

    Float4() noexcept : v {} {}
    Float4 (float a, float b, float c, float d) noexcept : v { a, b, c, d } {}
    explicit Float4 (Native n) noexcept : v (n) {}
    static Float4 splat (float x) noexcept { return { x, x, x, x }; }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return Float4 (a.v + b.v); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return Float4 (a.v - b.v); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return Float4 (a.v * b.v); }

    static Float4 load (const float* p) noexcept
    {
        Native n;
        // Copying bytes asks no 16-byte alignment of `p`, which a dereferenced `Native*` would;
        // four readable floats are enough.
        __builtin_memcpy (&n, p, sizeof (n));
        return Float4 (n);
    }

    void store (float* p) const noexcept { __builtin_memcpy (p, &v, sizeof (v)); }

    // {a2, a3, a2, a3}: the upper pair moved down
    static Float4 upperPair (Float4 a) noexcept { return shuffle<2, 3, 2, 3> (a, a); }

    // {a0, a1, b0, b1}
    static Float4 lowerPairs (Float4 a, Float4 b) noexcept { return shuffle<0, 1, 4, 5> (a, b); }

    // {a2, a3, b2, b3}
    static Float4 upperPairs (Float4 a, Float4 b) noexcept { return shuffle<2, 3, 6, 7> (a, b); }

private:
    // lanes of a (0–3) and b (4–7); the two compilers name their shuffle differently
    template <int i0, int i1, int i2, int i3>
    static Float4 shuffle (Float4 a, Float4 b) noexcept
    {
   #if defined(__clang__)
        // The builtin needs constant indices, hence template parameters. With a = {1, 2, 3, 4} and
        // b = {5, 6, 7, 8}, <0, 1, 4, 5> gives {1, 2, 5, 6}.
        return Float4 (__builtin_shufflevector (a.v, b.v, i0, i1, i2, i3));
   #else
        // The selectors must be integers as wide as the lanes.
        typedef int Mask __attribute__ ((vector_size (16)));
        return Float4 (__builtin_shuffle (a.v, b.v, Mask { i0, i1, i2, i3 }));
   #endif
    }

public:
#else
    float v[4];

    Float4() noexcept : v {} {}
    Float4 (float a, float b, float c, float d) noexcept : v { a, b, c, d } {}
    static Float4 splat (float x) noexcept { return { x, x, x, x }; }

    template <typename Op>
    static Float4 map (Float4 a, Float4 b, Op op) noexcept
    {
        return { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) };
    }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x + y; }); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x - y; }); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x * y; }); }

    static Float4 load (const float* p) noexcept { return { p[0], p[1], p[2], p[3] }; }
    void store (float* p) const noexcept { for (int i = 0; i < 4; ++i) p[i] = v[i]; }
    static Float4 upperPair (Float4 a) noexcept { return { a.v[2], a.v[3], a.v[2], a.v[3] }; }
    static Float4 lowerPairs (Float4 a, Float4 b) noexcept { return { a.v[0], a.v[1], b.v[0], b.v[1] }; }
    static Float4 upperPairs (Float4 a, Float4 b) noexcept { return { a.v[2], a.v[3], b.v[2], b.v[3] }; }
#endif

    // Returns a copy, so lanes cannot be written through it; `i` must be 0–3 and is not checked.
    float operator[] (int i) const noexcept { return v[i]; }
};
} // namespace orvane
