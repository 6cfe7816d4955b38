/*
 * Turns a vertical drag into a value that wraps round the slider's range, measured from the value
 * held at the press.
 */
#include "controls/CyclicEncoder.h"

#include <cmath>

namespace orvane
{
void CyclicEncoder::mouseDown (const juce::MouseEvent& e)
{
    valueAtMouseDown = getValue();
    juce::Slider::mouseDown (e);
}

void CyclicEncoder::mouseDrag (const juce::MouseEvent& e)
{
    const double start = getMinimum();
    const double span = getMaximum() - start;

    if (span <= 0.0)
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    if (! isEnabled())
        return;

    const auto dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);
    // With a range of 0 to 100, 44 px up from 90 gives 110, which wraps to 10.
    auto offset = std::fmod ((valueAtMouseDown - start) - (dy / pixelsPerTurn) * span, span);

    if (offset < 0.0)
        offset += span;

    setValue (start + offset, juce::sendNotificationSync);
}
} // namespace orvane
