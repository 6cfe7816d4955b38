#include "editor/OrvaneAudioProcessorEditor.h"

// The instance's theme: the palette is shared by every editor in the process, so each one
// brings it back to its own choice before it paints and on every tick.
#include "look/Palette.h"
#include "matrix/MatrixRow.h"

namespace
{
namespace keys = orvane::settingKeys;

template <typename Visit>
void forEachDescendant (juce::Component& root, Visit&& visit)
{
    for (auto* child : root.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}
} // namespace

void OrvaneAudioProcessorEditor::chooseThemeAtOpening()
{
    // an instance with no choice of its own takes the user's default
    auto& settings = processor.presetManager;

    if (processor.uiTheme < 0)
    {
        processor.uiTheme = settings.intSetting (keys::uiTheme, 0);
        processor.uiSpectro = settings.intSetting (keys::spectroTheme, 0);
        processor.uiSpectroSwap = settings.intSetting (keys::spectroSwap, 0) != 0 ? 1 : 0;
    }

    // out-of-range choices are written back clamped, so the project saves what is shown
    processor.uiTheme = orvane::clampThemeIndex (processor.uiTheme);
    processor.uiSpectro = orvane::clampSpectroIndex (processor.uiSpectro);
    syncThemeGlobals();
    refreshLookColours();
    lastThemeIndex = processor.uiTheme;
}

void OrvaneAudioProcessorEditor::syncThemeGlobals()
{
    orvane::syncPalette (processor.uiTheme, processor.uiSpectro, processor.uiSpectroSwap > 0);
}

void OrvaneAudioProcessorEditor::setTheme (int index)
{
    processor.uiTheme = orvane::clampThemeIndex (index);
    lastThemeIndex = processor.uiTheme;
    syncThemeGlobals();
    refreshLookColours();

    const auto dimText = orvane::palette().T3;

    // a matrix row's shape box keeps colours of its own, taken from the theme it last saw
    forEachDescendant (*this, [dimText] (juce::Component& c)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            slider->setColour (juce::Slider::textBoxTextColourId, dimText);
        else if (auto* row = dynamic_cast<orvane::MatrixRow*> (&c))
            row->updateModes (-1, -1);
    });

    repaint();
}

void OrvaneAudioProcessorEditor::setSpectroTheme (int index, bool swapped)
{
    processor.uiSpectro = orvane::clampSpectroIndex (index);
    processor.uiSpectroSwap = swapped ? 1 : 0;
    syncThemeGlobals();
    repaint();
}

bool OrvaneAudioProcessorEditor::isThemeSavedAsDefault()
{
    auto& settings = processor.presetManager;
    return settings.intSetting (keys::uiTheme, 0) == processor.uiTheme
           && settings.intSetting (keys::spectroTheme, 0) == processor.uiSpectro
           && (settings.intSetting (keys::spectroSwap, 0) != 0) == (processor.uiSpectroSwap > 0);
}

void OrvaneAudioProcessorEditor::saveThemeAsDefault()
{
    auto& settings = processor.presetManager;
    settings.setIntSetting (keys::uiTheme, processor.uiTheme);
    settings.setIntSetting (keys::spectroTheme, processor.uiSpectro);
    settings.setIntSetting (keys::spectroSwap, processor.uiSpectroSwap > 0 ? 1 : 0);
}

void OrvaneAudioProcessorEditor::refreshLookColours()
{
    lookAndFeel.refreshColours();
}
