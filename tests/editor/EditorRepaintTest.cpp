#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
// A window around the editor that notes every area the editor asks to have repainted.
class RecordingWindow : public juce::Component
{
public:
    explicit RecordingWindow (juce::Component& content)
    {
        setCachedComponentImage (new Recorder (*this));
        setSize (560, 900);
        addAndMakeVisible (content);
        setVisible (true);
    }

    juce::RectangleList<int> dirty;

private:
    struct Recorder : juce::CachedComponentImage
    {
        explicit Recorder (RecordingWindow& w) : window (w) {}
        void paint (juce::Graphics& g) override { window.paintEntireComponent (g, false); }
        bool invalidateAll() override { window.dirty.add (window.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { window.dirty.add (area); return true; }
        void releaseResources() override {}
        RecordingWindow& window;
    };
};
} // namespace

TEST_F (EditorTest, ASteadyTickRepaintsNothing)
{
    OrvaneAudioProcessorEditor editor (processor);
    RecordingWindow window (editor);
    tick (editor, 5);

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
