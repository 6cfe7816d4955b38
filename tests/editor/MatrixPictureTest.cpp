#include "editor/MatrixTestSupport.h"
#include "editor/SnapshotSupport.h"

using namespace orvane;
using namespace orvane::choices;
using namespace matrixtest;
using param::slotAmt, param::slotDst, param::slotLfo, param::slotSync;

namespace
{
// A stand-in for the editor round the drawer: room above the panel for an open list.
struct Stage : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (palette().T0); }
};

constexpr int stageHeight = 760;
constexpr int panelTop = stageHeight - panelHeight;
} // namespace

class MatrixPicture : public MatrixFixture, public ::testing::WithParamInterface<float>
{
protected:
    MatrixPicture()
    {
        stage.setOpaque (true);
        stage.setLookAndFeel (&lookAndFeel);
        stage.setSize (panelWidth, stageHeight);
    }

    ~MatrixPicture() override
    {
        panel.reset();
        stage.setLookAndFeel (nullptr);
    }

    void showPanel()
    {
        makePanel();
        panel->setLookAndFeel (nullptr);   // inherits the stage's, as in the editor
        stage.addAndMakeVisible (*panel);
        panel->setTopLeftPosition (0, panelTop);
        flushMessages();
    }

    // A point of a row's control, in the stage's coordinates.
    juce::Point<int> inStage (juce::Component& c, juce::Point<int> p) { return stage.getLocalPoint (&c, p); }

    juce::Image picture (const char* name)
    {
        const auto image = snapshot::of (stage, scale);
        snapshot::keep (image, juce::String ("matrix-") + name + "-" + juce::String (scale, 0) + "x");
        return image;
    }

    juce::Colour at (const juce::Image& image, juce::Point<int> p) { return snapshot::pixel (image, p.x, p.y, scale); }

    int countIn (const juce::Image& image, juce::Component& c, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
    {
        return look::countNear (image, stage.getLocalArea (&c, area).toFloat(), scale, colour, tolerance);
    }

    const float scale = GetParam();
    Stage stage;
};

// Three rows in three modes: an LFO on Spread, the filter, a clipper on dry feedback.
TEST_P (MatrixPicture, ThreeRows)
{
    activate ({ 0, 1, 2 });
    setSlot (0, slotLfo, shapeSine);
    setSlot (0, slotAmt, 60.0f);
    setSlot (1, slotDst, dstLpHp);
    setSlot (2, slotDst, dstDryFb);
    setSlot (2, slotLfo, shapeTube);
    setSlot (2, slotAmt, -30.0f);
    showPanel();
    const auto image = picture ("3rows");
    const auto& p = palette();

    // the panel: its fill, its outline, the title in the accent, the labels
    EXPECT_TRUE (snapshot::near (at (image, { 4, panelTop + 120 }), p.T1));
    EXPECT_TRUE (snapshot::near (at (image, { 0, panelTop + 120 }), p.T2, 12));
    EXPECT_GT (countIn (image, *panel, panel->getTitleArea(), p.T5), 40);
    EXPECT_GT (countIn (image, *panel, { 79, 3, 46, 24 }, p.T4), 10);
    EXPECT_GT (countIn (image, *panel, { panelWidth - 111, 3, 46, 24 }, p.T4), 8);

    // below the three rows the list is empty panel
    EXPECT_TRUE (snapshot::near (at (image, inStage (panel->getRowsContainer(), { 200, 120 })), p.T1));

    // row 1: the amount bar glows right of its centre, the shape box is plain
    auto& amount = panel->row (0).getAmountSlider();
    EXPECT_GT (countIn (image, amount, { 60, 8, 30, 10 }, p.T5, 60), 20);
    EXPECT_EQ (countIn (image, amount, { 10, 8, 30, 10 }, p.T5, 40), 0);

    // row 3: the clipper's shape box wears the clipper tint
    auto& shapeBox = panel->row (2).getLfoBox();
    EXPECT_TRUE (snapshot::near (at (image, inStage (shapeBox, { 8, 4 })), p.T1L.interpolatedWith (MatrixRow::clipperTint(), 0.3f), 10));

    // the grip's dots
    auto& grip = panel->row (0).getGrip();
    EXPECT_FALSE (snapshot::near (at (image, inStage (grip, { 4, 12 })), p.T1, 10));
}

// All twenty rows: the list scrolls, with its bar at the right.
TEST_P (MatrixPicture, TwentyRowsScrolled)
{
    for (int s = 0; s < 20; ++s)
        activate ({ s }, s % 4 == 0 ? dstPhaserLR : s % 4 == 1 ? dstCenter : s % 4 == 2 ? dstShifterFb : dstDelay);

    for (int s = 0; s < 20; s += 3)
        setSlot (s, slotSync, 1.0f);

    showPanel();
    mouse::wheel (panel->row (0).getAmountSlider(), { 50.0f, 13.0f }, -0.5f);
    flushMessages();
    ASSERT_EQ (panel->getViewport().getViewPositionY(), 72);
    const auto image = picture ("20rows");
    const auto& p = palette();

    // the scroll bar's thumb stands out from the panel beside the rows
    auto& view = panel->getViewport();
    const auto bar = juce::Rectangle<int> (view.getWidth() - 8, 0, 8, view.getHeight());
    EXPECT_LT (countIn (image, view, bar, p.T1, 3), juce::roundToInt ((float) (bar.getWidth() * bar.getHeight()) * scale * scale));

    // the third row shows at the top of the list
    EXPECT_EQ (panel->row (2).getY() - view.getViewPositionY(), 0);
}

// The destination list open above its row, as a plain child of the stage.
TEST_P (MatrixPicture, OpenDestinationList)
{
    activate ({ 0, 1 });
    setSlot (1, slotDst, dstDryFb);
    setSlot (1, slotLfo, shapeHardClip);
    showPanel();
    auto& box = panel->row (1).getDestinationBox();
    auto& chooser = box.showChooserIn (stage);
    mouse::move (chooser, chooser.row (2).getBounds().getCentre().toFloat());
    const auto image = picture ("destinations");
    const auto& p = palette();

    const auto list = chooser.listBounds();
    EXPECT_EQ (list.getBottom(), stage.getLocalArea (&box, box.getLocalBounds()).getY());
    EXPECT_TRUE (snapshot::near (at (image, list.getTopLeft().translated (list.getWidth() - 3, 3)), p.T1L, 6));

    // a disabled row's text is dimmer than an enabled one's
    const auto brightest = [&] (int i)
    {
        return look::countNear (image, chooser.row (i).getBounds().toFloat(), scale, p.T4, 30);
    };
    EXPECT_GT (brightest (15), 0);   // +PHASER FB, a feedback destination, enabled
    EXPECT_EQ (brightest (0), 0);    // PHASER L/R, not offered with a clipper
    chooser.finish (0);
}

INSTANTIATE_TEST_SUITE_P (Scales, MatrixPicture, ::testing::Values (1.0f, 2.0f));
