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
    bool isSmoothing() const noexcept { return countdown > 0; }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, rampLength = 0;
};

} // namespace orvane
