#pragma once

#include "controls/RightClickSlider.h"
#include "matrix/RowGrip.h"
#include "matrix/UpwardComboBox.h"
#include "processor/OrvaneAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace orvane
{
class CullConfirmOverlay;

// One slot of the modulation matrix: destination, amount, LFO shape, rate (in Hz or as a tempo
// ratio) and, for the filter destination, the filter slope. The controls change meaning with
// the destination and the shape: a clipper on a feedback destination makes the rate a
// threshold, the filter destination makes amount and rate its two corner frequencies, and the
// Static shape leaves the rate controls with nothing to do.
class MatrixRow : public juce::Component
{
public:
    using SlotCallback = std::function<void (int slot)>;

    MatrixRow (OrvaneAudioProcessor&, int slot, SlotCallback removeSlot);
    ~MatrixRow() override;

    // The grip's gestures, forwarded with the slot; the panel sets them.
    SlotCallback beginRowDrag, endRowDrag;
    std::function<void (int slot, const juce::MouseEvent&)> dragRow;

    void resized() override;

    // Brings the controls' meaning, enabled items, colours and hints to a destination and a
    // shape (choice indices; -1 reads the present value). Also the way a theme change reaches
    // the row's own colours.
    void updateModes (int destination, int shape);
    void updateSyncVisibility();
    void toggleFilterSlope();

    int getSlot() const noexcept { return slot; }
    bool isThresholdMode() const noexcept { return thresholdMode; }
    bool isLpHpMode() const noexcept { return lpHpMode; }
    bool isUnusedMode() const noexcept { return unusedMode; }

    RowGrip& getGrip() noexcept { return grip; }
    RightClickSlider& getAmountSlider() noexcept { return amountSlider; }
    RightClickSlider& getRateSlider() noexcept { return rateSlider; }
    RightClickSlider& getRatioSlider() noexcept { return ratioSlider; }
    UpwardComboBox& getDestinationBox() noexcept { return destinationBox; }
    UpwardComboBox& getLfoBox() noexcept { return lfoBox; }
    juce::TextButton& getRemoveButton() noexcept { return removeButton; }

    // The colour behind the clipper shapes: the theme's accent turned a twelfth round the hue
    // circle and a little more saturated.
    static juce::Colour clipperTint();

private:
    juce::RangedAudioParameter& slotParam (int field) const;
    void setUpBar (RightClickSlider&);
    void buildShapeItems();
    void buildDestinationItems();
    void showFilterSlope (bool steep);
    void destinationPicked();
    void shapePicked();
    void rateRightClick();
    void restartLfo();
    void askToRemove();
    void syncTheme();

    OrvaneAudioProcessor& processor;
    const int slot;
    const SlotCallback removeSlot;

    RowGrip grip;
    RightClickSlider amountSlider, rateSlider, ratioSlider;
    UpwardComboBox destinationBox, lfoBox;
    juce::TextButton removeButton { juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) };

    std::unique_ptr<juce::ParameterAttachment> filterSlopeAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> amountAttachment, rateAttachment, ratioAttachment;
    std::unique_ptr<juce::ParameterAttachment> syncAttachment, destinationAttachment, shapeAttachment, glowAttachment;

    bool thresholdMode = false, lpHpMode = false, unusedMode = false;

    juce::Component::SafePointer<CullConfirmOverlay> cullOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixRow)
};
} // namespace orvane
