/*
 * Paints a part into a picture the first time its key is seen and from then on draws that picture,
 * so `paint` runs on a cache miss alone.
 */
#include "look/LayerCache.h"

namespace orvane
{
void LayerCache::draw (juce::Graphics& g, juce::Rectangle<int> area, CacheKey key, const std::function<void (juce::Graphics&)>& paint)
{
    if (area.isEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The position stays out of the key, so a part that moves without changing reuses its picture.
    key.add (area.getWidth()).add (area.getHeight()).add (scale);

    const auto* picture = store.find (key.value());

    if (picture == nullptr)
    {
        const auto pixelsW = static_cast<int> (std::ceil (static_cast<float> (area.getWidth()) * scale));
        const auto pixelsH = static_cast<int> (std::ceil (static_cast<float> (area.getHeight()) * scale));
        CachedPicture made { juce::Image (format, juce::jmax (1, pixelsW), juce::jmax (1, pixelsH), true), {} };

        {
            juce::Graphics layer (made.image);
            // Translation comes first, in logical units, then the scale: with the corner at (10,
            // 20) and scale 2, the point (15, 20) lands on pixel (10, 0).
            layer.addTransform (juce::AffineTransform::translation (static_cast<float> (-area.getX()), static_cast<float> (-area.getY()))
                                    .scaled (scale));
            paint (layer);
        }

        picture = &store.insert (key.value(), std::move (made));
    }

    const auto& image = picture->image;
    g.setOpacity (1.0f);
    g.drawImage (image, juce::Rectangle<float> (static_cast<float> (area.getX()), static_cast<float> (area.getY()),
                                                static_cast<float> (image.getWidth()) / scale,
                                                static_cast<float> (image.getHeight()) / scale));
}
} // namespace orvane
