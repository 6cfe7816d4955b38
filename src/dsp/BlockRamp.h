#pragma once

namespace orvane
{
// A ramp set once per block that reaches its target on the block's last sample.
struct BlockRamp
{
    float current = 1.0f;
    float target = 1.0f;
    float increment = 0.0f;
    int remaining = 0;

    void start (float newTarget, int numSamples) noexcept
    {
        target = newTarget;
        // a block without samples moves nothing: the next block ramps on from here
        remaining = numSamples > 0 && target != current ? numSamples : 0;
        increment = (target - current) / static_cast<float> (numSamples > 1 ? numSamples : 1);
    }

    float next() noexcept
    {
        if (remaining > 0)
            current = --remaining > 0 ? current + increment : target;

        return current;
    }

    // The next n values into out; a settled ramp is a plain fill.
    void fill (float* out, int n) noexcept
    {
        if (remaining == 0)
        {
            for (int i = 0; i < n; ++i)
                out[i] = current;

            return;
        }

        for (int i = 0; i < n; ++i)
            out[i] = next();
    }
};
} // namespace orvane
