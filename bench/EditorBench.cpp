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
//
// The spectrogram display has a budget of its own (the Display cases time its tick), so
// the steady frame and the full repaint come twice: with the display, as a host's window
// would see them, and without it, the editor's own figure. Without it, the display's timer is
// not fired (its picture stands still) and its area is cut out of what is painted, so neither
// its tick nor its paint counts, while everything else around and over it is painted as usual.
#include "EditorFramework.h"
#include "HeadlessWindow.h"
#include "controls/CollapseTab.h"
#include "editor/MouseEvents.h"
#include "matrix/MatrixPanel.h"
#include "params/ChoiceLists.h"
#include "processor/OrvaneAudioProcessor.h"
#include "processor/ParameterTable.h"
#include "support/TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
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

constexpr int notchesPerScrollTurn = 8;   // wheel notches one way before the scroll turns back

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


// Every running timer among the editor and its children, fired when its period has passed on
// a clock that advances one frame a step, as the framework's timer thread would.
class TimerClock
{
public:
    // Timers in `leftOut`'s subtree, if given, are not fired.
    void step (juce::Component& root, const juce::Component* leftOut = nullptr)
    {
        due.clear();
        std::map<juce::Timer*, int> stillRunning;
        collect (root, leftOut, stillRunning);
        elapsedMs = std::move (stillRunning);

        for (auto* t : due)
            t->timerCallback();
    }

private:
    void collect (juce::Component& c, const juce::Component* leftOut, std::map<juce::Timer*, int>& running)
    {
        if (&c == leftOut)
            return;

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
            collect (*child, leftOut, running);
    }

    std::map<juce::Timer*, int> elapsedMs;
    std::vector<juce::Timer*> due;
};

struct EditorRig
{
    // `setUp` acts on the processor before its editor is built, as a restored project would.
    explicit EditorRig (const std::function<void (OrvaneAudioProcessor&)>& setUp = {})
    {
        initialiseEditorFramework();
        processor = std::make_unique<OrvaneAudioProcessor>();
        processor->uiTheme = 0;
        processor->uiSpectro = 0;
        processor->uiSpectroSwap = 0;
        processor->uiScalePct = 100;
        set ("lfoSpeed", lfoRateHz);
        set ("delay", sweptDelayMs);
        processor->setPlayConfigDetails (channelCount, channelCount, sampleRate, samplesPerFrame);
        processor->prepareToPlay (sampleRate, samplesPerFrame);

        if (setUp)
            setUp (*processor);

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

    // The frame's event, if any, and the timers, then what they marked dirty painted as the
    // window would, into `image` at `scale`.
    double timedFrameMs (juce::Image& image, float scale, double& dirtyShare, const std::function<void()>& event = {})
    {
        auto& peer = window->peer();
        peer.dirty.clear();
        const auto start = std::chrono::steady_clock::now();

        if (event)
            event();

        clock.step (*editor, leftOut);

        auto region = peer.dirty;
        region.clipTo (window->getLocalBounds());

        if (leftOut != nullptr)
            region.subtract (leftOutArea());
        peer.paintInto (image, scale, region);

        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        dirtyShare = areaOf (region) / (editor->getWidth() * static_cast<double> (editor->getHeight()));
        return took.count();
    }

    // Leaves the display out of the frames from now on (see the top of the file).
    bool leaveOutDisplay()
    {
        leftOut = editor->findChildWithID ("eqDisplay");
        return leftOut != nullptr;
    }

    // The left-out component's area in the window's units.
    juce::Rectangle<int> leftOutArea() const { return window->getLocalArea (leftOut, leftOut->getLocalBounds()); }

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
    const juce::Component* leftOut = nullptr;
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
// All twenty matrix slots in use, in a mix of the rows' modes (free, filter, threshold; some
// synced), with the drawer left open.
void fillTheMatrix (OrvaneAudioProcessor& p)
{
    namespace choices = orvane::choices;
    namespace param = orvane::param;

    const auto setSlot = [&p] (int slot, param::SlotField field, int value)
    {
        auto* parameter = p.parameters.getParameter (orvane::slotParamId (slot, field));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (value)));
    };

    for (int s = 0; s < orvane::MatrixPanel::slotCount; ++s)
    {
        setSlot (s, param::slotDst, s % 3 == 0 ? choices::dstPhaserLR : s % 3 == 1 ? choices::dstLpHp : choices::dstDryFb);
        setSlot (s, param::slotLfo, s % 3 == 2 ? choices::shapeTube : choices::shapeSine);
        setSlot (s, param::slotSync, s % 4 == 0 ? 1 : 0);
    }

    p.parameters.state.setProperty ("uiDrawerOpen", true, nullptr);
}

orvane::MatrixPanel* matrixPanelOf (juce::AudioProcessorEditor& editor)
{
    return dynamic_cast<orvane::MatrixPanel*> (editor.findChildWithID ("matrixPanel"));
}

// Frames of the editor, each after `event` (given the frame's number) has acted on it.
void runFrames (benchmark::State& state, EditorRig& rig, const std::function<void (int)>& event = {})
{
    const auto scale = scaleOf (state);
    auto image = windowImage (*rig.window, scale);
    double dirtySum = 0.0;
    int frame = 0;

    // the event is part of the frame: a wheel step scrolls, and repaints, before the paint
    for (auto _ : state)
    {
        rig.processAudio();
        double dirtyShare = 0.0;
        const auto frameEvent = [&] { if (event) event (frame); };
        state.SetIterationTime (rig.timedFrameMs (image, scale, dirtyShare, frameEvent) / 1000.0);
        ++frame;
        dirtySum += dirtyShare;
    }

    state.counters["dirty_pct"] = 100.0 * dirtySum / static_cast<double> (state.iterations());
}
} // namespace

void initialiseEditorFramework()
{
    if (editorFramework() == nullptr)
        editorFramework() = std::make_unique<EditorFramework>();
}

static void BM_EditorSteadyFrameWithDisplay (benchmark::State& state)
{
    EditorRig rig;
    runFrames (state, rig);
}

static void BM_EditorSteadyFrame (benchmark::State& state)
{
    EditorRig rig;

    if (! rig.leaveOutDisplay())
    {
        state.SkipWithError ("the editor has no display");
        return;
    }

    runFrames (state, rig);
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

// A snapshot of the whole editor, as `createComponentSnapshot` makes one, with the display's
// area cut out of the clip when the rig leaves the display out.
void fullRepaints (benchmark::State& state, EditorRig& rig)
{
    const auto scale = scaleOf (state);
    auto& editor = *rig.editor;

    for (auto _ : state)
    {
        rig.processAudio();
        rig.clock.step (editor, rig.leftOut);

        const auto start = std::chrono::steady_clock::now();
        juce::Image image (editor.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                           juce::roundToInt (scale * (float) editor.getWidth()),
                           juce::roundToInt (scale * (float) editor.getHeight()), true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));

            if (rig.leftOut != nullptr)
                g.excludeClipRegion (editor.getLocalArea (rig.leftOut, rig.leftOut->getLocalBounds()));

            editor.paintEntireComponent (g, true);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        state.SetIterationTime (took.count());
    }
}

static void BM_EditorFullRepaintWithDisplay (benchmark::State& state)
{
    EditorRig rig;
    fullRepaints (state, rig);
}

static void BM_EditorFullRepaint (benchmark::State& state)
{
    EditorRig rig;

    if (! rig.leaveOutDisplay())
    {
        state.SkipWithError ("the editor has no display");
        return;
    }

    fullRepaints (state, rig);
}

// The drawer open with all twenty rows listed and nothing happening but the audio.
static void BM_EditorMatrixSteadyFrame (benchmark::State& state)
{
    EditorRig rig (fillTheMatrix);

    if (matrixPanelOf (*rig.editor) == nullptr || ! matrixPanelOf (*rig.editor)->isVisible())
    {
        state.SkipWithError ("the editor shows no matrix panel");
        return;
    }

    runFrames (state, rig);
}

// The same drawer scrolled by a wheel notch a frame, down to the bottom and back up.
static void BM_EditorMatrixScrollFrame (benchmark::State& state)
{
    EditorRig rig (fillTheMatrix);
    auto* panel = matrixPanelOf (*rig.editor);

    if (panel == nullptr || ! panel->isVisible())
    {
        state.SkipWithError ("the editor shows no matrix panel");
        return;
    }

    auto& view = panel->getViewport();
    int moved = 0;

    runFrames (state, rig, [&] (int frame)
    {
        auto& bar = panel->row (panel->listedSlots().front()).getAmountSlider();
        const auto before = view.getViewPositionY();
        const auto down = (frame / notchesPerScrollTurn) % 2 == 0;
        mouse::wheel (bar, bar.getLocalBounds().getCentre().toFloat(), down ? -0.5f : 0.5f);
        moved += view.getViewPositionY() != before ? 1 : 0;
    });

    state.counters["scrolled_pct"] = 100.0 * moved / static_cast<double> (juce::jmax<juce::int64> (1, state.iterations()));
}

// Ends the framework while the process is whole: static destruction is too late for it.
void releaseEditorFramework() { editorFramework().reset(); }

BENCHMARK (BM_EditorSteadyFrameWithDisplay)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorSteadyFrame)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorSlideFrame)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFullRepaintWithDisplay)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFullRepaint)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorMatrixSteadyFrame)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorMatrixScrollFrame)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
