#pragma once

#include "dsp/SweepGeometry.h"

#include <cstddef>
#include <array>
#include <atomic>
#include <limits>

// What the audio thread publishes for the editor: lock-free, relaxed, best effort. A reader
// may see values of different moments and must tolerate it.
namespace orvane
{
class AnalysisFifo
{
public:
    static constexpr int size = 8192;   // a power of two
    static constexpr int mask = size - 1;

    // A run of samples, the index moved on once at the end: a reader sees the ring a run late
    // at most, which it tolerates as it tolerates any other staleness.
    void pushRun (const float* left, const float* right, int n) noexcept
    {
        const int w = writeIndex.load (std::memory_order_relaxed);

        for (int i = 0; i < n; ++i)
        {
            const auto at = static_cast<std::size_t> ((w + i) & mask);
            leftRing[at].store (left[i], std::memory_order_relaxed);
            rightRing[at].store (right[i], std::memory_order_relaxed);
        }

        writeIndex.store ((w + n) & mask, std::memory_order_relaxed);
    }

    int nextWriteIndex() const noexcept { return writeIndex.load (std::memory_order_relaxed); }
    float left (int i) const noexcept { return leftRing[static_cast<std::size_t> (i & mask)].load (std::memory_order_relaxed); }
    float right (int i) const noexcept { return rightRing[static_cast<std::size_t> (i & mask)].load (std::memory_order_relaxed); }

private:
    std::array<std::atomic<float>, size> leftRing {}, rightRing {};
    std::atomic<int> writeIndex { 0 };
};

class ResponseSnapshot
{
public:
    void publish (const SweepGeometry& g) noexcept
    {
        const int n = g.sections < maxSections ? g.sections : maxSections;

        for (int i = 0; i < n; ++i)
        {
            b0[static_cast<std::size_t> (i)].store (g.a2[static_cast<std::size_t> (i)], std::memory_order_relaxed);
            b1[static_cast<std::size_t> (i)].store (g.a1[static_cast<std::size_t> (i)], std::memory_order_relaxed);
        }

        count.store (n, std::memory_order_relaxed);
    }

    int sections() const noexcept { return count.load (std::memory_order_relaxed); }
    float sectionB0 (int i) const noexcept { return b0[static_cast<std::size_t> (i)].load (std::memory_order_relaxed); }
    float sectionB1 (int i) const noexcept { return b1[static_cast<std::size_t> (i)].load (std::memory_order_relaxed); }

private:
    std::array<std::atomic<float>, maxSections> b0 {}, b1 {};
    std::atomic<int> count { 0 };
};

struct AnalysisFeed
{
    AnalysisFifo fifo;
    ResponseSnapshot response;
    std::atomic<float> clipLevel { 0.0f };
    // NaN: no live value, also before the first block, so a fresh editor shows no sweep running
    std::atomic<float> liveDelayMs { std::numeric_limits<float>::quiet_NaN() };
};
} // namespace orvane
