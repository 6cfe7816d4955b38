#include "display/CurveLayer.h"

#include "display/ResponseCurve.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace orvane
{
namespace
{
constexpr int fixedShift = 16;   // box averages in 16.16 fixed point

// Box half-widths k, three or four passes, whose variances k (k + 1) / 3 add up closest to the
// wanted variance.
std::vector<int> boxPassesFor (float variance)
{
    std::vector<int> best;
    float bestError = std::numeric_limits<float>::max();
    const auto boxVariance = [] (int k) { return static_cast<float> (k * (k + 1)) / 3.0f; };

    for (const int passes : { 3, 4 })
    {
        const float perPass = variance / static_cast<float> (passes);
        const int low = juce::jmax (0, static_cast<int> (std::floor ((std::sqrt (1.0f + 12.0f * perPass) - 1.0f) / 2.0f)));

        for (int wider = 0; wider <= passes; ++wider)
        {
            const float total = static_cast<float> (wider) * boxVariance (low + 1) + static_cast<float> (passes - wider) * boxVariance (low);
            const float error = std::abs (total - variance);

            if (error < bestError - 1.0e-4f)
            {
                bestError = error;
                best.assign (static_cast<size_t> (passes), low);
                std::fill (best.begin(), best.begin() + wider, low + 1);
            }
        }
    }

    return best;
}

float shadowVariance (int radius, float scale) { return 4.0f * static_cast<float> (radius) / 3.0f * scale * scale; }

// Distance from p to the segment a-b.
float distanceToSegment (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b) noexcept
{
    const auto ab = b - a, ap = p - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    const float t = lengthSquared > 0.0f ? juce::jlimit (0.0f, 1.0f, (ap.x * ab.x + ap.y * ab.y) / lengthSquared) : 0.0f;
    return p.getDistanceFrom (a + ab * t);
}

// Fraction of [low, high) inside [from, to).
float overlap (float low, float high, float from, float to) noexcept { return juce::jmax (0.0f, juce::jmin (high, to) - juce::jmax (low, from)); }
} // namespace

void CurveLayer::render (const ResponseCurve& curve, float top, float baseline, juce::Rectangle<int> area, float scale, const Look& look)
{
    region = area;
    pixelScale = scale;
    width = juce::roundToInt (static_cast<float> (area.getWidth()) * scale);
    height = juce::roundToInt (static_cast<float> (area.getHeight()) * scale);

    if (width <= 0 || height <= 0 || curve.lastColumn() < curve.firstColumn())
    {
        region = {};
        return;
    }

    if (! picture.isValid() || picture.getWidth() != width || picture.getHeight() != height)
        picture = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    rasteriseLine (curve, look.lineWidth / 2.0f);
    shrinkLine();
    const float halfScale = scale / 2.0f;
    blur (wide, halfWidth, halfHeight, shadowVariance (look.wideRadius, halfScale));
    blur (narrow, halfWidth, halfHeight, shadowVariance (look.narrowRadius, halfScale));
    compose (curve, top, baseline, look);
}

void CurveLayer::draw (juce::Graphics& g) const
{
    if (region.isEmpty())
        return;

    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / pixelScale)
                                         .translated (static_cast<float> (region.getX()), static_cast<float> (region.getY())));
}

// Coverage of the line: round-jointed and round-ended, as the distance to the polyline through
// the column points, anti-aliased over one screen pixel. Only the rows near each column's
// segments are visited.
void CurveLayer::rasteriseLine (const ResponseCurve& curve, float halfLineWidth)
{
    line.assign (static_cast<size_t> (width * height), 0);
    const float s = pixelScale;
    const float reach = halfLineWidth + 1.0f / s;
    const int first = curve.firstColumn(), last = curve.lastColumn();
    const auto vertex = [&] (int c) { return juce::Point<float> (static_cast<float> (c), curve.yAt (c)); };

    for (int px = 0; px < width; ++px)
    {
        const float x = static_cast<float> (region.getX()) + (static_cast<float> (px) + 0.5f) / s;
        const int from = juce::jmax (first, static_cast<int> (std::floor (x - reach)));
        const int to = juce::jmin (last, static_cast<int> (std::ceil (x + reach)));

        if (from > to)
            continue;

        float low = vertex (from).y, high = low;

        for (int c = from; c <= to; ++c)
        {
            low = juce::jmin (low, vertex (c).y);
            high = juce::jmax (high, vertex (c).y);
        }

        const int rowFrom = juce::jmax (0, static_cast<int> (std::floor ((low - reach - static_cast<float> (region.getY())) * s)));
        const int rowTo = juce::jmin (height - 1, static_cast<int> (std::ceil ((high + reach - static_cast<float> (region.getY())) * s)));

        for (int py = rowFrom; py <= rowTo; ++py)
        {
            const juce::Point<float> p (x, static_cast<float> (region.getY()) + (static_cast<float> (py) + 0.5f) / s);
            float d = p.getDistanceFrom (vertex (from));

            for (int c = from; c < to; ++c)
                d = juce::jmin (d, distanceToSegment (p, vertex (c), vertex (c + 1)));

            const float coverage = juce::jlimit (0.0f, 1.0f, (halfLineWidth - d) * s + 0.5f);
            line[static_cast<size_t> (py * width + px)] = static_cast<juce::uint8> (255.0f * coverage + 0.5f);
        }
    }
}

// The glows are soft, so they are blurred on a grid of half the resolution.
void CurveLayer::shrinkLine()
{
    halfWidth = (width + 1) / 2;
    halfHeight = (height + 1) / 2;
    wide.resize (static_cast<size_t> (halfWidth * halfHeight));
    const auto at = [this] (int x, int y) { return x < width && y < height ? static_cast<int> (line[static_cast<size_t> (y * width + x)]) : 0; };

    for (int y = 0; y < halfHeight; ++y)
        for (int x = 0; x < halfWidth; ++x)
        {
            const int sum = at (2 * x, 2 * y) + at (2 * x + 1, 2 * y) + at (2 * x, 2 * y + 1) + at (2 * x + 1, 2 * y + 1);
            wide[static_cast<size_t> (y * halfWidth + x)] = static_cast<juce::uint8> ((sum + 2) / 4);
        }

    narrow = wide;
}

// Separable box passes: down the columns, then (turned on its side) along the rows, so every
// pass reads memory in order and runs over whole rows at once.
void CurveLayer::blur (std::vector<juce::uint8>& pixels, int w, int h, float variance)
{
    const auto passes = boxPassesFor (variance);

    for (const int k : passes)
        boxDown (pixels, w, h, k);

    transpose (pixels, turned, w, h);

    for (const int k : passes)
        boxDown (turned, h, w, k);

    transpose (turned, pixels, h, w);
}

// One box pass down every column; beyond the edges counts as empty, as in the framework's blur.
void CurveLayer::boxDown (std::vector<juce::uint8>& pixels, int w, int h, int k)
{
    if (k <= 0)
        return;

    const int scale = (1 << fixedShift) / (2 * k + 1);
    const int half = 1 << (fixedShift - 1);
    scratch = pixels;
    sums.assign (static_cast<size_t> (w), 0);
    int* sum = sums.data();
    const auto* source = scratch.data();
    auto* target = pixels.data();

    for (int y = 0; y <= k && y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum[x] += source[y * w + x];

    for (int y = 0; y < h; ++y)
    {
        auto* out = target + y * w;

        for (int x = 0; x < w; ++x)
            out[x] = static_cast<juce::uint8> ((sum[x] * scale + half) >> fixedShift);

        if (y + k + 1 < h)
        {
            const auto* entering = source + (y + k + 1) * w;

            for (int x = 0; x < w; ++x)
                sum[x] += entering[x];
        }

        if (y - k >= 0)
        {
            const auto* leaving = source + (y - k) * w;

            for (int x = 0; x < w; ++x)
                sum[x] -= leaving[x];
        }
    }
}

void CurveLayer::transpose (const std::vector<juce::uint8>& from, std::vector<juce::uint8>& to, int w, int h)
{
    to.resize (from.size());
    constexpr int tile = 16;

    for (int y0 = 0; y0 < h; y0 += tile)
        for (int x0 = 0; x0 < w; x0 += tile)
            for (int y = y0; y < juce::jmin (y0 + tile, h); ++y)
                for (int x = x0; x < juce::jmin (x0 + tile, w); ++x)
                    to[static_cast<size_t> (x * h + y)] = from[static_cast<size_t> (y * w + x)];
}

// Stacks the glows (sampled back up from their grid), the line and the fill into one coverage
// of the one colour.
void CurveLayer::compose (const ResponseCurve& curve, float top, float baseline, const Look& look)
{
    const float s = pixelScale;
    const float toUnit = 1.0f / 255.0f;
    const auto solid = look.colour.withAlpha (1.0f).getPixelARGB();
    const auto left = static_cast<float> (curve.firstColumn()), right = static_cast<float> (curve.lastColumn());
    const float ox = static_cast<float> (region.getX()), oy = static_cast<float> (region.getY());
    const juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);

    const auto glowAt = [this] (const std::vector<juce::uint8>& grid, float gx, float gy)
    {
        const float fx = juce::jlimit (0.0f, static_cast<float> (halfWidth - 1), gx);
        const float fy = juce::jlimit (0.0f, static_cast<float> (halfHeight - 1), gy);
        const int x0 = static_cast<int> (fx), y0 = static_cast<int> (fy);
        const int x1 = juce::jmin (x0 + 1, halfWidth - 1), y1 = juce::jmin (y0 + 1, halfHeight - 1);
        const float u = fx - static_cast<float> (x0), v = fy - static_cast<float> (y0);
        const auto at = [&] (int x, int y) { return static_cast<float> (grid[static_cast<size_t> (y * halfWidth + x)]); };
        const float upper = at (x0, y0) + u * (at (x1, y0) - at (x0, y0));
        const float lower = at (x0, y1) + u * (at (x1, y1) - at (x0, y1));
        return upper + v * (lower - upper);
    };

    for (int px = 0; px < width; ++px)
    {
        // the fill's extent in this screen column: between the curve and the top, within the
        // curve's first and last column
        const float x0 = ox + static_cast<float> (px) / s, x1 = ox + static_cast<float> (px + 1) / s;
        const float across = overlap (x0, x1, left, right) * s;
        const float xc = juce::jlimit (left, right, (x0 + x1) / 2.0f);
        const int c = juce::jmin (static_cast<int> (xc), curve.lastColumn() - 1);
        const float yc = c < curve.firstColumn() ? curve.yAt (curve.firstColumn())
                                                 : curve.yAt (c) + (xc - static_cast<float> (c)) * (curve.yAt (juce::jmin (c + 1, curve.lastColumn())) - curve.yAt (c));
        const float fillLow = juce::jmin (yc, top), fillHigh = juce::jmax (yc, top);
        const float gx = (static_cast<float> (px) + 0.5f) / 2.0f - 0.5f;

        for (int py = 0; py < height; ++py)
        {
            const float y0 = oy + static_cast<float> (py) / s, y1 = oy + static_cast<float> (py + 1) / s;
            const float gradient = juce::jlimit (0.0f, 1.0f, ((y0 + y1) / 2.0f - baseline) / (top - baseline));
            const float fill = across * overlap (y0, y1, fillLow, fillHigh) * s
                               * (look.fillAlphaAtBaseline + gradient * (look.fillAlphaAtTop - look.fillAlphaAtBaseline));
            const float gy = (static_cast<float> (py) + 0.5f) / 2.0f - 0.5f;
            const float clear = (1.0f - look.wideAlpha * toUnit * glowAt (wide, gx, gy))
                                * (1.0f - look.narrowAlpha * toUnit * glowAt (narrow, gx, gy))
                                * (1.0f - look.lineAlpha * toUnit * static_cast<float> (line[static_cast<size_t> (py * width + px)]))
                                * (1.0f - fill);
            auto pixel = solid;
            pixel.multiplyAlpha (1.0f - clear);
            *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (px, py)) = pixel;
        }
    }
}
} // namespace orvane
