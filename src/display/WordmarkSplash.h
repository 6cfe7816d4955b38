#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orvane
{
// The wordmarks that materialise in the spectrogram when the panel appears: the product
// wordmark in a dissolve of the spectrogram colours with a growing glow, the maker's two
// wordmarks tinted in gradients beside it. After `durationTicks` the display adds the final
// texture into its picture, so the imprint scrolls away with the next rows.
class WordmarkSplash
{
public:
    static constexpr int durationTicks = 60;
    static constexpr float imprintStrength = 0.44f;
    static constexpr int margin = 24;   // room round the wordmarks for the widest glow

    // Starts a splash with fresh noise offsets in [0, 1000).
    void start (juce::Random& random);
    bool isPending() const noexcept { return pending; }
    int tick() const noexcept { return ticks; }

    // Counts one tick while pending; true on the tick the splash ends and its imprint is due.
    bool advance() noexcept;

    // The texture of the current tick (premultiplied ARGB) for a spectrogram of columns x rows,
    // and where its top-left corner lies in that spectrogram. Invalid when there is no room.
    const juce::Image& texture (int columns, int rows, juce::Colour accentA, juce::Colour accentB);
    juce::Point<int> origin() const noexcept { return placement; }

private:
    struct Layer
    {
        std::vector<float> alpha;   // texture-sized, 0..1
        int top = 0, bottom = 0;    // rows its ink spans, for the tint
    };

    void layOut (int columns, int rows);
    void prepareNoise (juce::Colour accentA, juce::Colour accentB);
    void computeDistances();
    void render (juce::Colour accentA, juce::Colour accentB);

    bool pending = false;
    int ticks = 0;
    float noiseX = 0.0f, noiseY = 0.0f;

    // per size
    int laidColumns = -1, laidRows = -1;
    int width = 0, height = 0;
    juce::Point<int> placement;
    Layer product, emblem, lettering;
    std::vector<float> distance;   // to the product wordmark's ink, in pixels

    // per splash and palette
    bool noiseReady = false;
    juce::Colour noiseAccentA, noiseAccentB;
    std::vector<juce::Colour> inkColour;
    std::vector<float> glowReach, revealAt;

    juce::Image picture;
    int renderedTick = -1;
    juce::Colour renderedA, renderedB;
};
} // namespace orvane
