/*
 * Hands out fonts backed by typefaces embedded in the binary. Callers either ask for a height and
 * weight through uiFont and monoFont, or let embeddedTypefaceFor map a framework font's name and
 * style to a face. Both routes end in face(), which holds the one shared set of loaded typefaces.
 */
#include "look/Fonts.h"

#include "BinaryData.h"

namespace orvane
{
namespace
{
// The values index faceData, so both must keep the same order; count is the array size, not a
// face.
enum class Face
{
    nextRegular,
    nextSemibold,
    nextBold,
    monoRegular,
    monoSemibold,
    count
};

struct FaceData
{
    const char* data;
    int size;
};

const FaceData faceData[] {
    { BinaryData::AtkinsonHyperlegibleNext_400Regular_ttf, BinaryData::AtkinsonHyperlegibleNext_400Regular_ttfSize },
    { BinaryData::AtkinsonHyperlegibleNext_600SemiBold_ttf, BinaryData::AtkinsonHyperlegibleNext_600SemiBold_ttfSize },
    { BinaryData::AtkinsonHyperlegibleNext_700Bold_ttf, BinaryData::AtkinsonHyperlegibleNext_700Bold_ttfSize },
    { BinaryData::AtkinsonHyperlegibleMono_400Regular_ttf, BinaryData::AtkinsonHyperlegibleMono_400Regular_ttfSize },
    { BinaryData::AtkinsonHyperlegibleMono_600SemiBold_ttf, BinaryData::AtkinsonHyperlegibleMono_600SemiBold_ttfSize },
};

// Catches a missing or extra entry, but not two entries in the wrong order.
static_assert (std::size (faceData) == static_cast<size_t> (Face::count));

// Loaded on first use and kept for the life of the library; the framework's typefaces are
// reference-counted, so fonts made from them stay valid however long a component keeps one.
juce::Typeface::Ptr face (Face f)
{
    // A function-local static is initialised once, even when several threads arrive together.
    static const auto faces = []
    {
        std::array<juce::Typeface::Ptr, static_cast<size_t> (Face::count)> loaded;

        for (size_t i = 0; i < loaded.size(); ++i)
            loaded[i] = juce::Typeface::createSystemTypefaceFor (faceData[i].data, static_cast<size_t> (faceData[i].size));

        return loaded;
    }();

    return faces[static_cast<size_t> (f)];
}

Face nextFace (FontWeight weight) noexcept
{
    switch (weight)
    {
        case FontWeight::semibold: return Face::nextSemibold;
        case FontWeight::bold: return Face::nextBold;
        case FontWeight::regular: break;
    }

    return Face::nextRegular;
}

juce::Font fontOn (Face f, float height) { return juce::Font (face (f)).withHeight (height); }
} // namespace

juce::Font uiFont (float height, FontWeight weight) { return fontOn (nextFace (weight), height); }

juce::Font monoFont (float height) { return fontOn (Face::monoRegular, height); }

juce::Typeface::Ptr embeddedTypefaceFor (const juce::Font& font)
{
    const auto style = font.getTypefaceStyle();
    // "semibold" also contains "bold", so a semibold style sets both flags. That is why semi is
    // tested before heavy below.
    const bool heavy = font.isBold() || style.containsIgnoreCase ("bold");
    const bool semi = style.containsIgnoreCase ("semibold");

    // The mono family has no bold face here, so bold requests get semibold. Names without "mono"
    // fall through to the other family.
    if (font.getTypefaceName().containsIgnoreCase ("mono"))
        return face (semi || heavy ? Face::monoSemibold : Face::monoRegular);

    if (semi)
        return face (Face::nextSemibold);

    return face (heavy ? Face::nextBold : Face::nextRegular);
}

float textWidth (const juce::Font& font, const juce::String& text) { return font.getStringWidthFloat (text); }
} // namespace orvane
