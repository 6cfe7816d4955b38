#include "controls/WideGlow.h"

#include <array>
#include <cmath>
#include <vector>

namespace orvane
{
namespace
{
constexpr int boxPasses = 3;

// The framework's shadow stops spreading at a radius of about this: its rounding to whole
// levels eats the tails as fast as further passes spread them, so every larger radius draws the
// same glow. Measured against its output, like the variance below.
constexpr int spreadLimit = 31;

// Widths of three box passes whose combined variance comes closest to `variance`.
std::array<int, boxPasses> boxWidthsFor (double variance)
{
    const double ideal = std::sqrt (12.0 * variance / boxPasses + 1.0);
    int lower = static_cast<int> (std::floor (ideal));

    if (lower % 2 == 0)
        --lower;

    lower = juce::jmax (1, lower);
    const int upper = lower + 2;
    const double lowerCount = (12.0 * variance - boxPasses * lower * lower - 4.0 * boxPasses * lower - 3.0 * boxPasses)
                              / (-4.0 * lower - 4.0);
    const int passesAtLower = juce::jlimit (0, boxPasses, static_cast<int> (std::lround (lowerCount)));

    std::array<int, boxPasses> widths {};

    for (int i = 0; i < boxPasses; ++i)
        widths[(size_t) i] = i < passesAtLower ? lower : upper;

    return widths;
}

// One box pass along a line of `count` bytes `stride` apart; outside the line counts as empty.
void boxPass (juce::uint8* line, int count, int stride, int halfWidth, std::vector<int>& scratch)
{
    scratch.resize ((size_t) count);

    for (int i = 0; i < count; ++i)
        scratch[(size_t) i] = line[i * stride];

    const int width = 2 * halfWidth + 1;
    int sum = 0;

    for (int j = 0; j <= halfWidth && j < count; ++j)
        sum += scratch[(size_t) j];

    for (int i = 0; i < count; ++i)
    {
        line[i * stride] = static_cast<juce::uint8> ((sum + width / 2) / width);

        if (const int entering = i + halfWidth + 1; entering < count)
            sum += scratch[(size_t) entering];

        if (const int leaving = i - halfWidth; leaving >= 0)
            sum -= scratch[(size_t) leaving];
    }
}

void blur (juce::Image& mask, const std::array<int, boxPasses>& widths)
{
    const juce::Image::BitmapData bits (mask, juce::Image::BitmapData::readWrite);
    std::vector<int> scratch;

    for (auto width : widths)
    {
        const int half = width / 2;

        for (int y = 0; y < bits.height; ++y)
            boxPass (bits.getLinePointer (y), bits.width, bits.pixelStride, half, scratch);

        for (int x = 0; x < bits.width; ++x)
            boxPass (bits.getPixelPointer (x, 0), bits.height, bits.lineStride, half, scratch);
    }
}
} // namespace

void drawWideGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
{
    if (radius <= 0 || path.isEmpty())
        return;

    const auto widths = boxWidthsFor (4.0 * juce::jmin (radius, spreadLimit) / 3.0);
    int reach = 1;

    for (auto width : widths)
        reach += width / 2;

    const auto area = path.getBounds().getSmallestIntegerContainer().expanded (reach).getIntersection (
        g.getClipBounds().expanded (reach));

    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);

    {
        juce::Graphics maskGraphics (mask);
        maskGraphics.setColour (juce::Colours::white);
        maskGraphics.fillPath (path, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    }

    blur (mask, widths);
    g.setColour (colour);
    g.drawImageAt (mask, area.getX(), area.getY(), true);
}
} // namespace orvane
