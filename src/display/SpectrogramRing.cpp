#include "display/SpectrogramRing.h"

#include <cstring>

namespace orvane
{
namespace
{
// The picture's floor: RGB (7, 10, 13), a touch lighter than black so the panel reads as a plot.
constexpr float floorRed = 7.0f, floorGreen = 10.0f, floorBlue = 13.0f;

juce::uint8 channelSum (float base, juce::uint8 a, float levelA, juce::uint8 b, float levelB) noexcept
{
    const float v = base + static_cast<float> (a) * levelA + static_cast<float> (b) * levelB;
    return static_cast<juce::uint8> (juce::jmin (255, static_cast<int> (v)));
}
} // namespace

bool SpectrogramRing::ensureSize (int width, int height)
{
    if (picture.isValid() && picture.getWidth() == width && picture.getHeight() == height)
        return false;

    // A software image on every platform: rows are written through their bytes every tick.
    picture = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    writeRow = 0;
    return true;
}

void SpectrogramRing::release()
{
    picture = {};
    writeRow = 0;
}

void SpectrogramRing::pushRows (int n, const std::vector<float>& left, const std::vector<float>& right, juce::Colour a,
                                juce::Colour b)
{
    if (! picture.isValid() || n <= 0)
        return;

    const int width = columns();
    const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::writeOnly);

    writeRow = (writeRow + rows() - 1) % rows();
    auto* first = bits.getLinePointer (writeRow);

    for (int x = 0; x < width; ++x)
    {
        const float l = left[static_cast<size_t> (x)];
        const float r = right[static_cast<size_t> (x)];
        auto* pixel = reinterpret_cast<juce::PixelRGB*> (first + x * bits.pixelStride);
        pixel->setARGB (255, channelSum (floorRed, a.getRed(), l, b.getRed(), r),
                        channelSum (floorGreen, a.getGreen(), l, b.getGreen(), r),
                        channelSum (floorBlue, a.getBlue(), l, b.getBlue(), r));
    }

    // One analysis per tick, so every row of this tick shows the same levels.
    const auto rowBytes = static_cast<size_t> (width * bits.pixelStride);

    for (int i = 1; i < n; ++i)
    {
        writeRow = (writeRow + rows() - 1) % rows();
        std::memcpy (bits.getLinePointer (writeRow), first, rowBytes);
    }
}

void SpectrogramRing::addImprint (const juce::Image& texture, juce::Point<int> topLeft, float strength)
{
    if (! picture.isValid() || ! texture.isValid())
        return;

    const auto area = juce::Rectangle<int> (topLeft.x, topLeft.y, texture.getWidth(), texture.getHeight())
                          .getIntersection ({ 0, 0, columns(), rows() });

    const juce::Image::BitmapData src (texture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (picture, juce::Image::BitmapData::readWrite);

    const auto add = [strength] (juce::uint8& d, juce::uint8 s)
    { d = static_cast<juce::uint8> (juce::jmin (255, static_cast<int> (d) + static_cast<int> (strength * s))); };

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        auto* out = dst.getLinePointer (ringRow (y));
        const auto* in = src.getLinePointer (y - topLeft.y);

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            // premultiplied, so the colour channels already carry the texture's alpha
            const auto* s = reinterpret_cast<const juce::PixelARGB*> (in + (x - topLeft.x) * src.pixelStride);
            auto* d = reinterpret_cast<juce::PixelRGB*> (out + x * dst.pixelStride);
            juce::uint8 r = d->getRed(), g = d->getGreen(), b = d->getBlue();
            add (r, s->getRed());
            add (g, s->getGreen());
            add (b, s->getBlue());
            d->setARGB (255, r, g, b);
        }
    }
}

void SpectrogramRing::draw (juce::Graphics& g, int x, int y) const
{
    if (! picture.isValid())
        return;

    const int width = columns();
    const int older = rows() - writeRow;   // rows from the newest to the end of the picture
    g.setOpacity (1.0f);   // images take the opacity of whatever colour was set last

    // Two unscaled blits through clip rectangles: no sub-image, no copy.
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (x, y, width, older);
        g.drawImageAt (picture, x, y - writeRow);
    }

    if (writeRow > 0)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (x, y + older, width, writeRow);
        g.drawImageAt (picture, x, y + older);
    }
}
} // namespace orvane
