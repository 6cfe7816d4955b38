/*
 * Checks the editor's geometry at two levels: the pure computeLayout function, given a width, two
 * slide positions and a spectrogram flag, and then the real editor built on the fixture's
 * processor. The first tests fix the panel rectangles and total height. The later ones look up
 * children by component ID and compare their bounds, read-out properties, fonts and stacking. The
 * child positions are those of the default state, display open and drawer closed, so a change to a
 * panel's height in computeLayout moves expectations in both groups.
 */
#include "EditorTestSupport.h"
#include "editor/EditorLayout.h"

using namespace editortest;

// The panels are stacked from the top with a margin of 5 and gaps of 4, except that the drawer
// joins its tab directly. With f as the display's height, the total is f + 425 + drawer: open and
// closed gives 176 + 425 + 0 = 601.
TEST (EditorLayout, AreasForEachStateOfTheSlidingSections)
{
    struct Case
    {
        const char* what;
        // The two positions run in opposite senses: eqAnim 1 means the display is collapsed, while
        // drawerAnim 1 means the drawer is fully open.
        float eqAnim, drawerAnim;
        bool spectrogramOff;
        int eqHeight, drawerHeight, totalHeight;
    };

    // Collapsing leaves the 16 units of the tab, so the slide covers 160 units with the
    // spectrogram and 78 without it. Halfway gives 176 - 80 = 96 and a drawer of 100, hence 96 +
    // 100 + 425 = 621.
    for (const auto& c : { Case { "display open, drawer closed", 0.0f, 0.0f, false, 176, 0, 601 },
                           Case { "display collapsed, drawer closed", 1.0f, 0.0f, false, 16, 0, 441 },
                           Case { "display open, drawer open", 0.0f, 1.0f, false, 176, 200, 801 },
                           Case { "display collapsed, drawer open", 1.0f, 1.0f, false, 16, 200, 641 },
                           Case { "no spectrogram", 0.0f, 0.0f, true, 94, 0, 519 },
                           Case { "no spectrogram, collapsed", 1.0f, 0.0f, true, 16, 0, 441 },
                           Case { "halfway", 0.5f, 0.5f, false, 96, 100, 621 } })
    {
        SCOPED_TRACE (c.what);
        const auto l = orvane::computeLayout (560, c.eqAnim, c.drawerAnim, c.spectrogramOff);
        // Everything below the display shifts with its height, so the later tops are written as
        // offsets from f; the header and the display's own top stay fixed.
        const int f = c.eqHeight;

        EXPECT_EQ (l.headerArea, juce::Rectangle<int> (5, 5, 550, 153));
        EXPECT_EQ (l.eqArea, juce::Rectangle<int> (5, 162, 550, f));
        EXPECT_EQ (l.controlsArea, juce::Rectangle<int> (5, f + 166, 550, 234));
        EXPECT_EQ (l.matrixTabArea, juce::Rectangle<int> (5, f + 404, 550, 16));
        EXPECT_EQ (l.drawerArea, juce::Rectangle<int> (5, f + 420, 550, c.drawerHeight));
        EXPECT_EQ (l.totalHeight, c.totalHeight);
    }
}

TEST (EditorLayout, RoundsTheSlideToWholeUnits)
{
    // 176 - 160 x 0.2 = 144; 200 x 0.3 = 60; a third of 160 is 53.33
    EXPECT_EQ (orvane::computeLayout (560, 0.2f, 0.3f, false).totalHeight, 144 + 60 + 425);
    // 176 - 53.33 is 122.67, which must round to 123; cutting off the fraction would give 122.
    EXPECT_EQ (orvane::computeLayout (560, 1.0f / 3.0f, 0.0f, false).eqArea.getHeight(), 123);
    // The panel width follows the editor's width less 5 on each side: 400 - 10 = 390.
    EXPECT_EQ (orvane::computeLayout (400, 0.0f, 0.0f, false).headerArea.getWidth(), 390);
}

TEST_F (EditorTest, ChildrenSitOnTheCanvasAroundTheControlsGrid)
{
    OrvaneAudioProcessorEditor editor (processor);
    // The table below holds absolute positions for this size only, so another starting size ends
    // the test here instead of failing in every row.
    ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 560, 601));

    // header origin hx = 10, hy = 5; controls area (5, 342, 550, 234): columns 79, 212, 345, 478,
    // rowA = 402, rowB = 523, midY = 470, cx = 280
    struct Case
    {
        const char* id;
        juce::Rectangle<int> bounds;
    };

    // Grid children are written as column or row minus an offset, to show which grid point they
    // belong to. Two pairs share their bounds exactly: shiftKnob with shiftRatioKnob, and
    // lfoRateKnob with lfoRatioKnob. The matrixPanel keeps its full height of 200 from y = 596
    // even though the closed editor ends at 601, so most of it lies outside the visible area.
    for (const auto& c : { Case { "notchSlider", { 10, 23, 540, 140 } },
                           Case { "centerKnob", { 212, 12, 136, 102 } },
                           Case { "centerLabel", { 225, 95, 110, 17 } },
                           Case { "spreadKnob", { 83, 40, 132, 80 } },
                           Case { "formulaEncoder", { 345, 40, 80, 80 } },
                           Case { "formulaDisplay", { 425, 59, 52, 42 } },
                           Case { "glideOnsetKnob", { 57, 6, 53, 53 } },
                           Case { "glideOffsetKnob", { 451, 6, 53, 53 } },
                           Case { "gearButton", { 495, 15, 60, 133 } },
                           Case { "chainChips", { 15, 15, 34, 110 } },
                           Case { "eqTab", { 5, 162, 550, 16 } },
                           Case { "eqDisplay", { 7, 180, 546, 156 } },
                           Case { "shiftModeSwitch", { 79 - 23, 402 - 41, 46, 78 } },
                           Case { "shiftKnob", { 212 - 82, 402 - 45, 140, 76 } },
                           Case { "shiftRatioKnob", { 212 - 82, 402 - 45, 140, 76 } },
                           Case { "delayKnob", { 345 - 58, 402 - 45, 140, 76 } },
                           Case { "lfoShapeSwitch", { 478 - 23, 402 - 41, 46, 78 } },
                           Case { "shiftLabel", { 212 - 82, 402 - 37, 64, 17 } },
                           Case { "delayLabel", { 345 + 18, 402 - 37, 76, 17 } },
                           Case { "shiftFeedbackKnob", { 79 - 38, 523 - 56, 76, 102 } },
                           Case { "globalFeedbackKnob", { 478 - 38, 523 - 56, 76, 102 } },
                           Case { "feedbackLabel", { 79 - 55, 523 - 69, 110, 17 } },
                           Case { "matrixFeedbackLabel", { 478 - 55, 523 - 69, 110, 17 } },
                           Case { "shiftMultKnob", { 212 - 82, 523 - 35, 140, 76 } },
                           Case { "lfoRateKnob", { 345 - 58, 523 - 35, 140, 76 } },
                           Case { "lfoRatioKnob", { 345 - 58, 523 - 35, 140, 76 } },
                           Case { "lrLabel", { 212 - 82, 523 + 16, 64, 17 } },
                           Case { "lfoLabel", { 345 + 18, 523 + 16, 64, 17 } },
                           Case { "shiftWidthKnob", { 280 - 138, 470 - 42, 128, 64 } },
                           Case { "delayStereoKnob", { 280 + 10, 470 - 42, 128, 64 } },
                           Case { "stereoLabel", { 280 - 77, 470 - 32, 64, 17 } },
                           Case { "delayStereoLabel", { 280 + 13, 470 - 32, 64, 17 } },
                           Case { "clipLed", { 280 - 17, 470 - 27, 34, 34 } },
                           Case { "matrixTab", { 5, 580, 550, 16 } },
                           Case { "matrixPanel", { 5, 596, 550, 200 } },
                           Case { "sizeGrip", { 544, 585, 16, 16 } } })
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (child (editor, c.id).getBounds(), c.bounds);
    }

    // The grip covers x 544 to 560 and y 585 to 601, overlapping the right end of matrixTab, so it
    // has to be the frontmost child to be seen and grabbed there.
    EXPECT_EQ (editor.getChildren().getLast(), &child (editor, "sizeGrip"));
}

TEST_F (EditorTest, ReadoutPropertiesAndLabelsFollowTheirKnobs)
{
    OrvaneAudioProcessorEditor editor (processor);

    // The horizontal offsets mirror each other because the two knobs sit on either side of the
    // centre line.
    for (const auto& [id, dx] : { std::pair<const char*, int> { "shiftWidthKnob", -3 }, { "delayStereoKnob", 3 } })
    {
        SCOPED_TRACE (id);
        const auto& props = child (editor, id).getProperties();
        // A missing property converts to 0, so it fails this comparison rather than passing
        // unnoticed.
        EXPECT_EQ (static_cast<int> (props["readoutDY"]), 8);
        EXPECT_EQ (static_cast<int> (props["readoutFontSize"]), 18);
        EXPECT_EQ (static_cast<int> (props["readoutDX"]), dx);
    }

    auto& shift = dynamic_cast<juce::Label&> (child (editor, "shiftLabel"));
    EXPECT_EQ (shift.getJustificationType(), juce::Justification (juce::Justification::centredRight));
    EXPECT_EQ (static_cast<double> (shift.getProperties()["fontSize"]), 12.0);
    EXPECT_FLOAT_EQ (dynamic_cast<juce::Label&> (child (editor, "stereoLabel")).getFont().getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (dynamic_cast<juce::Label&> (child (editor, "feedbackLabel")).getFont().getHeight(), 15.0f);
}

TEST_F (EditorTest, ChildrenAreStackedInTheirDrawingOrder)
{
    OrvaneAudioProcessorEditor editor (processor);
    // JUCE lists children from back to front, so later names paint over earlier ones and get the
    // mouse first. This matters where bounds overlap, as with notchSlider and the header knobs
    // behind it.
    const juce::StringArray order { "eqDisplay", "gearButton", "chainChips", "centerKnob", "spreadKnob", "formulaEncoder",
                                    "centerLabel", "spreadLabel", "formulaLabel", "glideOnsetKnob", "glideOffsetKnob",
                                    "formulaDisplay", "clipLed", "notchSlider", "delayKnob", "shiftKnob", "shiftRatioKnob",
                                    "shiftMultKnob", "shiftWidthKnob", "shiftFeedbackKnob", "globalFeedbackKnob",
                                    "lfoRateKnob", "lfoRatioKnob", "delayStereoKnob", "delayLabel", "shiftLabel",
                                    "lrLabel", "stereoLabel", "feedbackLabel", "lfoLabel", "delayStereoLabel",
                                    "matrixFeedbackLabel", "shiftModeSwitch", "lfoShapeSwitch", "matrixPanel",
                                    "matrixTab", "eqTab", "sizeGrip" };
    juce::StringArray actual;

    for (auto* c : editor.getChildren())
        actual.add (c->getComponentID());

    // Comparing the joined text catches missing, extra and swapped children alike, and prints both
    // full orders on failure.
    EXPECT_EQ (actual.joinIntoString (" "), order.joinIntoString (" "));

    // whatever is added later, a re-layout puts the grip back on top
    juce::Component later;
    // The new child goes in at the front, above the grip. Being declared after the editor, it is
    // destroyed first and takes itself out of its parent.
    editor.addAndMakeVisible (later);
    ASSERT_TRUE (ctrlKey (editor, '=', '+'));
    EXPECT_EQ (editor.getChildren().getLast(), &child (editor, "sizeGrip"));
}
