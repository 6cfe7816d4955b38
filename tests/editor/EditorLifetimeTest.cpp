// The editor opened, shown, painted and closed again and again, as hosts do, with and without
// audio and automation running on another thread at the same time.
#include "HeadlessWindow.h"
#include "support/AudioThread.h"
#include "support/HeapUsage.h"
#include "MessageQueue.h"
#include "SnapshotSupport.h"

#include "controls/CollapseTab.h"
#include "processor/OrvaneAudioProcessor.h"

#include <array>
#include <atomic>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int cycles = 50;
constexpr int ticksPerCycle = 3;
const juce::Identifier drawerOpenProperty { "uiDrawerOpen" };
constexpr std::array<float, 2> automationSteps { 0.25f, 0.75f };
constexpr int warmUpCycles = 20;   // singletons and caches of laid-out texts; even, so the drawer ends as it began
// Allocation sizes repeat exactly from one cycle to the next; a few hundred bytes allow for a
// container that settles at another capacity, far below what one lost component holds.
constexpr std::ptrdiff_t heapSlackBytes = 512;

// Heap in use with the framework's glyph and image caches emptied: they grow in steps as new
// glyphs are drawn and would hide what the editors themselves keep.
std::ptrdiff_t heapWithoutDrawingCaches()
{
    juce::Typeface::clearTypefaceCache();
    juce::ImageCache::releaseUnusedImages();
    return liveHeapBytes();
}

// An editor's life in a host: made, put in a window, its drawer set sliding by a click on
// its tab, its timer run, painted through the window at two scales and as a snapshot, taken
// out of the window and destroyed in mid-slide. The drawer's state stays with the processor,
// so the next editor opens with the drawer the other way.
void openAndClose (OrvaneAudioProcessor& processor)
{
    const bool drawerWasOpen = processor.parameters.state.getProperty (drawerOpenProperty, false);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (processor.getActiveEditor(), editor.get());

    {
        orvane::HeadlessWindow window (*editor);
        auto* tab = dynamic_cast<orvane::CollapseTab*> (editor->findChildWithID ("matrixTab"));
        ASSERT_TRUE (tab != nullptr && tab->onClick != nullptr);
        tab->onClick();

        for (int t = 0; t < ticksPerCycle; ++t)
        {
            if (auto* timer = dynamic_cast<juce::Timer*> (editor.get()))
                timer->timerCallback();

            deliverPendingMessages();
        }

        for (const float scale : { 1.0f, 2.0f })
        {
            juce::Image image (juce::Image::RGB, juce::roundToInt (scale * static_cast<float> (window.getWidth())),
                               juce::roundToInt (scale * static_cast<float> (window.getHeight())), true);
            window.peer().paintInto (image, scale, window.getLocalBounds());
            EXPECT_TRUE (snapshot::of (*editor, scale).isValid());
        }
    }

    editor.reset();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_NE (static_cast<bool> (processor.parameters.state.getProperty (drawerOpenProperty, false)), drawerWasOpen);
    deliverPendingMessages();
}

void moveEveryParameter (OrvaneAudioProcessor& processor, float normalised)
{
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (normalised);
}

class EditorLifetime : public testing::Test
{
protected:
    void SetUp() override
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Bytes the cycles keep, counted after a few openings that make the process-wide singletons.
    std::ptrdiff_t heapKeptByOpeningAndClosing()
    {
        for (int i = 0; i < warmUpCycles; ++i)
            openAndClose (processor);

        const auto before = heapWithoutDrawingCaches();

        for (int i = 0; i < cycles && ! HasFatalFailure(); ++i)
            openAndClose (processor);

        return heapWithoutDrawingCaches() - before;
    }

    OrvaneAudioProcessor processor;
};
} // namespace

TEST_F (EditorLifetime, OpensAndClosesFiftyTimesAndGivesBackAllItTook)
{
    EXPECT_LE (heapKeptByOpeningAndClosing(), heapSlackBytes);

    // no closed editor is still listening: a dead listener would be called here
    moveEveryParameter (processor, 1.0f);
    processor.parameters.state.setProperty (drawerOpenProperty, true, nullptr);
    deliverPendingMessages();
    moveEveryParameter (processor, 0.0f);
    processor.parameters.state.setProperty (drawerOpenProperty, false, nullptr);
    deliverPendingMessages();
}

TEST_F (EditorLifetime, OpensAndClosesWhileAudioAndAutomationRunOnAnotherThread)
{
    // the audio thread also automates a parameter, stepping between two values only: the
    // framework keeps a bounded cache of laid-out texts, and read-outs that kept showing new
    // numbers would fill it during the measurement
    auto* center = processor.parameters.getParameter ("center");
    const AudioThread audio (processor, blockSize, [center] (int block)
                             { center->setValueNotifyingHost (automationSteps[static_cast<size_t> (block) % automationSteps.size()]); });
    EXPECT_LE (heapKeptByOpeningAndClosing(), heapSlackBytes);
    EXPECT_GT (audio.blocksDone(), cycles);
}
