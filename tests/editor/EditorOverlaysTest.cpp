// The overlays as the editor opens and closes them: through synthetic presses on the real
// editor's background, gear button and knobs.
#include "EditorTestSupport.h"
#include "SnapshotSupport.h"
#include "controls/OptionsMenuOverlay.h"
#include "controls/RadialSnapMenu.h"
#include "look/Palette.h"
#include "look/PalettePopup.h"
#include "presets/PresetMenuOverlay.h"

using namespace editortest;

namespace
{
namespace keys = orvane::settingKeys;

// An empty spot of the background: between the controls panel and the matrix tab.
const juce::Point<float> emptyBackground { 280.0f, 577.0f };
// The panels begin at x = 5, so at x = 2 only the backdrop shows, whatever the panels paint.
const juce::Point<int> backgroundBelowThePanels { 2, 450 };

// Looks only at the editor's direct children and skips hidden ones, so an overlay that is hidden
// but not yet deleted counts as closed. The pointers are borrowed and must not be used once the
// overlay has been closed.
template <typename Overlay>
std::vector<Overlay*> shown (juce::Component& editor)
{
    std::vector<Overlay*> found;

    // isVisible reads the component's own flag, so this works for an editor that was never put in
    // a window.
    for (auto* c : editor.getChildren())
        if (auto* o = dynamic_cast<Overlay*> (c); o != nullptr && o->isVisible())
            found.push_back (o);

    return found;
}

void pressGear (OrvaneAudioProcessorEditor& editor)
{
    // the gear's face is the strip along its right edge
    auto& gear = child (editor, "gearButton");
    // For the 60 by 133 button this is the point (56, 66), in the button's own coordinates.
    click (gear, { static_cast<float> (gear.getWidth() - 4), static_cast<float> (gear.getHeight() / 2) });
}

// The pointer is moved to the region's centre before the click, so the menu sees the same order of
// events as from a real mouse.
void pressRegion (orvane::OptionsMenuOverlay& menu, orvane::OptionsMenuOverlay::Region region)
{
    const auto at = menu.getRegionBounds (region).getCentre().toFloat();
    menu.mouseMove (mouseAt (menu, at));
    click (menu, at);
}

// What the settings file on disk holds for a key, empty when it holds nothing.
juce::String storedSetting (orvane::PresetManager& presets, const char* key)
{
    // Parses the file itself rather than asking the settings object, so a value that was changed
    // in memory but not yet saved is not found. A missing or unreadable file gives a null document
    // and so an empty result.
    const auto xml = juce::parseXML (presets.settings()->getFile());

    if (xml != nullptr)
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");

    return {};
}
} // namespace

TEST_F (EditorTest, ARightClickOnTheBackgroundTogglesThePresetMenu)
{
    OrvaneAudioProcessorEditor editor (processor);
    // getComponentAt finds nothing in an invisible component, so the hit test below needs this.
    editor.setVisible (true);
    // The presses go straight to the editor's mouseDown and bypass hit testing. This makes sure a
    // real press would land there too: y = 577 lies between the controls panel's end at 576 and
    // the tab's start at 580.
    ASSERT_EQ (editor.getComponentAt (emptyBackground.toInt()), &editor);

    editor.mouseDown (mouseAt (editor, emptyBackground, leftButton));
    EXPECT_TRUE (shown<orvane::PresetMenuOverlay> (editor).empty()) << "only the right button opens it";

    editor.mouseDown (mouseAt (editor, emptyBackground, rightButton));
    const auto menus = shown<orvane::PresetMenuOverlay> (editor);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus.front()->getBounds(), editor.getLocalBounds());

    // The open menu covers the whole editor, yet the press is again handed to the editor itself,
    // so it is the editor's own toggle that is tested.
    editor.mouseDown (mouseAt (editor, emptyBackground, rightButton));
    pump (50);
    EXPECT_TRUE (shown<orvane::PresetMenuOverlay> (editor).empty());
}

TEST_F (EditorTest, TheGearTogglesTheOptionsMenuWhoseThemePickRecoloursTheEditor)
{
    // Set before the editor is made, so that the first snapshot shows theme 0 and the later pick
    // is a real change.
    processor.uiTheme = 0;
    OrvaneAudioProcessorEditor editor (processor);
    const auto before = snapshot::pixel (snapshot::of (editor), backgroundBelowThePanels.x, backgroundBelowThePanels.y);

    pressGear (editor);
    auto menus = shown<orvane::OptionsMenuOverlay> (editor);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus.front()->getBounds(), editor.getLocalBounds());

    pressRegion (*menus.front(), orvane::OptionsMenuOverlay::Region::themeSelector);
    const auto popups = shown<orvane::PalettePopup> (editor);
    ASSERT_EQ (popups.size(), 1u);

    constexpr int crimson = 5;
    auto& popup = *popups.front();
    const auto cell = popup.getCellOrigin (crimson);
    auto inCell = cell;

    // The cell's origin need not belong to the entry itself, so the search goes down the middle of
    // the cell, one unit at a time for up to 40 units, until the popup reports the wanted entry.
    for (int dy = 0; dy < 40 && popup.entryAt (inCell) != crimson; ++dy)
        inCell = cell + juce::Point<int> (popup.getCellWidth() / 2, dy);

    ASSERT_EQ (popup.entryAt (inCell), crimson);
    click (popup, inCell.toFloat());
    pump (50);
    EXPECT_EQ (processor.uiTheme, crimson);

    // The menu spans the editor and would lie over the sampled pixel, so it is closed before the
    // second snapshot.
    pressGear (editor);
    pump (50);
    EXPECT_TRUE (shown<orvane::OptionsMenuOverlay> (editor).empty());

    const auto after = snapshot::pixel (snapshot::of (editor), backgroundBelowThePanels.x, backgroundBelowThePanels.y);
    // Guards the next check: if both themes had the same background, a match with the new colour
    // would prove nothing.
    EXPECT_NE (after, before);
    EXPECT_TRUE (snapshot::near (after, juce::Colour (orvane::themeTable()[crimson].colours[0]), 1));
}

TEST_F (EditorTest, AnEngineOptionSetInTheMenuReachesTheProcessorAndTheSettingsFile)
{
    using Region = orvane::OptionsMenuOverlay::Region;
    struct Case
    {
        Region region;
        // A reference, so each load reads the processor's live flag and not a copy taken when the
        // table was built.
        std::atomic<bool>& flag;
        const char* key;
    };

    OrvaneAudioProcessorEditor editor (processor);

    for (const auto& c : { Case { Region::lfoHostSync, processor.lfoHostSync, keys::lfoHostSync },
                           Case { Region::fbInputClamp, processor.fbInputClamp, keys::fbInputClamp },
                           Case { Region::hqSweepInterp, processor.hqSweepInterp, keys::hqSweepInterp } })
    {
        SCOPED_TRACE (c.key);
        // The starting value is read, not assumed, so the test holds for either default: a flag
        // that was true must become false and be stored as "0".
        const bool was = c.flag.load();

        pressGear (editor);
        auto menus = shown<orvane::OptionsMenuOverlay> (editor);
        ASSERT_EQ (menus.size(), 1u);
        pressRegion (*menus.front(), c.region);

        EXPECT_EQ (c.flag.load(), ! was);
        // Nothing is pumped between the click and this read, so the menu has to have the setting
        // on disk by the time the click returns.
        EXPECT_EQ (storedSetting (processor.presetManager, c.key), was ? "0" : "1");

        // back as it was, and the setting gone
        pressRegion (*menus.front(), c.region);
        EXPECT_EQ (c.flag.load(), was);
        processor.presetManager.settings()->removeValue (c.key);
        // The gear toggles, so the menu must be closed here or the next round's press would close
        // it instead of opening it.
        pressGear (editor);
        pump (20);
    }
}

TEST_F (EditorTest, ARightClickOnASnapKnobTogglesItsRadialMenuCentredOnTheKnob)
{
    struct Case
    {
        const char* knob;
        // The shiftRatioKnob's menu is measured against shiftKnob, so the anchor can differ from
        // the knob that was pressed.
        const char* centredOn;
        bool shifter;
    };

    OrvaneAudioProcessorEditor editor (processor);
    // As children of the editor the menus can be found by shown, which does not look anywhere
    // else.
    editor.openPopupsAsChildren (true);

    for (const auto& c : { Case { "centerKnob", "centerKnob", false }, Case { "shiftKnob", "shiftKnob", true },
                           Case { "shiftRatioKnob", "shiftKnob", true } })
    {
        SCOPED_TRACE (c.knob);
        auto& knob = dynamic_cast<juce::Slider&> (child (editor, c.knob));
        auto& anchor = dynamic_cast<juce::Slider&> (child (editor, c.centredOn));
        const auto press = knob.getLocalBounds().getCentre().toFloat();

        knob.mouseDown (mouseAt (knob, press, rightButton));
        // The release belongs to the same click and must leave the menu open, as the count below
        // confirms.
        knob.mouseUp (mouseAt (knob, press, rightButton));
        auto menus = shown<orvane::RadialSnapMenu> (editor);
        ASSERT_EQ (menus.size(), 1u);

        // Only the rotary part of the slider counts, without its text box, and it is converted to
        // the editor's coordinates, the ones the menu's bounds use.
        const auto rotary = editor.getLocalArea (&anchor, editor.getLookAndFeel().getSliderLayout (anchor).sliderBounds);
        // Centres are whole numbers, so an odd width or height can put them one unit apart.
        EXPECT_LE (menus.front()->getBounds().getCentre().getDistanceFrom (rotary.getCentre()), 1);
        EXPECT_EQ (menus.front()->hasShifterExtras(), c.shifter);
        // The inner radius is half the rotary's shorter side, but not below the minimum: 80 by 60
        // gives 30 if minInnerRadius is no larger.
        EXPECT_FLOAT_EQ (menus.front()->getInnerRadius(),
                         juce::jmax (orvane::RadialSnapMenu::minInnerRadius, 0.5f * (float) juce::jmin (rotary.getWidth(), rotary.getHeight())));

        knob.mouseDown (mouseAt (knob, press, rightButton));
        knob.mouseUp (mouseAt (knob, press, rightButton));
        // Checked before pumping, so the menu has to be gone from view as soon as the click ends,
        // even if its deletion comes later.
        EXPECT_TRUE (shown<orvane::RadialSnapMenu> (editor).empty()) << "the second right-click closes it instead of opening another";
        pump (50);
    }
}

TEST_F (EditorTest, ClosingTheEditorClosesItsOpenRadialMenus)
{
    // Declared outside the block to outlive the editor; a SafePointer turns null when its
    // component is deleted.
    juce::Component::SafePointer<juce::Component> centreMenu, shiftMenu;
    {
        OrvaneAudioProcessorEditor editor (processor);
        editor.openPopupsAsChildren (true);

        for (auto* id : { "centerKnob", "shiftKnob" })
        {
            auto& knob = child (editor, id);
            knob.mouseDown (mouseAt (knob, knob.getLocalBounds().getCentre().toFloat(), rightButton));
        }

        const auto menus = shown<orvane::RadialSnapMenu> (editor);
        // Both menus must be open together, so opening the second may not close the first.
        ASSERT_EQ (menus.size(), 2u);
        centreMenu = menus[0];
        shiftMenu = menus[1];
    }

    pump (50);
    // Null means the menu was really deleted, not just hidden or removed from the editor.
    EXPECT_EQ (centreMenu.getComponent(), nullptr);
    EXPECT_EQ (shiftMenu.getComponent(), nullptr);
}
