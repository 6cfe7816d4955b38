// Draws the three wordmark images the display's splash shows, from the embedded faces and a
// few shapes, and writes them as 600 x 400 PNGs (white ink on transparency; the display tints
// them). Run it from the source tree after changing the artwork:
//   orvane-wordmarks resources/wordmarks [preview.png]
// The optional preview shows the three together on a dark panel, since white on transparency
// is hard to judge.
#include "look/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
using namespace orvane;

constexpr int canvasWidth = 600, canvasHeight = 400;
const juce::Colour ink = juce::Colours::white;

// The product's name sits left; its underline is a response curve with three notches.
const juce::Rectangle<float> productNameArea { 14.0f, 150.0f, 336.0f, 78.0f };
constexpr float curveY = 238.0f, curveDepth = 15.0f, curveStroke = 4.5f;
constexpr float notchCentres[] { 0.30f, 0.52f, 0.74f };   // along the underline
constexpr float notchWidth = 0.016f;

// The maker's emblem, a valley of bars, stands beside its name set on two lines.
constexpr float emblemLeft = 372.0f, emblemBottom = 228.0f;
constexpr int emblemBars = 7;
constexpr float barWidth = 7.0f, barGap = 4.5f, barShortest = 18.0f, barTallest = 78.0f;
const juce::Rectangle<float> makerTopLine { 462.0f, 150.0f, 128.0f, 24.0f };
const juce::Rectangle<float> makerBottomLine { 462.0f, 188.0f, 128.0f, 40.0f };

juce::Path textPath (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

void fitInto (juce::Path& path, juce::Rectangle<float> area, juce::Justification justification)
{
    path.applyTransform (path.getTransformToScaleToFit (area, true, justification));
}

// A line of capitals scaled to the area's height and spaced out letter by letter to its width,
// so that lines of different lengths lock up flush on both sides.
juce::Path justifiedLine (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    auto whole = glyphs.getBoundingBox (0, -1, true);
    const float scale = area.getHeight() / whole.getHeight();
    const int count = glyphs.getNumGlyphs();
    const float spare = area.getWidth() - whole.getWidth() * scale;
    const float gap = count > 1 ? spare / static_cast<float> (count - 1) : 0.0f;

    juce::Path line;

    for (int i = 0; i < count; ++i)
    {
        juce::Path glyph;
        glyphs.getGlyph (i).createPath (glyph);
        glyph.applyTransform (juce::AffineTransform::translation (-whole.getX(), -whole.getY())
                                  .scaled (scale)
                                  .translated (area.getX() + gap * static_cast<float> (i), area.getY()));
        line.addPath (glyph);
    }

    return line;
}

// A flat line that dips in three sharp notches: the product's own response.
juce::Path responseUnderline (float left, float right)
{
    juce::Path line;
    constexpr int steps = 240;

    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float> (i) / steps;
        float dip = 0.0f;

        for (const float c : notchCentres)
        {
            const float u = (t - c) / notchWidth;
            dip = juce::jmax (dip, 1.0f / (1.0f + u * u));
        }

        const float x = left + (right - left) * t;
        const float y = curveY + curveDepth * dip;

        if (i == 0)
            line.startNewSubPath (x, y);
        else
            line.lineTo (x, y);
    }

    return line;
}

juce::Image blankCanvas() { return juce::Image (juce::Image::ARGB, canvasWidth, canvasHeight, true, juce::SoftwareImageType()); }

juce::Image productWordmark()
{
    auto image = blankCanvas();
    juce::Graphics g (image);
    g.setColour (ink);

    auto name = textPath ("Orvane", uiFont (120.0f, FontWeight::bold).withExtraKerningFactor (-0.01f));
    fitInto (name, productNameArea, juce::Justification::bottomLeft);
    g.fillPath (name);

    const auto bounds = name.getBounds();
    g.strokePath (responseUnderline (bounds.getX() + 2.0f, bounds.getRight() - 2.0f),
                  juce::PathStrokeType (curveStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

juce::Image makerEmblem()
{
    auto image = blankCanvas();
    juce::Graphics g (image);
    g.setColour (ink);

    for (int i = 0; i < emblemBars; ++i)
    {
        const float middle = (emblemBars - 1) / 2.0f;
        const float fromMiddle = std::abs (static_cast<float> (i) - middle) / middle;
        const float height = barShortest + (barTallest - barShortest) * fromMiddle * fromMiddle;
        const float x = emblemLeft + static_cast<float> (i) * (barWidth + barGap);
        g.fillRoundedRectangle (x, emblemBottom - height, barWidth, height, barWidth / 2.0f);
    }

    return image;
}

juce::Image makerLettering()
{
    auto image = blankCanvas();
    juce::Graphics g (image);
    g.setColour (ink);

    g.fillPath (justifiedLine ("HARROW", uiFont (60.0f, FontWeight::bold), makerTopLine));
    g.fillPath (justifiedLine ("VALE", uiFont (60.0f, FontWeight::bold), makerBottomLine));
    return image;
}

juce::Image preview (std::initializer_list<const juce::Image*> layers)
{
    juce::Image image (juce::Image::RGB, canvasWidth, canvasHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF070A0Du));

    for (const auto* layer : layers)
        g.drawImageAt (*layer, 0, 0);

    return image;
}

bool write (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "resources/wordmarks");
    folder.createDirectory();

    struct Output
    {
        const char* name;
        juce::Image image;
    };

    const Output outputs[] { { "OrvaneWordmark.png", productWordmark() }, { "HarrowvaleEmblem.png", makerEmblem() },
                             { "HarrowvaleLettering.png", makerLettering() } };
    bool ok = true;

    for (const auto& o : outputs)
    {
        const bool written = write (o.image, folder.getChildFile (o.name));
        std::cout << (written ? "wrote " : "could not write ") << o.name << "\n";
        ok = ok && written;
    }

    if (argc > 2)
        ok = write (preview ({ &outputs[0].image, &outputs[1].image, &outputs[2].image }),
                    juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]))
             && ok;

    return ok ? 0 : 1;
}
