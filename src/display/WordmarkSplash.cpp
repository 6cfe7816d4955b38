/*
 * Builds the animated splash texture from three embedded images and caches it at three depths. A
 * new spectrogram size redoes the layout, the scaled alpha layers and the distance field; a new
 * splash or palette redoes the per-pixel noise; a new tick or palette redraws the picture. Each
 * deeper change also invalidates what is built on it, so texture can be called repeatedly and does
 * just the work that is due. The tick moves only through start and advance, never through drawing.
 */
#include "display/WordmarkSplash.h"

#include "BinaryData.h"

#include <cmath>
#include <limits>

namespace orvane
{
namespace
{
constexpr float fillShare = 0.9f;         // of the room the wordmarks may take
constexpr float widthRoom = 0.82f;        // of the spectrogram's columns
constexpr float heightRoom = 0.42f;       // of its rows
// The glow begins at tick 30 and grows 0.8 pixels a tick, so it reaches the 24-pixel margin at
// tick 60, exactly when the splash ends. Changing one of these values means checking the others.
constexpr int glowStartTick = 30;
constexpr float glowGrowthPerTick = 0.8f;
constexpr float glowPeakAlpha = 0.6f;
constexpr int cellSize = 3;               // brightness jitter and dissolve work on 3 x 3 cells
constexpr float jitterLow = 0.9f, jitterHigh = 1.15f;
// The last cells start just before tick 22 and are solid by tick 30, when the glow sets in.
constexpr float revealSpreadTicks = 22.0f; // product cells appear over this many ticks ...
constexpr float revealFadeTicks = 8.0f;    // ... each fading in over this many
constexpr float makerFadeStart = 12.0f, makerFadeTicks = 18.0f;
constexpr float colourNoiseScale = 1.0f / 11.0f;
constexpr float glowNoiseScale = 1.0f / 7.0f;
const juce::Colour violet { 0xFF9646EBu };
const juce::Colour teal { 0xFF22CDC4u };

// The three embedded 600 x 400 images, loaded once through the framework's image cache, and the
// union of their inked areas.
struct Artwork
{
    juce::Image product, emblem, lettering;
    juce::Rectangle<int> inked;
};

juce::Rectangle<int> inkedBounds (const juce::Image& image)
{
    // Starting beyond the opposite edges makes the first inked pixel set all four bounds. With no
    // ink, right stays below left and the result is an empty rectangle.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    const juce::Image::BitmapData bits (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x)
            if (bits.getPixelColour (x, y).getAlpha() > 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    return right < left ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

const Artwork& artwork()
{
    // A function-local static, so the pixel scan for the ink bounds runs once, on first use, even
    // if several threads arrive together.
    static const Artwork art = []
    {
        Artwork a;
        a.product = juce::ImageCache::getFromMemory (BinaryData::OrvaneWordmark_png, BinaryData::OrvaneWordmark_pngSize);
        a.emblem = juce::ImageCache::getFromMemory (BinaryData::HarrowvaleEmblem_png, BinaryData::HarrowvaleEmblem_pngSize);
        a.lettering = juce::ImageCache::getFromMemory (BinaryData::HarrowvaleLettering_png, BinaryData::HarrowvaleLettering_pngSize);

        for (const auto* image : { &a.product, &a.emblem, &a.lettering })
            if (image->isValid())
            {
                const auto ink = inkedBounds (*image);
                // One common crop, not one per image, keeps the three images in their relative
                // positions when each is scaled from it.
                a.inked = a.inked.isEmpty() ? ink : a.inked.getUnion (ink);
            }

        return a;
    }();

    return art;
}

juce::uint32 hash (int x, int y) noexcept
{
    // Unsigned arithmetic wraps by definition, so negative coordinates hash consistently too. The
    // same cell gives the same value on every call, which keeps the noise still between ticks.
    auto h = static_cast<juce::uint32> (x) * 0x8da6b343u ^ static_cast<juce::uint32> (y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Dropping 8 bits leaves 24, which a float holds exactly; the full 32 bits could round up to 1.0.
float unitHash (int x, int y) noexcept { return static_cast<float> (hash (x, y) >> 8) / static_cast<float> (1 << 24); }

// Smooth 2-D value noise in [0, 1).
float valueNoise (float x, float y) noexcept
{
    const float fx = std::floor (x), fy = std::floor (y);
    const int ix = static_cast<int> (fx), iy = static_cast<int> (fy);
    const float u = x - fx, v = y - fy;
    // The smoothstep weights have zero slope at the lattice points, so neighbouring squares meet
    // without a crease. For example, u = 0.25 gives a weight of about 0.156.
    const float su = u * u * (3.0f - 2.0f * u), sv = v * v * (3.0f - 2.0f * v);
    const float top = unitHash (ix, iy) + su * (unitHash (ix + 1, iy) - unitHash (ix, iy));
    const float bottom = unitHash (ix, iy + 1) + su * (unitHash (ix + 1, iy + 1) - unitHash (ix, iy + 1));
    return top + sv * (bottom - top);
}

// One image's inked union area scaled into a texture-sized alpha layer at the margin.
void scaleInto (const juce::Image& image, juce::Rectangle<int> source, int inkWidth, int inkHeight, int textureWidth,
                std::vector<float>& alpha)
{
    // A software image keeps its pixels in main memory, where they are read back below. The inner
    // block ends the Graphics before that read.
    juce::Image scaled (juce::Image::ARGB, inkWidth, inkHeight, true, juce::SoftwareImageType());
    {
        juce::Graphics g (scaled);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (image, 0, 0, inkWidth, inkHeight, source.getX(), source.getY(), source.getWidth(), source.getHeight());
    }

    const juce::Image::BitmapData bits (scaled, juce::Image::BitmapData::readOnly);
    const int m = WordmarkSplash::margin;

    // Only the ink area is written. The margin keeps the zeros that layOut assigned, so the layer
    // must already have its full size.
    for (int y = 0; y < inkHeight; ++y)
        for (int x = 0; x < inkWidth; ++x)
            alpha[static_cast<size_t> ((y + m) * textureWidth + x + m)] = bits.getPixelColour (x, y).getFloatAlpha();
}

void findRows (std::vector<float>& alpha, int w, int h, int& top, int& bottom)
{
    // A layer without ink keeps top = h and bottom = 0. The tint in render copes with that
    // negative span, and with zero alpha its colour never shows.
    top = h;
    bottom = 0;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alpha[static_cast<size_t> (y * w + x)] > 0.0f)
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
}

float ramp (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }

// A premultiplied colour in floats, 0..255, for stacking layers with "over".
struct Paint
{
    // Unlike the colour channels, a runs from 0 to 1; pixel() scales it.
    float r = 0, g = 0, b = 0, a = 0;

    Paint over (juce::Colour c, float alpha) const noexcept
    {
        // White at alpha 0.5 over nothing gives 127.5 per channel and a = 0.5, which pixel() turns
        // into 128 throughout. No channel exceeds 255 times a, as premultiplied pixels require.
        const float keep = 1.0f - alpha;
        return { c.getRed() * alpha + r * keep, c.getGreen() * alpha + g * keep, c.getBlue() * alpha + b * keep, alpha + a * keep };
    }

    juce::PixelARGB pixel() const noexcept
    {
        const auto byte = [] (float v) { return static_cast<juce::uint8> (juce::jlimit (0.0f, 255.0f, v + 0.5f)); };
        return juce::PixelARGB (byte (255.0f * a), byte (r), byte (g), byte (b));
    }
};
} // namespace

void WordmarkSplash::start (juce::Random& random)
{
    pending = true;
    ticks = 0;
    noiseX = random.nextFloat() * 1000.0f;
    noiseY = random.nextFloat() * 1000.0f;
    noiseReady = false;
    // Without this, a restart while the picture of tick 0 is cached would show the old noise.
    renderedTick = -1;
}

bool WordmarkSplash::advance() noexcept
{
    if (! pending)
        return false;

    if (++ticks < durationTicks)
        return false;

    // The tick count stays at durationTicks, so texture still delivers the final picture for the
    // imprint after the splash has ended.
    pending = false;
    return true;
}

void WordmarkSplash::layOut (int columns, int rows)
{
    if (columns == laidColumns && rows == laidRows)
        return;

    // Recorded before the early returns below, so a size without room is not tried again on each
    // call.
    laidColumns = columns;
    laidRows = rows;
    noiseReady = false;
    renderedTick = -1;

    const auto& art = artwork();
    const auto ink = art.inked;
    // Zero size is the mark for "no room" that texture checks.
    width = height = 0;

    if (ink.isEmpty() || columns <= 0 || rows <= 0)
        return;

    // The tighter direction decides. Ink of 500 x 200 in 800 x 400 allows 1.312 by width and 0.84
    // by height, so the scale is 0.756 and the ink becomes 378 x 151.
    const float scale = fillShare * juce::jmin (widthRoom * static_cast<float> (columns) / static_cast<float> (ink.getWidth()),
                                                heightRoom * static_cast<float> (rows) / static_cast<float> (ink.getHeight()));
    const int inkWidth = juce::roundToInt (static_cast<float> (ink.getWidth()) * scale);
    const int inkHeight = juce::roundToInt (static_cast<float> (ink.getHeight()) * scale);

    if (inkWidth < 1 || inkHeight < 1)
        return;

    width = inkWidth + 2 * margin;
    height = inkHeight + 2 * margin;
    // The margins are not part of the fit, so the corner can be negative: 74 pixels of ink in 100
    // columns make a texture 122 wide, placed at -11.
    placement = { (columns - width) / 2, (rows - height) / 2 };

    const auto pixels = static_cast<size_t> (width * height);

    for (auto* layer : { &product, &emblem, &lettering })
        layer->alpha.assign (pixels, 0.0f);

    scaleInto (art.product, ink, inkWidth, inkHeight, width, product.alpha);
    scaleInto (art.emblem, ink, inkWidth, inkHeight, width, emblem.alpha);
    scaleInto (art.lettering, ink, inkWidth, inkHeight, width, lettering.alpha);

    for (auto* layer : { &product, &emblem, &lettering })
        findRows (layer->alpha, width, height, layer->top, layer->bottom);

    // Needs the scaled product layer and the new width and height.
    computeDistances();
    picture = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// Chamfer distances (steps 1 and sqrt 2) from the product wordmark's solid ink.
void WordmarkSplash::computeDistances()
{
    constexpr float diagonal = 1.41421356f;
    // Large enough to lie outside any glow, yet still finite after a step is added. If no pixel is
    // solid, the whole field stays here and no glow appears.
    const float far = std::numeric_limits<float>::max() / 4.0f;
    distance.assign (static_cast<size_t> (width * height), far);

    for (size_t i = 0; i < distance.size(); ++i)
        if (product.alpha[i] > 0.5f)
            distance[i] = 0.0f;

    const auto at = [this] (int x, int y) -> float& { return distance[static_cast<size_t> (y * width + x)]; };
    const auto relax = [&] (int x, int y, int dx, int dy, float step)
    {
        const int nx = x + dx, ny = y + dy;

        if (nx >= 0 && nx < width && ny >= 0 && ny < height)
            at (x, y) = juce::jmin (at (x, y), at (nx, ny) + step);
    };

    // Each pass looks only at neighbours it has already visited, so distances travel across the
    // whole picture in one sweep: down and right here, up and left in the next. A pixel 3 across
    // and 1 down from lone ink gets 2 + 1.41 = 3.41, close to the true 3.16.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            relax (x, y, -1, 0, 1.0f);
            relax (x, y, 0, -1, 1.0f);
            relax (x, y, -1, -1, diagonal);
            relax (x, y, 1, -1, diagonal);
        }

    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x)
        {
            relax (x, y, 1, 0, 1.0f);
            relax (x, y, 0, 1, 1.0f);
            relax (x, y, 1, 1, diagonal);
            relax (x, y, -1, 1, diagonal);
        }
}

// What stays fixed through one splash: each pixel's colour from the noise, its cell's
// brightness, how far its glow reaches and when its cell appears.
void WordmarkSplash::prepareNoise (juce::Colour accentA, juce::Colour accentB)
{
    if (noiseReady && accentA == noiseAccentA && accentB == noiseAccentB)
        return;

    noiseReady = true;
    noiseAccentA = accentA;
    noiseAccentB = accentB;
    const auto pixels = static_cast<size_t> (width * height);
    inkColour.resize (pixels);
    glowReach.resize (pixels);
    revealAt.resize (pixels);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto i = static_cast<size_t> (y * width + x);
            const float n = valueNoise (static_cast<float> (x) * colourNoiseScale + noiseX, static_cast<float> (y) * colourNoiseScale + noiseY);
            // The noise is continuous, so teal forms a band between the areas of the two accents.
            const auto base = n < 0.4f ? accentB : (n < 0.6f ? teal : accentA);
            const int cx = x / cellSize, cy = y / cellSize;
            const float jitter = jitterLow + (jitterHigh - jitterLow) * unitHash (cx, cy);
            // Without the cap, 240 * 1.15 = 276 would not fit in a byte.
            const auto lift = [jitter] (juce::uint8 c) { return static_cast<juce::uint8> (juce::jmin (255.0f, c * jitter)); };
            inkColour[i] = juce::Colour (lift (base.getRed()), lift (base.getGreen()), lift (base.getBlue()));
            // Each pixel's glow reaches between half and all of the current radius, which makes
            // the edge uneven. Swapping the offsets keeps this pattern from following the colour
            // noise.
            glowReach[i] = 0.5f + 0.5f * valueNoise (static_cast<float> (x) * glowNoiseScale + noiseY, static_cast<float> (y) * glowNoiseScale + noiseX);
            // The shifted cell coordinates give a hash separate from the brightness jitter;
            // otherwise darker cells would always appear first.
            revealAt[i] = revealSpreadTicks * unitHash (cx + 7919, cy + 104729);
        }
}

void WordmarkSplash::render (juce::Colour accentA, juce::Colour accentB)
{
    prepareNoise (accentA, accentB);

    const auto k = static_cast<float> (ticks);
    // The cap at margin stops the glow from being cut off at the texture's edge.
    const float glow = juce::jlimit (0.0f, static_cast<float> (margin), (k - glowStartTick) * glowGrowthPerTick);
    const float makerAlpha = ramp ((k - makerFadeStart) / makerFadeTicks);
    const auto tint = [] (const Layer& layer, juce::Colour topColour, juce::Colour bottomColour, int y)
    {
        // At least 1, so a layer of one row or none does not divide by zero.
        const float span = static_cast<float> (juce::jmax (1, layer.bottom - layer.top));
        return topColour.interpolatedWith (bottomColour, ramp (static_cast<float> (y - layer.top) / span));
    };

    // Write-only access is enough because the loops below replace every pixel.
    const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto emblemColour = tint (emblem, violet, accentA, y);
        const auto letteringColour = tint (lettering, accentB, violet, y);
        auto* line = bits.getLinePointer (y);

        for (int x = 0; x < width; ++x)
        {
            const auto i = static_cast<size_t> (y * width + x);
            // The emblem lies lowest, the lettering over it, and the product wordmark with its
            // glow on top.
            const auto paint = Paint().over (emblemColour, emblem.alpha[i] * makerAlpha).over (letteringColour, lettering.alpha[i] * makerAlpha);

            // A cell with revealAt 10 is at half strength at tick 14 and full at tick 18.
            float ink = product.alpha[i] * ramp ((k - revealAt[i]) / revealFadeTicks);
            const float reach = glow * glowReach[i];

            if (reach > 0.0f && distance[i] < reach)
            {
                const float falloff = 1.0f - distance[i] / reach;
                // Taking the larger value, not the sum, keeps the alpha within 1 and never dims
                // revealed ink. Halfway out the glow is 0.6 * 0.25 = 0.15.
                ink = juce::jmax (ink, glowPeakAlpha * falloff * falloff);
            }

            *reinterpret_cast<juce::PixelARGB*> (line + x * bits.pixelStride) = paint.over (inkColour[i], ink).pixel();
        }
    }
}

const juce::Image& WordmarkSplash::texture (int columns, int rows, juce::Colour accentA, juce::Colour accentB)
{
    // Static because a reference to it is returned.
    static const juce::Image none;
    // Must come first: it sets the size tested next and resets renderedTick when the size changes.
    layOut (columns, rows);

    if (width == 0 || ! picture.isValid())
        return none;

    if (renderedTick != ticks || accentA != renderedA || accentB != renderedB)
    {
        render (accentA, accentB);
        renderedTick = ticks;
        renderedA = accentA;
        renderedB = accentB;
    }

    // The reference is to the member itself, so a later call can change the pixels behind it.
    return picture;
}
} // namespace orvane
