#pragma once

#include "look/Glow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace orvane
{
// The grid in which the user picks a theme or a spectrogram palette. It covers its whole
// parent, darkening it, with the card of entries centred on it.
//
// Create it with new and add it to its parent: it deletes itself (asynchronously, so it may be
// dismissed from inside its own mouse handler) once it is dismissed or its parent goes away.
class PalettePopup : public juce::Component
{
public:
    struct Entry
    {
        juce::String name;
        std::array<juce::Colour, 3> swatches {};
        int swatchCount = 0;
        juce::Colour entryAccent;
    };

    PalettePopup (juce::String title, std::vector<Entry> entries, int currentIndex);

    // Called with the picked entry's index, after the popup has been dismissed.
    std::function<void (int)> onPick;

    // Geometry, in the popup's coordinates.
    juce::Rectangle<int> getCardBounds() const noexcept;
    int getCellWidth() const noexcept;
    juce::Point<int> getCellOrigin (int index) const noexcept;
    int entryAt (juce::Point<int> position) const noexcept; // −1 when over no entry
    int getHoverIndex() const noexcept { return hoverIndex; }

    // Removes the popup from its parent and deletes it soon after.
    void dismiss();

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void parentHierarchyChanged() override;

private:
    void setHoverIndex (int index);
    void paintEntry (juce::Graphics&, int index);
    void deleteSoon();

    juce::String title;
    std::vector<Entry> entries;
    int currentIndex = -1;
    int columns = 2;
    int hoverIndex = -1;
    bool hadParent = false;
    bool deletionPosted = false;
    GlowCache shadows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PalettePopup)
};
} // namespace orvane
