#include "EditorTestSupport.h"
#include "SnapshotSupport.h"
#include "look/Palette.h"

#include <set>
#include <tuple>

using namespace editortest;

namespace
{
juce::Colour themeColour (int theme, int column) { return juce::Colour (orvane::themeTable()[static_cast<size_t> (theme)].colours[static_cast<size_t> (column)]); }

// The palette's derived entries for a theme, without touching the process-wide palette.
struct ThemeColours
{
    juce::Colour t0, t1, t1m, t2, t5;

    explicit ThemeColours (int theme)
        : t0 (themeColour (theme, 0)), t1 (themeColour (theme, 1)), t1m (t1.brighter (0.06f)), t2 (themeColour (theme, 2)),
          t5 (themeColour (theme, 5))
    {
    }

    // the panel's vertical fill at a height between its top and bottom
    juce::Colour panelFill (float proportion) const { return t1m.interpolatedWith (t1.darker (0.05f), proportion); }
};

// A panel's rows at even offsets from its top carry no grain, and below 44 units no top shade.
struct Panel
{
    int top, height;
};

constexpr Panel header { 5, 153 };
constexpr Panel controls { 342, 234 };   // with the display open
constexpr int plainRow = controls.top + 122;

// The centre of the pixel that shows logical row y, in logical units.
float pixelCentre (int y, float scale)
{
    return (static_cast<float> (juce::roundToInt (static_cast<float> (y) * scale)) + 0.5f) / scale;
}

float fillProportionAt (int y, float scale, Panel panel = controls)
{
    return (pixelCentre (y, scale) - static_cast<float> (panel.top)) / static_cast<float> (panel.height);
}

// How much of the top shade's T0 lies over a row near the panel's top.
float topShadeAt (int y, float scale, Panel panel = controls)
{
    constexpr float depth = 44.0f;
    return 115.0f / 255.0f * (1.0f - (pixelCentre (y, scale) - static_cast<float> (panel.top)) / depth);
}

// Pixels of a component's area close to a colour.
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (snapshot::channelDistance (image.getPixelAt (x, y), colour) <= tolerance)
                ++n;

    return n;
}

void setParameter (OrvaneAudioProcessor& p, const char* id, float normalised)
{
    p.parameters.getParameter (id)->setValueNotifyingHost (normalised);
}
} // namespace

TEST_F (EditorTest, TheBackdropAndPanelsPaintInTheInstanceTheme)
{
    for (const int theme : { 0, 5 })
    {
        for (const float scale : { 1.0f, 1.5f, 2.0f })
        {
            SCOPED_TRACE (juce::String (orvane::themeTable()[static_cast<size_t> (theme)].name) + " at " + juce::String (scale));
            processor.uiTheme = theme;
            OrvaneAudioProcessorEditor editor (processor);
            const auto image = snapshot::of (editor, scale);
            snapshot::keep (image, "editor-" + juce::String (theme) + "-" + juce::String (juce::roundToInt (scale * 100)));
            const ThemeColours c (theme);

            ASSERT_EQ (image.getWidth(), juce::roundToInt (560 * scale));
            ASSERT_EQ (image.getHeight(), juce::roundToInt (601 * scale));

            // the glow fades from its centre above the header to the background at its rim
            EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 2, 450, scale), c.t0, 1));
            EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 2, 598, scale), c.t0, 1));
            const auto glowAtTop = juce::Colour (0xFF161A22).interpolatedWith (c.t0, 41.0f / 460.0f);
            EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 280, 1, scale), glowAtTop, 3));

            // the panels: a fill from T1M down to the darker foot, outlined in T2
            for (const auto& [x, y, panel] : { std::tuple<int, int, Panel> { 9, plainRow, controls },
                                               { 9, controls.top + 200, controls }, { 280, header.top + 136, header } })
            {
                SCOPED_TRACE (y);
                EXPECT_TRUE (snapshot::near (snapshot::pixel (image, x, y, scale), c.panelFill (fillProportionAt (y, scale, panel)), 2));
            }

            EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 5, plainRow, scale), c.t2, 2));
            EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 280, 157, scale), c.t2, 2));   // the header's foot

            // the top shade darkens the first rows of the header and controls panels
            const auto shadedRow = controls.top + 2;
            const auto shaded = c.panelFill (fillProportionAt (shadedRow, scale)).interpolatedWith (c.t0, topShadeAt (shadedRow, scale));
            EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 30, shadedRow, scale), shaded, 2));
        }
    }
}

TEST_F (EditorTest, TheBrushedGrainShowsOnAlternateRowsOnly)
{
    processor.uiTheme = 0;
    OrvaneAudioProcessorEditor editor (processor);
    const auto image = snapshot::of (editor);

    // Along the header below its knobs: a grained row differs from the plain fill in many
    // places, while the rows between are even.
    const int plain = header.top + 136;
    int grained = 0;
    std::set<juce::uint32> plainColours;

    for (int x = 8; x < 490; ++x)
    {
        grained += image.getPixelAt (x, plain + 1) != image.getPixelAt (x, plain) ? 1 : 0;
        plainColours.insert (image.getPixelAt (x, plain).getARGB());
    }

    EXPECT_GT (grained, 100);
    EXPECT_EQ (plainColours.size(), 1u);
}

TEST_F (EditorTest, AKnobsValueArcGrowsWithItsValue)
{
    processor.uiTheme = 6;
    OrvaneAudioProcessorEditor editor (processor);
    const auto area = child (editor, "shiftFeedbackKnob").getBounds();
    const ThemeColours c (6);

    setParameter (processor, "fsFeedback", 0.2f);
    const auto low = pixelsNear (snapshot::of (editor), area, c.t5);
    setParameter (processor, "fsFeedback", 0.9f);
    const auto high = pixelsNear (snapshot::of (editor), area, c.t5);

    EXPECT_GT (low, 10);
    EXPECT_GT (high, low * 2);
}

TEST_F (EditorTest, TwoInstancesWithDifferentThemesEachPaintInTheirOwnColours)
{
    OrvaneAudioProcessor second;
    processor.uiTheme = 6;   // Ice
    second.uiTheme = 5;      // Crimson
    OrvaneAudioProcessorEditor ice (processor);
    OrvaneAudioProcessorEditor crimson (second);
    const ThemeColours iceColours (6), crimsonColours (5);

    const auto check = [] (OrvaneAudioProcessorEditor& editor, const ThemeColours& c, float scale = 1.0f)
    {
        const auto image = snapshot::of (editor, scale);
        EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 2, 450, scale), c.t0, 1));
        EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 5, plainRow, scale), c.t2, 2));
        EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 9, plainRow, scale), c.panelFill (fillProportionAt (plainRow, scale)), 2));
    };

    check (ice, iceColours);
    check (crimson, crimsonColours);
    check (ice, iceColours);

    // while the other instance's colours are in the palette
    crimson.syncThemeGlobals();
    check (ice, iceColours, 1.5f);
    tick (crimson);
    check (ice, iceColours);
}

TEST_F (EditorTest, AChildRepaintedAloneStillSeesItsInstanceTheme)
{
    // A host window around each editor; the region asked for lies wholly on the display, so
    // the editor's own paint is skipped and only the display paints.
    OrvaneAudioProcessor second;
    processor.uiTheme = 6;
    second.uiTheme = 5;
    OrvaneAudioProcessorEditor ice (processor);
    OrvaneAudioProcessorEditor crimson (second);
    juce::Component iceWindow, crimsonWindow;

    for (auto [window, editor] : { std::pair<juce::Component*, juce::Component*> { &iceWindow, &ice }, { &crimsonWindow, &crimson } })
    {
        window->setSize (560, 601);
        window->addAndMakeVisible (editor);
    }

    const juce::Rectangle<int> onDisplay (100, 200, 20, 20);
    crimson.syncThemeGlobals();
    const auto iceDisplay = iceWindow.createComponentSnapshot (onDisplay);
    ice.syncThemeGlobals();
    const auto crimsonDisplay = crimsonWindow.createComponentSnapshot (onDisplay);

    EXPECT_TRUE (snapshot::near (iceDisplay.getPixelAt (10, 10), themeColour (6, 7), 1));
    EXPECT_TRUE (snapshot::near (crimsonDisplay.getPixelAt (10, 10), themeColour (5, 7), 1));
}
