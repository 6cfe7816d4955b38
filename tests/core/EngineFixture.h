/*
 * Holds one engine together with the parameters, transport and shared state it works from, and
 * passes a test's buffers through it in place. A test edits the public fields, calls prepare, then
 * calls run or runBlock as often as it likes. The engine keeps its state between those calls, so
 * consecutive buffers act as one continuous signal. The static helpers need no engine: they make
 * test signals, fill matrix slots and measure results.
 */
#pragma once

#include "dsp/OrvaneEngine.h"
#include "processor/ParameterSnapshot.h"

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

// Drives the engine with no host, block by block, as the processor does.
class EngineFixture
{
public:
    explicit EngineFixture (double sampleRate = 48000.0, int blockSize = 512)
        : sr (sampleRate), block (blockSize)
    {
        params = orvane::defaultBlockParams();
    }

    void prepare()
    {
        // The chain mode set by now is the starting one; a test that changes it after this call
        // gets the engine's fade between modes.
        engine->prepare (sr, params.chain.mode);
    }

    // A path that leaves only the notch bank: no shifter, no LFO, no clip, delay 0.
    void bareNotches()
    {
        params.shifter.on = false;
        params.lfo.on = false;
        params.output.clipOn = false;
        params.delay.ms = 0.0f;
    }

    // Processes a stereo signal in place, in blocks.
    void run (std::vector<float>& left, std::vector<float>& right)
    {
        // The length comes from the left channel alone, so the right one must be at least as long.
        const int total = static_cast<int> (left.size());

        for (int start = 0; start < total; start += block)
        {
            // The last block may be short: 1000 samples in blocks of 512 run as 512 and 488.
            const int n = std::min (block, total - start);
            float* channels[2] { left.data() + start, right.data() + start };
            engine->process (channels, 2, n, params, transport, {});
        }
    }

    // One block of n samples starting at `from`, in place.
    void runBlock (std::vector<float>& left, std::vector<float>& right, int from, int n)
    {
        float* channels[2] { left.data() + from, right.data() + from };
        engine->process (channels, 2, n, params, transport, {});
    }

    std::vector<float> impulseResponse (int length)
    {
        std::vector<float> l (static_cast<size_t> (length), 0.0f), r (static_cast<size_t> (length), 0.0f);
        // Needs a length of at least 1. Nothing is reset first, so earlier runs can still sound in
        // the result.
        l[0] = r[0] = 1.0f;
        run (l, r);
        return l;
    }

    static std::vector<float> sine (double frequency, double sampleRate, int length, float amplitude = 0.5f)
    {
        std::vector<float> v (static_cast<size_t> (length));

        for (int i = 0; i < length; ++i)
            v[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * frequency * i / sampleRate));

        return v;
    }

    static double magnitudeAt (const std::vector<float>& x, double frequency, double sampleRate)
    {
        // A single Fourier bin, not scaled by length: a sine of amplitude 0.5 over 48000 samples
        // and whole cycles gives about 12000.
        std::complex<double> sum = 0.0;
        const std::complex<double> step = std::polar (1.0, -2.0 * M_PI * frequency / sampleRate);
        std::complex<double> w = 1.0;

        for (float v : x)
        {
            sum += static_cast<double> (v) * w;
            w *= step;
        }

        return std::abs (sum);
    }

    // Routes matrix slot `slot` (0-based) to a destination.
    static void setSlot (orvane::BlockParams& p, int slot, int destination, float amount, int shape = 0, float rate = 1.0f)
    {
        // Fields not written here, such as sync and ratio, keep their values.
        auto& s = p.matrix.slots[static_cast<size_t> (slot)];
        s.destination = destination;
        s.amount = amount;
        s.shape = shape;
        s.rate = rate;
    }

    static float largestStep (const std::vector<float>& x, size_t from, size_t to)
    {
        float m = 0.0f;

        // Both samples of each pair lie in [from, to), so from 10 to 12 compares only x[11] with
        // x[10].
        for (size_t i = from + 1; i < to; ++i)
            m = std::max (m, std::abs (x[i] - x[i - 1]));

        return m;
    }

    double sr;
    int block;
    // Must stay declared before the engine, which is constructed from it and destroyed first.
    orvane::EngineShared shared;
    std::unique_ptr<orvane::OrvaneEngine> engine = std::make_unique<orvane::OrvaneEngine> (shared);
    orvane::BlockParams params;
    orvane::HostTransport transport;
};
