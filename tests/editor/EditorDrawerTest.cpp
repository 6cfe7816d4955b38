// The matrix drawer inside the real editor: opened from its tab, edited with the mouse, and
// brought back by a host's saved state and by a preset with its rows in the order left.
#include "EditorTestSupport.h"
#include "editor/GestureLog.h"
#include "editor/MouseEvents.h"
#include "look/Palette.h"
#include "matrix/MatrixPanel.h"
#include "params/ChoiceLists.h"
#include "processor/ParameterTable.h"

using namespace editortest;

namespace
{
namespace choices = orvane::choices;
namespace param = orvane::param;

const juce::Identifier drawerOpenId { "uiDrawerOpen" };
const juce::Identifier orderId { "mxOrder" };

// Runs every message already posted (asynchronous choices, closes and deletions).
void flushMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

void clickButton (juce::Button& b) { mouse::click (b, b.getLocalBounds().getCentre().toFloat(), mouse::left); }

// Opens a box's list inside the editor, as it opens where there is no screen, and clicks the
// item; false when the list has no item that takes the click.
bool choose (orvane::UpwardComboBox& box, juce::Component& host, int itemId)
{
    auto& chooser = box.showChooserIn (host);

    for (int i = 0; i < chooser.numRows(); ++i)
    {
        if (chooser.rowItemId (i) == itemId)
        {
            mouse::click (chooser, chooser.row (i).getBounds().getCentre().toFloat(), mouse::left);
            flushMessages();   // the box reports a choice asynchronously, as the framework's list does
            return box.openChildChooser() == nullptr;
        }
    }

    chooser.finish (0);
    return false;
}

// The drawer's place with the EQ open: directly under the 16-unit matrix tab.
const juce::Rectangle<int> drawerBounds { 5, 596, 550, 200 };

orvane::MatrixPanel& panelOf (OrvaneAudioProcessorEditor& editor)
{
    return dynamic_cast<orvane::MatrixPanel&> (child (editor, "matrixPanel"));
}

juce::RangedAudioParameter& slotParam (OrvaneAudioProcessor& p, int slot, param::SlotField field)
{
    return *p.parameters.getParameter (orvane::slotParamId (slot, field));
}

void setDestination (OrvaneAudioProcessor& p, int slot, int destination)
{
    auto& dst = slotParam (p, slot, param::slotDst);
    dst.setValueNotifyingHost (dst.convertTo0to1 (static_cast<float> (destination)));
}

int destinationOf (OrvaneAudioProcessor& p, int slot)
{
    auto& dst = slotParam (p, slot, param::slotDst);
    return juce::roundToInt (dst.convertFrom0to1 (dst.getValue()));
}

// The listed slots whose rows show, top to bottom, each one row height below the last.
::testing::AssertionResult showsRowsInOrder (orvane::MatrixPanel& panel, const std::vector<int>& slots)
{
    if (panel.listedSlots() != slots)
        return ::testing::AssertionFailure() << "the panel lists " << ::testing::PrintToString (panel.listedSlots());

    for (size_t k = 0; k < slots.size(); ++k)
    {
        const auto& row = panel.row (slots[k]);

        if (! row.isVisible() || row.getY() != static_cast<int> (k) * orvane::MatrixPanel::rowHeight)
            return ::testing::AssertionFailure() << "slot " << slots[k] << " does not show in place " << k;
    }

    return ::testing::AssertionSuccess();
}

// Drags slot `slot`'s grip to the top of the list and lets go.
void dragToTop (orvane::MatrixPanel& panel, int slot)
{
    auto& grip = panel.row (slot).getGrip();
    const auto top = grip.getLocalPoint (&panel.getRowsContainer(), juce::Point<float> (7.0f, 2.0f));
    mouse::Gesture drag (grip, grip.getLocalBounds().getCentre().toFloat(), mouse::left);
    drag.dragTo (top);
    drag.release();
}

class EditorDrawer : public EditorTest
{
protected:
    ~EditorDrawer() override { flushMessages(); }

    // Three slots a host turned on, in the editor's drawer left open.
    void openWithThreeSlots()
    {
        for (int slot : { 0, 1, 2 })
            setDestination (processor, slot, choices::dstSpread);

        processor.parameters.state.setProperty (drawerOpenId, true, nullptr);
    }
};
} // namespace

TEST_F (EditorDrawer, TheMatrixTabOpensTheDrawerAndItsRowsEditTheSlots)
{
    OrvaneAudioProcessorEditor editor (processor);
    auto& panel = panelOf (editor);
    auto& tab = child (editor, "matrixTab");
    EXPECT_FALSE (panel.isVisible());

    click (tab, tab.getLocalBounds().getCentre().toFloat());
    tick (editor, 100);
    ASSERT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getBounds(), drawerBounds);
    EXPECT_TRUE (showsRowsInOrder (panel, {}));

    // "+ADD" lists the lowest free slot and keeps the order in the state tree
    GestureLog log (processor);
    clickButton (panel.getAddButton());
    clickButton (panel.getAddButton());
    EXPECT_TRUE (showsRowsInOrder (panel, { 0, 1 }));
    EXPECT_EQ (processor.parameters.state[orderId].toString(), "0 1");

    // the new row's destination list sets its slot as one gesture a host records
    auto& destination = slotParam (processor, 1, param::slotDst);
    ASSERT_TRUE (choose (panel.row (1).getDestinationBox(), editor, choices::dstDelay + 1));
    EXPECT_EQ (destinationOf (processor, 1), choices::dstDelay);
    EXPECT_EQ (log.gesturesOf (destination), 1);
    EXPECT_FALSE (log.valuesOf (destination).empty());
    EXPECT_TRUE (log.cleanGestures (destination));
    EXPECT_FALSE (log.touched (slotParam (processor, 0, param::slotDst)));

    // the editor's ticks keep the listing as the user left it
    tick (editor, 5);
    EXPECT_TRUE (showsRowsInOrder (panel, { 0, 1 }));

    // a theme picked in the options reaches the rows' shape lists, which keep colours of their own
    constexpr int otherTheme = 4;
    editor.setTheme (otherTheme);
    for (int slot : { 0, 1, 7 })
        EXPECT_EQ (panel.row (slot).getLfoBox().findColour (juce::ComboBox::backgroundColourId), orvane::palette().T1L) << slot;
}

TEST_F (EditorDrawer, TheOrderAndRowsComeBackWithTheHostStateAndWithAPreset)
{
    openWithThreeSlots();
    juce::MemoryBlock hostState;
    {
        OrvaneAudioProcessorEditor editor (processor);
        dragToTop (panelOf (editor), 2);
        ASSERT_TRUE (showsRowsInOrder (panelOf (editor), { 2, 0, 1 }));
        EXPECT_EQ (processor.parameters.state[orderId].toString(), "2 0 1");
        processor.getStateInformation (hostState);
        ASSERT_TRUE (processor.presetManager.savePreset ("drawer order"));
    }

    // a project reopened: the editor opens with the drawer showing its rows, before any tick
    {
        OrvaneAudioProcessor restored;
        restored.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
        OrvaneAudioProcessorEditor editor (restored);
        auto& panel = panelOf (editor);
        EXPECT_TRUE (panel.isVisible());
        EXPECT_EQ (editor.getHeight(), drawerBounds.getBottom() + 5);
        EXPECT_TRUE (showsRowsInOrder (panel, { 2, 0, 1 }));

        // the drawer's own fill, left of its list, in the picture
        editor.syncThemeGlobals();
        const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (picture.getPixelAt (drawerBounds.getX() + 4, drawerBounds.getCentreY()), orvane::palette().T1);
    }

    // the preset brings the order back into an open editor whose user has since moved a row
    OrvaneAudioProcessorEditor editor (processor);
    auto& panel = panelOf (editor);
    dragToTop (panel, 1);
    ASSERT_TRUE (showsRowsInOrder (panel, { 1, 2, 0 }));

    ASSERT_TRUE (processor.presetManager.loadPreset ("drawer order"));
    tick (editor);
    EXPECT_EQ (processor.parameters.state[orderId].toString(), "2 0 1");
    EXPECT_TRUE (showsRowsInOrder (panel, { 2, 0, 1 }));
}
