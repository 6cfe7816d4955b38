/*
 * Renders the curve's line, its two glows and the gradient fill into one picture at screen
 * resolution, which draw then only places. The line's coverage is computed first, shrunk to half
 * size to seed both glows, blurred, and finally merged with the fill, so the steps in render must
 * keep their order. The buffers are members reused between renders, and each step relies on the
 * sizes set at the start of render. A change of curve, area, scale or look needs a new render.
 */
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
    // Tries each mix of two neighbouring half-widths. For variance 3, three passes start from k =
    // 1, and {2, 1, 1} gives 10/3, off by 1/3. Four passes of 1 give 8/3, equally far off, and the
    // small tolerance in the comparison lets the cheaper three passes win. Variance 0 gives passes
    // of 0, which boxDown skips.
    std::vector<int> best;
    float bestError = std::numeric_limits<float>::max();
    const auto boxVariance = [] (int k) { return static_cast<float> (k * (k + 1)) / 3.0f; };

    for (const int passes : { 3, 4 })
    {
        const float perPass = variance / static_cast<float> (passes);
        // The largest k with k (k + 1) / 3 not above the share of one pass, from solving the
        // quadratic; low + 1 is then the first one above it.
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
        // An empty region is what draw tests, so a curve without columns or an area without pixels
        // shows nothing instead of the old picture.
        region = {};
        return;
    }

    // A picture of the right size is reused without clearing, because compose writes each of its
    // pixels.
    if (! picture.isValid() || picture.getWidth() != width || picture.getHeight() != height)
        picture = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    rasteriseLine (curve, look.lineWidth / 2.0f);
    shrinkLine();
    // The glows live on a grid of half the screen resolution, so their variances must be measured
    // in that grid's pixels.
    const float halfScale = scale / 2.0f;
    blur (wide, halfWidth, halfHeight, shadowVariance (look.wideRadius, halfScale));
    blur (narrow, halfWidth, halfHeight, shadowVariance (look.narrowRadius, halfScale));
    compose (curve, top, baseline, look);
}

void CurveLayer::draw (juce::Graphics& g) const
{
    if (region.isEmpty())
        return;

    // Images are drawn with the context's current opacity, so one left over from earlier drawing
    // would fade the picture.
    g.setOpacity (1.0f);
    // Scaling by the inverse brings screen pixels back to logical units: an area 200 wide at scale
    // 2 is a picture 400 wide, drawn at half size.
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / pixelScale)
                                         .translated (static_cast<float> (region.getX()), static_cast<float> (region.getY())));
}

// Coverage of the line: round-jointed and round-ended, as the distance to the polyline through
// the column points, anti-aliased over one screen pixel. Each screen column visits, for each
// segment within reach, only the rows that segment can reach.
void CurveLayer::rasteriseLine (const ResponseCurve& curve, float halfLineWidth)
{
    // Pixels out of the line's reach are not visited below, so they must start at zero.
    line.assign (static_cast<size_t> (width * height), 0);
    nearest.resize (static_cast<size_t> (height));
    const float s = pixelScale;
    // Coverage falls to zero half a pixel beyond the line's edge, so one extra pixel of reach
    // misses nothing.
    const float reach = halfLineWidth + 1.0f / s;
    const float reachSquared = reach * reach;
    const float oy = static_cast<float> (region.getY());
    const int first = curve.firstColumn(), last = curve.lastColumn();
    const auto rowOf = [&] (float y) { return (y - oy) * s; };

    for (int px = 0; px < width; ++px)
    {
        // The pixel's centre in logical units, in which neighbouring curve columns are one unit
        // apart.
        const float x = static_cast<float> (region.getX()) + (static_cast<float> (px) + 0.5f) / s;
        const int from = juce::jmax (first, static_cast<int> (std::floor (x - reach)));
        const int to = juce::jmin (last, static_cast<int> (std::ceil (x + reach)));

        if (from > to)
            continue;

        // The span of rows whose entry in nearest is set for this pixel column. It starts empty
        // and grows with each segment; rows outside it may hold distances from an earlier column.
        int columnFrom = height, columnTo = -1;

        // a lone point when the curve has one column, else the segments from..to
        for (int c = from; c <= juce::jmax (from, to - 1); ++c)
        {
            const juce::Point<float> a (static_cast<float> (c), curve.yAt (c));
            const juce::Point<float> b = c < to ? juce::Point<float> (static_cast<float> (c + 1), curve.yAt (c + 1)) : a;
            const int rowFrom = juce::jmax (0, static_cast<int> (std::floor (rowOf (juce::jmin (a.y, b.y) - reach))));
            const int rowTo = juce::jmin (height - 1, static_cast<int> (std::ceil (rowOf (juce::jmax (a.y, b.y) + reach))));

            // These two loops reset just the rows that the span is about to gain, including a gap
            // between two segments, and leave distances already found untouched.
            for (int py = juce::jmin (rowFrom, columnFrom); py < columnFrom; ++py)
                nearest[static_cast<size_t> (py)] = reachSquared;

            for (int py = columnTo + 1; py <= juce::jmax (rowTo, columnTo); ++py)
                nearest[static_cast<size_t> (py)] = reachSquared;

            columnFrom = juce::jmin (columnFrom, rowFrom);
            columnTo = juce::jmax (columnTo, rowTo);

            const auto ab = b - a;
            const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
            // A lone point has no length; an inverse of 0 makes t = 0, so the distance is measured
            // to the point itself.
            const float inverse = lengthSquared > 0.0f ? 1.0f / lengthSquared : 0.0f;

            for (int py = rowFrom; py <= rowTo; ++py)
            {
                const juce::Point<float> ap (x - a.x, oy + (static_cast<float> (py) + 0.5f) / s - a.y);
                // Position of the closest point along the segment. Clamping it to the ends is what
                // makes the line's ends and joints round.
                const float t = juce::jlimit (0.0f, 1.0f, (ap.x * ab.x + ap.y * ab.y) * inverse);
                const float gx = ap.x - ab.x * t, gy = ap.y - ab.y * t;
                auto& best = nearest[static_cast<size_t> (py)];
                // Taking the minimum, not a sum, keeps overlapping segments from darkening their
                // joint.
                best = juce::jmin (best, gx * gx + gy * gy);
            }
        }

        for (int py = columnFrom; py <= columnTo; ++py)
        {
            const float squared = nearest[static_cast<size_t> (py)];

            if (squared < reachSquared)
            {
                // At half width 1 and scale 2, a pixel centre at distance 1 is half covered and
                // stores 128; at 0.75 it is full, at 1.25 empty.
                const float coverage = juce::jlimit (0.0f, 1.0f, (halfLineWidth - std::sqrt (squared)) * s + 0.5f);
                line[static_cast<size_t> (py * width + px)] = static_cast<juce::uint8> (255.0f * coverage + 0.5f);
            }
        }
    }
}

// The glows are soft, so they are blurred on a grid of half the resolution.
void CurveLayer::shrinkLine()
{
    // Rounded up so an odd last column or row keeps a cell: width 401 gives 201. The missing
    // pixels of that cell count as empty.
    halfWidth = (width + 1) / 2;
    halfHeight = (height + 1) / 2;
    wide.resize (static_cast<size_t> (halfWidth * halfHeight));
    const auto at = [this] (int x, int y) { return x < width && y < height ? static_cast<int> (line[static_cast<size_t> (y * width + x)]) : 0; };

    for (int y = 0; y < halfHeight; ++y)
        for (int x = 0; x < halfWidth; ++x)
        {
            // Adding 2 rounds the average to nearest; four pixels of 255 give 1022 / 4 = 255,
            // still a byte.
            const int sum = at (2 * x, 2 * y) + at (2 * x + 1, 2 * y) + at (2 * x, 2 * y + 1) + at (2 * x + 1, 2 * y + 1);
            wide[static_cast<size_t> (y * halfWidth + x)] = static_cast<juce::uint8> ((sum + 2) / 4);
        }

    // Both glows start from the same shrunken line, and each is then blurred in place with its own
    // variance.
    narrow = wide;
}

// Separable box passes: down the columns, then (turned on its side) along the rows, so every
// pass reads memory in order and runs over whole rows at once.
void CurveLayer::blur (std::vector<juce::uint8>& pixels, int w, int h, float variance)
{
    const auto passes = boxPassesFor (variance);

    for (const int k : passes)
        boxDown (pixels, w, h, k);

    // From here the image is h wide and w high, hence the swapped sizes in the calls below; the
    // last transpose restores the layout.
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

    // For k = 2 the scale is 65536 / 5 = 13107; a full window of 255 sums to 1275 and still rounds
    // to 255, within a byte.
    const int scale = (1 << fixedShift) / (2 * k + 1);
    const int half = 1 << (fixedShift - 1);
    // The pass writes into pixels, while rows leaving the window are still needed with their old
    // values.
    scratch = pixels;
    sums.assign (static_cast<size_t> (w), 0);
    int* sum = sums.data();
    const auto* source = scratch.data();
    auto* target = pixels.data();

    // The window for row 0 holds rows 0 to k, as those above the image are empty.
    for (int y = 0; y <= k && y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum[x] += source[y * w + x];

    for (int y = 0; y < h; ++y)
    {
        auto* out = target + y * w;

        for (int x = 0; x < w; ++x)
            out[x] = static_cast<juce::uint8> ((sum[x] * scale + half) >> fixedShift);

        // Each sum covers rows y - k to y + k. After row y is written, row y + k + 1 enters and
        // row y - k leaves, so the cost per pixel does not depend on k.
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
    // The pixel at (x, y) moves to (y, x) in an image h wide, so from and to must be different
    // vectors.
    to.resize (from.size());
    // Working in 16 by 16 tiles keeps both the reads and the strided writes close together in
    // memory.
    constexpr int tile = 16;

    for (int y0 = 0; y0 < h; y0 += tile)
        for (int x0 = 0; x0 < w; x0 += tile)
            for (int y = y0; y < juce::jmin (y0 + tile, h); ++y)
                for (int x = x0; x < juce::jmin (x0 + tile, w); ++x)
                    to[static_cast<size_t> (x * h + y)] = from[static_cast<size_t> (y * w + x)];
}

// Stacks the glows (sampled back up from their grid), the line and the fill into one coverage
// of the one colour, row by row.
void CurveLayer::compose (const ResponseCurve& curve, float top, float baseline, const Look& look)
{
    const float s = pixelScale;
    const auto left = static_cast<float> (curve.firstColumn()), right = static_cast<float> (curve.lastColumn());
    const float ox = static_cast<float> (region.getX()), oy = static_cast<float> (region.getY());

    // per screen column: the fill's span (between the curve and the top, within the curve's
    // first and last column) and where the column falls on the glows' grid
    columns.resize (static_cast<size_t> (width));

    for (int px = 0; px < width; ++px)
    {
        auto& col = columns[static_cast<size_t> (px)];
        const float x0 = ox + static_cast<float> (px) / s, x1 = ox + static_cast<float> (px + 1) / s;
        // Clamped to the curve's ends, so pixels outside them still get a valid height; across
        // then cuts their fill to nothing.
        const float xc = juce::jlimit (left, right, (x0 + x1) / 2.0f);
        // Stops one short of the last column so that next is its right neighbour. With a single
        // column both are the same and the height is constant.
        const int c = juce::jlimit (curve.firstColumn(), juce::jmax (curve.firstColumn(), curve.lastColumn() - 1), static_cast<int> (xc));
        const int next = juce::jmin (c + 1, curve.lastColumn());
        const float yc = curve.yAt (c) + (xc - static_cast<float> (c)) * (curve.yAt (next) - curve.yAt (c));
        col.fillLow = juce::jmin (yc, top);
        col.fillHigh = juce::jmax (yc, top);
        // A pixel is 1/s wide, so multiplying by s turns the overlap into a fraction from 0 to 1.
        col.across = overlap (x0, x1, left, right) * s;
        // Pixel centres lie between grid centres: pixel 1 falls at 0.25 and pixel 2 at 0.75, while
        // pixel 0 would be at -0.25 and is clamped to 0.
        const float gx = juce::jlimit (0.0f, static_cast<float> (halfWidth - 1), (static_cast<float> (px) + 0.5f) / 2.0f - 0.5f);
        col.gridX = juce::jmin (static_cast<int> (gx), juce::jmax (0, halfWidth - 2));
        col.gridU = gx - static_cast<float> (col.gridX);
    }

    // The extra slot gives the read at gridX + 1 a value when the grid is only one cell wide.
    wideRow.resize (static_cast<size_t> (halfWidth) + 1);
    narrowRow.resize (static_cast<size_t> (halfWidth) + 1);
    // The division takes in the 0 to 255 range of the coverage bytes, so full coverage yields
    // exactly the look's alpha.
    const float wideAlpha = look.wideAlpha / 255.0f, narrowAlpha = look.narrowAlpha / 255.0f, lineAlpha = look.lineAlpha / 255.0f;
    const float red = look.colour.getRed(), green = look.colour.getGreen(), blue = look.colour.getBlue();
    const juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);

    for (int py = 0; py < height; ++py)
    {
        const float y0 = oy + static_cast<float> (py) / s, y1 = oy + static_cast<float> (py + 1) / s;
        // Runs from 0 at the baseline to 1 at the top, whichever of them is the larger y; the two
        // must differ, as their difference is the divisor.
        const float gradient = juce::jlimit (0.0f, 1.0f, ((y0 + y1) / 2.0f - baseline) / (top - baseline));
        // The factor s belongs to the row overlap used later, which is in logical units: at scale
        // 2 a fully covered pixel overlaps by 0.5, and 0.5 * 2 = 1.
        const float fillAlpha = s * (look.fillAlphaAtBaseline + gradient * (look.fillAlphaAtTop - look.fillAlphaAtBaseline));

        // this row of both glows, between the two grid rows around it
        const float gy = juce::jlimit (0.0f, static_cast<float> (halfHeight - 1), (static_cast<float> (py) + 0.5f) / 2.0f - 0.5f);
        const int upper = static_cast<int> (gy), lower = juce::jmin (upper + 1, halfHeight - 1);
        const float v = gy - static_cast<float> (upper);

        for (int hx = 0; hx < halfWidth; ++hx)
        {
            const auto at = [&] (const std::vector<juce::uint8>& grid, int row) { return static_cast<float> (grid[static_cast<size_t> (row * halfWidth + hx)]); };
            wideRow[static_cast<size_t> (hx)] = wideAlpha * (at (wide, upper) + v * (at (wide, lower) - at (wide, upper)));
            narrowRow[static_cast<size_t> (hx)] = narrowAlpha * (at (narrow, upper) + v * (at (narrow, lower) - at (narrow, upper)));
        }

        wideRow[static_cast<size_t> (halfWidth)] = wideRow[static_cast<size_t> (halfWidth - 1)];
        narrowRow[static_cast<size_t> (halfWidth)] = narrowRow[static_cast<size_t> (halfWidth - 1)];

        const auto* lineRow = line.data() + py * width;
        auto* target = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (py));

        for (int px = 0; px < width; ++px)
        {
            const auto& col = columns[static_cast<size_t> (px)];
            const auto g = static_cast<size_t> (col.gridX);
            const float w = wideRow[g] + col.gridU * (wideRow[g + 1] - wideRow[g]);
            const float n = narrowRow[g] + col.gridU * (narrowRow[g + 1] - narrowRow[g]);
            const float fill = col.across * overlap (y0, y1, col.fillLow, col.fillHigh) * fillAlpha;
            // Multiplies what each layer lets through. As all share one colour, their order does
            // not matter: glows of 0.5 and 0.2 alone leave 0.5 * 0.8 = 0.4 clear, so a = 0.6.
            const float clear = (1.0f - w) * (1.0f - n) * (1.0f - lineAlpha * static_cast<float> (lineRow[px])) * (1.0f - fill);
            const float a = 1.0f - clear;
            // PixelARGB holds premultiplied colour, so each channel is scaled by the same alpha
            // and cannot exceed it.
            target[px].setARGB (static_cast<juce::uint8> (255.0f * a + 0.5f), static_cast<juce::uint8> (red * a + 0.5f),
                                static_cast<juce::uint8> (green * a + 0.5f), static_cast<juce::uint8> (blue * a + 0.5f));
        }
    }
}
} // namespace orvane
