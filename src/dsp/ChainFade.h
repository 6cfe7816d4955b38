#pragma once

#include <cmath>

// Changes of the chain size: fade the chain out over 10 ms, clear the extra stages, hold
// silence while new stages fill their delay lines, fade back in.
namespace orvane
{
class ChainFade
{
public:
    static constexpr double fadeSeconds = 0.01;
    static constexpr float holdSeconds = 0.010000001f;   // the float one step above 0.01
    static constexpr int holdGuardSamples = 8;

    static int stagesFor (int chainMode) noexcept { return chainMode >= 2 ? 4 : (chainMode == 1 ? 2 : 1); }

    void prepare (double sampleRate, int chainMode) noexcept
    {
        sr = sampleRate;
        step = 1.0f / std::fmax (static_cast<float> (sampleRate * fadeSeconds), 1.0f);
        active = stagesFor (chainMode);
        pending = 0;
        gain = 1.0f;
        hold = 0;
    }

    void beginBlock (int chainMode) noexcept
    {
        const int wanted = stagesFor (chainMode);
        pending = wanted == active ? 0 : wanted;
    }

    int activeStages() const noexcept { return active; }
    bool isPending() const noexcept { return pending != 0; }
    float currentGain() const noexcept { return gain; }

    // Nothing pending, held or fading: process would leave every sample as it is.
    bool isSettled() const noexcept { return pending == 0 && hold < 1 && gain >= 1.0f; }

    // One sample; returns true when the extra stages must be cleared now.
    bool process (float& left, float& right) noexcept
    {
        bool clearStages = false;

        if (pending != 0)
        {
            gain -= step;

            if (gain <= 0.0f)
            {
                gain = 0.0f;
                clearStages = true;
                hold = pending > active ? static_cast<int> (std::ceil (sr * holdSeconds)) + holdGuardSamples : 0;
                active = pending;
                pending = 0;
            }
        }
        else if (hold >= 1)
        {
            --hold;
        }
        else if (gain < 1.0f)
        {
            gain = std::fmin (gain + step, 1.0f);
        }

        if (gain < 1.0f)
        {
            left *= gain;
            right *= gain;
        }

        return clearStages;
    }

private:
    double sr = 44100.0;
    float step = 1.0f, gain = 1.0f;
    int active = 1, pending = 0, hold = 0;
};
} // namespace orvane
