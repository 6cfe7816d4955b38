#include "EditorTestSupport.h"
#include "editor/RecordingWindow.h"

using namespace editortest;
using repainting::RecordingWindow;

namespace
{
// as tall as the editor grows, so a slide's repaints all land inside it
constexpr int windowWidth = 560, windowHeight = 900;
} // namespace

TEST_F (EditorTest, ASteadyTickRepaintsNothing)
{
    OrvaneAudioProcessorEditor editor (processor);
    RecordingWindow window (editor, windowWidth, windowHeight);
    tick (editor, 60);   // the sections switched off have faded to their dimmed look

    window.dirty.clear();
    tick (editor, 30);
    EXPECT_TRUE (window.dirty.isEmpty()) << window.dirty.getBounds().toString();

    // a slide, by contrast, repaints as it moves, and stops repainting when it lands
    auto& tab = child (editor, "eqTab");
    click (tab, tab.getLocalBounds().getCentre().toFloat());
    tick (editor);
    EXPECT_FALSE (window.dirty.isEmpty());

    tick (editor, 100);
    window.dirty.clear();
    tick (editor, 30);
    EXPECT_TRUE (window.dirty.isEmpty()) << window.dirty.getBounds().toString();
}
