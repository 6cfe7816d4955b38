/*
 * Draws soft glows round vector shapes as blurred, tinted pictures that are kept for reuse. On a
 * cache miss, GlowCache::draw turns the shape into a Plane of coverage values, blurs a copy for
 * each glow with three box filters, composites the copies in list order and enlarges the result to
 * the screen's density; on a hit it just draws the stored picture. Both the blur and the margin
 * round the shape take their size from dropShadowVariance, so the tails and the room left for them
 * stay matched. drawDot sends a circle down the same path, and blurSilhouette runs the same blur
 * on a caller's own picture.
 */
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
    // A box of odd width w has variance (w * w - 1) / 12, and variances add up over passes, so
    // this is the width three equal boxes would need. It is rarely a whole odd number, hence the
    // mix of the odd widths on either side of it.
    const auto ideal = std::sqrt (12.0 * variance / boxPasses + 1.0);
    auto lower = static_cast<int> (std::floor (ideal));

    // Widths stay odd so that a box has a centre pixel; an even one would shift the glow by half a
    // pixel.
    if (lower % 2 == 0)
        --lower;

    lower = juce::jmax (1, lower);
    const auto upper = lower + 2;
    // Solves for how many passes take the smaller width. Radius 1 has variance 4/3: ideal is 2.52,
    // lower becomes 1, upper 3, and the count is -8 / -8 = 1. The widths 1, 3, 3 give 0 + 2/3 +
    // 2/3 = 4/3 exactly.
    const auto lowerCount = juce::roundToInt ((12.0 * variance - boxPasses * lower * lower - 4.0 * boxPasses * lower - 3.0 * boxPasses)
                                              / (-4.0 * lower - 4.0));

    std::array<int, boxPasses> widths {};

    for (int i = 0; i < boxPasses; ++i)
        widths[static_cast<size_t> (i)] = i < lowerCount ? lower : upper;

    return widths;
}

// A w × h plane of coverage values, blurred between two buffers; outside the plane is empty.
class Plane
{
public:
    Plane (int width, int height) : w (width), h (height), data (size()), scratch (size()) {}

    float* row (int y) noexcept { return data.data() + static_cast<size_t> (y) * static_cast<size_t> (w); }
    const float* row (int y) const noexcept { return data.data() + static_cast<size_t> (y) * static_cast<size_t> (w); }

    void blur (double variance)
    {
        if (variance <= 0.0)
            return;

        for (const auto width : boxWidthsFor (variance))
        {
            // Halving an odd width drops the centre pixel: 9 becomes 4, and the window 2 * 4 + 1
            // is 9 again.
            boxAlongRows (width / 2);
            boxAlongColumns (width / 2);
        }
    }

private:
    size_t size() const noexcept { return static_cast<size_t> (w) * static_cast<size_t> (h); }

    void boxAlongRows (int half)
    {
        // The divisor is the full window even near the edges, where part of the window lies
        // outside. The missing pixels thus count as zero and the glow fades there instead of
        // brightening.
        const auto scale = 1.0f / static_cast<float> (2 * half + 1);

        for (int y = 0; y < h; ++y)
        {
            const auto* in = row (y);
            auto* out = scratch.data() + static_cast<size_t> (y) * static_cast<size_t> (w);
            float sum = 0.0f;

            // Preloads the pixels right of the window's centre except the last, which the main
            // loop adds at x = 0. The jmin covers a plane narrower than half a window.
            for (int x = 0; x < juce::jmin (half, w); ++x)
                sum += in[x];

            for (int x = 0; x < w; ++x)
            {
                if (x + half < w)
                    sum += in[x + half];

                out[x] = sum * scale;

                // The pixel leaves after the output is written, so at x the sum spans x - half to
                // x + half inclusive.
                if (x - half >= 0)
                    sum -= in[x - half];
            }
        }

        // Reading and writing use separate buffers because the running sum must subtract original
        // values, not blurred ones. The swap makes the result the input of the next pass.
        data.swap (scratch);
    }

    // All columns at once, a row at a time, so the inner loop runs along memory.
    void boxAlongColumns (int half)
    {
        const auto scale = 1.0f / static_cast<float> (2 * half + 1);
        // The sums live in a member so that later passes reuse the allocation; assign still zeroes
        // them for each pass.
        std::vector<float>& sums = columnSums;
        sums.assign (static_cast<size_t> (w), 0.0f);

        const auto addRow = [&] (int y, float sign)
        {
            const auto* in = row (y);

            for (int x = 0; x < w; ++x)
                sums[static_cast<size_t> (x)] += sign * in[x];
        };

        for (int y = 0; y < juce::jmin (half, h); ++y)
            addRow (y, 1.0f);

        for (int y = 0; y < h; ++y)
        {
            if (y + half < h)
                addRow (y + half, 1.0f);

            auto* out = scratch.data() + static_cast<size_t> (y) * static_cast<size_t> (w);

            for (int x = 0; x < w; ++x)
                out[x] = sums[static_cast<size_t> (x)] * scale;

            if (y - half >= 0)
                addRow (y - half, -1.0f);
        }

        data.swap (scratch);
    }

    // The sizes must stay declared before the buffers: members are initialised in declaration
    // order, and the buffers get their length from size(), which reads w and h.
    int w, h;
    std::vector<float> data, scratch, columnSums;
};

// Room round the shape for the blur's tails: three standard deviations.
int marginFor (int radius) noexcept
{
    // Up to radius 12 the three deviations decide, beyond it radius + 1 does: radius 4 gives max
    // (5, 7 + 1) = 8, radius 16 gives max (17, 14 + 1) = 17.
    return juce::jmax (radius + 1, static_cast<int> (std::ceil (3.0 * std::sqrt (dropShadowVariance (radius))) + 1));
}

// Rasterises the shape with antialiasing and returns its coverage as 0..1. Just the size of
// `pixels` is used, so `toPixels` must already bring the shape to a zero origin.
Plane coverageOf (const juce::Path& shape, juce::Rectangle<int> pixels, const juce::AffineTransform& toPixels)
{
    juce::Image silhouette (juce::Image::SingleChannel, pixels.getWidth(), pixels.getHeight(), true);
    {
        // The context is closed before the pixels are read back, so that drawing is complete by
        // then.
        juce::Graphics g (silhouette);
        g.setColour (juce::Colours::white);
        g.fillPath (shape, toPixels);
    }

    Plane plane (pixels.getWidth(), pixels.getHeight());
    const juce::Image::BitmapData bits (silhouette, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.getHeight(); ++y)
    {
        auto* out = plane.row (y);

        for (int x = 0; x < pixels.getWidth(); ++x)
            out[x] = static_cast<float> (*bits.getPixelPointer (x, y)) / 255.0f;
    }

    return plane;
}

// Lays one glow (its colour through its blurred coverage) over a picture of the plane's size.
void composite (juce::Image& picture, const Plane& coverage, juce::Colour colour)
{
    // The picture must be ARGB, because its pixels are addressed as PixelARGB below.
    const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::readWrite);
    const auto alpha = colour.getFloatAlpha();
    const float rgb[] { colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue() };

    for (int y = 0; y < bits.height; ++y)
    {
        const auto* in = coverage.row (y);

        for (int x = 0; x < bits.width; ++x)
        {
            // The clamp also absorbs the small rounding drift that the running sums can leave just
            // below 0 or above 1.
            const auto a = juce::jlimit (0.0f, 1.0f, in[x] * alpha);

            if (a <= 0.0f)
                continue;

            auto* p = reinterpret_cast<juce::PixelARGB*> (bits.getPixelPointer (x, y));
            const auto keep = 1.0f - a;
            // Source-over on premultiplied values. Coverage 0.5 in a colour of alpha 140 gives a =
            // 0.27, so an empty pixel ends with alpha 70 and its colour channels scaled to match.
            const auto channel = [&] (juce::uint8 under, float over)
            { return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt ((over * a + under / 255.0f * keep) * 255.0f))); };

            p->setARGB (channel (p->getAlpha(), 1.0f), channel (p->getRed(), rgb[0]), channel (p->getGreen(), rgb[1]), channel (p->getBlue(), rgb[2]));
        }
    }
}

// The logical-resolution picture laid out at the screen's density (glows are soft, so a smooth
// enlargement loses nothing visible).
juce::Image atDensity (const juce::Image& logical, float scale)
{
    if (scale == 1.0f)
        return logical;

    // Rounding up keeps a partly covered last pixel: 101 units at scale 1.5 need 151.5 pixels and
    // get 152.
    const auto w = juce::jmax (1, static_cast<int> (std::ceil (static_cast<float> (logical.getWidth()) * scale)));
    const auto h = juce::jmax (1, static_cast<int> (std::ceil (static_cast<float> (logical.getHeight()) * scale)));
    juce::Image dense (juce::Image::ARGB, w, h, true);
    juce::Graphics g (dense);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.drawImageTransformed (logical, juce::AffineTransform::scale (scale));
    return dense;
}
} // namespace

// The framework's shadow stops spreading at a radius of about this: its rounding to whole levels
// eats the tails as fast as further passes spread them, so every larger radius draws the same
// glow (measured against its output).
constexpr int dropShadowSpreadLimit = 31;

// Radius 16 gives 64 / 3 = 21.3; radius 31 and anything above give 124 / 3 = 41.3.
double dropShadowVariance (int radius) noexcept { return 4.0 * juce::jmin (radius, dropShadowSpreadLimit) / 3.0; }

void blurSilhouette (juce::Image& silhouette, double variance)
{
    if (variance <= 0.0 || ! silhouette.isValid())
        return;

    const juce::Image::BitmapData bits (silhouette, juce::Image::BitmapData::readWrite);
    Plane plane (bits.width, bits.height);

    // The bytes stay in 0..255 here, since the blur is linear and needs no normalising. One byte
    // per pixel is read and written, so the picture must be single-channel.
    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x)
            plane.row (y)[x] = static_cast<float> (*bits.getPixelPointer (x, y));

    plane.blur (variance);

    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x)
            *bits.getPixelPointer (x, y) = static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (plane.row (y)[x])));
}

void GlowCache::draw (juce::Graphics& g, CacheKey key, std::initializer_list<Glow> glows,
                      const std::function<juce::Path()>& makeShape, juce::Point<int> offset)
{
    int widest = 0;

    for (const auto& glow : glows)
    {
        // The hash depends on order, so the same glows listed in another order get their own
        // picture, as they may composite differently.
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
        // The blur runs at logical resolution, as the framework's does; the soft result is then
        // laid out at the screen's density without visible loss.
        const auto shape = makeShape();
        // The area already includes the offset. A shape at y = 10 with offset 4 and margin 17 puts
        // the area's top at -3; the translation below is 4 + 3 = 7, so the shape lands at 17,
        // exactly one margin in.
        const auto area = (shape.getBounds().getSmallestIntegerContainer() + offset).expanded (marginFor (widest));
        const auto silhouette = coverageOf (shape, area.withZeroOrigin(),
                                            juce::AffineTransform::translation (static_cast<float> (offset.x - area.getX()),
                                                                                static_cast<float> (offset.y - area.getY())));
        juce::Image logical (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

        for (const auto& glow : glows)
        {
            // The blur works in place, so each glow starts from its own copy of the sharp
            // silhouette.
            auto blurred = silhouette;
            blurred.blur (dropShadowVariance (glow.radius));
            composite (logical, blurred, glow.colour);
        }

        CachedPicture made { atDensity (logical, scale), area.getPosition() };
        picture = &store.insert (key.value(), std::move (made));
    }

    const auto& image = picture->image;
    // drawImage uses the context's current opacity, so a translucent colour set earlier would fade
    // the glow.
    g.setOpacity (1.0f);
    // The size comes from the pixel count, not from the area, so rounded-up pictures are not
    // squeezed: 152 pixels at 1.5 cover 101.33 units.
    g.drawImage (image, juce::Rectangle<float> (static_cast<float> (picture->origin.x), static_cast<float> (picture->origin.y),
                                                static_cast<float> (image.getWidth()) / scale,
                                                static_cast<float> (image.getHeight()) / scale));
}

void GlowCache::drawDot (juce::Graphics& g, juce::Point<float> centre, float diameter, std::initializer_list<Glow> glows)
{
    // Whole units go into the drawing position; only the quarter-unit remainder shapes the picture.
    constexpr float steps = 4.0f;
    const auto whole = juce::Point<float> (std::floor (centre.x), std::floor (centre.y));
    // A centre at 10.3 leaves 0.25, and one at 10.9 rounds up to a full 1.0, which still lands
    // correctly at 11. With floor, -0.3 becomes -1 plus 0.75.
    const auto fraction = juce::Point<float> (std::round ((centre.x - whole.x) * steps) / steps,
                                              std::round ((centre.y - whole.y) * steps) / steps);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::translation (whole));

    // The leading constant sets dot keys apart from the shape keys that share this store.
    draw (g, CacheKey().add (std::uint64_t { 0xD07 }).add (fraction.x).add (fraction.y).add (diameter), glows, [&]
          {
              juce::Path dot;
              dot.addEllipse (fraction.x - diameter / 2, fraction.y - diameter / 2, diameter, diameter);
              return dot;
          });
}
} // namespace orvane
