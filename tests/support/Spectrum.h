#pragma once

#include <cmath>
#include <complex>
#include <vector>

// The power spectrum of one Hann-windowed frame (a power of two long), bins 0 to n/2 - 1:
// enough to see notches move in a test, without the framework's FFT module.
inline std::vector<double> powerSpectrum (const float* samples, int n)
{
    constexpr double twoPi = 6.283185307179586;
    std::vector<std::complex<double>> x (static_cast<size_t> (n));

    for (int i = 0; i < n; ++i)
        x[static_cast<size_t> (i)] = samples[i] * 0.5 * (1.0 - std::cos (twoPi * i / n));

    for (int i = 1, j = 0; i < n; ++i)   // bit-reversed order
    {
        int bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j |= bit;

        if (i < j)
            std::swap (x[static_cast<size_t> (i)], x[static_cast<size_t> (j)]);
    }

    for (int length = 2; length <= n; length <<= 1)
    {
        const auto step = std::polar (1.0, -twoPi / length);

        for (int start = 0; start < n; start += length)
        {
            std::complex<double> w (1.0);

            for (int k = 0; k < length / 2; ++k, w *= step)
            {
                auto& a = x[static_cast<size_t> (start + k)];
                auto& b = x[static_cast<size_t> (start + k + length / 2)];
                const auto t = w * b;
                b = a - t;
                a += t;
            }
        }
    }

    std::vector<double> power (static_cast<size_t> (n / 2));

    for (size_t k = 0; k < power.size(); ++k)
        power[k] = std::norm (x[k]);

    return power;
}
