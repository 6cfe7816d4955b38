#include "dsp/HilbertPair.h"

#include "dsp/TargetClones.h"

namespace orvane
{
namespace
{
// The design's sections are y[n] = a² (x[n] + y[n-2]) - x[n-2]: its coefficients enter squared.
// (Taken unsquared the two chains drift apart from 90 degrees and the image of a shift is only
// 20 to 30 dB down instead of more than 40.)
constexpr std::array<double, HilbertPair::sectionsPerChain> squared (const std::array<double, HilbertPair::sectionsPerChain>& a)
{
    return { a[0] * a[0], a[1] * a[1], a[2] * a[2], a[3] * a[3] };
}

constexpr auto inPhase = squared (HilbertPair::inPhaseCoefficients);
constexpr auto quadrature = squared (HilbertPair::quadratureCoefficients);

#if defined(__GNUC__)
typedef double Double4 __attribute__ ((vector_size (32)));

inline Double4 load (const double* v) noexcept { return Double4 { v[0], v[1], v[2], v[3] }; }
inline void store (double* v, Double4 x) noexcept { v[0] = x[0]; v[1] = x[1]; v[2] = x[2]; v[3] = x[3]; }
#endif
} // namespace

void HilbertPair::reset() noexcept
{
    memory = {};
    parity = 0;
    previousLeft = previousRight = 0.0;
}

ORVANE_TARGET_CLONES
void HilbertPair::process (double left, double right, double& reL, double& imL, double& reR, double& imR) noexcept
{
    // the quadrature chain sees the input one sample late
#if defined(__GNUC__)
    Double4 x { left, previousLeft, right, previousRight };
    auto& m = memory[static_cast<std::size_t> (parity)];

    for (std::size_t i = 0; i < sectionsPerChain; ++i)
    {
        const Double4 c { inPhase[i], quadrature[i], inPhase[i], quadrature[i] };
        const Double4 y = c * (x + load (m.y[i].v)) - load (m.x[i].v);
        store (m.x[i].v, x);
        store (m.y[i].v, y);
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
            const double c = (lane & 1) ? quadrature[i] : inPhase[i];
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
} // namespace orvane
