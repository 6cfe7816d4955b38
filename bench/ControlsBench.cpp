// Cost of painting the editor's custom controls on their own, as a repaint of each would
// paint it: the curved notch slider at rest (its cached picture copied) and dragged (a new
// value every frame), every control of the header and controls area together, and a knob's
// right-click pulse. Reported in milliseconds per frame at the case's scale.
#include "EditorFramework.h"
#include "controls/ChainChips.h"
#include "controls/ClipLed.h"
#include "controls/CurvedNotchSlider.h"
#include "controls/FormulaDisplay.h"
#include "controls/RightClickSlider.h"
#include "controls/ThreeWaySwitch.h"
#include "look/DspLookAndFeel.h"
#include "look/Palette.h"
#include "processor/OrvaneAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>

namespace
{
constexpr int notchPositions = 37;   // values the drag steps through, one a frame
constexpr int pulseLeadMs = 1;       // a little way into the pulse, so its waves are drawn

// Each control at its size in the editor, on a real processor for those that follow parameters.
struct ControlsRig
{
    ControlsRig()
    {
        processor = std::make_unique<OrvaneAudioProcessor>();
        orvane::applyTheme (0);
        notch.setSize (540, 140);
        threeWay.setSize (40, 78);
        threeWay.setHighlighted (true);
        chips = std::make_unique<orvane::ChainChips> (processor->parameters.getParameter ("chainMode"),
                                                      processor->parameters.getParameter ("chainSquash"));
        chips->setSize (34, 110);
        led = std::make_unique<orvane::ClipLed> (meter, processor->parameters.getParameter ("clipOn"));
        led->setSize (30, 30);
        formulaEncoder.setRange (0.0, 100.0);
        formula.setSize (80, 60);
        knob.setLookAndFeel (&lookAndFeel);
        knob.setSize (100, 100);

        for (const char* id : { "chainSquash", "chainMode" })
            processor->parameters.getParameter (id)->setValueNotifyingHost (1.0f);
    }

    ~ControlsRig() { knob.setLookAndFeel (nullptr); }

    std::array<juce::Component*, 6> all() { return { &notch, &threeWay, chips.get(), led.get(), &formula, &knob }; }

    // first, so that the framework is up before any control is built
    EditorFrameworkFirst frameworkFirst;

    std::unique_ptr<OrvaneAudioProcessor> processor;
    orvane::DspLookAndFeel lookAndFeel;
    orvane::CurvedNotchSlider notch;
    orvane::ThreeWaySwitch threeWay;
    std::unique_ptr<orvane::ChainChips> chips;
    std::atomic<float> meter { 1.0f };
    std::unique_ptr<orvane::ClipLed> led;
    juce::Slider formulaEncoder;
    orvane::FormulaDisplay formula { formulaEncoder };
    orvane::RightClickSlider knob;
};

float scaleOf (const benchmark::State& state) { return static_cast<float> (state.range (0)) / 100.0f; }

juce::Image canvasFor (const juce::Component& c, float scale)
{
    return { juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale), juce::roundToInt ((float) c.getHeight() * scale), true };
}

double paintSeconds (juce::Component& c, juce::Image& canvas, float scale)
{
    juce::Graphics g (canvas);
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto start = std::chrono::steady_clock::now();
    c.paintEntireComponent (g, false);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// Frames of one control, each after `change` (given the frame's number), timed for the paint.
void paintFrames (benchmark::State& state, juce::Component& c, const std::function<void (int)>& change = {})
{
    const auto scale = scaleOf (state);
    auto canvas = canvasFor (c, scale);
    int frame = 0;

    for (auto _ : state)
    {
        if (change)
            change (frame++);

        state.SetIterationTime (paintSeconds (c, canvas, scale));
    }
}
} // namespace

static void BM_ControlsNotchSteady (benchmark::State& state)
{
    ControlsRig rig;
    paintFrames (state, rig.notch);
}

static void BM_ControlsNotchDrag (benchmark::State& state)
{
    ControlsRig rig;
    paintFrames (state, rig.notch, [&] (int frame) { rig.notch.setValue (frame % notchPositions); });
}

static void BM_ControlsAllPainted (benchmark::State& state)
{
    ControlsRig rig;
    const auto scale = scaleOf (state);
    std::vector<juce::Image> canvases;

    for (auto* c : rig.all())
        canvases.push_back (canvasFor (*c, scale));

    for (auto _ : state)
    {
        double seconds = 0.0;
        size_t i = 0;

        for (auto* c : rig.all())
            seconds += paintSeconds (*c, canvases[i++], scale);

        state.SetIterationTime (seconds);
    }
}

static void BM_ControlsKnobPulse (benchmark::State& state)
{
    ControlsRig rig;
    paintFrames (state, rig.knob, [&] (int)
    {
        rig.knob.startPulse();
        juce::Thread::sleep (pulseLeadMs);
    });
}

BENCHMARK (BM_ControlsNotchSteady)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ControlsNotchDrag)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ControlsAllPainted)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ControlsKnobPulse)->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond);
