#include "MatrixTargets.h"

#include "matrix/MatrixPanel.h"

namespace orvane::snapshot
{
namespace
{
// The row's whole height inside the list's view; the list opens above the row, so a row
// cut off at either edge would show its list against the wrong place.
void scrollIntoView (MatrixPanel& panel, MatrixRow& row)
{
    auto& viewport = panel.getViewport();
    const auto view = viewport.getViewArea();
    const auto rowArea = row.getBounds();

    if (view.contains (rowArea))
        return;

    const auto maxY = juce::jmax (0, panel.getRowsContainer().getHeight() - viewport.getViewHeight());
    viewport.setViewPosition (0, juce::jmin (rowArea.getY(), maxY));
}
} // namespace

juce::String openMatrixDestination (juce::AudioProcessorEditor& editor, int slot)
{
    auto* panel = dynamic_cast<MatrixPanel*> (editor.findChildWithID ("matrixPanel"));

    if (panel == nullptr)
        return "the editor has no matrix panel";

    if (slot < 1 || slot > MatrixPanel::slotCount)
        return "--open matrix-dst takes a slot from 1 to " + juce::String (MatrixPanel::slotCount);

    if (! panel->isVisible())
        return "--open matrix-dst needs the drawer open (--drawer)";

    const auto index = slot - 1;

    if (! panel->isSlotListed (index))
        return "matrix slot " + juce::String (slot) + " is not listed: give it a destination, as in --param mxS"
               + juce::String (slot) + "Dst=DELAY";

    auto& row = panel->row (index);
    scrollIntoView (*panel, row);
    row.getDestinationBox().showChooserIn (editor);
    return {};
}
} // namespace orvane::snapshot
