/*
 * Checks how the editor's scale, a percentage, is changed, limited, stored and handed to the host.
 * Ctrl keys, the size grip, a restored project and the host's own factor all act on it;
 * getScalePct() gives the percentage, while scaleOf() reads the resulting transform, host factor
 * included. A user's choice goes to two places, the processor's uiScalePct and the saved setting,
 * and -1 stands for no choice in both. The last tests put the editor under a host that insists on
 * another size and question its constrainer directly.
 */
#include "EditorTestSupport.h"
#include "editor/SizeGrip.h"
#include "../plugin/StateTestSupport.h"

using namespace editortest;

namespace
{
// The fallback of -1 tells a test that the key was not written, as the fixture removes it before
// each test.
int savedScale (OrvaneAudioProcessor& p) { return p.presetManager.intSetting (orvane::settingKeys::uiScalePct, -1); }

// Returns the percentage after each press, so a test can compare a whole run, including the
// presses that stay at a limit. Those must still return true: the key counts as taken even when
// the scale can't move.
std::vector<int> pressRepeatedly (OrvaneAudioProcessorEditor& editor, int keyCode, juce::juce_wchar text, int times)
{
    std::vector<int> steps;

    for (int i = 0; i < times; ++i)
    {
        EXPECT_TRUE (ctrlKey (editor, keyCode, text));
        steps.push_back (editor.getScalePct());
    }

    return steps;
}
} // namespace

TEST_F (EditorTest, CtrlPlusAndMinusStepByTenPercentBetweenTheFloorAndTwiceTheSize)
{
    OrvaneAudioProcessorEditor editor (processor);

    // A step multiplies the rounded percentage by 1.1 and rounds again: 121 gives 133.1, so 133,
    // and 146 gives 160.6, so 161. From 195 the result would be 214.5, which is cut to 200.
    EXPECT_EQ (pressRepeatedly (editor, '=', '+', 9), (std::vector<int> { 110, 121, 133, 146, 161, 177, 195, 200, 200 }));
    EXPECT_DOUBLE_EQ (scaleOf (editor), 2.0);
    EXPECT_TRUE (ctrlKey (editor, '0', '0'));
    EXPECT_EQ (editor.getScalePct(), 100);
    // Downwards the percentage is divided by 1.1: 100 gives 90.9, so 91, where a tenth less would
    // give 90. From 68 the next result would be 61.8, below the floor, so the last press changes
    // nothing.
    EXPECT_EQ (pressRepeatedly (editor, '-', '-', 5), (std::vector<int> { 91, 83, 75, 68, 68 }));
    EXPECT_NEAR (scaleOf (editor), 0.68, 1e-6);

    // each step is the user's choice: kept by the instance and as the default for new ones
    EXPECT_EQ (processor.uiScalePct, 68);
    EXPECT_EQ (savedScale (processor), 68);
}

TEST_F (EditorTest, EveryScaleKeySpellingCountsAndNothingElseIsTaken)
{
    OrvaneAudioProcessorEditor editor (processor);

    struct Case
    {
        const char* what;
        int keyCode;
        juce::juce_wchar text;
        int expected;
    };

    // The number pad keys carry no text and have to be known by their key code. Ctrl+0 before each
    // case makes 100 the starting point; the pad zero case ends where it began, so there the
    // returned true shows that the key was taken.
    for (const auto& c : { Case { "plus", '+', '+', 110 }, Case { "equals", '=', '=', 110 },
                           Case { "pad plus", juce::KeyPress::numberPadAdd, 0, 110 }, Case { "minus", '-', '-', 91 },
                           Case { "underscore", '-', '_', 91 }, Case { "pad minus", juce::KeyPress::numberPadSubtract, 0, 91 },
                           Case { "pad zero", juce::KeyPress::numberPad0, 0, 100 } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (ctrlKey (editor, '0', '0'));
        EXPECT_TRUE (ctrlKey (editor, c.keyCode, c.text));
        EXPECT_EQ (editor.getScalePct(), c.expected);
    }

    ASSERT_TRUE (ctrlKey (editor, '0', '0'));
    // Without Ctrl the same key must be refused, as must Ctrl with another letter; returning false
    // leaves the key for other handlers.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('=', {}, '+')));
    EXPECT_FALSE (ctrlKey (editor, 'a', 'a'));
    EXPECT_EQ (editor.getScalePct(), 100);
}

TEST_F (EditorTest, AHostScaleOfTwoLowersTheFloorToFiftyPercent)
{
    OrvaneAudioProcessorEditor editor (processor);
    editor.setScaleFactor (2.0f);

    EXPECT_EQ (editor.minScalePct(), 50);
    // The transform is the host's factor times the percentage, 2.0 x 100 %, so the percentage
    // itself stays at 100.
    EXPECT_DOUBLE_EQ (scaleOf (editor), 2.0);
    // The same divisions by 1.1 now run past 68: 62, 56, 51, and then 46.4, which the lower floor
    // lifts to 50.
    EXPECT_EQ (pressRepeatedly (editor, '-', '-', 9), (std::vector<int> { 91, 83, 75, 68, 62, 56, 51, 50, 50 }));
    EXPECT_DOUBLE_EQ (scaleOf (editor), 1.0);   // 50 % of the host's 2.0

    // back at the host's 1.0 the floor rises again and the scale follows it
    editor.setScaleFactor (1.0f);
    // The 50 reached under the host's 2.0 lies below the new floor, so the scale is raised to 68
    // without a key press.
    EXPECT_EQ (editor.minScalePct(), 68);
    EXPECT_EQ (editor.getScalePct(), 68);
    EXPECT_NEAR (scaleOf (editor), 0.68, 1e-6);
}

TEST_F (EditorTest, AGripDragEndingNearFullSizeLandsOnIt)
{
    OrvaneAudioProcessorEditor editor (processor);
    auto& grip = dynamic_cast<OrvaneAudioProcessorEditor::SizeGrip&> (child (editor, "sizeGrip"));
    // Taken in screen coordinates before anything scales, so that every later position is an
    // offset from the same press point.
    const auto start = grip.localPointToGlobal (grip.getLocalBounds().getCentre());

    grip.mouseDown (mouseAtScreen (grip, start, leftButton));

    // half the horizontal movement plus half the vertical one, turned into a width change
    struct Step
    {
        int dx, dy, expected;
    };

    // Offsets count from the press, not from the previous step. 112 across is halved to 56, a
    // tenth of the 560 width, so 110 %; 120 down is halved to 60, about a tenth of the 601 height,
    // so 110 % too. 30 across would give 102.7 % and lands on 100, while 40 gives 103.6 % and
    // stays at 104.
    for (const auto& s : { Step { 40, 0, 104 }, Step { 112, 0, 110 }, Step { 0, 120, 110 }, Step { 30, 0, 100 },
                           Step { -30, 0, 100 }, Step { -40, 0, 96 }, Step { 20, 0, 100 } })
    {
        SCOPED_TRACE (juce::String (s.dx) + ", " + juce::String (s.dy));
        grip.mouseDrag (mouseAtScreen (grip, start + juce::Point<int> (s.dx, s.dy), leftButton));
        EXPECT_EQ (editor.getScalePct(), s.expected);
        EXPECT_NEAR (scaleOf (editor), s.expected / 100.0, 1e-6);
    }

    // nothing is written while the drag lasts
    EXPECT_EQ (savedScale (processor), -1);
    EXPECT_EQ (processor.uiScalePct, -1);

    // The last step above ended at 100, so the drag goes back to 110 % before the release, which
    // is what stores the value in both places.
    grip.mouseDrag (mouseAtScreen (grip, start + juce::Point<int> (112, 0), leftButton));
    grip.mouseUp (mouseAtScreen (grip, start + juce::Point<int> (112, 0), leftButton));
    EXPECT_EQ (processor.uiScalePct, 110);
    EXPECT_EQ (savedScale (processor), 110);

    // a right press is no drag, and a double-click returns to full size
    grip.mouseDown (mouseAtScreen (grip, start, rightButton));
    grip.mouseDrag (mouseAtScreen (grip, start + juce::Point<int> (200, 0), rightButton));
    EXPECT_EQ (editor.getScalePct(), 110);
    // The double-click counts as a user's choice as well, so it replaces the stored 110.
    grip.mouseDoubleClick (mouseAtScreen (grip, start, leftButton));
    EXPECT_EQ (editor.getScalePct(), 100);
    EXPECT_EQ (savedScale (processor), 100);
}

TEST_F (EditorTest, ANewEditorOpensAtTheInstanceScaleElseTheUsersLast)
{
    processor.presetManager.setIntSetting (orvane::settingKeys::uiScalePct, 130);

    {
        // The instance has no scale of its own yet, so the saved setting decides.
        OrvaneAudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getScalePct(), 130);
        EXPECT_NEAR (scaleOf (editor), 1.3, 1e-6);
    }

    // Now both exist, 150 in the instance and 130 in the settings, and the instance's wins.
    processor.uiScalePct = 150;
    OrvaneAudioProcessorEditor editor (processor);
    EXPECT_EQ (editor.getScalePct(), 150);

    // a saved scale below the floor opens at the floor
    processor.uiScalePct = 20;
    EXPECT_EQ (OrvaneAudioProcessorEditor (processor).getScalePct(), 68);
}

TEST_F (EditorTest, AnOpenEditorFollowsARestoredProjectScaleWithinOneTick)
{
    OrvaneAudioProcessor saved;
    saved.uiScalePct = 150;
    const auto blob = statetest::save (saved);

    OrvaneAudioProcessorEditor editor (processor);
    tick (editor);
    EXPECT_EQ (editor.getScalePct(), 100);

    statetest::restore (processor, blob);
    // The restore sets the processor's value at once; the open editor takes it over on its next
    // timer callback.
    ASSERT_EQ (processor.uiScalePct, 150);
    tick (editor);
    EXPECT_EQ (editor.getScalePct(), 150);
    EXPECT_NEAR (scaleOf (editor), 1.5, 1e-6);

    // it follows the project, not the user: the default for new instances is unchanged
    EXPECT_EQ (savedScale (processor), -1);
}

namespace
{
// A host that keeps forcing its own window size onto the editor, through the editor's constrainer.
class InsistingHost : public juce::Component, private juce::ComponentListener
{
public:
    explicit InsistingHost (OrvaneAudioProcessorEditor& e) : editor (e)
    {
        addAndMakeVisible (editor);
        setSize (1000, 1000);
        // Listening starts after the host has set its own size, so relayouts counts from the first
        // insist().
        editor.addComponentListener (this);
    }

    ~InsistingHost() override { editor.removeComponentListener (this); }

    void insist()
    {
        // insist() resizes the editor, which calls componentMovedOrResized() and so insist()
        // again. The flag ends that recursion, and its scoped setter clears it once the outer call
        // returns.
        if (busy)
            return;

        const juce::ScopedValueSetter<bool> guard (busy, true);
        editor.getConstrainer()->setBoundsForComponent (&editor, { 0, 0, 700, 500 }, false, false, false, false);
    }

    int relayouts = 0;   // the editor's one-unit-taller step that makes a host take its size

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (! wasResized)
            return;

        // Counted before insisting again, since insist() changes the height being looked at.
        if (editor.getHeight() == editor.currentLayout().totalHeight + 1)
            ++relayouts;

        insist();
    }

    OrvaneAudioProcessorEditor& editor;
    bool busy = false;
};
} // namespace

TEST_F (EditorTest, AHostForcingItsSizeGetsThreeCorrectionsUntilTheNextUserScaleChange)
{
    OrvaneAudioProcessorEditor editor (processor);
    // Declared after the editor and so destroyed before it, which lets the destructor remove its
    // listener from a living editor.
    InsistingHost host (editor);

    // One push starts the exchange: the editor's corrections come through the message loop, and
    // the host answers each resize by forcing its size again. Without a limit on the corrections
    // the two would go on for as long as the loop runs.
    host.insist();
    pump (200);
    EXPECT_EQ (host.relayouts, 3);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 560, 601));

    // a user's scale change starts a new round: its own re-layout and two forced ones
    host.relayouts = 0;
    ASSERT_TRUE (ctrlKey (editor, '=', '+'));
    pump (200);
    EXPECT_EQ (host.relayouts, 3);
}

TEST_F (EditorTest, TheSizeLockAsksTheHostForTheScaledCanvas)
{
    OrvaneAudioProcessorEditor editor (processor);
    ASSERT_TRUE (ctrlKey (editor, '=', '+'));   // 110 %

    auto* lock = editor.getConstrainer();
    ASSERT_NE (lock, nullptr);
    // Equal minimum and maximum leave the host one possible size.
    EXPECT_EQ (lock->getMinimumWidth(), lock->getMaximumWidth());
    EXPECT_EQ (lock->getMinimumHeight(), lock->getMaximumHeight());

    juce::Rectangle<int> proposed (20, 30, 900, 300);
    // checkBounds() alters the rectangle in place: the size is replaced, the proposed position of
    // 20, 30 is kept. 601 x 1.1 is 661.1, rounded to 661.
    lock->checkBounds (proposed, editor.getBounds(), { 0, 0, 2000, 2000 }, false, false, false, false);
    EXPECT_EQ (proposed, juce::Rectangle<int> (20, 30, 616, 661));   // 560 x 601 at 110 %
}
