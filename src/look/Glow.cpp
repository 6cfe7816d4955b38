#include "look/Glow.h"

#include <array>
#include <cmath>
#include <vector>

namespace orvane
{
namespace
{
constexpr int boxPasses = 3;

// Widths of three box filters whose combined variance matches a Gaussian of variance `variance`.
std::array<int, boxPasses> boxWidthsFor (double variance)
{
    const auto ideal = std::sqrt (12.0 * variance / boxPasses + 1.0);
    auto lower = static_cast<int> (std::floor (ideal));

    if (lower % 2 == 0)
        --lower;

    lower = juce::jmax (1, lower);
    const auto upper = lower + 2;
    const auto lowerCount = juce::roundToInt ((12.0 * variance - boxPasses * lower * lower - 4.0 * boxPasses * lower - 3.0 * boxPasses)
                                              / (-4.0 * lower - 4.0));

    std::array<int, boxPasses> widths {};

    for (int i = 0; i < boxPasses; ++i)
        widths[static_cast<size_t> (i)] = i < lowerCount ? lower : upper;

    return widths;
}

// One running-sum box pass along a line of `count` samples `stride` apart; outside is empty.
void boxPass (float* data, int count, int stride, int width, std::vector<float>& line)
{
    const int half = width / 2;
    line.assign (static_cast<size_t> (count), 0.0f);

    for (int i = 0; i < count; ++i)
        line[static_cast<size_t> (i)] = data[i * stride];

    const float scale = 1.0f / static_cast<float> (width);
    float sum = 0.0f;

    for (int i = 0; i < juce::jmin (half, count); ++i)
        sum += line[static_cast<size_t> (i)];

    for (int i = 0; i < count; ++i)
    {
        if (const int enter = i + half; enter < count)
            sum += line[static_cast<size_t> (enter)];

        data[i * stride] = sum * scale;

        if (const int leave = i - half; leave >= 0)
            sum -= line[static_cast<size_t> (leave)];
    }
}
// Room round the shape for the blur's tails: three standard deviations.
int marginFor (int radius) noexcept
{
    return juce::jmax (radius + 1, static_cast<int> (std::ceil (3.0 * std::sqrt (4.0 * radius / 3.0))) + 1);
}
} // namespace

double dropShadowVariance (int radius) noexcept { return 4.0 * radius / 3.0; }

void blurSilhouette (juce::Image& silhouette, double variance)
{
    if (variance <= 0.0 || ! silhouette.isValid())
        return;

    const juce::Image::BitmapData bits (silhouette, juce::Image::BitmapData::readWrite);
    const int w = bits.width, h = bits.height;
    std::vector<float> work (static_cast<size_t> (w * h));

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            work[static_cast<size_t> (y * w + x)] = *bits.getPixelPointer (x, y);

    std::vector<float> line;
    const auto widths = boxWidthsFor (variance);

    for (const auto width : widths)
    {
        for (int y = 0; y < h; ++y)
            boxPass (work.data() + y * w, w, 1, width, line);

        for (int x = 0; x < w; ++x)
            boxPass (work.data() + x, h, w, width, line);
    }

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *bits.getPixelPointer (x, y) = static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (work[static_cast<size_t> (y * w + x)])));
}

void GlowCache::draw (juce::Graphics& g, CacheKey key, std::initializer_list<Glow> glows,
                      const std::function<juce::Path()>& makeShape, juce::Point<int> offset)
{
    int widest = 0;

    for (const auto& glow : glows)
    {
        key.add (glow.radius).add (glow.colour);
        widest = juce::jmax (widest, glow.radius);
    }

    if (widest <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    key.add (offset.x).add (offset.y).add (scale);
    const auto* picture = store.find (key.value());

    if (picture == nullptr)
    {
        const auto shape = makeShape();
        const auto area = (shape.getBounds().getSmallestIntegerContainer() + offset).expanded (marginFor (widest));
        const auto pixelsW = juce::jmax (1, static_cast<int> (std::ceil (static_cast<float> (area.getWidth()) * scale)));
        const auto pixelsH = juce::jmax (1, static_cast<int> (std::ceil (static_cast<float> (area.getHeight()) * scale)));

        juce::Image silhouette (juce::Image::SingleChannel, pixelsW, pixelsH, true);
        {
            juce::Graphics s (silhouette);
            s.setColour (juce::Colours::white);
            s.fillPath (shape, juce::AffineTransform::translation (static_cast<float> (offset.x - area.getX()),
                                                                   static_cast<float> (offset.y - area.getY()))
                                   .scaled (scale));
        }

        CachedPicture made { juce::Image (juce::Image::ARGB, pixelsW, pixelsH, true), area.getPosition() };
        {
            juce::Graphics finished (made.image);

            for (const auto& glow : glows)
            {
                auto blurred = silhouette.createCopy();
                blurSilhouette (blurred, dropShadowVariance (glow.radius) * static_cast<double> (scale * scale));
                finished.setColour (glow.colour);
                finished.drawImageAt (blurred, 0, 0, true);
            }
        }

        picture = &store.insert (key.value(), std::move (made));
    }

    const auto& image = picture->image;
    g.setOpacity (1.0f);
    g.drawImage (image, juce::Rectangle<float> (static_cast<float> (picture->origin.x), static_cast<float> (picture->origin.y),
                                                static_cast<float> (image.getWidth()) / scale,
                                                static_cast<float> (image.getHeight()) / scale));
}

void GlowCache::drawDot (juce::Graphics& g, juce::Point<float> centre, float diameter, std::initializer_list<Glow> glows)
{
    // Whole units go into the drawing position; only the quarter-unit remainder shapes the picture.
    constexpr float steps = 4.0f;
    const auto whole = juce::Point<float> (std::floor (centre.x), std::floor (centre.y));
    const auto fraction = juce::Point<float> (std::round ((centre.x - whole.x) * steps) / steps,
                                              std::round ((centre.y - whole.y) * steps) / steps);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::translation (whole));

    draw (g, CacheKey().add (std::uint64_t { 0xD07 }).add (fraction.x).add (fraction.y).add (diameter), glows, [&]
          {
              juce::Path dot;
              dot.addEllipse (fraction.x - diameter / 2, fraction.y - diameter / 2, diameter, diameter);
              return dot;
          });
}
} // namespace orvane
