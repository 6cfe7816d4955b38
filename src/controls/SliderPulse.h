#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvane
{
// The short feedback pulse a slider plays on a right-click: two expanding waves, the second
// 0.2 of the run behind the first, drawn under the slider itself. The owner's timer ticks it
// every `tickMs` and repaints while it runs.
class SliderPulse
{
public:
    static constexpr double durationMs = 520.0;
    static constexpr int tickMs = 16;

    // A start while a pulse runs begins it again.
    void start (double nowMs) noexcept;

    // Ends the pulse once its time is up; returns whether it still runs.
    bool tick (double nowMs) noexcept;

    bool isActive() const noexcept { return active; }
    double startMs() const noexcept { return startedMs; }

    // A growing disc round the centre of the knob area.
    void paintRing (juce::Graphics&, juce::Rectangle<int> knobArea, double nowMs) const;

    // A glow round the track of a horizontal bar of the given size.
    void paintBarGlow (juce::Graphics&, int width, int height, double nowMs) const;

    static double now() noexcept { return juce::Time::getMillisecondCounterHiRes(); }

private:
    static constexpr int waveCount = 2;
    static constexpr double waveLag = 0.2;

    template <typename DrawWave>
    void forEachWave (double nowMs, DrawWave&& drawWave) const;

    bool active = false;
    double startedMs = 0.0;
};
} // namespace orvane
