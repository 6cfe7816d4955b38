#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orvane
{
// A chooser for the bottom of the editor: its list opens above it, with items grouped by thin
// lines, tinted or dimmed, and a right-click can be the owner's own action instead of opening
// the list. Items, separators, selection and onChange are the plain combo box's.
class UpwardComboBox : public juce::ComboBox
{
public:
    class ChipRow;
    class ChildChooser;

    UpwardComboBox();
    ~UpwardComboBox() override;

    int minimumPopupWidth = 0;                           // the list is at least this wide (and never narrower than the box)
    std::function<void()> onRightClick;                  // a right press calls this instead of the default handling
    std::function<juce::Colour (int itemId)> itemColour; // an item's tint; alpha 0 means none
    juce::Array<int> groupEndIds;                        // items under which a group line is drawn

    void mouseDown (const juce::MouseEvent&) override;
    void showPopup() override;

    // The list as the popup shows it: one ChipRow a chosen item, the box's separators between.
    juce::PopupMenu buildMenu();

    // Where and how the popup opens: from the box's top edge down to the bottom of its screen,
    // so the menu finds no room below and opens above the box.
    juce::PopupMenu::Options menuOptions();

    // Shows the open list as a plain child covering `host` instead of a desktop menu, with the
    // same rows, sizes and placement (above the box): where there is no display to put a menu
    // on, and for pictures. A click outside the list or Escape closes it.
    ChildChooser& showChooserIn (juce::Component& host);

    // The open child list, or nullptr.
    ChildChooser* openChildChooser() const noexcept;

private:
    void popupClosed (int result);

    std::unique_ptr<ChildChooser> childChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpwardComboBox)
};

// One item of the open list: its text after a tick column, on its tint, with a group line
// under it when it ends a group.
class UpwardComboBox::ChipRow : public juce::PopupMenu::CustomComponent
{
public:
    struct Look
    {
        juce::String text;
        juce::Colour tint;      // transparent when none
        bool enabled = true;
        bool ticked = false;    // the box's current selection
        bool groupEnd = false;
    };

    ChipRow (Look look, int idealWidth, int idealHeight);

    const Look& look() const noexcept { return chip; }

    void getIdealSize (int& idealWidth, int& idealHeight) override;
    void paint (juce::Graphics&) override;

private:
    Look chip;
    int width, height;
};

// The open list as a plain component: it covers its host, draws the list above the box and
// takes the clicks a menu would.
class UpwardComboBox::ChildChooser : public juce::Component
{
public:
    ChildChooser (UpwardComboBox& owner, juce::Component& host);

    // The list's area in the host, and each item's area in the list's coordinates.
    juce::Rectangle<int> listBounds() const noexcept { return list; }
    int numRows() const noexcept { return rows.size(); }
    ChipRow& row (int index) const { return *rows.getObjectPointer (index); }
    int rowItemId (int index) const { return ids[index]; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Closes the list with a result (0: nothing chosen).
    void finish (int result);

private:
    int rowAt (juce::Point<int> position) const;
    void highlight (int index);

    UpwardComboBox& box;
    juce::Rectangle<int> list;
    juce::ReferenceCountedArray<ChipRow> rows;
    juce::Array<int> ids;
    juce::Array<juce::Rectangle<int>> separators;
    int highlighted = -1;
};
} // namespace orvane
