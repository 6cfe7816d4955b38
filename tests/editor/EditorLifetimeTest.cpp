// The editor opened, shown, painted and closed again and again, as hosts do, with and without
// audio and automation running on another thread at the same time.
#include "HeadlessWindow.h"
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

// Runs blocks of audio through the processor as a host's audio thread does, and automates a
// parameter from there, until told to stop. The automation steps between two values only:
// the framework keeps a bounded cache of laid-out texts, and read-outs that kept showing new
// numbers would fill it during the measurement.
class AudioThread
{
public:
    explicit AudioThread (OrvaneAudioProcessor& p) : processor (p), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    int blocksDone() const { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);
        auto* center = processor.parameters.getParameter ("center");

        while (! stop)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                buffer.setSample (0, i, random.nextFloat() - 0.5f);
                buffer.setSample (1, i, 0.5f * (random.nextFloat() - 0.5f));
            }

            processor.processBlock (buffer, midi);
            center->setValueNotifyingHost (automationSteps[static_cast<size_t> (blocks.load()) % automationSteps.size()]);
            ++blocks;
        }
    }

    OrvaneAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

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
    const AudioThread audio (processor);
    EXPECT_LE (heapKeptByOpeningAndClosing(), heapSlackBytes);
    EXPECT_GT (audio.blocksDone(), cycles);
}
