#pragma once

#include <algorithm>
#include <cmath>

// Removes the feedback about 250 ms after the input falls silent, so a self-oscillating
// setting does not ring forever.
namespace orvane
{
class InputGate
{
public:
    static constexpr float openAbove = 5.0e-4f;
    static constexpr double releaseSeconds = 0.1;
    static constexpr double riseSeconds = 0.005;
    static constexpr double fallSeconds = 0.25;

    void prepare (double sampleRate) noexcept
    {
        release = static_cast<float> (std::exp (-1.0 / (releaseSeconds * sampleRate)));
        rise = 1.0f / std::max (static_cast<float> (riseSeconds * sampleRate), 1.0f);
        fall = 1.0f / std::max (static_cast<float> (fallSeconds * sampleRate), 1.0f);
    }

    void reset() noexcept { peak = 0.0f; gain = 1.0f; }

    // Called at block start when the option is off.
    void open() noexcept { gain = 1.0f; }

    float update (float left, float right) noexcept
    {
        const float in = std::max (std::abs (left), std::abs (right));
        // a non-finite sample would hold the follower open (or poison it) for good
        peak = std::isfinite (in) ? std::max (in, peak * release) : 0.0f;
        return stepGain (peak);
    }

    // The same as update for each sample of a run, the gains into `gains`. Only the
    // envelope's multiply and maximum stay serial; finiteness is checked over the whole run,
    // and a gain that the whole run holds fully open (or shut) does not step at all.
    void updateRun (const float* left, const float* right, float* gains, int n) noexcept
    {
        int finite = 0;

        for (int i = 0; i < n; ++i)
        {
            gains[i] = std::max (std::abs (left[i]), std::abs (right[i]));
            finite += std::isfinite (gains[i]) ? 1 : 0;
        }

        if (finite < n)
        {
            for (int i = 0; i < n; ++i)
                gains[i] = update (left[i], right[i]);

            return;
        }

        float p = peak;

        for (int i = 0; i < n; ++i)
            gains[i] = p = std::max (gains[i], p * release);

        peak = p;
        int opened = 0;

        for (int i = 0; i < n; ++i)
            opened += gains[i] > openAbove ? 1 : 0;

        if ((opened == n && gain >= 1.0f) || (opened == 0 && gain <= 0.0f))
        {
            std::fill_n (gains, n, gain);
            return;
        }

        for (int i = 0; i < n; ++i)
            gains[i] = stepGain (gains[i]);
    }

    float currentGain() const noexcept { return gain; }

private:
    // One sample's move of the gain towards open or shut, given the envelope.
    float stepGain (float envelope) noexcept
    {
        gain = envelope > openAbove ? std::min (gain + rise, 1.0f) : std::max (gain - fall, 0.0f);
        return gain;
    }

    float peak = 0.0f, gain = 1.0f;
    float release = 0.0f, rise = 1.0f, fall = 1.0f;
};
} // namespace orvane
