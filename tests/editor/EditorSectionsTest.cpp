/*
 * Checks the parts of the editor that open, close or follow the mouse: the matrix drawer, the
 * equaliser display, the spectrogram area, the standalone window and the hints. A click on a tab
 * writes the new state into the processor's parameter tree at once, while the editor's height
 * moves towards its target in timerCallback(), which the tests drive through tick(). Hints need
 * real time as well as ticks: the tracker notes what is under the mouse, and a later tick decides
 * whether the display shows the text.
 */
#include "EditorTestSupport.h"
#include "editor/HintTracker.h"
#include "editor/SizeGrip.h"
#include "look/ComponentProperties.h"
#include "look/Palette.h"

using namespace editortest;

namespace
{
// Properties of the parameter tree, not parameters; they hold the open state that a new editor
// starts from.
const juce::Identifier drawerOpenId { "uiDrawerOpen" };
const juce::Identifier eqCollapsedId { "uiEqCollapsed" };

void clickTab (OrvaneAudioProcessorEditor& editor, const char* id)
{
    auto& tab = child (editor, id);
    click (tab, tab.getLocalBounds().getCentre().toFloat());
}

// Long enough for any slide to land (63 ticks from end to end).
void ticksUntilSettled (OrvaneAudioProcessorEditor& editor) { tick (editor, 100); }
} // namespace

TEST_F (EditorTest, SectionsOpenAsTheProjectLeftThemWithoutASlide)
{
    struct Case
    {
        bool drawerOpen, eqCollapsed;
        int height;
    };

    // With the display shown and the drawer closed the height is 601. The drawer adds 200 and a
    // collapsed display takes away 160, so both together give 601 + 200 - 160 = 641.
    for (const auto& c : { Case { false, false, 601 }, Case { true, false, 801 }, Case { false, true, 441 }, Case { true, true, 641 } })
    {
        SCOPED_TRACE (juce::String ("drawer ") + (c.drawerOpen ? "open" : "closed") + (c.eqCollapsed ? ", eq collapsed" : ""));
        processor.parameters.state.setProperty (drawerOpenId, c.drawerOpen, nullptr);
        processor.parameters.state.setProperty (eqCollapsedId, c.eqCollapsed, nullptr);

        OrvaneAudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_EQ (child (editor, "matrixPanel").isVisible(), c.drawerOpen);
        EXPECT_EQ (child (editor, "eqDisplay").isVisible(), ! c.eqCollapsed);
        EXPECT_EQ (dynamic_cast<orvane::CollapseTab&> (child (editor, "matrixTab")).isExpanded(), c.drawerOpen);
        EXPECT_EQ (dynamic_cast<orvane::CollapseTab&> (child (editor, "eqTab")).isExpanded(), ! c.eqCollapsed);
        // The tab is 21 units above the bottom edge, or above the drawer's 200 when that is open:
        // 801 - 21 - 200 = 580, the same place as with the drawer closed.
        EXPECT_EQ (child (editor, "matrixTab").getY(), c.height - 21 - (c.drawerOpen ? 200 : 0));

        // A tick that changed the height would mean the editor had opened in another state and was
        // sliding to this one.
        tick (editor);
        EXPECT_EQ (editor.getHeight(), c.height);
    }
}

TEST_F (EditorTest, CollapsingTheDisplayHidesItAtOnceAndSlidesTheAreasUp)
{
    OrvaneAudioProcessorEditor editor (processor);
    auto& display = child (editor, "eqDisplay");
    // Read before the click, as the reference for how far the controls below the display travel.
    const auto controlsTop = child (editor, "shiftModeSwitch").getY();

    clickTab (editor, "eqTab");
    EXPECT_FALSE (display.isVisible());
    EXPECT_TRUE (static_cast<bool> (processor.parameters.state[eqCollapsedId]));
    EXPECT_EQ (editor.getHeight(), 601);   // the slide is the timer's

    tick (editor);
    // 8.5 % of 160 is 13.6, and 601 - 13.6 = 587.4 is laid out as 587.
    EXPECT_EQ (editor.getHeight(), 587);   // 8.5 % of the 160 units
    tick (editor, 39);
    // After 40 ticks about 2.9 % of the way is left (0.915 to the 40th), some 4.6 units.
    EXPECT_LE (editor.getHeight(), 441 + 6);   // most of the way after about 40 ticks

    ticksUntilSettled (editor);
    EXPECT_EQ (editor.getHeight(), 441);
    EXPECT_EQ (child (editor, "shiftModeSwitch").getY(), controlsTop - 160);
    EXPECT_EQ (display.getHeight(), 156);   // it keeps its size under the areas that slid over it
}

TEST_F (EditorTest, ExpandingTheDisplayShowsItOnlyOnceTheAreaIsFullyOpen)
{
    processor.parameters.state.setProperty (eqCollapsedId, true, nullptr);
    OrvaneAudioProcessorEditor editor (processor);
    auto& display = child (editor, "eqDisplay");

    clickTab (editor, "eqTab");
    EXPECT_FALSE (static_cast<bool> (processor.parameters.state[eqCollapsedId]));

    int ticks = 0;

    // The bound of 200 ends the loop if the slide doesn't arrive. On the tick that reaches 601 the
    // display must still be hidden.
    while (editor.getHeight() < 601 && ticks < 200)
    {
        tick (editor);
        ++ticks;
        EXPECT_FALSE (display.isVisible()) << "after " << ticks << " ticks";
    }

    // 8.5 % of the rest per tick lands within 0.004 after 63 ticks
    EXPECT_EQ (ticks, 63);
    // The display appears on the tick after the landing.
    tick (editor);
    EXPECT_TRUE (display.isVisible());
}

TEST_F (EditorTest, TheDrawerShowsItsPanelAtOnceAndHidesItOnlyWhenClosed)
{
    OrvaneAudioProcessorEditor editor (processor);
    auto& panel = child (editor, "matrixPanel");

    clickTab (editor, "matrixTab");
    // The drawer's order is the reverse of the display's: its panel is there from the first
    // moment, so the slide uncovers it.
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (static_cast<bool> (processor.parameters.state[drawerOpenId]));
    ticksUntilSettled (editor);
    EXPECT_EQ (editor.getHeight(), 801);

    clickTab (editor, "matrixTab");
    EXPECT_FALSE (static_cast<bool> (processor.parameters.state[drawerOpenId]));
    // Ten ticks into closing, about 41 % of the way is left, so the panel must still be there to
    // be covered.
    tick (editor, 10);
    EXPECT_TRUE (panel.isVisible());
    ticksUntilSettled (editor);
    tick (editor);
    EXPECT_EQ (editor.getHeight(), 601);
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (EditorTest, TheSpectrogramSwitchResizesTheEditorAtOnce)
{
    processor.presetManager.setIntSetting (orvane::settingKeys::spectroBands, 0);

    {
        OrvaneAudioProcessorEditor editor (processor);
        // Without the spectrogram the display shrinks from 156 to 74, and the editor by the same
        // 82, from 601 to 519.
        EXPECT_EQ (editor.getHeight(), 519);
        EXPECT_EQ (child (editor, "eqDisplay").getHeight(), 74);
    }

    processor.presetManager.setIntSetting (orvane::settingKeys::spectroBands, 4096);
    OrvaneAudioProcessorEditor editor (processor);
    auto& display = dynamic_cast<EQDisplay&> (child (editor, "eqDisplay"));

    display.setSpectrumBands (0);
    // No tick comes between the call and the check: this change of height does not slide.
    EXPECT_EQ (editor.getHeight(), 519);
    // The tab keeps its 21 units from the bottom: 519 - 21 = 498.
    EXPECT_EQ (child (editor, "matrixTab").getY(), 94 + 404);

    display.setSpectrumBands (1024);
    EXPECT_EQ (editor.getHeight(), 601);
}

TEST_F (EditorTest, TheStandaloneWindowTakesTheTitleAndBackground)
{
    processor.uiTheme = 5;
    OrvaneAudioProcessorEditor editor (processor);
    juce::DocumentWindow window ("Orvane", juce::Colours::white, juce::DocumentWindow::allButtons, false);

    // The window doesn't own the editor, a local object here. Being put into the window is what
    // makes the editor set the title and the background colour.
    window.setContentNonOwned (&editor, true);
    EXPECT_EQ (window.getName(), "Orvane - BETA");
    EXPECT_EQ (window.getBackgroundColour(), juce::Colour (orvane::themeTable()[5].colours[0]));
    // Detaches the editor without deleting it.
    window.clearContentComponent();
}

TEST_F (EditorTest, HintsFollowTheHoveredControlAfterTheirDelay)
{
    processor.presetManager.setIntSetting (orvane::settingKeys::showHints, 1);
    OrvaneAudioProcessorEditor editor (processor);
    auto& display = dynamic_cast<EQDisplay&> (child (editor, "eqDisplay"));
    auto& grip = child (editor, "sizeGrip");
    const auto gripHint = orvane::props::text (grip, orvane::props::hint);
    ASSERT_TRUE (gripHint.startsWith ("Drag to resize"));

    // the editor's tracker hears every child through the editor; a second one on the same
    // editor is fed the synthetic events here
    OrvaneAudioProcessorEditor::HintTracker tracker (editor);
    tracker.mouseEnter (mouseAt (grip, { 8.0f, 8.0f }));
    tick (editor);
    EXPECT_FALSE (display.hintVisible);
    // The delay runs on the clock, not in ticks. 220 ms is longer than a control's delay but, as
    // checked below, shorter than the background's.
    juce::Thread::sleep (220);
    tick (editor);
    EXPECT_TRUE (display.hintVisible);
    EXPECT_EQ (display.hintText, gripHint);
    EXPECT_FALSE (display.hintIsBackground);

    // the bare background waits longer
    tracker.mouseMove (mouseAt (editor, { 2.0f, 2.0f }));
    juce::Thread::sleep (220);
    tick (editor);
    EXPECT_FALSE (display.hintVisible);
    // The tracker already counts the background as the hint's source, although its text is not due
    // yet.
    EXPECT_TRUE (display.hintIsBackground);
    EXPECT_EQ (display.hintText, gripHint);   // kept so the display can fade it out

    // a hinted component deleted under the mouse ends its hint
    {
        // Destroyed at the end of this block while the tracker still has it as the hovered
        // component; the next tick must cope with that and show nothing.
        juce::Component hinted;
        hinted.getProperties().set (orvane::props::hint, "RMB: something");
        editor.addAndMakeVisible (hinted);
        hinted.setBounds (0, 0, 10, 10);
        tracker.mouseEnter (mouseAt (hinted, { 1.0f, 1.0f }));
    }

    juce::Thread::sleep (220);
    tick (editor);
    EXPECT_FALSE (display.hintVisible);
}

TEST_F (EditorTest, PerformingTheHintedGestureAcknowledgesTheHint)
{
    processor.presetManager.setIntSetting (orvane::settingKeys::showHints, 1);
    OrvaneAudioProcessorEditor editor (processor);
    auto& display = dynamic_cast<EQDisplay&> (child (editor, "eqDisplay"));
    auto& grip = child (editor, "sizeGrip");

    OrvaneAudioProcessorEditor::HintTracker tracker (editor);

    tracker.mouseEnter (mouseAt (grip, { 8.0f, 8.0f }));
    tracker.mouseDown (mouseAt (grip, { 8.0f, 8.0f }, leftButton));
    // The press was the right one, but a hint that nobody has seen can't be acknowledged.
    EXPECT_EQ (display.hintAck, 0.0f);   // not yet shown

    // Set by hand in place of the display's own fading; with it the same left press counts.
    display.hintAlpha = 1.0f;   // the display has faded the hint in
    tracker.mouseDown (mouseAt (grip, { 8.0f, 8.0f }, rightButton));
    EXPECT_EQ (display.hintAck, 0.0f);   // the grip's hint names a drag
    tracker.mouseDown (mouseAt (grip, { 8.0f, 8.0f }, leftButton));
    EXPECT_EQ (display.hintAck, 1.0f);

    // the bare background's hint names a right press, which a left press is not
    display.hintAck = 0.0f;
    tracker.mouseMove (mouseAt (editor, { 2.0f, 2.0f }));
    tracker.mouseDown (mouseAt (editor, { 2.0f, 2.0f }, leftButton));
    EXPECT_EQ (display.hintAck, 0.0f);
    tracker.mouseDown (mouseAt (editor, { 2.0f, 2.0f }, rightButton));
    EXPECT_EQ (display.hintAck, 1.0f);
}
