/*
 * Keeps the list of matrix slots in step with the parameters and with an order text in the state
 * tree. A row object is built for every slot at the start; adding, removing and dragging change
 * `slotActive` and `rowOrder`, after which layoutRows shows, hides and places the rows. The user's
 * changes go out through saveOrder and outside changes come in through refreshFromState, with
 * `lastSavedOrder` telling the two apart. A slot has to be marked in `slotActive` before the order
 * is read, because reading drops inactive slots.
 */
#include "matrix/MatrixPanel.h"

#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "params/ChoiceLists.h"
#include "processor/ParameterTable.h"

#include <algorithm>

namespace orvane
{
namespace
{
// Saved states carry the order under this name, so renaming it would leave their stored orders
// unread.
const juce::Identifier mxOrder { "mxOrder" };

// The strip above the list
constexpr int stripHeight = 54;
constexpr int listInset = 8;            // left, right and below the list
constexpr int rowRightMargin = 10;      // room for the scroll bar beside the rows
constexpr int scrollBarThickness = 8;

constexpr int knobTop = 3, knobWidth = 103, knobHeight = 57;
constexpr int multKnobLeft = 22;
constexpr int wetKnobFromRight = 111;
constexpr int labelWidth = 46, labelHeight = 24;
// 79 + 46 = 125, the right edge of the left knob (22 + 103), so the label sits over the side where
// that knob's readout is.
constexpr int multLabelLeft = 79;
constexpr int readoutWidth = 46, readoutHeight = 21;
constexpr float knobStartAngle = -2.617994f, knobEndAngle = 2.617994f;   // ±150°
constexpr double stretchY = 1.1;
constexpr int readoutFontSize = 17;
constexpr int readoutDY = 2;
constexpr double multReset = 1.0, wetReset = 100.0;

// The strip's numbers hang together: the button starts where the left knob ends (22 + 103 = 125),
// the title starts where the button ends (125 + 131 = 256), and 256 plus the 111 kept for the
// right knob gives `fixedWidths`, 367. Change one and the others must follow.
constexpr int buttonLeft = 125, buttonTop = 12, buttonWidth = 131, buttonHeight = 39;
constexpr int titleLeft = 256;
constexpr int fixedWidths = 367;        // everything but the title and the free width
constexpr int freeParts = 5;            // one part after the left knob, two each side of the title

// Drawing
constexpr float outlineInset = 0.5f, outlineCorner = 9.0f;
const juce::String titleText { "DodIroz" };
constexpr float titleHeight = 25.0f;
constexpr float letterGap = 3.0f;
constexpr int letterBoxHeight = 16, letterBoxAboveMiddle = 8;
constexpr float labelFontHeight = 12.0f;
const juce::String multLabel { "MULT" }, wetLabel { "WET" };

const juce::String multHint { "RMB: resync dodiroz LFOs" };
// One bit for each slot, so 4 slots would give 0b1111. The shift needs fewer slots than the 32
// bits of the type.
constexpr std::uint32_t allSlotsMask = (1u << matrixorder::slotCount) - 1u;

juce::Font titleFont() { return uiFont (titleHeight, FontWeight::bold); }

// The title's width as it is drawn: each letter's advance, with a gap after all but the last.
float titleWidth()
{
    const auto font = titleFont();
    float width = 0.0f;

    for (int i = 0; i < titleText.length(); ++i)
        width += textWidth (font, titleText.substring (i, i + 1)) + (i + 1 < titleText.length() ? letterGap : 0.0f);

    return width;
}

// Must advance by the same letter widths and gaps as titleWidth, or the title drifts off centre in
// the area that resized() measured for it.
void drawTitle (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto font = titleFont();
    g.setFont (font);
    g.setColour (palette().T5);

    auto x = static_cast<float> (area.getX()) + (static_cast<float> (area.getWidth()) - titleWidth()) / 2.0f;
    const int top = area.getCentreY() - letterBoxAboveMiddle;

    for (int i = 0; i < titleText.length(); ++i)
    {
        const auto letter = titleText.substring (i, i + 1);
        const auto width = textWidth (font, letter);
        // The box is a pixel wider than the letter's advance, so rounding cannot make the text too
        // wide for it and cut the letter.
        g.drawText (letter, juce::Rectangle<float> (x, static_cast<float> (top), width + 1.0f, static_cast<float> (letterBoxHeight)),
                    juce::Justification::centredLeft, false);
        x += width + letterGap;
    }
}

// The default is already normalised, which is the form setValueNotifyingHost takes. The gesture is
// sent even when the parameter holds its default.
void writeDefault (juce::RangedAudioParameter& p)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (p.getDefaultValue());
    p.endChangeGesture();
}
} // namespace

MatrixPanel::MatrixPanel (OrvaneAudioProcessor& p) : processor (p)
{
    // Promises that paint covers every pixel, which paintStatic keeps by filling the whole area
    // first.
    setOpaque (true);

    const std::pair<juce::Component*, const char*> named[] { { &viewport, "matrixList" }, { &multKnob, "matrixMult" },
                                                              { &wetKnob, "matrixWet" }, { &addButton, "matrixAdd" } };

    for (const auto& [c, id] : named)
        c->setComponentID (id);

    for (int i = 0; i < slotCount; ++i)
    {
        auto& r = rows[static_cast<size_t> (i)];
        // The callbacks hold a plain `this`; the panel owns the rows, so they go when it goes.
        r = std::make_unique<MatrixRow> (processor, i, [this] (int s) { removeSlot (s); });
        rowsContainer.addAndMakeVisible (*r);
        r->beginRowDrag = [this] (int s) { beginRowDrag (s); };
        r->dragRow = [this] (int s, const juce::MouseEvent& e) { dragRow (s, e); };
        r->endRowDrag = [this] (int s) { endRowDrag (s); };

        // Looked up once and kept, since refreshFromState reads these on every tick.
        // destinationIsSet dereferences them without a check, so each slot's destination parameter
        // has to exist.
        destinations[static_cast<size_t> (i)] = processor.parameters.getParameter (slotParamId (i, param::slotDst));
        // At the start a slot counts as active only if it has a destination; loadOrder below
        // depends on these flags.
        slotActive[static_cast<size_t> (i)] = destinationIsSet (i);
    }

    loadOrder();

    // False leaves ownership with the panel, where the container is a plain member.
    viewport.setViewedComponent (&rowsContainer, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.setSingleStepSizes (rowHeight, rowHeight);
    addAndMakeVisible (viewport);

    setUpKnob (multKnob, juce::Slider::TextBoxRight, "mxLfoSpeed", multReset);
    setUpKnob (wetKnob, juce::Slider::TextBoxLeft, "globalWet", wetReset);
    multKnob.pulseOnRightClick = true;
    // Or-ing the bits in keeps requests that are already waiting, such as one set by a single row.
    multKnob.onRightClick = [this] { processor.requests.slotLfoResetMask.fetch_or (allSlotsMask); };
    multKnob.getProperties().set (props::hint, multHint);

    addButton.getProperties().set (props::bigFont, true);
    addButton.onClick = [this] { addSlot(); };
    addAndMakeVisible (addButton);
}

// Members die in reverse order of declaration, so the attachments let go of the knobs before the
// knobs themselves are destroyed.
MatrixPanel::~MatrixPanel() = default;

bool MatrixPanel::destinationIsSet (int slot) const
{
    const auto& dst = *destinations[static_cast<size_t> (slot)];
    // getValue is normalised, so it is turned back into a choice index and rounded before the
    // comparison.
    return juce::roundToInt (dst.convertFrom0to1 (dst.getValue())) != choices::dstOff;
}

void MatrixPanel::setUpKnob (RightClickSlider& knob, juce::Slider::TextEntryBoxPosition box, const char* parameterId, double resetValue)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setRotaryParameters (knobStartAngle, knobEndAngle, true);
    knob.setTextBoxStyle (box, false, readoutWidth, readoutHeight);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, Palette::transparent);
    knob.setColour (juce::Slider::textBoxOutlineColourId, Palette::transparent);
    knob.setColour (juce::Slider::textBoxTextColourId, palette().T3);

    auto& knobProperties = knob.getProperties();
    knobProperties.set (props::smallReadout, true);
    knobProperties.set (props::stretchY, stretchY);
    knobProperties.set (props::glowMode, props::glowModes::value);
    knobProperties.set (props::readoutFontSize, readoutFontSize);
    knobProperties.set (props::readoutDY, readoutDY);

    // The attachment is picked by the knob's address: any knob other than `multKnob` gets the wet
    // one.
    auto& attachment = &knob == &multKnob ? multAttachment : wetAttachment;
    attachment = std::make_unique<juce::SliderParameterAttachment> (*processor.parameters.getParameter (parameterId), knob);
    // Has to follow the attachment, whose constructor sets the double-click value to the
    // parameter's default.
    knob.setDoubleClickReturnValue (true, resetValue);
    addAndMakeVisible (knob);
}

juce::String MatrixPanel::storedOrder() const { return processor.parameters.state.getProperty (mxOrder).toString(); }

// Remembers the text exactly as stored, not the cleaned order. With slots 0, 3 and 5 active, "3 3
// 0" lists 3, 0, 5, yet `lastSavedOrder` stays "3 3 0"; otherwise refreshFromState would see a
// difference on every tick.
void MatrixPanel::loadOrder()
{
    lastSavedOrder = storedOrder();
    rowOrder = matrixorder::read (lastSavedOrder, slotActive);
}

void MatrixPanel::saveOrder()
{
    const auto text = matrixorder::write (rowOrder);
    auto& state = processor.parameters.state;

    // an unchanged text is not set again, so the tree's listeners hear nothing
    if (state.getProperty (mxOrder).toString() != text)
        state.setProperty (mxOrder, text, nullptr);

    // Marks the text as the panel's own, so the next refreshFromState does not take it for an
    // outside change.
    lastSavedOrder = text;
}

void MatrixPanel::layoutRows()
{
    // Taken from the viewport, so its bounds must be set first. At least 1 while the viewport has
    // no size.
    const int width = juce::jmax (1, viewport.getWidth() - rowRightMargin);
    matrixorder::ActiveSlots shown {};

    // rows that keep their place are left alone, so a change repaints only what moved
    for (size_t k = 0; k < rowOrder.size(); ++k)
    {
        const auto s = static_cast<size_t> (rowOrder[k]);
        rows[s]->setBounds (0, rowHeight * static_cast<int> (k), width, rowHeight);
        shown[s] = true;
    }

    for (size_t s = 0; s < rows.size(); ++s)
        rows[s]->setVisible (shown[s]);

    rowsContainer.setSize (width, juce::jmax (1, rowHeight * static_cast<int> (rowOrder.size())));
}

// Takes the lowest free slot and lists it at the bottom. Its destination may still be off, so an
// active slot is not the same as one with a destination. With no free slot nothing happens.
void MatrixPanel::addSlot()
{
    const auto free = std::find (slotActive.begin(), slotActive.end(), false);

    if (free == slotActive.end())
        return;

    *free = true;
    rowOrder.push_back (static_cast<int> (free - slotActive.begin()));
    saveOrder();
    layoutRows();
    // Scrolls to the new row, which needs the container height layoutRows has just set. The limit
    // of 0 covers a list shorter than the view.
    viewport.setViewPosition (0, juce::jmax (0, rowsContainer.getHeight() - viewport.getViewHeight()));
}

// The parameters are reset before the flag is cleared, because refreshFromState lists again any
// inactive slot whose destination is set. The row object is only hidden, so a row whose button led
// here still exists when the call returns.
void MatrixPanel::removeSlot (int slot)
{
    // the slot goes back to doing nothing; its sync and ratio choices wait for its next use
    for (const auto field : { param::slotDst, param::slotAmt, param::slotLfo, param::slotRate })
        writeDefault (*processor.parameters.getParameter (slotParamId (slot, field)));

    slotActive[static_cast<size_t> (slot)] = false;
    rowOrder.erase (std::remove (rowOrder.begin(), rowOrder.end(), slot), rowOrder.end());
    saveOrder();
    layoutRows();
}

void MatrixPanel::beginRowDrag (int slot)
{
    if (std::find (rowOrder.begin(), rowOrder.end(), slot) != rowOrder.end())
        dragSlot = slot;
}

void MatrixPanel::dragRow (int slot, const juce::MouseEvent& e)
{
    if (dragSlot < 0)
        return;

    const auto it = std::find (rowOrder.begin(), rowOrder.end(), slot);

    if (it == rowOrder.end())
        return;

    const int i = static_cast<int> (it - rowOrder.begin());
    // Measured in the container, so the scroll position is already counted in.
    const int y = e.getEventRelativeTo (&rowsContainer).getPosition().y;
    // At 36 pixels a row, y = 80 is place 2. Positions past the ends go to the first or last
    // place.
    const int t = juce::jlimit (0, static_cast<int> (rowOrder.size()) - 1, y < 0 ? 0 : y / rowHeight);

    if (t == i)
        return;

    // the order is only stored when the drag ends
    rowOrder.erase (it);
    // `t` is the final place in either direction, as the slot has already been taken out: moving 4
    // to place 2 in 4, 1, 7, 2 leaves 1, 7, 2 and then 1, 7, 4, 2. `it` is no longer valid here.
    rowOrder.insert (rowOrder.begin() + t, slot);
    layoutRows();
}

// A release without a started drag is ignored. A drag that ends where it began writes nothing,
// since saveOrder skips an equal text.
void MatrixPanel::endRowDrag (int)
{
    if (dragSlot < 0)
        return;

    dragSlot = -1;
    saveOrder();
}

void MatrixPanel::refreshFromState()
{
    // a drag owns the order until it ends
    if (dragSlot >= 0)
        return;

    bool changed = false;

    // Slots are only ever turned on here. One whose destination goes to off from outside stays
    // listed until the user removes it, which also keeps a freshly added row in place.
    for (int s = 0; s < slotCount; ++s)
    {
        auto& active = slotActive[static_cast<size_t> (s)];

        if (active)
            continue;

        if (destinationIsSet (s))
        {
            active = true;
            changed = true;
        }
    }

    // A newly active slot that the stored text does not name is put at the end by the read.
    if (changed || storedOrder() != lastSavedOrder)
    {
        loadOrder();
        layoutRows();
    }
}

void MatrixPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int m = juce::jmin (h, stripHeight);
    // Both sizes stop at 0 in a tiny panel. A height of 300 leaves 300 - 54 - 8 = 238 for the
    // list.
    viewport.setBounds (listInset, m, w < 2 * listInset + 1 ? 0 : w - 2 * listInset, h - m - juce::jmin (h - m, listInset));

    multKnob.setBounds (multKnobLeft, knobTop, knobWidth, knobHeight);
    multLabelArea = { multLabelLeft, knobTop, labelWidth, labelHeight };
    wetKnob.setBounds (w - wetKnobFromRight, knobTop, knobWidth, knobHeight);
    wetLabelArea = { w - wetKnobFromRight, knobTop, labelWidth, labelHeight };

    const int tw = juce::roundToInt (titleWidth());
    // The width left over is split into five: one part before the button, two on each side of the
    // title. At 780 wide with a 113 title, g = (780 - 367 - 113) / 5 = 60, so the title runs from
    // 436 to 549, 120 from both the button and the right knob.
    const int g = juce::jmax (0, (w - fixedWidths - tw) / freeParts);
    addButton.setBounds (buttonLeft + g, buttonTop, buttonWidth, buttonHeight);
    titleArea = { titleLeft + 3 * g, knobTop, tw, knobHeight };

    layoutRows();
}

// The key has to hold whatever paintStatic draws with that the size does not settle: its four
// colours and the title area. A colour used there but left out here would stay stale after a theme
// change.
void MatrixPanel::paint (juce::Graphics& g)
{
    const auto& p = palette();

    // nothing here moves: one picture a size and theme
    staticLayer.draw (g, getLocalBounds(), CacheKey().add (p.T1).add (p.T2).add (p.T4).add (p.T5).add (titleArea.toFloat()),
                      [this] (juce::Graphics& layer) { paintStatic (layer); });
}

void MatrixPanel::paintStatic (juce::Graphics& g)
{
    const auto& p = palette();
    g.fillAll (p.T1);
    g.setColour (p.T2);
    // Half a pixel in, so the one-pixel line lies on whole pixels instead of blurring over two.
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (outlineInset), outlineCorner, 1.0f);

    drawTitle (g, titleArea);

    g.setColour (p.T4);
    g.setFont (uiFont (labelFontHeight, FontWeight::bold));
    g.drawText (multLabel, multLabelArea, juce::Justification::centred, false);
    g.drawText (wetLabel, wetLabelArea, juce::Justification::centred, false);
}
} // namespace orvane
