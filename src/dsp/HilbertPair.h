#pragma once

#include <array>
#include <cstddef>

// A polyphase IIR Hilbert transformer: two chains of four allpass sections in z², whose
// outputs are about 90 degrees apart over most of the band. One object transforms a left and
// a right signal; the four chains (in-phase and quadrature of each side) run side by side.
#if defined(__GNUC__)
// The vector helpers are only ever inlined, so the calling convention this warns about never
// applies.
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace orvane
{
namespace hilbertdetail
{
// The design's sections are y[n] = a² (x[n] + y[n-2]) - x[n-2]: its coefficients enter squared.
// (Taken unsquared the two chains drift apart from 90 degrees and the image of a shift is only
// 20 to 30 dB down instead of more than 40.)
inline constexpr std::array<double, 4> squared (const std::array<double, 4>& a)
{
    return { a[0] * a[0], a[1] * a[1], a[2] * a[2], a[3] * a[3] };
}


#if defined(__GNUC__)
typedef double Double4 __attribute__ ((vector_size (32)));

// whole vectors: lane by lane, a section's memories went through four scalar moves each way
inline Double4 load (const double* v) noexcept
{
    Double4 x;
    __builtin_memcpy (&x, v, sizeof (x));
    return x;
}

inline void store (double* v, Double4 x) noexcept { __builtin_memcpy (v, &x, sizeof (x)); }
#endif
} // namespace hilbertdetail

class HilbertPair
{
public:
    static constexpr std::size_t sectionsPerChain = 4;
    static constexpr std::array<double, sectionsPerChain> inPhaseCoefficients { 0.4021921162426, 0.856171088242,
                                                                                0.9722909545651, 0.9952884791278 };
    static constexpr std::array<double, sectionsPerChain> quadratureCoefficients { 0.6923878, 0.9360654322959,
                                                                                   0.988229522686, 0.9987488452737 };

    void reset() noexcept;

    // The in-phase (re) and quadrature (im) outputs of each side for one input pair.
    void process (double left, double right, double& reLeft, double& imLeft, double& reRight, double& imRight) noexcept;

    // Two consecutive input pairs. The sections reach two samples back only, so the two
    // samples' computations are independent and the processor runs them side by side.
    // out[k] = { re L, im L, re R, im R } of sample k.
    void processTwo (const double* left, const double* right, double out[2][4]) noexcept;

    // An even count of input pairs, as processTwo takes them pair after pair, the outputs of
    // sample k at out[k] = { re L, im L, re R, im R }. The sections' memories stay in
    // registers for the stretch instead of going through memory at every pair.
    void processStretch (const double* left, const double* right, int count, double (*out)[4]) noexcept;

private:
    // lanes: left in-phase, left quadrature, right in-phase, right quadrature
    struct Lanes
    {
        double v[4];
    };

    // The sections look two samples back only, so each keeps one input and one output per
    // sample parity: the slot of this parity holds n - 2 and is overwritten with n.
    struct Memory
    {
        std::array<Lanes, sectionsPerChain> x {}, y {};
    };

    std::array<Memory, 2> memory {};
    int parity = 0;
    double previousLeft = 0.0, previousRight = 0.0;
};
namespace hilbertdetail
{
inline constexpr auto inPhase = squared (HilbertPair::inPhaseCoefficients);
inline constexpr auto quadrature = squared (HilbertPair::quadratureCoefficients);
}

inline void HilbertPair::process (double left, double right, double& reL, double& imL, double& reR, double& imR) noexcept
{
    // the quadrature chain sees the input one sample late
#if defined(__GNUC__)
    hilbertdetail::Double4 x { left, previousLeft, right, previousRight };
    auto& m = memory[static_cast<std::size_t> (parity)];

    for (std::size_t i = 0; i < sectionsPerChain; ++i)
    {
        const hilbertdetail::Double4 c { hilbertdetail::inPhase[i], hilbertdetail::quadrature[i], hilbertdetail::inPhase[i], hilbertdetail::quadrature[i] };
        const hilbertdetail::Double4 y = c * (x + hilbertdetail::load (m.y[i].v)) - hilbertdetail::load (m.x[i].v);
        hilbertdetail::store (m.x[i].v, x);
        hilbertdetail::store (m.y[i].v, y);
        x = y;
    }

    reL = x[0];
    imL = x[1];
    reR = x[2];
    imR = x[3];
#else
    double x[4] { left, previousLeft, right, previousRight };
    auto& m = memory[static_cast<std::size_t> (parity)];

    for (std::size_t i = 0; i < sectionsPerChain; ++i)
        for (int lane = 0; lane < 4; ++lane)
        {
            const double c = (lane & 1) ? hilbertdetail::quadrature[i] : hilbertdetail::inPhase[i];
            const double y = c * (x[lane] + m.y[i].v[lane]) - m.x[i].v[lane];
            m.x[i].v[lane] = x[lane];
            m.y[i].v[lane] = y;
            x[lane] = y;
        }

    reL = x[0];
    imL = x[1];
    reR = x[2];
    imR = x[3];
#endif
    previousLeft = left;
    previousRight = right;
    parity ^= 1;
}
inline void HilbertPair::processTwo (const double* left, const double* right, double out[2][4]) noexcept
{
#if defined(__GNUC__)
    using hilbertdetail::Double4;
    Double4 x0 { left[0], previousLeft, right[0], previousRight };
    Double4 x1 { left[1], left[0], right[1], right[0] };
    auto& m0 = memory[static_cast<std::size_t> (parity)];
    auto& m1 = memory[static_cast<std::size_t> (parity ^ 1)];

    for (std::size_t i = 0; i < sectionsPerChain; ++i)
    {
        const Double4 c { hilbertdetail::inPhase[i], hilbertdetail::quadrature[i], hilbertdetail::inPhase[i], hilbertdetail::quadrature[i] };
        const Double4 y0 = c * (x0 + hilbertdetail::load (m0.y[i].v)) - hilbertdetail::load (m0.x[i].v);
        const Double4 y1 = c * (x1 + hilbertdetail::load (m1.y[i].v)) - hilbertdetail::load (m1.x[i].v);
        hilbertdetail::store (m0.x[i].v, x0);
        hilbertdetail::store (m0.y[i].v, y0);
        hilbertdetail::store (m1.x[i].v, x1);
        hilbertdetail::store (m1.y[i].v, y1);
        x0 = y0;
        x1 = y1;
    }

    hilbertdetail::store (out[0], x0);
    hilbertdetail::store (out[1], x1);
    previousLeft = left[1];
    previousRight = right[1];
#else
    process (left[0], right[0], out[0][0], out[0][1], out[0][2], out[0][3]);
    process (left[1], right[1], out[1][0], out[1][1], out[1][2], out[1][3]);
#endif
}

inline void HilbertPair::processStretch (const double* left, const double* right, int count, double (*out)[4]) noexcept
{
#if defined(__GNUC__)
    using hilbertdetail::Double4;
    using hilbertdetail::load;
    constexpr std::size_t n = sectionsPerChain;
    auto& m0 = memory[static_cast<std::size_t> (parity)];
    auto& m1 = memory[static_cast<std::size_t> (parity ^ 1)];
    Double4 x0s[n], y0s[n], x1s[n], y1s[n], c[n];

    for (std::size_t i = 0; i < n; ++i)
    {
        x0s[i] = load (m0.x[i].v);
        y0s[i] = load (m0.y[i].v);
        x1s[i] = load (m1.x[i].v);
        y1s[i] = load (m1.y[i].v);
        c[i] = Double4 { hilbertdetail::inPhase[i], hilbertdetail::quadrature[i], hilbertdetail::inPhase[i],
                         hilbertdetail::quadrature[i] };
    }

    double lastLeft = previousLeft, lastRight = previousRight;

    for (int k = 0; k < count; k += 2)
    {
        Double4 x0 { left[k], lastLeft, right[k], lastRight };
        Double4 x1 { left[k + 1], left[k], right[k + 1], right[k] };

        for (std::size_t i = 0; i < n; ++i)
        {
            const Double4 y0 = c[i] * (x0 + y0s[i]) - x0s[i];
            const Double4 y1 = c[i] * (x1 + y1s[i]) - x1s[i];
            x0s[i] = x0;
            y0s[i] = y0;
            x1s[i] = x1;
            y1s[i] = y1;
            x0 = y0;
            x1 = y1;
        }

        hilbertdetail::store (out[k], x0);
        hilbertdetail::store (out[k + 1], x1);
        lastLeft = left[k + 1];
        lastRight = right[k + 1];
    }

    for (std::size_t i = 0; i < n; ++i)
    {
        hilbertdetail::store (m0.x[i].v, x0s[i]);
        hilbertdetail::store (m0.y[i].v, y0s[i]);
        hilbertdetail::store (m1.x[i].v, x1s[i]);
        hilbertdetail::store (m1.y[i].v, y1s[i]);
    }

    previousLeft = lastLeft;
    previousRight = lastRight;
#else
    for (int k = 0; k < count; k += 2)
    {
        double pair[2][4];
        processTwo (left + k, right + k, pair);

        for (int j = 0; j < 4; ++j)
        {
            out[k][j] = pair[0][j];
            out[k + 1][j] = pair[1][j];
        }
    }
#endif
}

} // namespace orvane

#if defined(__GNUC__)
 #pragma GCC diagnostic pop
#endif
