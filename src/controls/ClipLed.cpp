/*
 * Follows a meter value with a fast rise and a slow fall and draws it as a glowing lens. The timer
 * calls poll(), which reads the atomic and the parameter, moves the smoothed level and asks for a
 * repaint; paint() uses only the level and on state stored there. A click writes the parameter and
 * leaves the stored state to the next poll.
 */
#include "controls/ClipLed.h"

#include "controls/ParameterGestures.h"
#include "look/Palette.h"
#include "processor/OrvaneAudioProcessor.h"

#include <cmath>

namespace orvane
{
namespace
{
const juce::Colour glowColour { 0xFFFF2B2Bu };
const juce::Colour lensDark { 0xFF4A0F0Fu };
const juce::Colour lensLit { 0xFFFF2B2Bu };
const juce::Colour lensOffBase { 0xFF1F1212u };

constexpr float ringRadius = 7.0f;
constexpr float lensRadius = 4.9f;
constexpr float glintRadius = 4.214f;
constexpr float glintFrom = 3.7001f;   // radians clockwise from twelve o'clock: lower left
constexpr float glintTo = 5.7596f;     // upper left
constexpr float levelEpsilon = 0.001f;

// The lens of a switched-off clipper: the dark red, desaturated and dimmed.
juce::Colour offLens()
{
    const auto desaturated = lensOffBase.withSaturation (juce::jmin (1.0f, lensOffBase.getSaturation() * 0.45f));
    return desaturated.withBrightness (juce::jmin (1.0f, desaturated.getBrightness() * 0.55f));
}
} // namespace

ClipLed::ClipLed (const std::atomic<float>& level_, juce::RangedAudioParameter* clipOn_)
    : clipLevel (level_), clipOn (clipOn_)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    startTimer (tickMs);
}

ClipLed::ClipLed (OrvaneAudioProcessor& processor)
    : ClipLed (processor.analysis().clipLevel, processor.parameters.getParameter ("clipOn"))
{
}

ClipLed::~ClipLed() { stopTimer(); }

void ClipLed::timerCallback() { poll(); }

void ClipLed::poll()
{
    // A missing parameter counts as off, which sends the level down to zero.
    const bool on = clipOn != nullptr && gesture::isOn (*clipOn);
    const float target = on ? clipLevel.load (std::memory_order_relaxed) : 0.0f;
    const float previous = level;
    // Each tick covers a fixed share of the remaining distance: toward 1 the level goes 0, 0.6,
    // 0.84, while toward 0 it goes 1, 0.92, 0.846.
    level += (target - level) * (target > level ? attack : release);

    // An on/off change repaints even when the level stands still, because the lens colour depends
    // on it as well.
    if (on == isOn && std::abs (level - previous) <= levelEpsilon)
        return;

    isOn = on;
    repaint();
}

// Clicks in the corners of the bounds miss the LED, while the target reaches four pixels beyond
// the drawn ring.
bool ClipLed::hitTest (int x, int y)
{
    const auto distance = juce::Point<float> ((float) (getWidth() / 2), (float) (getHeight() / 2)).getDistanceFrom ({ (float) x, (float) y });
    return (int) distance <= hitRadius;   // whole pixels: 11.3 still counts
}

void ClipLed::mouseDown (const juce::MouseEvent&)
{
    // The look follows on the next tick, from the parameter itself.
    if (clipOn != nullptr)
        gesture::toggle (*clipOn);

    repaint();
}

void ClipLed::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const auto centre = getLocalBounds().toFloat().getCentre();
    // Clamped because the alphas and the colour blend below need a share from 0 to 1.
    const float v = juce::jlimit (0.0f, 1.0f, level);

    // Drawn first so that ring and lens lie on top. The radius grows from 12.6 at half level to
    // 15.75 at full level, so the component needs room around the ring to show it whole.
    if (isOn && v > 0.01f)
    {
        const float glowRadius = ringRadius * (1.35f + 0.9f * v);
        g.setColour (glowColour.withAlpha (0.5f * v));
        g.fillEllipse (juce::Rectangle<float> (2.0f * glowRadius, 2.0f * glowRadius).withCentre (centre));
    }

    g.setColour (pal.T2);
    g.drawEllipse (juce::Rectangle<float> (2.0f * ringRadius, 2.0f * ringRadius).withCentre (centre), 1.2f);

    g.setColour (isOn ? lensDark.interpolatedWith (lensLit, v) : offLens());
    g.fillEllipse (juce::Rectangle<float> (2.0f * lensRadius, 2.0f * lensRadius).withCentre (centre));

    juce::Path glint;
    glint.addCentredArc (centre.x, centre.y, glintRadius, glintRadius, 0.0f, glintFrom, glintTo, true);
    g.setColour (juce::Colours::white.withAlpha (isOn ? 0.3f + 0.45f * v : 0.12f));
    g.strokePath (glint, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace orvane
