#pragma once

// Four float lanes with element-wise arithmetic: the compiler's vector type where it has
// one, else a plain array it may vectorise itself.
namespace orvane
{
struct Float4
{
#if defined(__GNUC__)
    typedef float Native __attribute__ ((vector_size (16)));
    Native v;

    Float4() noexcept : v {} {}
    Float4 (float a, float b, float c, float d) noexcept : v { a, b, c, d } {}
    explicit Float4 (Native n) noexcept : v (n) {}

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return Float4 (a.v + b.v); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return Float4 (a.v - b.v); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return Float4 (a.v * b.v); }
#else
    float v[4];

    Float4() noexcept : v {} {}
    Float4 (float a, float b, float c, float d) noexcept : v { a, b, c, d } {}

    template <typename Op>
    static Float4 map (Float4 a, Float4 b, Op op) noexcept
    {
        return { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) };
    }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x + y; }); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x - y; }); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x * y; }); }
#endif

    float operator[] (int i) const noexcept { return v[i]; }
};
} // namespace orvane
