#include "matrix/SnapViewport.h"

#include <cmath>

namespace orvane
{
namespace
{
constexpr float wheelDeadZone = 0.0001f;
}

void SnapViewport::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* viewed = getViewedComponent();

    if (viewed == nullptr || ! getVerticalScrollBar().isVisible())
    {
        juce::Viewport::mouseWheelMove (e, wheel);
        return;
    }

    const float d = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;

    // a sideways or vanishing movement is swallowed, so the list never drifts off its rows
    if (std::abs (d) < wheelDeadZone)
        return;

    const int maxY = juce::jmax (0, viewed->getHeight() - getViewHeight());
    int y = getViewPositionY() + snapStep * (d > 0.0f ? -stepsPerNotch : stepsPerNotch);
    y -= y % snapStep;
    y = y < 0 ? 0 : juce::jmin (y, maxY);

    // the last, partial row is reached in one step
    if (y > maxY - snapStep + 1)
        y = maxY;

    setViewPosition (getViewPositionX(), y);
}
} // namespace orvane
