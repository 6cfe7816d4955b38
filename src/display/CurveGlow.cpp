/*
 * Turns a filled outline into one coverage mask and two blurred copies of it, which draw then
 * tints with whatever colours it is given. Call render before draw, and again when the outline or
 * area changes; a change of colour needs only draw. Both blurs share the scratch and sums buffers,
 * so they must run one after the other.
 */
#include "display/CurveGlow.h"

#include <cstring>

namespace orvane
{
namespace
{
// Box half-widths k whose variances k (k + 1) / 3 add up to the framework's 4r/3: 12 for the
// radius-9 glow, 16/3 for the radius-4 one.
const std::vector<int> wideHalfWidths { 3, 3, 3 };
// Two passes of 2 add 2 each and two passes of 1 add 2/3 each, which makes 16/3.
const std::vector<int> narrowHalfWidths { 2, 2, 1, 1 };

constexpr int fixedShift = 16;   // box averages in 16.16 fixed point

void makeSingleChannel (juce::Image& image, juce::Rectangle<int> area)
{
    // An image is replaced only when the size changes; otherwise it keeps its old pixels, which
    // the caller must overwrite.
    if (! image.isValid() || image.getWidth() != area.getWidth() || image.getHeight() != area.getHeight())
        image = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
}

void copyPixels (const juce::Image& from, juce::Image& to)
{
    const juce::Image::BitmapData src (from, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (to, juce::Image::BitmapData::writeOnly);

    // Copied row by row because a line's stride may be longer than its width; both images must
    // have the same size and one byte per pixel.
    for (int y = 0; y < src.height; ++y)
        std::memcpy (dst.getLinePointer (y), src.getLinePointer (y), static_cast<size_t> (src.width));
}
} // namespace

void CurveGlow::render (const juce::Path& outline, juce::Rectangle<int> area)
{
    // Set before the early return, so an empty area also stops draw from showing the previous
    // glows.
    region = area;

    if (area.isEmpty())
        return;

    makeSingleChannel (mask, area);
    makeSingleChannel (wideGlow, area);
    makeSingleChannel (narrowGlow, area);

    // A reused mask still holds the last outline, and fillPath would only add to it.
    mask.clear (mask.getBounds());
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (outline, juce::AffineTransform::translation (static_cast<float> (-area.getX()), static_cast<float> (-area.getY())));
    }

    blur (wideGlow, wideHalfWidths);
    blur (narrowGlow, narrowHalfWidths);
}

void CurveGlow::draw (juce::Graphics& g, juce::Colour wide, juce::Colour narrow) const
{
    if (region.isEmpty() || ! mask.isValid())
        return;

    // The final true makes each image a stencil for the current colour, so the colour must be set
    // before each call.
    g.setColour (wide);
    g.drawImageAt (wideGlow, region.getX(), region.getY(), true);
    g.setColour (narrow);
    g.drawImageAt (narrowGlow, region.getX(), region.getY(), true);
}

void CurveGlow::blur (juce::Image& target, const std::vector<int>& halfWidths)
{
    copyPixels (mask, target);
    const juce::Image::BitmapData bits (target, juce::Image::BitmapData::readWrite);

    for (const int k : halfWidths)
    {
        boxRows (bits.data, bits.width, bits.height, bits.lineStride, k);
        boxColumns (bits.data, bits.width, bits.height, bits.lineStride, k);
    }
}

// A running sum along each row; pixels beyond the edges count as empty, as in the framework's.
void CurveGlow::boxRows (juce::uint8* data, int width, int height, int stride, int k)
{
    // For k = 3 the scale is 65536 / 7 = 9362; a window full of 255 sums to 1785 and still rounds
    // to 255, so the byte cannot overflow.
    const int scale = (1 << fixedShift) / (2 * k + 1);
    const int half = 1 << (fixedShift - 1);
    scratch.resize (static_cast<size_t> (width));

    for (int y = 0; y < height; ++y)
    {
        auto* row = data + y * stride;
        // The row is overwritten as the window moves, so the sums must read the untouched copy.
        std::memcpy (scratch.data(), row, static_cast<size_t> (width));

        int sum = 0;
        for (int i = 0; i <= k && i < width; ++i)
            sum += scratch[static_cast<size_t> (i)];

        for (int x = 0; x < width; ++x)
        {
            // The divisor stays 2k + 1 at the edges, so the glow fades there. With k = 1, a lone
            // 255 becomes 85 on itself and on each neighbour.
            row[x] = static_cast<juce::uint8> ((sum * scale + half) >> fixedShift);

            if (x + k + 1 < width)
                sum += scratch[static_cast<size_t> (x + k + 1)];

            if (x - k >= 0)
                sum -= scratch[static_cast<size_t> (x - k)];
        }
    }
}

// The same sum down each column, carried row by row so the memory is read in order.
void CurveGlow::boxColumns (juce::uint8* data, int width, int height, int stride, int k)
{
    const int scale = (1 << fixedShift) / (2 * k + 1);
    const int half = 1 << (fixedShift - 1);
    // The copy is packed at width bytes per row, without the image's stride, and sourceRow relies
    // on that.
    scratch.resize (static_cast<size_t> (width * height));
    sums.assign (static_cast<size_t> (width), 0);

    for (int y = 0; y < height; ++y)
        std::memcpy (scratch.data() + y * width, data + y * stride, static_cast<size_t> (width));

    const auto sourceRow = [this, width] (int y) { return scratch.data() + y * width; };

    for (int y = 0; y <= k && y < height; ++y)
        for (int x = 0; x < width; ++x)
            sums[static_cast<size_t> (x)] += sourceRow (y)[x];

    for (int y = 0; y < height; ++y)
    {
        auto* row = data + y * stride;

        for (int x = 0; x < width; ++x)
            row[x] = static_cast<juce::uint8> ((sums[static_cast<size_t> (x)] * scale + half) >> fixedShift);

        if (y + k + 1 < height)
            for (int x = 0; x < width; ++x)
                sums[static_cast<size_t> (x)] += sourceRow (y + k + 1)[x];

        if (y - k >= 0)
            for (int x = 0; x < width; ++x)
                sums[static_cast<size_t> (x)] -= sourceRow (y - k)[x];
    }
}
} // namespace orvane
