#include "editor/MatrixTestSupport.h"

#include <algorithm>
#include <functional>

using namespace orvane;
using namespace orvane::choices;
using namespace matrixtest;
using param::slotLfo, param::slotSync;

namespace
{
constexpr int frames = 41;

double median (std::vector<double> times)
{
    std::nth_element (times.begin(), times.begin() + static_cast<long> (times.size() / 2), times.end());
    return times[times.size() / 2];
}
} // namespace

// What the drawer costs a frame at 100 % with all twenty rows in use: the editor's tick
// (refreshFromState) and then the repaint of whatever it and the frame's event made dirty, as
// the window would repaint it. Medians of 41 frames, so a busy machine's hiccups do not count.
// The editor's budget is 1 ms for a steady frame and 2 ms for a frame of scrolling.
class MatrixCost : public MatrixFixture
{
protected:
    MatrixCost()
    {
        for (int s = 0; s < 20; ++s)
        {
            activate ({ s }, s % 3 == 0 ? dstPhaserLR : s % 3 == 1 ? dstLpHp : dstDryFb);
            setSlot (s, slotLfo, s % 3 == 2 ? shapeTube : shapeSine);
            setSlot (s, slotSync, s % 4 == 0 ? 1.0f : 0.0f);
        }

        makePanel();
        window = std::make_unique<RecordingWindow> (*panel);
        flushMessages();
    }

    ~MatrixCost() override { window.reset(); }

    // One frame: the frame's event, the tick, then the repaint of the dirty area.
    double frameMs (const std::function<void()>& event, float scale = 1.0f)
    {
        window->dirty.clear();
        const auto start = juce::Time::getMillisecondCounterHiRes();

        if (event)
            event();

        panel->refreshFromState();

        if (! window->dirty.isEmpty())
        {
            juce::Graphics g (canvas (scale));
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (window->dirty);
            window->paintEntireComponent (g, false);
        }

        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    juce::Image& canvas (float scale)
    {
        const auto w = juce::roundToInt (panelWidth * scale), h = juce::roundToInt (panelHeight * scale);

        if (image.getWidth() != w)
            image = juce::Image (juce::Image::ARGB, w, h, true);

        return image;
    }

    double medianFrameMs (const std::function<void (int)>& event, float scale = 1.0f)
    {
        std::vector<double> times;

        for (int i = 0; i < frames; ++i)
            times.push_back (frameMs ([&] { if (event) event (i); }, scale));

        return median (times);
    }

    void scrollOneNotch (int frame)
    {
        // down to the bottom and back up, a notch a frame
        auto& bar = panel->row (0).getAmountSlider();
        auto& view = panel->getViewport();
        const auto before = view.getViewPositionY();
        mouse::wheel (bar, centreOf (bar), (frame / 8) % 2 == 0 ? -0.5f : 0.5f);

        // a window on screen repaints the whole list when it moves; off screen the framework
        // skips that, so the frame asks for it here
        if (view.getViewPositionY() != before)
            window->dirty.add (window->getLocalArea (&view, view.getLocalBounds()));
    }

    std::unique_ptr<RecordingWindow> window;
    juce::Image image;
};

TEST_F (MatrixCost, ASteadyFrameFitsTheBudgetAndAScrollFrameItsOwn)
{
    const double full = medianFrameMs ([this] (int) { window->repaint(); });
    const double steady = medianFrameMs ({});
    const double scrolling = medianFrameMs ([this] (int i) { scrollOneNotch (i); });
    const double fullAt2 = medianFrameMs ([this] (int) { window->repaint(); }, 2.0f);
    const double scrollingAt2 = medianFrameMs ([this] (int i) { scrollOneNotch (i); }, 2.0f);

    std::cout << "[ figures  ] drawer, 20 rows: full repaint " << full << " ms, steady " << steady << " ms, scroll "
              << scrolling << " ms at 100 %; full " << fullAt2 << " ms, scroll " << scrollingAt2 << " ms at 200 %\n";

    EXPECT_LT (steady, 1.0);
    EXPECT_LT (scrolling, 2.0);
    EXPECT_LT (full, 2.0);   // opening the drawer is a frame of its own
}
