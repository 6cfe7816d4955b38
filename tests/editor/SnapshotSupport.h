#pragma once

// Pictures of real components, and colour checks at known places in them.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace snapshot
{
// The component painted into an image at a scale, as the screen would show it.
inline juce::Image of (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

// A pixel at logical coordinates (x, y) of an image taken at `scale`.
inline juce::Colour pixel (const juce::Image& image, int x, int y, float scale = 1.0f)
{
    return image.getPixelAt (juce::roundToInt (static_cast<float> (x) * scale), juce::roundToInt (static_cast<float> (y) * scale));
}

// Passes when every colour channel is within `tolerance` of the expected one.
inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    if (channelDistance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not within " << tolerance
                                         << " of " << expected.toDisplayString (true);
}

// Writes the picture beside the test binary when ORVANE_KEEP_SNAPSHOTS is set, for a person
// to look at.
inline void keep (const juce::Image& image, const juce::String& name)
{
    if (juce::SystemStats::getEnvironmentVariable ("ORVANE_KEEP_SNAPSHOTS", {}).isEmpty())
        return;

    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace snapshot
