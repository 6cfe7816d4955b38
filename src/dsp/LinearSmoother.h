#pragma once

// A value that moves linearly to its target over a fixed number of samples and lands on it
// exactly, with the semantics of the framework's linear smoothed value.
namespace orvane
{
class LinearSmoother
{
public:
    void reset (int rampLengthSamples) noexcept
    {
        rampLength = rampLengthSamples;
        setCurrentAndTarget (target);
    }

    void setCurrentAndTarget (float value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    void setTarget (float newTarget) noexcept
    {
        if (newTarget == target)
            return;

        if (rampLength <= 0)
        {
            setCurrentAndTarget (newTarget);
            return;
        }

        target = newTarget;
        countdown = rampLength;
        step = (target - current) / static_cast<float> (countdown);
    }

    float next() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }

    float currentValue() const noexcept { return current; }
    float targetValue() const noexcept { return target; }
    bool isSmoothing() const noexcept { return countdown > 0; }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, rampLength = 0;
};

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
