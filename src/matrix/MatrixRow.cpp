/*
 * Edits one matrix slot through parameter attachments. A pick in a box is written to the parameter
 * as a gesture, and the attachment brings the new value back, just as it does for host changes,
 * and calls updateModes. That works out three mode flags from the destination and shape together,
 * and the dimming, hints, enabled items, visible rate bar and right clicks follow from them.
 * Dragging and removal are passed on through callbacks given by the owner. The box items have to
 * exist before the attachments send their first values.
 */
#include "matrix/MatrixRow.h"

#include "look/ComponentProperties.h"
#include "look/Palette.h"
#include "matrix/CullConfirmOverlay.h"
#include "matrix/SlotModes.h"
#include "processor/ParameterTable.h"

#include <cmath>

namespace orvane
{
namespace
{
using namespace choices;

// Layout, from the right: the cross, then from the left the grip and the controls.
constexpr int removeWidth = 30;
// The strip on the left that starts a row drag.
constexpr int gripWidth = 14;
constexpr int controlHeight = 26;
constexpr int controlGap = 4;
constexpr int amountWidth = 102, lfoWidth = 92, rateWidth = 110;

// Longer than the bars are wide, so a drag may run past a bar's end; 25 pixels move it by a tenth
// of its range.
constexpr double dragPixels = 250.0;      // a horizontal drag this long spans a bar's range
constexpr int shapePopupWidth = 170;
constexpr float dimmedAlpha = 0.45f;
constexpr float clipperTintMix = 0.3f;
constexpr float tintHueTurn = 1.0f / 12.0f;
constexpr float tintSaturationLift = 0.05f;

// Combo box ids start at 1 because 0 means nothing is selected. Choice 0 has id 1, and id - 1
// leads back to the choice.
constexpr int idOf (int choice) noexcept { return choice + 1; }

// The destination list, top to bottom: a group line under the entries that end a group, and
// menu separators round the filter. Off and Global Wet are not offered.
struct DestinationEntry
{
    int choice;          // -1: a separator
    bool endsGroup;
};

// The order here is for display only: ids come from the choice, so moving an entry does not change
// what is stored.
constexpr DestinationEntry destinationEntries[] {
    { dstPhaserLR, false }, { dstPhaserMS, false }, { dstPhaserBias, true },
    { dstGlobalStereo, true },
    { dstDelay, false }, { dstDelayLfo, true },
    { dstShifterHz, false }, { dstShifterPhase, true },
    { dstGlobalLfoMult, true },
    { dstFormula, false }, { dstSpread, false }, { dstCenter, false },
    { -1, false },
    { dstLpHp, false },
    { -1, false },
    { dstPhaserFbPositive, false }, { dstPhaserFbNegative, false }, { dstPhaserFbBipolar, true },
    { dstDryFb, false }, { dstShifterFb, true },
    { dstGlobalVolume, false },
};

// The shape list: the clippers first, then the LFO shapes.
constexpr int shapeEntries[] { shapeFoldback, shapeHardClip, shapeSaturate, shapeTube, -1, shapeStatic, shapeSine,
                               shapeTri, shapeSaw, shapeSquare, shapeSampleHold, shapeSmoothSampleHold, shapeTan };

const juce::String lpHpSteep { "LP/HP 24" }, lpHpGentle { "LP/HP 12" };

namespace hints
{
    const juce::String filterSlope { "RMB: 12 or 24 dB/oct" };
    const juce::String restartLfo { "RMB: restart this LFO" };
    const juce::String rateOrRatio { "RMB: Hz or tempo ratio" };
    const juce::String drag { "Drag to reorder" };
} // namespace hints

int choiceOf (float value) { return juce::roundToInt (value); }

// Rounds after converting from the normalised value, so a small float error cannot land on a
// neighbouring choice.
int presentChoice (const juce::RangedAudioParameter& p) { return choiceOf (p.convertFrom0to1 (p.getValue())); }

// One short host gesture, and none when the parameter already holds the value.
void writeNormalised (juce::RangedAudioParameter& p, float normalised)
{
    if (p.getValue() == normalised)
        return;

    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}

// Takes the value in the parameter's own units. In a range of -100 to 100, for example, plain 0 is
// normalised 0.5, so this differs from writing a normalised 0.
void writePlain (juce::RangedAudioParameter& p, float plain) { writeNormalised (p, p.convertTo0to1 (plain)); }

void toggleAsGesture (juce::RangedAudioParameter& p) { writeNormalised (p, p.getValue() > 0.5f ? 0.0f : 1.0f); }

void setDimmed (juce::Component& c, bool dimmed)
{
    c.setEnabled (! dimmed);
    c.setAlpha (dimmed ? dimmedAlpha : 1.0f);
}

const juce::String& glowModeFor (int destination)
{
    if (destination == dstPhaserLR)
        return props::glowModes::stereo;

    if (destination == dstPhaserMS)
        return props::glowModes::ms;

    return props::glowModes::center;
}

// Sets a property, repainting only when it changes.
void setProperty (juce::Component& c, const juce::Identifier& name, const juce::var& value)
{
    auto& properties = c.getProperties();

    // A property that was never set has no pointer and so counts as changed, even when the new
    // value is false or empty.
    if (const auto* present = properties.getVarPointer (name); present != nullptr && *present == value)
        return;

    properties.set (name, value);
    c.repaint();
}
} // namespace

juce::Colour MatrixRow::clipperTint()
{
    const auto accent = palette().T5;
    return juce::Colour::fromHSV (std::fmod (accent.getHue() + tintHueTurn, 1.0f),
                                  juce::jmin (1.0f, accent.getSaturation() + tintSaturationLift),
                                  accent.getBrightness(), accent.getFloatAlpha());
}

MatrixRow::MatrixRow (OrvaneAudioProcessor& p, int slotIndex, SlotCallback remove)
    : processor (p), slot (slotIndex), removeSlot (std::move (remove))
{
    setComponentID ("matrixRow" + juce::String (slot + 1));

    // named for the tools and tests that look for them
    const std::pair<juce::Component*, const char*> named[] { { &grip, "grip" }, { &amountSlider, "amountSlider" },
                                                              { &rateSlider, "rateSlider" }, { &ratioSlider, "ratioSlider" },
                                                              { &destinationBox, "destinationBox" }, { &lfoBox, "lfoBox" },
                                                              { &removeButton, "removeButton" } };

    for (const auto& [c, id] : named)
        c->setComponentID (id);

    for (auto* c : std::initializer_list<juce::Component*> { &grip, &amountSlider, &rateSlider, &destinationBox, &lfoBox })
        addAndMakeVisible (*c);

    // Starts hidden; updateSyncVisibility shows either this or the rate bar, which share one
    // place.
    addChildComponent (ratioSlider);

    for (auto* bar : { &amountSlider, &rateSlider, &ratioSlider })
        setUpBar (*bar);

    amountSlider.getProperties().set (props::bipolarFill, true);
    amountSlider.pulseOnRightClick = true;
    // The mode is tested at the click, so the handler need not be replaced when the destination
    // changes.
    amountSlider.onRightClick = [this]
    {
        if (lpHpMode)
            toggleFilterSlope();
        else
            restartLfo();
    };

    // Both lists are filled before the attachments below, which rename and select items by id.
    buildShapeItems();
    buildDestinationItems();
    destinationBox.onRightClick = [this]
    {
        if (presentChoice (slotParam (param::slotDst)) == dstLpHp)
            toggleFilterSlope();
    };

    // This parameter does not belong to the slot: rows share it, so a toggle in one row renames
    // the filter entry in the others too.
    filterSlopeAttachment = std::make_unique<juce::ParameterAttachment> (
        *processor.parameters.getParameter ("dryLpPole24"), [this] (float v) { showFilterSlope (v > 0.5f); });
    filterSlopeAttachment->sendInitialUpdate();

    removeButton.getProperties().set (props::boldX, true);
    removeButton.onClick = [this] { askToRemove(); };
    addAndMakeVisible (removeButton);

    // The drag callbacks are tested when used because the owner assigns them after the row is
    // built, and a row may have none.
    grip.onGripDown = [this] (const juce::MouseEvent&) { if (beginRowDrag) beginRowDrag (slot); };
    grip.onGripDrag = [this] (const juce::MouseEvent& e) { if (dragRow) dragRow (slot, e); };
    grip.onGripUp = [this] (const juce::MouseEvent&) { if (endRowDrag) endRowDrag (slot); };
    grip.getProperties().set (props::hint, hints::drag);

    rateSlider.getProperties().set (props::fillBox, true);
    ratioSlider.getProperties().set (props::fillBox, true);
    ratioSlider.getProperties().set (props::ratioMode, true);
    rateSlider.onRightClick = [this] { rateRightClick(); };
    ratioSlider.onRightClick = [this] { rateRightClick(); };

    amountAttachment = std::make_unique<juce::SliderParameterAttachment> (slotParam (param::slotAmt), amountSlider);
    rateAttachment = std::make_unique<juce::SliderParameterAttachment> (slotParam (param::slotRate), rateSlider);
    ratioAttachment = std::make_unique<juce::SliderParameterAttachment> (slotParam (param::slotRatio), ratioSlider);

    // a sync change from the host arrives here; the visibility follows on the next message
    syncAttachment = std::make_unique<juce::ParameterAttachment> (slotParam (param::slotSync), [this] (float)
    {
        // The message may arrive after the row has gone, so it holds a SafePointer instead of
        // `this`.
        juce::MessageManager::callAsync ([self = SafePointer<MatrixRow> (this)]
        {
            if (self != nullptr)
                self->updateSyncVisibility();
        });
    });
    syncAttachment->sendInitialUpdate();
    // The update above only queues a message, so this sets the visibility at once.
    updateSyncVisibility();

    destinationAttachment = std::make_unique<juce::ParameterAttachment> (slotParam (param::slotDst), [this] (float v)
    {
        // Without dontSendNotification a preset or automation change would run destinationPicked
        // and set the amount to zero.
        destinationBox.setSelectedId (idOf (choiceOf (v)), juce::dontSendNotification);
        // -1 stands for the value this attachment does not know, which updateModes then reads from
        // its parameter.
        updateModes (choiceOf (v), -1);
    });
    destinationAttachment->sendInitialUpdate();
    // Set after the initial update, so that only later picks reach it.
    destinationBox.onChange = [this] { destinationPicked(); };

    shapeAttachment = std::make_unique<juce::ParameterAttachment> (slotParam (param::slotLfo), [this] (float v)
    {
        // Silent for the same reason as the destination: shapePicked may clear the amount.
        lfoBox.setSelectedId (idOf (choiceOf (v)), juce::dontSendNotification);
        updateModes (-1, choiceOf (v));
    });
    shapeAttachment->sendInitialUpdate();
    lfoBox.onChange = [this] { shapePicked(); };

    glowAttachment = std::make_unique<juce::ParameterAttachment> (slotParam (param::slotDst), [this] (float v)
    {
        setProperty (amountSlider, props::glowMode, glowModeFor (choiceOf (v)));
    });
    glowAttachment->sendInitialUpdate();
}

// The overlay's callback holds a plain pointer to this row, so the overlay must not stay behind in
// the viewport. Deleting a null pointer does nothing.
MatrixRow::~MatrixRow()
{
    // an open question dies with its row rather than outliving what it would remove
    delete cullOverlay.getComponent();
}

// Dereferences the lookup unchecked, so each field asked for needs a parameter for this slot.
juce::RangedAudioParameter& MatrixRow::slotParam (int field) const
{
    return *processor.parameters.getParameter (slotParamId (slot, static_cast<param::SlotField> (field)));
}

void MatrixRow::setUpBar (RightClickSlider& bar)
{
    bar.setSliderStyle (juce::Slider::LinearHorizontal);
    bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    bar.horizontalDragPixels = dragPixels;
    // A press leaves the value where it is and the drag moves it from there, as `dragPixels`
    // needs.
    bar.setSliderSnapsToMousePosition (false);
    // Leaves the wheel to the list, so scrolling over a bar does not change its value.
    bar.wheelPassesToParent = true;
}

void MatrixRow::buildShapeItems()
{
    for (const auto shape : shapeEntries)
    {
        if (shape < 0)
            lfoBox.addSeparator();
        else
            lfoBox.addItem (juce::String::fromUTF8 (MatrixShapes[shape]), idOf (shape));
    }

    lfoBox.minimumPopupWidth = shapePopupWidth;
    // Called with an item id, hence the - 1. The tint is worked out at each call, not stored when
    // the list is built.
    lfoBox.itemColour = [] (int id)
    {
        return slotmodes::isClipperShape (id - 1) ? clipperTint() : juce::Colours::transparentBlack;
    };
}

void MatrixRow::buildDestinationItems()
{
    for (const auto& entry : destinationEntries)
    {
        if (entry.choice < 0)
        {
            destinationBox.addSeparator();
            continue;
        }

        destinationBox.addItem (juce::String::fromUTF8 (MatrixDestinations[entry.choice]), idOf (entry.choice));

        if (entry.endsGroup)
            destinationBox.groupEndIds.add (idOf (entry.choice));
    }

    // Off has no item, so selecting its id selects nothing and the box shows this text.
    destinationBox.setTextWhenNothingSelected (juce::String::fromUTF8 (MatrixDestinations[dstOff]));
}

void MatrixRow::showFilterSlope (bool steep)
{
    const auto& text = steep ? lpHpSteep : lpHpGentle;
    // Read before the rename: the box compares its shown text with the item's, so afterwards it
    // would report that nothing is selected.
    const bool shown = destinationBox.getSelectedId() == idOf (dstLpHp);

    destinationBox.changeItemText (idOf (dstLpHp), text);

    // the box shows the text it had when the item was selected; selecting again shows the new one
    if (shown)
        destinationBox.setSelectedId (idOf (dstLpHp), juce::dontSendNotification);
}

// Hands out the width from the left, and whatever remains goes to the destination box. At 500
// wide, 500 - 30 - 14 - 2 = 454 is shared: amount at 15, shape at 121, rate at 217, and the
// destination at 331 with 138 left, ending one pixel before the cross.
void MatrixRow::resized()
{
    const int w = getWidth(), h = getHeight();
    const int b = juce::jmin (w, removeWidth);
    const int g = juce::jmin (w - b, gripWidth);
    const int e = (h - controlHeight) / 2;
    // Taken from the margin so that both margins stay equal: a height of 37 gives 5 above, 27 for
    // the controls and 5 below.
    const int ch = h - 2 * e;

    removeButton.setBounds (w - b, 0, b, h);
    grip.setBounds (0, 0, g, h);

    int rest = juce::jmax (0, w - b - g - 2);
    int x = g + 1;

    // Gives out no more than is left, so in a narrow row the later controls shrink to zero width
    // instead of running under the cross. The gap comes out of the same remainder.
    const auto take = [&] (int wanted)
    {
        const juce::Rectangle<int> area (x, e, juce::jmin (rest, wanted), ch);
        rest -= area.getWidth();
        const int gap = juce::jmin (rest, controlGap);
        rest -= gap;
        x += area.getWidth() + gap;
        return area;
    };

    amountSlider.setBounds (take (amountWidth));
    lfoBox.setBounds (take (lfoWidth));
    const auto rateArea = take (rateWidth);
    rateSlider.setBounds (rateArea);
    ratioSlider.setBounds (rateArea);
    destinationBox.setBounds (x, e, rest, ch);
}

void MatrixRow::syncTheme()
{
    // the palette is shared by every editor in the process: inside one, draw in its instance's theme
    if (findParentComponentOfClass<juce::AudioProcessorEditor>() != nullptr)
        syncPalette (processor.uiTheme, processor.uiSpectro, processor.uiSpectroSwap > 0);
}

// Brings the whole row in line with a destination and a shape. A negative argument means the
// caller does not know that value. The theme is synced first because colours are read from the
// palette further down.
void MatrixRow::updateModes (int destination, int shape)
{
    syncTheme();

    if (destination < 0)
        destination = presentChoice (slotParam (param::slotDst));

    if (shape < 0)
        shape = presentChoice (slotParam (param::slotLfo));

    const auto modes = slotmodes::modesFor (destination, shape);
    // Kept as members because the right-click handlers and updateSyncVisibility use them later.
    thresholdMode = modes.threshold;
    lpHpMode = modes.lpHp;
    unusedMode = modes.unused;

    setProperty (rateSlider, props::threshMode, thresholdMode);
    setProperty (amountSlider, props::dryLpMode, lpHpMode);
    setProperty (rateSlider, props::hpHzMode, lpHpMode);

    setDimmed (lfoBox, lpHpMode);

    // clippers only where a feedback path or the volume can take them, and the other way round
    const bool clipper = slotmodes::isClipperShape (shape);

    // Walks the clipper shapes as one run of choice numbers, so they have to stay next to each
    // other in the list.
    for (int s = shapeFoldback; s <= shapeTube; ++s)
        lfoBox.setItemEnabled (idOf (s), slotmodes::isFeedbackDestination (destination));

    for (const auto& entry : destinationEntries)
        if (entry.choice >= 0)
            destinationBox.setItemEnabled (idOf (entry.choice), ! clipper || slotmodes::isFeedbackDestination (entry.choice));

    const auto& p = palette();
    lfoBox.setColour (juce::ComboBox::textColourId, p.T4);
    // Mixes in 30 percent of the tint for a clipper. The plain colour is set otherwise, so the
    // tint goes away when an LFO shape returns.
    lfoBox.setColour (juce::ComboBox::backgroundColourId, clipper ? p.T1L.interpolatedWith (clipperTint(), clipperTintMix) : p.T1L);

    for (auto* bar : { &rateSlider, &ratioSlider })
    {
        setProperty (*bar, props::unusedMode, unusedMode);
        setDimmed (*bar, unusedMode);
    }

    // The inner choice yields a new String, so the whole expression does too, and the const
    // reference keeps it alive to the end of the method.
    const auto& rateHint = lpHpMode ? hints::filterSlope : (unusedMode || thresholdMode) ? juce::String() : hints::rateOrRatio;
    setProperty (amountSlider, props::hint, lpHpMode ? hints::filterSlope : hints::restartLfo);
    setProperty (rateSlider, props::hint, rateHint);
    setProperty (ratioSlider, props::hint, rateHint);
    setProperty (destinationBox, props::hint, lpHpMode ? hints::filterSlope : juce::String());

    // Comes last because it depends on the flags set above.
    updateSyncVisibility();
}

void MatrixRow::updateSyncVisibility()
{
    // Sync counts only in the normal mode: with it on and the filter as destination, the rate bar
    // still shows. One of the two bars is visible at a time.
    const bool synced = ! thresholdMode && ! lpHpMode && slotParam (param::slotSync).getValue() > 0.5f;
    rateSlider.setVisible (! synced);
    ratioSlider.setVisible (synced);
}

void MatrixRow::toggleFilterSlope() { toggleAsGesture (*processor.parameters.getParameter ("dryLpPole24")); }

// Slot 3 sets bit 3, the value 8, and leaves the bits of other rows as they are.
void MatrixRow::restartLfo() { processor.requests.slotLfoResetMask.fetch_or (1u << slot); }

// The filter mode is tested first, so it toggles the slope whether or not the rate is unused.
void MatrixRow::rateRightClick()
{
    if (lpHpMode)
        toggleFilterSlope();
    else if (! unusedMode)
        toggleAsGesture (slotParam (param::slotSync));
}

void MatrixRow::destinationPicked()
{
    const int id = destinationBox.getSelectedId();

    // Takes the plain choice number, not a normalised value. The write comes back through the
    // attachments, which update the row.
    if (id > 0)
        destinationAttachment->setValueAsCompleteGesture (static_cast<float> (id - 1));

    // a new destination starts from nothing rather than throwing the old amount at it
    writePlain (slotParam (param::slotAmt), 0.0f);

    if (id == idOf (dstLpHp))
    {
        // Normalised on purpose: the filter starts with the amount at the bottom of its range and
        // the rate at the top, whatever their units. The plain 0 above need not be the bottom.
        writeNormalised (slotParam (param::slotAmt), 0.0f);
        writeNormalised (slotParam (param::slotRate), 1.0f);
    }
}

void MatrixRow::shapePicked()
{
    const int id = lfoBox.getSelectedId();

    if (id <= 0)
        return;

    // Read before the write below, which replaces it.
    const int before = presentChoice (slotParam (param::slotLfo));
    shapeAttachment->setValueAsCompleteGesture (static_cast<float> (id - 1));

    // a clipper taking over from an LFO starts with no drive
    if (! slotmodes::isClipperShape (before) && slotmodes::isClipperShape (id - 1))
        writePlain (slotParam (param::slotAmt), 0.0f);
}

void MatrixRow::askToRemove()
{
    // The row lies in the container, the container in the viewport's inner holder, and that in the
    // viewport, so the search goes up three levels.
    auto* container = getParentComponent();
    auto* holder = container != nullptr ? container->getParentComponent() : nullptr;
    auto* viewport = holder != nullptr ? dynamic_cast<juce::Viewport*> (holder->getParentComponent()) : nullptr;

    // Outside a viewport there is nowhere to show the question, so the slot is removed at once.
    if (viewport == nullptr)
    {
        if (removeSlot)
            removeSlot (slot);

        return;
    }

    // A second click while the question is open adds no second overlay.
    if (cullOverlay != nullptr)
        return;

    auto* overlay = new CullConfirmOverlay();
    overlay->onConfirm = [this]
    {
        if (removeSlot)
            removeSlot (slot);
    };
    // Laid over the viewport and not the container, so it covers the visible part of the list and
    // does not scroll away with the rows.
    overlay->setBounds (viewport->getLocalBounds());
    viewport->addAndMakeVisible (overlay);
    // Adding a child does not pass ownership to the viewport. This pointer turns null when the
    // overlay is deleted, which allows the next question; one still open is deleted by the
    // destructor.
    cullOverlay = overlay;
}
} // namespace orvane
