/*
 * Draws a panel of settings over a dimmed background and turns presses into changes. layout()
 * works out the panel from the component's size and getRegionBounds() places the controls in it;
 * painting and hit testing both take the control boxes from there, so they stay in step. A press
 * goes through updateHover(), which finds the region, and then act(), which carries it out through
 * callbacks or the settings store. Option values are not kept here but read back through getters
 * on each paint. syncThemeGlobals, when set, runs ahead of the code that reads palette() for a
 * press or a paint.
 */
#include "controls/OptionsMenuOverlay.h"

#include "controls/SymbolText.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "look/PalettePopup.h"
#include "presets/PresetManager.h"
#include "processor/OrvaneAudioProcessor.h"

#include <array>
#include <atomic>

namespace orvane
{
namespace
{
// Panel
constexpr int edgeMargin = 6;
// getRegionBounds() uses fixed row offsets that fit this height: the last row ends at 336 + 30 =
// 366. A new row needs a taller panel as well as a new offset.
constexpr int maxPanelWidth = 430, maxPanelHeight = 371;
constexpr int panelCentreLift = 285;       // the panel's top sits this far above the middle
constexpr int contentInset = 10;
constexpr float panelCorner = 8.0f;
constexpr juce::uint8 dimAlpha = 0x46;
constexpr float shadowAlpha = 0.55f;
constexpr int shadowRadius = 16;
const juce::Point<int> shadowOffset { 0, 4 };
constexpr float accentBarAlpha = 0.55f;
constexpr float accentBarHeight = 1.5f;

// Controls
constexpr float smallCorner = 5.0f;
constexpr float checkCorner = 4.0f;
constexpr int switchBoxInset = 5, switchBoxColumn = 30, switchLabelGap = 4;
constexpr int swatchWidth = 11, swatchHeight = 14, swatchInset = 9, swatchNameGap = 8;
constexpr int arrowBoxWidth = 18;
constexpr juce::uint8 disabledTextAlpha = 89;
constexpr float defaultDoneAlpha = 0.55f;
constexpr float folderTextAlpha = 0.7f;
constexpr float bandLabelAlpha = 0.55f;
constexpr juce::uint8 rowLabelAlpha = 178;
constexpr float minFolderSqueeze = 0.7f;

const char* const titleText = "OPTIONS";
const char* const contactText = "Report a bug \xe2\x86\x97";
const char* const swapText = "L\xe2\x87\x84R";
const char* const defaultDoneText = "\xe2\x9c\x93 Default";
const char* const setDefaultText = "Set default";
const char* const selectorArrow = "\xe2\x96\xbe";
const char* const bandCellTexts[OptionsMenuOverlay::bandChoiceCount] { "Off", "128", "256", "512", "1024", "2048", "4096" };

// Some of the literals hold multi-byte characters as UTF-8 escapes, which juce::String does not
// decode from a plain char pointer; a text with such characters must pass through here.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

juce::Font regular (float height) { return uiFont (height); }
juce::Font bold (float height) { return uiFont (height, FontWeight::bold); }

juce::Path roundedBox (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

void fillAndOutline (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill, juce::Colour outline)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
}

// The order the mouse asks the regions in: the contact link before the switch it may overlap.
constexpr OptionsMenuOverlay::Region hitOrder[] {
    // A press acts on the region found through this list, so one left out would be drawn but could
    // not be clicked.
    OptionsMenuOverlay::Region::contactLink,     OptionsMenuOverlay::Region::folderPath,
    OptionsMenuOverlay::Region::change,          OptionsMenuOverlay::Region::reset,
    OptionsMenuOverlay::Region::bandCell,        OptionsMenuOverlay::Region::themeSelector,
    OptionsMenuOverlay::Region::paletteSelector, OptionsMenuOverlay::Region::setDefault,
    OptionsMenuOverlay::Region::swap,            OptionsMenuOverlay::Region::showPresetName,
    OptionsMenuOverlay::Region::showHints,       OptionsMenuOverlay::Region::lfoHostSync,
    OptionsMenuOverlay::Region::fbInputClamp,    OptionsMenuOverlay::Region::hqSweepInterp,
};
} // namespace

// The panel's rectangle and, inside contentInset, the left edge and width of the rows. It is
// worked out afresh for each call and never stored, so a resize needs no update.
struct OptionsMenuOverlay::Layout
{
    int px, py, pw, ph;
    int left, contentWidth;
};

OptionsMenuOverlay::OptionsMenuOverlay (PresetManager& s, DisplayOptions d)
    : CoveringOverlay (Sizing::followsParent), settings (s), display (std::move (d))
{
    // These two callbacks start out with a default; act() still tests both before the call, since
    // a std::function may be empty and calling an empty one throws.
    openWebPage = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };
    revealFolder = [] (const juce::File& folder) { folder.revealToUser(); };
}

OptionsMenuOverlay::~OptionsMenuOverlay() = default;

void OptionsMenuOverlay::connectEngineOptions (OrvaneAudioProcessor& processor)
{
    auto& presets = processor.presetManager;
    // The getter and setter keep references to the flag and to the preset manager, so the
    // processor must outlive any use of them. The key is kept as a bare pointer and has to point
    // to a string that lasts as long. Relaxed order is enough here because a flag stands alone and
    // publishes no other data.
    const auto pair = [&presets] (std::atomic<bool>& flag, const char* key, std::function<bool()>& get, std::function<void (bool)>& set)
    {
        get = [&flag] { return flag.load (std::memory_order_relaxed); };
        set = [&flag, &presets, key] (bool on)
        {
            flag.store (on, std::memory_order_relaxed);
            presets.setIntSetting (key, on ? 1 : 0);
        };
    };

    pair (processor.lfoHostSync, settingKeys::lfoHostSync, getLfoHostSync, setLfoHostSync);
    pair (processor.fbInputClamp, settingKeys::fbInputClamp, getFbInputClamp, setFbInputClamp);
    pair (processor.hqSweepInterp, settingKeys::hqSweepInterp, getHqSweepInterp, setHqSweepInterp);
}

// --- geometry -----------------------------------------------------------------------------------

OptionsMenuOverlay::Layout OptionsMenuOverlay::layout() const noexcept
{
    const int w = getWidth(), h = getHeight();
    Layout l {};
    l.pw = juce::jmin (juce::jmax (0, w - 2 * edgeMargin), maxPanelWidth);
    l.ph = juce::jmin (juce::jmax (0, h - 2 * edgeMargin), maxPanelHeight);
    // The jmax inside keeps the upper limit from falling below edgeMargin when the component is
    // small. At 900 by 700 the panel is 430 by 371 at x = 450 - 215 = 235 and y = 350 - 285 = 65;
    // at a width of 300 it shrinks to 288 and x is held at 6.
    l.px = juce::jlimit (edgeMargin, juce::jmax (0, w - maxPanelWidth - 2 * edgeMargin) + edgeMargin, w / 2 - maxPanelWidth / 2);
    l.py = juce::jlimit (edgeMargin, juce::jmax (0, h - (maxPanelHeight + 2 * edgeMargin)) + edgeMargin, h / 2 - panelCentreLift);
    l.left = l.px + contentInset;
    l.contentWidth = l.pw - 2 * contentInset;
    return l;
}

juce::Rectangle<int> OptionsMenuOverlay::getPanelBounds() const noexcept
{
    const auto l = layout();
    return { l.px, l.py, l.pw, l.ph };
}

juce::Rectangle<int> OptionsMenuOverlay::getRegionBounds (Region region, int cell) const noexcept
{
    const auto l = layout();
    const int L = l.left, CW = l.contentWidth, py = l.py;
    // For the full panel CW is 410, so the selectors are 214 wide from L + 96 and end at L + 310,
    // 8 px before the side buttons at L + 318. As the panel narrows the selectors give up width
    // first, while the label column and the side buttons keep theirs.
    const int half = juce::jmin (CW, CW / 2);
    const int m = juce::jmin (CW, 96);
    const int selectorWidth = juce::jmax (0, CW - m - juce::jmin (CW - m, 100));
    const int sideButton = juce::jmin (CW, 92);

    switch (region)
    {
        case Region::contactLink: return { l.px + l.pw / 2 - 66, py + 13, 132, 22 };
        case Region::folderPath: return { L, py + 38, juce::jmax (0, l.pw - 162), 28 };
        case Region::change:
        {
            // Measured from the right: at full width, Change spans L + 276 to L + 340 and Reset L
            // + 346 to L + 410, which leaves 6 px between them.
            const int a = CW - juce::jmin (CW, 70);
            return { L + a - juce::jmin (a, 64), py + 41, juce::jmin (a, 64), 22 };
        }
        case Region::reset: return { L + CW - juce::jmin (CW, 64), py + 41, juce::jmin (CW, 64), 22 };
        case Region::bandCell:
        {
            // Integer division: 410 / 7 gives cells 58 wide, and the last 4 px stay unused. Only
            // this case reads cell.
            const int c = CW / bandChoiceCount;
            return { L + cell * c, py + 101, c, 32 };
        }
        case Region::themeSelector: return { L + m, py + 146, selectorWidth, 26 };
        case Region::paletteSelector: return { L + m, py + 180, selectorWidth, 26 };
        case Region::setDefault: return { L + CW - sideButton, py + 148, sideButton, 22 };
        case Region::swap: return { L + CW - sideButton, py + 182, sideButton, 22 };
        case Region::showPresetName: return { L, py + 219, half, 30 };
        case Region::showHints: return { L + half, py + 219, CW - half, 30 };
        case Region::lfoHostSync: return { L, py + 258, CW, 30 };
        case Region::fbInputClamp: return { L, py + 297, CW, 30 };
        case Region::hqSweepInterp: return { L, py + 336, CW, 30 };
        case Region::none: break;
    }

    return {};
}

// --- state --------------------------------------------------------------------------------------

bool OptionsMenuOverlay::hasCustomFolder() const
{
    auto* file = settings.settings();
    return file != nullptr && file->getValue (settingKeys::presetFolder).isNotEmpty();
}

bool OptionsMenuOverlay::themeIsDefault() const { return isThemeSavedAsDefault && isThemeSavedAsDefault(); }

int OptionsMenuOverlay::currentBandCell() const
{
    // A missing getter or a negative size counts as 0. The size is twice the band count, so 1024
    // would match a choice of 512. Without a match the result is -1 and paintBandCells() marks no
    // cell.
    const int size = display.getAnalysisSize ? display.getAnalysisSize() : 0;

    for (int i = 0; i < bandChoiceCount; ++i)
        if (bandChoices[i] * 2 == juce::jmax (0, size))
            return i;

    return -1;
}

// --- mouse and keys -----------------------------------------------------------------------------

void OptionsMenuOverlay::updateHover (juce::Point<int> p)
{
    Region region = Region::none;
    int cell = -1;

    for (const auto r : hitOrder)
    {
        if (r == Region::bandCell)
        {
            // The cell < 0 test ends the search at the first cell that holds the point; for other
            // regions cell stays -1.
            for (int i = 0; i < bandChoiceCount && cell < 0; ++i)
                if (getRegionBounds (r, i).contains (p))
                    cell = i;

            if (cell >= 0)
            {
                region = r;
                break;
            }
        }
        else if (getRegionBounds (r).contains (p))
        {
            region = r;
            break;
        }
    }

    // Mouse moves within one control stop here, so they cost no repaint.
    if (region == hoverRegion && cell == hoverCell)
        return;

    hoverRegion = region;
    hoverCell = cell;
    // Reset is inert without a custom folder, so it shows the normal cursor then.
    const bool pointing = region != Region::none && (region != Region::reset || hasCustomFolder());
    setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void OptionsMenuOverlay::mouseMove (const juce::MouseEvent& e) { updateHover (e.getPosition()); }

void OptionsMenuOverlay::mouseExit (const juce::MouseEvent&)
{
    hoverRegion = Region::none;
    hoverCell = -1;
    repaint();
}

void OptionsMenuOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (! getPanelBounds().contains (e.getPosition()))
    {
        close();
        return;
    }

    if (syncThemeGlobals)
        syncThemeGlobals();

    // a press without a move before it (a touch, or the first click after a popup) still hits
    updateHover (e.getPosition());
    act (hoverRegion, hoverCell);
}

void OptionsMenuOverlay::toggleEngineOption (const std::function<bool()>& get, const std::function<void (bool)>& set)
{
    // Both are needed: the new value is the inverse of the current one, so without a getter
    // nothing is set.
    if (get && set)
        set (! get());

    repaint();
}

void OptionsMenuOverlay::act (Region region, int cell)
{
    // Cases that break reach the repaint at the end. Those that return have repainted already,
    // have closed the menu, or have opened something else without changing what is drawn here.
    switch (region)
    {
        case Region::setDefault:
            if (! themeIsDefault() && saveThemeAsDefault)
                saveThemeAsDefault();
            break;

        case Region::bandCell:
        {
            // The clamp covers a cell of -1, which would index before the table. The size, not the
            // band count, goes to both the display and the setting, so a choice of 512 would store
            // 1024.
            const int size = 2 * bandChoices[juce::jlimit (0, bandChoiceCount - 1, cell)];

            if (display.setAnalysisSize)
                display.setAnalysisSize (size);

            settings.setIntSetting (settingKeys::spectroBands, size);
            break;
        }

        case Region::contactLink:
            if (openWebPage)
                openWebPage (juce::URL (contactPageAddress));
            return;

        case Region::showPresetName:
        {
            // A missing getter reads as off, so the press then turns the option on. The setting is
            // written even when there is no setter.
            const bool on = ! (display.getShowPresetName && display.getShowPresetName());

            if (display.setShowPresetName)
                display.setShowPresetName (on);

            settings.setIntSetting (settingKeys::showPresetName, on ? 1 : 0);
            break;
        }

        case Region::showHints:
        {
            const bool on = ! (display.getShowHints && display.getShowHints());

            if (display.setShowHints)
                display.setShowHints (on);

            settings.setIntSetting (settingKeys::showHints, on ? 1 : 0);
            break;
        }

        case Region::lfoHostSync: toggleEngineOption (getLfoHostSync, setLfoHostSync); return;
        case Region::fbInputClamp: toggleEngineOption (getFbInputClamp, setFbInputClamp); return;
        case Region::hqSweepInterp: toggleEngineOption (getHqSweepInterp, setHqSweepInterp); return;

        case Region::themeSelector: openPalettePopup (true); return;
        case Region::paletteSelector: openPalettePopup (false); return;

        case Region::swap:
        {
            const auto& pal = palette();

            if (setSpectroTheme)
                setSpectroTheme (pal.spectroIndex, ! pal.spectroSwapped);
            break;
        }

        case Region::change:
        {
            // closed first: the chooser outlives the menu
            const auto choose = choosePresetFolder;
            // choose is a copy, so nothing of the overlay is read after close().
            close();

            if (choose)
                choose();
            return;
        }

        case Region::folderPath:
        {
            // The folder and the callback are both copied before close(), so the call below does
            // not depend on the overlay.
            const auto folder = settings.presetFolder();
            const auto reveal = revealFolder;
            close();

            if (reveal)
                reveal (folder);
            return;
        }

        case Region::reset:
            // Matches the drawing: the button is inert while no custom folder is set, though the
            // press still repaints.
            if (hasCustomFolder())
                settings.setPresetFolder ({});
            break;

        case Region::none: return;
    }

    repaint();
}

// Builds one entry per table row, in table order, so that entry positions and table indices agree:
// current is the palette's own index, and the picked index goes unchanged to setTheme or
// setSpectroTheme.
void OptionsMenuOverlay::openPalettePopup (bool themes)
{
    const auto& pal = palette();
    std::vector<PalettePopup::Entry> entries;
    int current = 0;

    if (themes)
    {
        for (const auto& theme : themeTable())
        {
            const auto colour = [&theme] (int column) { return juce::Colour (theme.colours[(size_t) column]); };
            entries.push_back ({ theme.name, { colour (0), colour (1), colour (3) }, 3, colour (5) });
        }

        current = pal.themeIndex;
    }
    else
    {
        for (const auto& spectro : spectroTable())
        {
            const juce::Colour first (spectro.first), second (spectro.second);
            // The swatches show the order now in use; the third colour only fills the array, as
            // the count is 2.
            entries.push_back ({ spectro.name,
                                 { pal.spectroSwapped ? second : first, pal.spectroSwapped ? first : second, juce::Colour() },
                                 2,
                                 pal.T5 });
        }

        current = pal.spectroIndex;
    }

    auto* popup = new PalettePopup (themes ? "Theme" : "Spectrogram", std::move (entries), current);
    // With a parent present, the popup is added to it and not to the menu, so it may still call
    // back after the menu has gone; the safe pointer then reads null.
    juce::Component::SafePointer<OptionsMenuOverlay> self (this);
    popup->onPick = [self, themes] (int index)
    {
        if (self == nullptr)
            return;

        if (themes)
        {
            if (self->setTheme)
                self->setTheme (index);
        }
        else if (self->setSpectroTheme)
        {
            // Reads the swap flag at the time of the pick, so a new pair keeps the order in use.
            self->setSpectroTheme (index, palette().spectroSwapped);
        }

        self->repaint();
    };

    // The parent is preferred so that the popup covers its whole area. The focus is asked for
    // last, once the popup is in the component tree, as a component that is not showing cannot
    // take it.
    auto* host = getParentComponent() != nullptr ? getParentComponent() : this;
    host->addAndMakeVisible (popup);
    popup->setBounds (host->getLocalBounds());
    popup->grabKeyboardFocus();
}

bool OptionsMenuOverlay::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Escape with one of these modifiers is not handled; returning false lets the key go on to the
    // parent.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        close();
        return true;
    }

    return false;
}

// The editor makes it visible before adding it, when it cannot take the focus yet; it takes it
// once added.
void OptionsMenuOverlay::visibilityChanged() { takeFocusIfShowing(); }

// --- drawing ------------------------------------------------------------------------------------

void OptionsMenuOverlay::paint (juce::Graphics& g)
{
    // Must come before the paint calls, since they read palette() themselves.
    if (syncThemeGlobals)
        syncThemeGlobals();

    g.fillAll (juce::Colours::black.withAlpha (dimAlpha));
    paintPanel (g);
    paintFolderRow (g);
    paintBandCells (g);
    paintSelectors (g);
    paintSwitches (g);
}

void OptionsMenuOverlay::paintPanel (juce::Graphics& g) const
{
    const auto& pal = palette();
    const auto l = layout();
    const auto panel = getPanelBounds().toFloat();

    // The key holds the panel rectangle, the only value the shadow's shape varies with; the lambda
    // copies it and refers to no local. A shape that used more, such as a varying corner, would
    // need that in the key too.
    shadow.draw (g, CacheKey().add (panel), { { shadowRadius, juce::Colours::black.withAlpha (shadowAlpha) } },
                 [panel] { return roundedBox (panel, panelCorner); }, shadowOffset);
    fillAndOutline (g, panel, panelCorner, pal.T1L, pal.T2);

    g.setColour (pal.T5.withAlpha (accentBarAlpha));
    g.fillRect (juce::Rectangle<float> ((float) l.left, (float) l.py, (float) l.contentWidth, accentBarHeight));

    g.setColour (pal.T5);
    g.setFont (regular (20.0f));
    g.drawText (titleText, juce::Rectangle<int> (l.left, l.py + 10, l.contentWidth, 28), juce::Justification::centredLeft, true);

    // the contact link
    const bool overLink = isHovered (Region::contactLink);
    const auto link = getRegionBounds (Region::contactLink).toFloat();
    fillAndOutline (g, link, smallCorner, overLink ? pal.T1LL : pal.T1S, overLink ? pal.T5 : pal.T2);
    g.setColour (overLink ? pal.T5 : pal.T3);
    symboltext::draw (g, utf8 (contactText), bold (13.0f), link, juce::Justification::centred);

    g.setColour (pal.T2);

    // The lines fall in the gaps between groups: 70 after the folder row, which ends at 66; 137
    // after the band cells, which end at 133; 253 between the switches that end at 249 and the one
    // that starts at 258.
    for (const int y : { 70, 137, 253 })
        g.fillRect (l.left, l.py + y, l.contentWidth, 1);

    g.setColour (pal.T3.withAlpha (bandLabelAlpha));
    g.setFont (bold (13.0f));
    g.drawText ("Spectrogram Band Count", juce::Rectangle<int> (l.px + 11, l.py + 75, l.pw - 22, 26), juce::Justification::centredLeft, true);
}

void OptionsMenuOverlay::paintSmallButton (juce::Graphics& g, Region region, const juce::String& text, const juce::Font& font,
                                           float disabledAlpha) const
{
    // an inert button shows no hover and a dimmed label
    const auto& pal = palette();
    // The alpha doubles as the enabled flag: 1 means a live button, anything lower an inert one.
    const bool enabled = disabledAlpha >= 1.0f;
    const bool hovered = enabled && isHovered (region);
    const auto box = getRegionBounds (region).toFloat();
    fillAndOutline (g, box, smallCorner, hovered ? pal.T1LL : pal.T1S, hovered ? pal.T5 : pal.T2);
    g.setColour (hovered ? pal.T5 : pal.T3.withMultipliedAlpha (disabledAlpha));
    symboltext::draw (g, text, font, box, juce::Justification::centred);
}

void OptionsMenuOverlay::paintFolderRow (juce::Graphics& g) const
{
    const auto& pal = palette();
    g.setColour (isHovered (Region::folderPath) ? pal.T5 : pal.T3.withAlpha (folderTextAlpha));
    g.setFont (regular (14.0f));
    // One line only: a long path is squeezed to no less than 70% of its width before it is cut
    // short with an ellipsis.
    g.drawFittedText (settings.presetFolder().getFullPathName(), getRegionBounds (Region::folderPath), juce::Justification::centredLeft, 1,
                      minFolderSqueeze);

    paintSmallButton (g, Region::change, "Change", regular (14.0f));
    // 89 / 255 is a label alpha of about 0.35.
    paintSmallButton (g, Region::reset, "Reset", regular (14.0f), hasCustomFolder() ? 1.0f : (float) disabledTextAlpha / 255.0f);
}

void OptionsMenuOverlay::paintBandCells (juce::Graphics& g) const
{
    const auto& pal = palette();
    const int selected = currentBandCell();

    for (int i = 0; i < bandChoiceCount; ++i)
    {
        const auto cell = getRegionBounds (Region::bandCell, i);
        // The box is 2 px smaller than its cell on each side, so neighbours stand 4 px apart while
        // the whole cell, gap included, still takes the press.
        const auto box = juce::Rectangle<int> (cell.getX() + 2, cell.getY() + 2, cell.getWidth() - 4, 28).toFloat();
        const bool hovered = hoverRegion == Region::bandCell && hoverCell == i;

        if (i == selected)
        {
            fillAndOutline (g, box, smallCorner, pal.T5, pal.T5);
            g.setColour (pal.T0);
            g.setFont (bold (13.0f));
        }
        else
        {
            fillAndOutline (g, box, smallCorner, hovered ? pal.T1LL : pal.T1S, pal.T2);
            g.setColour (hovered ? pal.T4 : pal.T3);
            g.setFont (regular (13.0f));
        }

        g.drawText (bandCellTexts[i], box, juce::Justification::centred, false);
    }
}

void OptionsMenuOverlay::paintSelectors (juce::Graphics& g) const
{
    const auto& pal = palette();
    const auto l = layout();
    const auto& theme = themeTable()[(size_t) pal.themeIndex];
    const auto& spectro = spectroTable()[(size_t) pal.spectroIndex];

    struct Row
    {
        const char* label;
        Region selector;
        juce::String name;
        std::array<juce::Colour, 3> swatches;
        int swatchCount;
    };

    const Row rows[] { { "Theme", Region::themeSelector, theme.name, { pal.T0, pal.T1, pal.T3 }, 3 },
                       { "Spectro", Region::paletteSelector, spectro.name, { pal.accentA, pal.accentB, {} }, 2 } };

    for (int r = 0; r < 2; ++r)
    {
        const auto& row = rows[r];
        g.setColour (pal.T3.withAlpha (rowLabelAlpha));
        g.setFont (bold (13.0f));
        // 34 px is also the distance between the two selectors, at 146 and 180, so label and box
        // share a centre line: 142 + 17 = 146 + 13. The width is the smaller of 88 and the panel
        // width less 24.
        g.drawText (row.label, juce::Rectangle<int> (l.px + 12, l.py + 142 + 34 * r, l.pw < 112 ? l.pw - 24 : 88, 34),
                    juce::Justification::centredLeft, true);

        const bool hovered = isHovered (row.selector);
        const auto box = getRegionBounds (row.selector);
        fillAndOutline (g, box.toFloat(), smallCorner, hovered ? pal.T1LL : pal.T1S, hovered ? pal.T5 : pal.T2);

        const juce::Rectangle<int> strip (box.getX() + swatchInset, box.getCentreY() - swatchHeight / 2, swatchWidth * row.swatchCount,
                                          swatchHeight);

        for (int j = 0; j < row.swatchCount; ++j)
        {
            g.setColour (row.swatches[(size_t) j]);
            g.fillRect (strip.withX (strip.getX() + j * swatchWidth).withWidth (swatchWidth));
        }

        g.setColour (pal.T2);
        g.drawRect (strip, 1);

        // For three swatches the name starts 9 + 33 + 8 = 50 px into the box; the jmax below keeps
        // its width from going negative in a narrow box.
        const int nameX = strip.getRight() + swatchNameGap;
        g.setColour (hovered ? pal.T4 : pal.T3);
        g.setFont (regular (13.0f));
        g.drawText (row.name, juce::Rectangle<int> (nameX, box.getY(), juce::jmax (0, box.getRight() - arrowBoxWidth - nameX), box.getHeight()),
                    juce::Justification::centredLeft, true);

        g.setColour (hovered ? pal.T5 : pal.T3);
        symboltext::draw (g, utf8 (selectorArrow), regular (13.0f),
                          juce::Rectangle<int> (box.getRight() - arrowBoxWidth, box.getY(), arrowBoxWidth, box.getHeight()).toFloat(),
                          juce::Justification::centred);
    }

    // An alpha below 1 makes the button inert, in step with act(), which saves nothing once the
    // theme is the default.
    if (themeIsDefault())
        paintSmallButton (g, Region::setDefault, utf8 (defaultDoneText), bold (14.0f), defaultDoneAlpha);
    else
        paintSmallButton (g, Region::setDefault, setDefaultText, bold (14.0f));

    paintSmallButton (g, Region::swap, utf8 (swapText), bold (12.0f));
}

void OptionsMenuOverlay::paintSwitch (juce::Graphics& g, Region region, const juce::String& label, bool on) const
{
    const auto& pal = palette();
    const auto row = getRegionBounds (region);
    const bool hovered = isHovered (region);
    const int column = juce::jmin (row.getWidth(), switchBoxColumn);
    // In a full-width row this is a 20 by 20 box: 30 less the inset of 5 on both sides. The whole
    // row, label included, is the region that takes the press.
    const auto box = juce::Rectangle<int> (row.getX() + switchBoxInset, row.getY() + switchBoxInset, column - 2 * switchBoxInset,
                                           row.getHeight() - 2 * switchBoxInset)
                         .toFloat();

    g.setColour (on ? pal.T5D : (hovered ? pal.T1LL : pal.T1S));
    g.fillRoundedRectangle (box, checkCorner);
    g.setColour (on || hovered ? pal.T5 : pal.T2);
    g.drawRoundedRectangle (box.reduced (0.5f), checkCorner, 1.0f);

    if (on)
    {
        juce::Path tick;
        // Fractions of the box: at 20 px the tick runs from (4.4, 10.4) through (8.4, 14.4) to
        // (15.6, 6).
        tick.startNewSubPath (box.getX() + box.getWidth() * 0.22f, box.getY() + box.getHeight() * 0.52f);
        tick.lineTo (box.getX() + box.getWidth() * 0.42f, box.getY() + box.getHeight() * 0.72f);
        tick.lineTo (box.getX() + box.getWidth() * 0.78f, box.getY() + box.getHeight() * 0.30f);
        g.setColour (pal.T5);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const int labelX = row.getX() + column + switchLabelGap;
    g.setColour (hovered ? pal.T4 : pal.T3);
    g.setFont (bold (14.0f));
    g.drawText (label, juce::Rectangle<int> (labelX, row.getY(), juce::jmax (0, row.getRight() - labelX), row.getHeight()),
                juce::Justification::centredLeft, true);
}

void OptionsMenuOverlay::paintSwitches (juce::Graphics& g) const
{
    // A missing getter shows as off, which agrees with act(), where a press then turns the display
    // options on.
    const auto read = [] (const std::function<bool()>& get) { return get && get(); };
    paintSwitch (g, Region::showPresetName, "Show preset name", read (display.getShowPresetName));
    paintSwitch (g, Region::showHints, "Show hints", read (display.getShowHints));
    paintSwitch (g, Region::lfoHostSync, "Sync LFOs to host", read (getLfoHostSync));
    paintSwitch (g, Region::fbInputClamp, "Input-driven Feedback Clamp", read (getFbInputClamp));
    paintSwitch (g, Region::hqSweepInterp, "HQ Sweep Interpolation", read (getHqSweepInterp));
}
} // namespace orvane
