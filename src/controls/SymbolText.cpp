/*
 * Measures and draws single lines that mix ordinary text with a few symbols built as vector paths
 * instead of font glyphs. Both width and draw walk the string, gather ordinary characters into
 * runs and break a run at each symbol found in the shapes table. They use the same advances, so
 * the measured width matches the drawn line, and draw relies on this to centre or right-align.
 */
#include "controls/SymbolText.h"

#include "look/Fonts.h"

namespace orvane::symboltext
{
namespace
{
constexpr juce::juce_wchar sharp = 0x266F, flat = 0x266D, swapArrows = 0x21C4, outwardArrow = 0x2197, checkMark = 0x2713,
                           downTriangle = 0x25BE;

// Sizes in units of the font height, measured from the pen position on the baseline.
struct Shape
{
    juce::juce_wchar character;
    float advance;
};

// Each symbol needs an entry here and a case in outline; with the entry alone it would take up
// space but draw nothing.
constexpr Shape shapes[] { { sharp, 0.52f }, { flat, 0.42f }, { swapArrows, 0.78f },
                           { outwardArrow, 0.58f }, { checkMark, 0.62f }, { downTriangle, 0.56f } };

constexpr float strokeShare = 0.085f;   // of the font height, about a bold stem

const Shape* shapeFor (juce::juce_wchar c) noexcept
{
    for (const auto& s : shapes)
        if (s.character == c)
            return &s;

    return nullptr;
}

// The shape of a symbol whose pen starts at (x, baseline); `cap` is the height of a capital.
juce::Path outline (juce::juce_wchar c, float x, float baseline, float em, float cap)
{
    juce::Path p;
    // Maps font-height units to pixels, with v pointing up from the baseline while the screen's y
    // points down.
    const auto at = [x, baseline, em] (float u, float v) { return juce::Point<float> (x + u * em, baseline - v * em); };
    const auto line = [&p, &at] (float u0, float v0, float u1, float v1)
    {
        p.startNewSubPath (at (u0, v0));
        p.lineTo (at (u1, v1));
    };
    // The capital height in the same units, so that vertical positions given as shares of it
    // follow the font's proportions.
    const float top = cap / em;

    switch (c)
    {
        case sharp:
            line (0.19f, -0.10f, 0.19f, top + 0.06f);
            line (0.35f, -0.06f, 0.35f, top + 0.10f);
            line (0.06f, top * 0.30f, 0.46f, top * 0.40f);
            line (0.06f, top * 0.62f, 0.46f, top * 0.72f);
            break;

        case flat:
            // One continuous line: down the stem, then round the bowl and back to the stem.
            p.startNewSubPath (at (0.10f, top + 0.08f));
            p.lineTo (at (0.10f, 0.0f));
            p.quadraticTo (at (0.36f, top * 0.22f), at (0.34f, top * 0.42f));
            p.quadraticTo (at (0.30f, top * 0.58f), at (0.10f, top * 0.40f));
            break;

        case swapArrows:
            line (0.06f, top * 0.70f, 0.72f, top * 0.70f);
            line (0.56f, top * 0.88f, 0.72f, top * 0.70f);
            line (0.56f, top * 0.52f, 0.72f, top * 0.70f);
            line (0.72f, top * 0.26f, 0.06f, top * 0.26f);
            line (0.22f, top * 0.44f, 0.06f, top * 0.26f);
            line (0.22f, top * 0.08f, 0.06f, top * 0.26f);
            break;

        case outwardArrow:
            line (0.10f, 0.02f, 0.48f, top);
            line (0.20f, top, 0.48f, top);
            line (0.48f, top - 0.28f, 0.48f, top);
            break;

        case checkMark:
            p.startNewSubPath (at (0.06f, top * 0.48f));
            p.lineTo (at (0.22f, top * 0.10f));
            p.lineTo (at (0.56f, top * 0.92f));
            break;

        case downTriangle:
            p.addTriangle (at (0.08f, top * 0.62f), at (0.48f, top * 0.62f), at (0.28f, top * 0.18f));
            break;

        default: break;
    }

    return p;
}
} // namespace

bool isSymbol (juce::juce_wchar c) noexcept { return shapeFor (c) != nullptr; }

float width (const juce::Font& font, const juce::String& text)
{
    float total = 0.0f;
    juce::String run;

    for (auto c : text)
    {
        if (const auto* s = shapeFor (c))
        {
            // The run is measured as a whole, just as draw lays it out, since adding up single
            // characters could miss kerning.
            total += textWidth (font, run) + s->advance * font.getHeight();
            run.clear();
        }
        else
        {
            run += juce::String::charToString (c);
        }
    }

    return total + textWidth (font, run);
}

void draw (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
           juce::Justification justification)
{
    const float em = font.getHeight();
    const float lineWidth = width (font, text);
    float x = area.getX();

    // Only the horizontal flags matter: anything neither centred nor right-aligned starts at the
    // left, and the line is always centred vertically. A line wider than the area is not shortened
    // and runs past it.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = area.getCentreX() - lineWidth * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        x = area.getRight() - lineWidth;

    // the framework centres the font's ascent plus descent in the box
    const float baseline = area.getCentreY() - em * 0.5f + font.getAscent();
    // Takes a capital as 0.7 of the ascent instead of asking the font.
    const float cap = font.getAscent() * 0.7f;
    // Scales with the font: a height of 20 gives strokes 1.7 pixels wide.
    const juce::PathStrokeType stroke (em * strokeShare, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::String run;

    // Draws the pending run at x and moves x past it; an empty run, as between two adjacent
    // symbols, changes nothing.
    const auto flushRun = [&]
    {
        if (run.isEmpty())
            return;

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, run, x, baseline);
        glyphs.draw (g);
        x += textWidth (font, run);
        run.clear();
    };

    for (auto c : text)
    {
        const auto* s = shapeFor (c);

        if (s == nullptr)
        {
            run += juce::String::charToString (c);
            continue;
        }

        // Has to come before outline, because it moves x to where the symbol begins.
        flushRun();
        const auto shape = outline (c, x, baseline, em, cap);

        // The triangle is a closed, solid shape; the others are open lines that need the stroke to
        // be visible.
        if (c == downTriangle)
            g.fillPath (shape);
        else
            g.strokePath (shape, stroke);

        x += s->advance * em;
    }

    // Draws the text after the last symbol, or the whole line when it has none.
    flushRun();
}
} // namespace orvane::symboltext
