#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orvane
{
// The spectrogram picture as a ring of pixel rows: each scroll step writes one new row over the
// oldest, and drawing starts at the newest, so the picture moves down without moving a pixel.
class SpectrogramRing
{
public:
    // (Re)creates a black picture when the size differs; true when it did.
    bool ensureSize (int columns, int rows);
    void release();
    bool isValid() const noexcept { return picture.isValid(); }

    int columns() const noexcept { return picture.getWidth(); }
    int rows() const noexcept { return picture.getHeight(); }
    int newestRow() const noexcept { return writeRow; }

    // Scrolls n rows in, each showing the left levels in colour a and the right levels in b.
    void pushRows (int n, const std::vector<float>& left, const std::vector<float>& right, juce::Colour a, juce::Colour b);

    // Adds a picture (premultiplied ARGB) into the ring at `strength` of its alpha, its origin at
    // `topLeft` in display order (row 0 the newest).
    void addImprint (const juce::Image& texture, juce::Point<int> topLeft, float strength);

    // Draws the ring with its newest row at y.
    void draw (juce::Graphics& g, int x, int y) const;

private:
    int ringRow (int displayRow) const noexcept { return (writeRow + displayRow) % rows(); }

    juce::Image picture;
    int writeRow = 0;
};
} // namespace orvane
