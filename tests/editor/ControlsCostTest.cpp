#include "controls/ChainChips.h"
#include "controls/ClipLed.h"
#include "controls/CurvedNotchSlider.h"
#include "controls/FormulaDisplay.h"
#include "controls/RightClickSlider.h"
#include "controls/StageTopoOverlay.h"
#include "controls/ThreeWaySwitch.h"
#include "editor/LookTestSupport.h"
#include "editor/ProcessorFixture.h"
#include "look/DspLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace orvane;

namespace
{
// The median time of painting a component into a picture of its size, as a repaint of it
// would, with `change` run before each paint (to make every frame a changed one).
double medianPaintMs (juce::Component& c, float scale, const std::function<void (int)>& change = {})
{
    juce::Image canvas (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale), juce::roundToInt ((float) c.getHeight() * scale), true);
    std::vector<double> times;

    for (int i = 0; i < 41; ++i)
    {
        if (change)
            change (i);

        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (scale));
        const auto start = juce::Time::getMillisecondCounterHiRes();
        c.paintEntireComponent (g, false);
        times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }

    std::nth_element (times.begin(), times.begin() + 20, times.end());
    return times[20];
}
} // namespace

// What the controls cost a frame at 100 %: the editor's budget is 1 ms for a steady frame and
// 2 ms for a frame of a drag. Medians of 41 frames, so a busy machine's hiccups do not count.
class ControlsCost : public ProcessorFixture
{
protected:
    ControlsCost()
    {
        applyTheme (0);
        notch.setSize (540, 140);
        threeWay.setSize (40, 78);
        threeWay.setHighlighted (true);
        chips.setSize (34, 110);
        led.setSize (30, 30);
        formulaEncoder.setRange (0.0, 100.0);
        formula.setSize (80, 60);
        knob.setLookAndFeel (&lookAndFeel);
        knob.setSize (100, 100);
        setPlain ("chainSquash", 1.0f);
        setPlain ("chainMode", 1.0f);
    }

    ~ControlsCost() override { knob.setLookAndFeel (nullptr); }

    DspLookAndFeel lookAndFeel;
    CurvedNotchSlider notch;
    ThreeWaySwitch threeWay;
    ChainChips chips { processor.parameters.getParameter ("chainMode"), processor.parameters.getParameter ("chainSquash") };
    std::atomic<float> meter { 1.0f };
    ClipLed led { meter, processor.parameters.getParameter ("clipOn") };
    juce::Slider formulaEncoder;
    FormulaDisplay formula { formulaEncoder };
    RightClickSlider knob;
};

TEST_F (ControlsCost, AllControlsTogetherFitASteadyFrame)
{
    double total = 0.0;

    for (juce::Component* c : std::initializer_list<juce::Component*> { &notch, &threeWay, &chips, &led, &formula, &knob })
        total += medianPaintMs (*c, 1.0f);

    EXPECT_LT (total, 1.0);
}

TEST_F (ControlsCost, NotchDragFitsADragFrameAndASteadyRepaintIsACopy)
{
    const double steady = medianPaintMs (notch, 1.0f);
    const double dragging = medianPaintMs (notch, 1.0f, [this] (int i) { notch.setValue (i % 37); });

    EXPECT_LT (dragging, 2.0);
    EXPECT_LT (steady, dragging / 5.0);
}

TEST_F (ControlsCost, PulseFrameIsCheap)
{
    const double pulsing = medianPaintMs (knob, 1.0f, [this] (int)
    {
        knob.startPulse();
        juce::Thread::sleep (1);   // a little way into the pulse, so its waves are drawn
    });

    EXPECT_LT (pulsing, 0.5);
}
