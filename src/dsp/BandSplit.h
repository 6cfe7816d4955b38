#pragma once

#include <array>

// Keeps the lows below a high-pass cutoff and the highs above a low-pass cutoff out of the
// chain and adds them back after it, 12 or 24 dB per octave.
namespace orvane
{
class BandSplit
{
public:
    static constexpr float restHighPassHz = 0.0f;
    static constexpr float restLowPassHz = 18500.0f;
    static constexpr float maxHighPassHz = 250.0f;
    static constexpr float lowPassSpan = 74.0f;          // 250 Hz · 74 = 18500 Hz
    static constexpr double smoothingSeconds = 0.03;

    void prepare (double sampleRate) noexcept;

    // Per block: the first LP/HP slot's amount (percent) and rate (Hz), or none.
    void beginBlock (bool hasSlot, float amountPercent, float rateHz, bool slope24, int numSamples) noexcept;

    bool highPassActive() const noexcept { return hpActive; }
    bool lowPassActive() const noexcept { return lpActive; }
    bool isActive() const noexcept { return hpActive || lpActive; }
    float highPassHz() const noexcept { return hp; }
    float lowPassHz() const noexcept { return lp; }

    // Sum of the magnitudes of all first (or all second) biquad states, for tests.
    float stateMagnitude (bool secondBiquads) const noexcept;

    // x is the raw input; returns the band that enters the chain and the kept bands' sum.
    void process (int channel, float x, float& band, float& kept) noexcept;

    // The same over a run of both channels.
    struct StereoRun
    {
        const float* in[2];
        float* band[2];
        float* kept[2];
    };

    void process (const StereoRun&, int numSamples) noexcept;

private:
    struct Biquad
    {
        float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };

    struct State
    {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

        inline float run (const Biquad& c, float x) noexcept;
        void clear() noexcept { *this = {}; }
    };

    // One filter of 12 or 24 dB: two cascaded biquads per channel.
    struct Pair
    {
        std::array<State, 2> first, second;
        inline float run (int channel, const Biquad& c, float x, bool slope24) noexcept;
        void clear() noexcept;
        void clearSecond() noexcept { second[0].clear(); second[1].clear(); }
    };

    inline void processOne (int channel, float x, float& band, float& kept) noexcept;
    void processStretch (const StereoRun&, int from, int count) noexcept;
    template <int width>
    void waveStretch (const StereoRun&, int from, int count) noexcept;   // width: lanes a vector
    static Biquad lowPass (float hz, float sr) noexcept;
    static Biquad highPass (float hz, float sr) noexcept;

    float sampleRate = 44100.0f;
    float hp = restHighPassHz, lp = restLowPassHz;
    bool slope24 = false, lastSlope24 = false;
    bool hpActive = false, lpActive = false;
    Biquad lowAtHp, highAtHp, highAtLp, lowAtLp;
    Pair lowBand, bandHighPass, highBand, bandLowPass;

    // A run goes a stretch at a time through all biquads side by side; these hold every
    // biquad's output at each step of a stretch, first and second biquads apart.
    static constexpr int stretch = 64;
    static constexpr int maxDepth = 3;   // steps from a sample's entry to the last biquad's output
    static constexpr int lanes = 8;      // four filters, two channels
    std::array<std::array<float, lanes>, stretch + maxDepth> firstOut {}, secondOut {};
};
} // namespace orvane
