/*
 * Draws the preset menu and turns mouse and key input into calls on PresetManager. Positions are
 * derived from the panel bounds and the row count on demand, so painting and hit testing share the
 * same row and button boxes. trackHover stores what lies under the pointer, and clicks and
 * painting read it from there. hoverRow and pendingDeleteRow are indices into presetNames, while
 * the geometry methods take a row's place on screen; scrollOffset is the difference. One name
 * field serves both saving under a new name (editMode 1) and renaming (editMode 2). Once close()
 * has been called, the code here reads no member.
 */
#include "presets/PresetMenuOverlay.h"

#include "look/Fonts.h"
#include "look/Palette.h"
#include "presets/PresetManager.h"

namespace orvane
{
namespace
{
// Panel
constexpr int edgeMargin = 6;
constexpr int maxPanelWidth = 300;
// The sum of 71 px above the list, 9 from the list to the first button, 3 * 32 for the buttons and
// 10 below them. It has to change together with listTop, footerTop, buttonHeight and buttonCount.
constexpr int panelChrome = 186;           // header, separators and footer round the list
constexpr int listTop = 71;
constexpr float panelCorner = 8.0f;
// The type matters: withAlpha takes a uint8 as 0..255 and a float as 0..1. 0x46 is 70 of 255,
// about 27 % black.
constexpr juce::uint8 dimAlpha = 0x46;
constexpr float shadowAlpha = 0.55f;
constexpr int shadowRadius = 16;
const juce::Point<int> shadowOffset { 0, 4 };
constexpr float accentBarAlpha = 0.55f;

// Rows
constexpr int textInset = 11;
// With the text inset this ends a hovered name 59 px before the panel's right edge, clear of the
// rename box, which starts 51 px before it.
constexpr int hoverIconRoom = 48;          // of a hovered row's width, for its two icons
// Two text insets plus the icon room (2 * 11 + 48), so the delete question gets the same width as
// a hovered name.
constexpr int armedTextRoom = 70;
constexpr int iconTop = 6, iconBottom = 20;
// The "right" values are distances from the panel's right edge to the box's right edge. The rename
// box covers 51 to 31 px before that edge and the delete box 29 to 9 px, so the two never overlap.
constexpr int renameRight = 31, deleteRight = 9, iconHitWidth = 20;
constexpr float rowFontHeight = 19.0f;
constexpr float hoverStripAlpha = 0.85f;
constexpr int armedNameLength = 16;        // longer names are cut to one less and "…"
const juce::Colour warningRed { 0xFFE85A68u };

// Scroll bar
constexpr float scrollTrackHeight = 208.0f;

// Footer
constexpr int footerTop = 80;              // below the list
constexpr int buttonHeight = 32;
constexpr int buttonCount = 3;
constexpr float buttonFontHeight = 17.0f;
constexpr juce::uint8 buttonStripAlpha = 217;
constexpr juce::uint8 disabledAlpha = 89;
// Indexed by button number, so the order has to match saveButton, saveAsButton and openDirButton.
const char* const buttonLabels[buttonCount] { "SAVE", "SAVE AS...", "OPEN DIR" };

// Name field
constexpr int fieldInsetX = 7, fieldTop = 113, fieldWidthInset = 74, fieldHeight = 30;
constexpr float fieldFontHeight = 19.0f;

const juce::String ellipsis = juce::String::charToString (0x2026);

// Takes both horizontal edges first, then both vertical ones; the right and bottom edges lie just
// outside the rectangle.
juce::Rectangle<int> spanBetween (int left, int right, int top, int bottom) { return { left, top, right - left, bottom - top }; }
} // namespace

// The anchor is the wished top left corner of the panel; getPanelBounds moves it when the panel
// would not fit there.
PresetMenuOverlay::PresetMenuOverlay (PresetManager& manager, juce::Point<int> anchorPoint, std::function<void()> loaded)
    : CoveringOverlay (Sizing::keepsOwnBounds), presetManager (manager), anchor (anchorPoint), onPresetLoaded (std::move (loaded))
{
    // A snapshot of the folder: files that appear later show up only when refreshList reads it
    // again after a rename or a deletion.
    presetNames = presetManager.listPresetNames();
    revealFolder = [] (const juce::File& folder) { folder.revealToUser(); };

    // The field keeps the colours the palette has now, whereas the paint methods ask for the
    // palette on each call.
    const auto& pal = palette();
    nameEditor.setFont (uiFont (fieldFontHeight));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, pal.T1S);
    nameEditor.setColour (juce::TextEditor::textColourId, pal.T4);
    nameEditor.setColour (juce::TextEditor::outlineColourId, pal.T5D);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, pal.T5);
    nameEditor.setColour (juce::CaretComponent::caretColourId, pal.T5);
    nameEditor.setIndents (6, 4);
    nameEditor.setSelectAllWhenFocused (true);   // a rename starts with the old name selected
    nameEditor.addListener (this);
    // Added without being shown; beginEdit makes it visible.
    addChildComponent (nameEditor);
}

PresetMenuOverlay::~PresetMenuOverlay() { nameEditor.removeListener (this); }

// --- geometry -----------------------------------------------------------------------------------

int PresetMenuOverlay::getRowCount() const noexcept { return juce::jlimit (1, maxVisibleRows, presetNames.size()); }

// Fits the panel into the overlay with a margin on each side. In an 800 px wide overlay the left
// edge may lie between 6 and 494, so an anchor at 700 gives 494.
juce::Rectangle<int> PresetMenuOverlay::getPanelBounds() const noexcept
{
    const int w = getWidth(), h = getHeight();
    const int full = rowHeight * getRowCount() + panelChrome;
    const int ph = juce::jmin (juce::jmax (0, h - 2 * edgeMargin), full);
    const int pw = juce::jmin (juce::jmax (0, w - 2 * edgeMargin), maxPanelWidth);
    // jlimit needs a lower bound that is not above the upper one. Below 312 px the upper bound
    // would drop under the margin, so a narrow overlay takes the margin directly.
    const int px = w <= maxPanelWidth + 2 * edgeMargin ? edgeMargin : juce::jlimit (edgeMargin, w - maxPanelWidth - edgeMargin, anchor.x);
    // Here jmax keeps the bounds in order: when the full height does not fit, both are the margin
    // and the panel starts at the top.
    const int py = juce::jlimit (edgeMargin, edgeMargin + juce::jmax (0, h - 2 * edgeMargin - full), anchor.y);
    return { px, py, pw, ph };
}

juce::Rectangle<int> PresetMenuOverlay::getListArea() const noexcept
{
    const auto p = getPanelBounds();
    return { p.getX() + 1, p.getY() + listTop, p.getWidth() - 2, rowHeight * getRowCount() };
}

juce::Rectangle<int> PresetMenuOverlay::getRowBounds (int visibleRow) const noexcept
{
    const auto list = getListArea();
    return { list.getX(), list.getY() + rowHeight * visibleRow, list.getWidth(), rowHeight };
}

juce::Rectangle<int> PresetMenuOverlay::getRenameBox (int visibleRow) const noexcept
{
    const auto p = getPanelBounds();
    const int rowY = getRowBounds (visibleRow).getY();
    const int right = p.getRight() - renameRight;
    // On a very narrow panel the box shrinks, down to no width at all, rather than reach past the
    // panel's left edge. getDeleteBox does the same.
    const int a = juce::jlimit (0, iconHitWidth, p.getWidth() - renameRight - 1);
    return spanBetween (right - a, right, rowY + iconTop, rowY + iconBottom);
}

juce::Rectangle<int> PresetMenuOverlay::getDeleteBox (int visibleRow) const noexcept
{
    const auto p = getPanelBounds();
    const int rowY = getRowBounds (visibleRow).getY();
    const int right = p.getRight() - deleteRight;
    const int b = juce::jlimit (0, iconHitWidth, p.getWidth() - deleteRight - 1);
    return spanBetween (right - b, right, rowY + iconTop, rowY + iconBottom);
}

juce::Rectangle<int> PresetMenuOverlay::getButtonBounds (int button) const noexcept
{
    const auto p = getPanelBounds();
    return { p.getX() + 1, p.getY() + rowHeight * getRowCount() + footerTop + buttonHeight * button, p.getWidth() - 2, buttonHeight };
}

juce::Rectangle<int> PresetMenuOverlay::getNameFieldBounds() const noexcept
{
    // The field lies over the SAVE AS row, which starts at 80 + 32 = 112 below the panel's top
    // plus the rows; at 113 and 30 px high it leaves 1 px above and below. The 67 px to its right
    // are for the "Enter" label.
    const auto p = getPanelBounds();
    return { p.getX() + fieldInsetX, p.getY() + rowHeight * getRowCount() + fieldTop, juce::jmax (0, p.getWidth() - fieldWidthInset), fieldHeight };
}

// --- texts --------------------------------------------------------------------------------------

juce::String PresetMenuOverlay::armedDeleteText (const juce::String& name)
{
    const auto shown = name.length() <= armedNameLength ? name : name.substring (0, armedNameLength - 1) + ellipsis;
    return "delete \"" + shown + "\" ?";
}

juce::String PresetMenuOverlay::fittedName (const juce::String& name, const juce::Font& font, int width)
{
    const auto limit = (float) width;

    // Without any width nothing would be visible, so the name goes back uncut and the search is
    // skipped.
    if (width <= 0 || textWidth (font, name) <= limit)
        return name;

    // Tries the longest cut first and measures it with the ellipsis included, so the first one
    // that fits keeps the most of the name.
    for (int length = name.length() - 1; length > 0; --length)
    {
        const auto candidate = name.substring (0, length) + ellipsis;

        if (textWidth (font, candidate) <= limit)
            return candidate;
    }

    return ellipsis;
}

// --- mouse and keys -----------------------------------------------------------------------------

void PresetMenuOverlay::trackHover (juce::Point<int> p)
{
    // The new state is collected in locals so that it can be compared as a whole with the stored
    // one below.
    int row = -1, part = body, button = noButton;

    for (int i = 0; i < getRowCount(); ++i)
    {
        // The size test matters for an empty list: getRowCount still gives one row, for the "no
        // presets saved" text, and that row must not count as a preset.
        if (getRowBounds (i).contains (p) && scrollOffset + i < presetNames.size())
        {
            row = scrollOffset + i;
            part = getRenameBox (i).contains (p) ? renameIcon : (getDeleteBox (i).contains (p) ? deleteIcon : body);
            break;
        }
    }

    for (int j = 0; j < buttonCount; ++j)
        if (getButtonBounds (j).contains (p))
            button = j;

    // A move that changes nothing ends here without a repaint. Going from one icon to the other in
    // an armed row passes on, but leaves it armed because only the row is compared below.
    if (row == hoverRow && part == hoverPart && button == hoverButton)
        return;

    // moving off the armed row disarms it
    if (pendingDeleteRow >= 0 && row != pendingDeleteRow)
        pendingDeleteRow = -1;

    hoverRow = row;
    hoverPart = part;
    hoverButton = button;
    // A disabled SAVE is still recorded as hovered, but does not get the hand cursor.
    const bool pointing = hoverRow >= 0 || (hoverButton != noButton && isButtonEnabled (hoverButton));
    setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void PresetMenuOverlay::mouseMove (const juce::MouseEvent& e) { trackHover (e.getPosition()); }

// Leaving disarms a pending deletion. This also runs when the pointer moves onto the name field,
// which is a component of its own.
void PresetMenuOverlay::mouseExit (const juce::MouseEvent&)
{
    hoverRow = -1;
    hoverPart = body;
    hoverButton = noButton;
    pendingDeleteRow = -1;
    repaint();
}

void PresetMenuOverlay::mouseDown (const juce::MouseEvent& e)
{
    // The overlay reaches beyond the panel, so a press on the dimmed part lands here and dismisses
    // the menu.
    if (! getPanelBounds().contains (e.getPosition()))
    {
        close();
        return;
    }

    // a press without a move before it (a touch, or the first click after a dialog) still hits
    trackHover (e.getPosition());

    if (hoverRow >= 0 && hoverRow < presetNames.size())
        clickRow (presetNames[hoverRow]);
    else
        clickButton();
}

// `name` refers into presetNames, so it must not be read after refreshList has replaced that list.
void PresetMenuOverlay::clickRow (const juce::String& name)
{
    if (hoverPart == renameIcon)
    {
        beginEdit (2, name);
        return;
    }

    if (hoverPart == deleteIcon)
    {
        // Deleting takes two presses on the cross of the same row: the first arms the row, the
        // second deletes.
        if (hoverRow == pendingDeleteRow)
        {
            presetManager.deletePreset (name);
            // A deletion shifts the rows below it, so the armed index is dropped. Another press on
            // the same spot only arms the preset that is there now.
            pendingDeleteRow = -1;
            refreshList();
        }
        else
        {
            pendingDeleteRow = hoverRow;
        }

        repaint();
        return;
    }

    // a failed load closes the menu too
    if (presetManager.loadPreset (name) && onPresetLoaded)
        onPresetLoaded();

    close();
}

bool PresetMenuOverlay::isButtonEnabled (int button) const
{
    // SAVE writes under the current preset's name and so needs one; the other buttons work
    // without.
    return button != saveButton || presetManager.currentPresetName().isNotEmpty();
}

void PresetMenuOverlay::clickButton()
{
    switch (hoverButton)
    {
        case saveButton:
            if (isButtonEnabled (saveButton))
            {
                presetManager.savePreset (presetManager.currentPresetName());
                close();
            }
            break;

        case saveAsButton:
            // While the field is open, the part of this row beside it, where "Enter" is drawn,
            // confirms the edit, for a rename as well.
            if (editMode != 0)
                commitEdit();
            else
                beginEdit (1, {});
            break;

        case openDirButton:
        {
            // The folder and the function are copied before close(), so the call below needs
            // nothing from the overlay.
            const auto folder = presetManager.presetFolder();
            const auto reveal = revealFolder;
            close();

            if (reveal)
                reveal (folder);
            break;
        }

        default: break;
    }
}

void PresetMenuOverlay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int count = presetNames.size();
    const auto p = getPanelBounds();
    const auto list = getListArea();
    const auto at = e.getPosition();

    // Only the list inside the panel's 1 px border scrolls. Past this test count is above
    // maxVisibleRows, which keeps the upper limit below positive.
    if (count <= maxVisibleRows || at.x <= p.getX() || at.x >= p.getRight() - 1 || at.y < list.getY() || at.y >= list.getBottom())
        return;

    // One event moves the list by one row, however large deltaY is.
    scrollOffset = juce::jlimit (0, count - maxVisibleRows, scrollOffset + (wheel.deltaY < 0.0f ? 1 : -1));
    // The list has moved under a resting pointer, so the hovered row is worked out again; that
    // also disarms a deletion whose row has moved away.
    trackHover (at);
    repaint();
}

bool PresetMenuOverlay::keyPressed (const juce::KeyPress& key)
{
    // Held mouse buttons are ignored, but Escape with a modifier key is not taken and, like other
    // keys, is reported as unused.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && key.getModifiers().withoutMouseButtons() == juce::ModifierKeys())
    {
        close();
        return true;
    }

    return false;
}

// --- naming -------------------------------------------------------------------------------------

void PresetMenuOverlay::textEditorReturnKeyPressed (juce::TextEditor&) { commitEdit(); }

void PresetMenuOverlay::textEditorEscapeKeyPressed (juce::TextEditor&) { endEdit(); }

void PresetMenuOverlay::beginEdit (int mode, const juce::String& name)
{
    editMode = mode;
    renameFrom = name;
    nameEditor.setText (mode == 2 ? name : juce::String(), juce::dontSendNotification);
    nameEditor.setBounds (getNameFieldBounds());
    // A hidden component cannot take the keyboard focus, so the field is shown before the grab.
    nameEditor.setVisible (true);
    nameEditor.grabKeyboardFocus();
    repaint();
}

void PresetMenuOverlay::endEdit()
{
    editMode = 0;
    nameEditor.setVisible (false);
    // The focus returns to the overlay, whose keyPressed handles Escape: one press in the field
    // ends the naming, the next closes the menu.
    grabKeyboardFocus();
    repaint();
}

void PresetMenuOverlay::commitEdit()
{
    const auto text = nameEditor.getText().trim();

    // A blank name cancels the edit, in both modes.
    if (text.isEmpty() || editMode == 0)
    {
        endEdit();
        return;
    }

    if (editMode == 1)
    {
        presetManager.savePreset (text);
        close();
        return;
    }

    // renamePreset reports no result, so the list is read again whether or not the file moved.
    // Unlike saving, a rename leaves the menu open.
    presetManager.renamePreset (renameFrom, text);
    refreshList();
    endEdit();
}

void PresetMenuOverlay::refreshList()
{
    presetNames = presetManager.listPresetNames();
    // The list may have become shorter: at the end of a list with 3 rows more than fit, the offset
    // is 3, and after one deletion it is cut to 2.
    scrollOffset = juce::jlimit (0, juce::jmax (0, presetNames.size() - maxVisibleRows), scrollOffset);
    hoverPart = body;
    // The old index may now mean another preset; the next move or press finds the row again.
    hoverRow = -1;
    repaint();
}

// --- drawing ------------------------------------------------------------------------------------

void PresetMenuOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (dimAlpha));
    paintPanel (g);
    paintRows (g);
    paintScrollBar (g);
    paintFooter (g);
}

void PresetMenuOverlay::paintPanel (juce::Graphics& g) const
{
    const auto& pal = palette();
    const auto p = getPanelBounds();
    const auto panel = p.toFloat();

    // The key holds the panel's bounds, the only input of the shadow's shape that varies, and the
    // callback builds the shape from its own copy of them.
    shadow.draw (g, CacheKey().add (panel), { { shadowRadius, juce::Colours::black.withAlpha (shadowAlpha) } },
                 [panel]
                 {
                     juce::Path shape;
                     shape.addRoundedRectangle (panel, panelCorner);
                     return shape;
                 },
                 shadowOffset);

    juce::Path shape;
    shape.addRoundedRectangle (panel, panelCorner);
    g.setColour (pal.T1L);
    g.fillPath (shape);
    g.setColour (pal.T2);
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    const int inner = p.getWidth() - 20;
    g.setColour (pal.T5.withAlpha (accentBarAlpha));
    g.fillRect (juce::Rectangle<float> ((float) p.getX() + 10.0f, (float) p.getY(), (float) juce::jmax (inner, 0), 1.5f));

    const auto current = presetManager.currentPresetName();
    g.setColour (current.isEmpty() ? pal.T3.withAlpha (0.7f) : pal.T5);
    g.setFont (monoFont (20.0f));
    // A long name is squeezed to as little as 75 % of its width to stay on one line before it is
    // shortened.
    g.drawFittedText (current.isEmpty() ? juce::String ("(init)") : current, juce::Rectangle<int> (p.getX() + 10, p.getY() + 10, inner, 30),
                      juce::Justification::centredLeft, 1, 0.75f);

    g.setColour (pal.T3.withAlpha (0.45f));
    g.setFont (uiFont (13.0f));
    g.drawText ("Presets", juce::Rectangle<int> (p.getX() + 10, p.getY() + 40, inner, 22), juce::Justification::centredLeft, true);

    g.setColour (pal.T2);
    // The lines run 5 px above the list and 4 px below it; the lower one moves with the row count.
    g.fillRect (p.getX() + 10, p.getY() + 66, inner, 1);
    g.fillRect (p.getX() + 10, p.getY() + rowHeight * getRowCount() + 75, inner, 1);
}

void PresetMenuOverlay::paintRows (juce::Graphics& g) const
{
    const auto& pal = palette();
    const auto p = getPanelBounds();

    if (presetNames.isEmpty())
    {
        g.setColour (pal.T3.withAlpha (0.6f));
        g.setFont (uiFont (18.0f));
        g.drawText ("no presets saved", getListArea(), juce::Justification::centred, false);
        return;
    }

    const auto current = presetManager.currentPresetName();

    for (int i = 0; i < getRowCount() && scrollOffset + i < presetNames.size(); ++i)
    {
        const int k = scrollOffset + i;
        const auto& name = presetNames[k];
        const int rowY = getRowBounds (i).getY();
        const bool hovered = k == hoverRow;

        if (hovered)
        {
            g.setColour (pal.T1LL);
            g.fillRect (p.getX() + 1, rowY, p.getWidth() - 2, rowHeight);
            g.setColour (pal.T5.withAlpha (hoverStripAlpha));
            g.fillRect (p.getX() + 1, rowY, 2, rowHeight);
        }

        // The current preset is bold and therefore wider, so fittedName has to measure with this
        // same font.
        const auto font = uiFont (rowFontHeight, name == current ? FontWeight::bold : FontWeight::regular);
        g.setFont (font);

        if (k == pendingDeleteRow)
        {
            g.setColour (warningRed);
            g.drawText (armedDeleteText (name), juce::Rectangle<int> (p.getX() + textInset, rowY, juce::jmax (p.getWidth() - armedTextRoom, 0), rowHeight),
                        juce::Justification::centredLeft, false);
        }
        else
        {
            g.setColour (name == current ? pal.T5 : (hovered ? pal.T4 : pal.T3));
            // At the full panel width a name has 278 px, or 230 while hovered, so a long one may
            // be cut shorter under the pointer to make room for the icons.
            const int width = juce::jmax (p.getWidth() - 2 * textInset - (hovered ? hoverIconRoom : 0), 0);
            g.drawText (fittedName (name, font, width), juce::Rectangle<int> (p.getX() + textInset, rowY, width, rowHeight),
                        juce::Justification::centredLeft, false);
        }

        if (hovered)
            paintRowIcons (g, i, k);
    }
}

void PresetMenuOverlay::paintRowIcons (juce::Graphics& g, int visibleRow, int index) const
{
    const auto& pal = palette();
    const auto p = getPanelBounds();
    const float rowY = (float) getRowBounds (visibleRow).getY();

    // These offsets are separate from the hit boxes: the pencil starts 46.5 px and the cross 24 px
    // before the right edge, each inside its box. Moving one means moving the other.
    const float r = (float) p.getRight() - 46.5f, s = rowY + 6.0f;
    juce::Path pencil;
    pencil.startNewSubPath (r + 2.5f, s + 10.0f);
    pencil.lineTo (r + 11.0f, s + 1.5f);
    pencil.startNewSubPath (r, s + 12.5f);
    pencil.lineTo (r + 0.8f, s + 11.7f);
    g.setColour (hoverPart == renameIcon ? pal.T5 : pal.T3);
    g.strokePath (pencil, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const float c = (float) p.getRight() - 24.0f, t = rowY + 8.0f;
    juce::Path cross;
    cross.startNewSubPath (c, t);
    cross.lineTo (c + 10.0f, t + 10.0f);
    cross.startNewSubPath (c + 10.0f, t);
    cross.lineTo (c, t + 10.0f);
    // An armed row shows its cross in red even while the pointer is elsewhere in the row.
    g.setColour (index == pendingDeleteRow ? warningRed : (hoverPart == deleteIcon ? pal.T5 : pal.T3));
    g.strokePath (cross, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PresetMenuOverlay::paintScrollBar (juce::Graphics& g) const
{
    const int count = presetNames.size();

    // Past this point the list has its greatest height, which is why a fixed track height will do;
    // check scrollTrackHeight when rowHeight or maxVisibleRows changes.
    if (count <= maxVisibleRows)
        return;

    const auto& pal = palette();
    const auto p = getPanelBounds();
    const float x = (float) p.getRight() - 4.0f, top = (float) (p.getY() + listTop);
    g.setColour (pal.T2);
    g.fillRect (juce::Rectangle<float> (x, top, 2.0f, scrollTrackHeight));
    g.setColour (pal.T5.withAlpha (0.6f));
    // Offset and visible rows are both taken as shares of the count, so the thumb ends exactly at
    // the track's end on the last page. With twice as many presets as fit, it is 104 px high and
    // moves from 0 to 104.
    g.fillRect (juce::Rectangle<float> (x, top + scrollTrackHeight * (float) scrollOffset / (float) count, 2.0f,
                                        scrollTrackHeight * (float) maxVisibleRows / (float) count));
}

void PresetMenuOverlay::paintFooter (juce::Graphics& g) const
{
    const auto& pal = palette();
    const auto p = getPanelBounds();
    g.setFont (uiFont (buttonFontHeight, FontWeight::bold));

    for (int j = 0; j < buttonCount; ++j)
    {
        // The name field and the "Enter" label take this row's place during an edit.
        if (j == saveAsButton && editMode != 0)
            continue;

        const auto box = getButtonBounds (j);
        const bool enabled = isButtonEnabled (j);
        const bool lit = enabled && j == hoverButton;

        if (lit)
        {
            g.setColour (pal.T1LL);
            g.fillRect (box);
            g.setColour (pal.T5.withAlpha (buttonStripAlpha));
            g.fillRect (box.withWidth (2));
        }

        g.setColour (lit ? pal.T5 : (enabled ? pal.T3 : pal.T3.withAlpha (disabledAlpha)));
        g.drawText (buttonLabels[j], juce::Rectangle<int> (p.getX() + textInset, box.getY(), juce::jmax (p.getWidth() - 2 * textInset, 0), buttonHeight),
                    juce::Justification::centredLeft, false);
    }

    if (editMode != 0)
    {
        g.setColour (pal.T3);
        g.setFont (uiFont (12.0f));
        g.drawText ("Enter", juce::Rectangle<int> (p.getRight() - 57, p.getY() + rowHeight * getRowCount() + 112, 52, buttonHeight),
                    juce::Justification::centredRight, false);
    }
}
} // namespace orvane
