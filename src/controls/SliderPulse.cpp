/*
 * Times and draws a fading white pulse from a start time and the current time that the caller
 * passes in. Both paint methods go through forEachWave, which turns the elapsed time into one
 * progress value per visible wave and draws nothing when no pulse is active. Painting never ends a
 * pulse; only tick does, so the owner has to keep calling it.
 */
#include "controls/SliderPulse.h"

namespace orvane
{
namespace
{
// White at an alpha given as a fraction, rounded to the byte the framework keeps.
juce::Colour whiteAt (double alpha)
{
    const auto byte = alpha <= 0.0 ? 0 : (alpha >= 1.0 ? 255 : juce::roundToInt (255.0 * alpha));
    return juce::Colours::white.withAlpha (static_cast<juce::uint8> (byte));
}

constexpr float ringRadiusShare = 0.425f;   // of the knob area's smaller side
constexpr float ringGrowth = 1.15f;
constexpr float ringStart = 0.7f;
constexpr double ringPeakAlpha = 0.22;
constexpr double barPeakAlpha = 0.3;
constexpr float barInset = 3.0f;
constexpr float barMaxHeight = 16.0f;
constexpr float barCorner = 3.0f;
} // namespace

void SliderPulse::start (double nowMs) noexcept
{
    active = true;
    startedMs = nowMs;
}

bool SliderPulse::tick (double nowMs) noexcept
{
    if (active && nowMs - startedMs >= durationMs)
        active = false;

    return active;
}

template <typename DrawWave>
void SliderPulse::forEachWave (double nowMs, DrawWave&& drawWave) const
{
    if (! active)
        return;

    const double progress = (nowMs - startedMs) / durationMs;

    // Wave k runs waveLag * k behind the first, and the open range 0 to 1 hides it before its
    // start and after its end. At progress 0.5 the waves stand at 0.5 and 0.3; at 0.1 only the
    // first is drawn.
    for (int k = 0; k < waveCount; ++k)
        if (const double wave = progress - waveLag * k; wave > 0.0 && wave < 1.0)
            drawWave (wave);
}

void SliderPulse::paintRing (juce::Graphics& g, juce::Rectangle<int> knobArea, double nowMs) const
{
    const auto centre = juce::Point<int> (knobArea.getX() + knobArea.getWidth() / 2, knobArea.getY() + knobArea.getHeight() / 2)
                            .toFloat();
    const float base = ringRadiusShare * (float) juce::jmin (knobArea.getWidth(), knobArea.getHeight());

    forEachWave (nowMs, [&] (double wave)
    {
        // Grows from 0.7 to 1.85 times the base: a 60 by 80 area has a base of 25.5, so the radius
        // goes from about 18 to 47 pixels.
        const float radius = (ringGrowth * (float) wave + ringStart) * base;

        if (radius <= 0.0f)
            return;

        juce::ColourGradient fill (whiteAt ((1.0 - wave) * ringPeakAlpha), centre, juce::Colours::white.withAlpha ((juce::uint8) 0),
                                   centre.translated (radius, 0.0f), true);
        g.setGradientFill (fill);
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
    });
}

void SliderPulse::paintBarGlow (juce::Graphics& g, int width, int height, double nowMs) const
{
    const float w = (float) width, h = (float) height;
    const float trackHeight = juce::jmin (h, barMaxHeight);

    // A bar no wider than its two insets has no track to glow round.
    if (w <= 2.0f * barInset || trackHeight <= 0.0f)
        return;

    juce::Path track;
    track.addRoundedRectangle (barInset, h / 2.0f - trackHeight / 2.0f, w - 2.0f * barInset, trackHeight, barCorner);

    forEachWave (nowMs, [&] (double wave)
    {
        // As the wave advances, the blur radius widens from 4 to 22 pixels while the alpha falls
        // from 0.3 to 0.
        juce::DropShadow (whiteAt ((1.0 - wave) * barPeakAlpha), juce::roundToInt (4.0 + 18.0 * wave), {}).drawForPath (g, track);
    });
}
} // namespace orvane
