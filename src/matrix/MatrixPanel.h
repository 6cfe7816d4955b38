#pragma once

#include "controls/RightClickSlider.h"
#include "look/LayerCache.h"
#include "matrix/MatrixOrder.h"
#include "matrix/MatrixRow.h"
#include "matrix/SnapViewport.h"
#include "processor/OrvaneAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

namespace orvane
{
// The editor's view of the modulation matrix: a titled strip with the two global matrix knobs
// and an add button, above a scrolling list with one row for each slot in use, in the order the
// user drags them into. Which slots are listed, and in what order, is kept as the state tree's
// `mxOrder` text, so it travels with the host's project and with presets.
class MatrixPanel : public juce::Component
{
public:
    static constexpr int slotCount = matrixorder::slotCount;
    static constexpr int rowHeight = 36;

    explicit MatrixPanel (OrvaneAudioProcessor&);
    ~MatrixPanel() override;

    // Follows presets, host states and automation that turn slots on or change the stored
    // order; the editor calls it on every tick while the panel shows. Costs a few lookups when
    // nothing changed, and repaints nothing then.
    void refreshFromState();

    void paint (juce::Graphics&) override;
    void resized() override;

    // The listed slots, top to bottom.
    const std::vector<int>& listedSlots() const noexcept { return rowOrder; }
    bool isSlotListed (int slot) const noexcept { return slotActive[static_cast<size_t> (slot)]; }

    MatrixRow& row (int slot) noexcept { return *rows[static_cast<size_t> (slot)]; }
    SnapViewport& getViewport() noexcept { return viewport; }
    juce::Component& getRowsContainer() noexcept { return rowsContainer; }
    juce::TextButton& getAddButton() noexcept { return addButton; }
    RightClickSlider& getMultKnob() noexcept { return multKnob; }
    RightClickSlider& getWetKnob() noexcept { return wetKnob; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }

private:
    void addSlot();
    void removeSlot (int slot);
    void beginRowDrag (int slot);
    void dragRow (int slot, const juce::MouseEvent&);
    void endRowDrag (int slot);

    void loadOrder();
    void saveOrder();
    void layoutRows();
    juce::String storedOrder() const;
    bool destinationIsSet (int slot) const;
    void setUpKnob (RightClickSlider&, juce::Slider::TextEntryBoxPosition, const char* parameterId, double resetValue);
    void paintStatic (juce::Graphics&);

    OrvaneAudioProcessor& processor;
    SnapViewport viewport;
    juce::Component rowsContainer;
    std::array<std::unique_ptr<MatrixRow>, slotCount> rows;
    std::array<juce::RangedAudioParameter*, slotCount> destinations {};
    matrixorder::ActiveSlots slotActive {};
    std::vector<int> rowOrder;
    int dragSlot = -1;
    juce::String lastSavedOrder;
    RightClickSlider multKnob, wetKnob;
    juce::TextButton addButton { "+ADD" };
    std::unique_ptr<juce::SliderParameterAttachment> multAttachment, wetAttachment;
    juce::Rectangle<int> titleArea, multLabelArea, wetLabelArea;
    LayerCache staticLayer { 2, LayerCache::Coverage::opaque };   // it fills its whole area

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixPanel)
};
} // namespace orvane
