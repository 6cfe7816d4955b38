// Cost of the editor's frames with the framework's software renderer and no native window:
// the processor and its editor built in process, audio processed between frames (left and
// right differ) with the LFO sweeping the delay, so that the display, the meters and the
// live marks move as they do in a host. Reported in milliseconds per frame.
//
// The editor sits in the snapshot tool's headless window, whose peer has no native window
// behind it: the framework treats the editor as showing and hands that peer every region to
// repaint, as it would a window's. A frame is one 16 ms step of the timers in the editor's
// tree (the editor's own on every step, slower ones such as the display's when their period
// has passed) followed by painting what the peer was asked to repaint, clipped to that
// region, into a window-sized image at the case's scale. A full repaint is a snapshot of the
// whole editor.
#include "HeadlessWindow.h"
#include "controls/CollapseTab.h"
#include "processor/OrvaneAudioProcessor.h"
#include "support/TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int frameMs = 16;
constexpr int samplesPerFrame = static_cast<int> (sampleRate) * frameMs / 1000;
constexpr int channelCount = 2;
constexpr float lfoRateHz = 1.5f;
constexpr float sweptDelayMs = 8.0f;
constexpr int warmUpFrames = 120;   // the display's history and the meters fill up first
constexpr int slideHeadroom = 400;  // room below the editor for sections that slide open
constexpr int framesAtRestBeforeClick = 2;

// The framework's GUI machinery and a home folder of its own (so that the user's settings play
// no part), made the first time an editor case runs: the engine cases never pay for them.
struct EditorFramework
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI framework;
};

std::unique_ptr<EditorFramework>& editorFramework()
{
    static std::unique_ptr<EditorFramework> instance;
    return instance;
}

void initialiseOnce()
{
    if (editorFramework() == nullptr)
        editorFramework() = std::make_unique<EditorFramework>();
}

// Every running timer among the editor and its children, fired when its period has passed on
// a clock that advances one frame a step, as the framework's timer thread would.
class TimerClock
{
public:
    void step (juce::Component& root)
    {
        due.clear();
        std::map<juce::Timer*, int> stillRunning;
        collect (root, stillRunning);
        elapsedMs = std::move (stillRunning);

        for (auto* t : due)
            t->timerCallback();
    }

private:
    void collect (juce::Component& c, std::map<juce::Timer*, int>& running)
    {
        if (auto* t = dynamic_cast<juce::Timer*> (&c); t != nullptr && t->isTimerRunning())
        {
            auto waited = elapsedMs[t] + frameMs;

            if (waited >= t->getTimerInterval())
            {
                due.push_back (t);
                waited = 0;
            }

            running[t] = waited;
        }

        for (auto* child : c.getChildren())
            collect (*child, running);
    }

    std::map<juce::Timer*, int> elapsedMs;
    std::vector<juce::Timer*> due;
};

struct EditorRig
{
    EditorRig()
    {
        initialiseOnce();
        processor = std::make_unique<OrvaneAudioProcessor>();
        processor->uiTheme = 0;
        processor->uiSpectro = 0;
        processor->uiSpectroSwap = 0;
        processor->uiScalePct = 100;
        set ("lfoSpeed", lfoRateHz);
        set ("delay", sweptDelayMs);
        processor->setPlayConfigDetails (channelCount, channelCount, sampleRate, samplesPerFrame);
        processor->prepareToPlay (sampleRate, samplesPerFrame);

        editor.reset (processor->createEditorIfNeeded());
        window = std::make_unique<orvane::HeadlessWindow> (*editor);

        for (int i = 0; i < warmUpFrames; ++i)
        {
            processAudio();
            clock.step (*editor);
        }
    }

    ~EditorRig()
    {
        window.reset();
        editor.reset();
        processor->releaseResources();
    }

    void set (const char* id, float value)
    {
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void processAudio()
    {
        for (int c = 0; c < channelCount; ++c)
            for (int i = 0; i < samplesPerFrame; ++i)
                audio.setSample (c, i, (random.nextFloat() - 0.5f) * (c == 0 ? 0.5f : 0.3f));

        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
    }

    // Timers, then what they marked dirty painted as the window would, into `image` at `scale`.
    double timedFrameMs (juce::Image& image, float scale, double& dirtyShare)
    {
        auto& peer = window->peer();
        peer.dirty.clear();
        const auto start = std::chrono::steady_clock::now();
        clock.step (*editor);

        auto region = peer.dirty;
        region.clipTo (window->getLocalBounds());
        peer.paintInto (image, scale, region);

        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        dirtyShare = areaOf (region) / (editor->getWidth() * static_cast<double> (editor->getHeight()));
        return took.count();
    }

    static double areaOf (const juce::RectangleList<int>& region)
    {
        double area = 0.0;

        for (const auto& r : region)
            area += r.getWidth() * static_cast<double> (r.getHeight());

        return area;
    }

    std::unique_ptr<OrvaneAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<orvane::HeadlessWindow> window;
    TimerClock clock;
    juce::AudioBuffer<float> audio { channelCount, samplesPerFrame };
    juce::Random random { 99 };
};

float scaleOf (const benchmark::State& state) { return static_cast<float> (state.range (0)) / 100.0f; }

// Big enough for the editor with its sections slid open.
juce::Image windowImage (const juce::Component& window, float scale)
{
    return { juce::Image::RGB, juce::roundToInt (window.getWidth() * scale),
             juce::roundToInt ((window.getHeight() + slideHeadroom) * scale), true };
}
} // namespace

static void BM_EditorSteadyFrame (benchmark::State& state)
{
    EditorRig rig;
    const auto scale = scaleOf (state);
    auto image = windowImage (*rig.window, scale);
    double dirtySum = 0.0;

    for (auto _ : state)
    {
        rig.processAudio();
        double dirtyShare = 0.0;
        state.SetIterationTime (rig.timedFrameMs (image, scale, dirtyShare) / 1000.0);
        dirtySum += dirtyShare;
    }

    state.counters["dirty_pct"] = 100.0 * dirtySum / static_cast<double> (state.iterations());
}

// Frames while the matrix drawer slides open and shut again: a click on its tab whenever
// the editor has come to rest.
static void BM_EditorSlideFrame (benchmark::State& state)
{
    EditorRig rig;
    auto* tab = dynamic_cast<orvane::CollapseTab*> (rig.editor->findChildWithID ("matrixTab"));

    if (tab == nullptr || tab->onClick == nullptr)
    {
        state.SkipWithError ("the editor has no matrix tab");
        return;
    }

    const auto scale = scaleOf (state);
    auto image = windowImage (*rig.window, scale);
    int framesAtRest = 0;
    double dirtySum = 0.0;

    for (auto _ : state)
    {
        if (framesAtRest >= framesAtRestBeforeClick)
        {
            tab->onClick();
            framesAtRest = 0;
        }

        rig.processAudio();
        const auto heightBefore = rig.editor->getHeight();
        double dirtyShare = 0.0;
        state.SetIterationTime (rig.timedFrameMs (image, scale, dirtyShare) / 1000.0);
        dirtySum += dirtyShare;
        framesAtRest = rig.editor->getHeight() == heightBefore ? framesAtRest + 1 : 0;
    }

    state.counters["dirty_pct"] = 100.0 * dirtySum / static_cast<double> (state.iterations());
}

static void BM_EditorFullRepaint (benchmark::State& state)
{
    EditorRig rig;
    const auto scale = scaleOf (state);

    for (auto _ : state)
    {
        rig.processAudio();
        rig.clock.step (*rig.editor);

        const auto start = std::chrono::steady_clock::now();
        const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, scale);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        state.SetIterationTime (took.count());
    }
}

// Ends the framework while the process is whole: static destruction is too late for it.
void releaseEditorFramework() { editorFramework().reset(); }

BENCHMARK (BM_EditorSteadyFrame)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorSlideFrame)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFullRepaint)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
