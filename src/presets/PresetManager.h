#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace orvane
{
// Keys of the per-user settings file.
namespace settingKeys
{
    inline constexpr const char* presetFolder = "presetFolder";
    inline constexpr const char* spectroBands = "spectroBands";
    inline constexpr const char* showPresetName = "showPresetName";
    inline constexpr const char* showHints = "showHints";
    inline constexpr const char* uiTheme = "uiTheme";
    inline constexpr const char* spectroTheme = "spectroTheme";
    inline constexpr const char* spectroSwap = "spectroSwap";
    inline constexpr const char* uiScalePct = "uiScalePct";
    inline constexpr const char* lfoHostSync = "lfoHostSync";
    inline constexpr const char* fbInputClamp = "fbInputClamp";
    inline constexpr const char* hqSweepInterp = "hqSweepInterp";
}

inline constexpr const char* presetExtension = ".orvane";
inline constexpr const char* presetWildcard = "*.orvane";

// The preset folder with its files, the current preset's name, and the per-user settings
// file that every instance shares. Message thread only.
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& state);
    ~PresetManager();

    std::function<void (juce::ValueTree&)> onBeforeLoad;
    std::function<void()> onAfterLoad;

    // --- settings
    juce::PropertiesFile* settings();
    int intSetting (const juce::String& key, int defaultValue);
    void setIntSetting (const juce::String& key, int value);

    // --- folder and files
    static juce::File defaultPresetFolder();
    juce::File presetFolder();
    void setPresetFolder (const juce::File& folder);
    juce::File presetFileFor (const juce::String& name);
    static juce::String presetFileNameFor (const juce::String& name);
    // False for a name that leaves no file name at all (nothing but characters a file name
    // cannot hold); saving, loading, renaming and deleting refuse such a name.
    static bool isUsablePresetName (const juce::String& name);
    juce::StringArray listPresetNames();
    juce::Array<juce::File> presetFilesIn (const juce::File& folder) const;

    // --- the current preset
    juce::String currentPresetName() const;
    void setCurrentPresetName (const juce::String& name);

    bool savePreset (const juce::String& name);
    bool loadPreset (const juce::String& name);
    // A preset file anywhere, named after the file; the folder is not consulted.
    bool loadPresetFile (const juce::File& file);
    void renamePreset (const juce::String& oldName, const juce::String& newName);
    bool deletePreset (const juce::String& name);

    static juce::PropertiesFile::Options settingsOptions();

private:
    bool loadPresetFrom (const juce::File& file, const juce::String& name);

    juce::AudioProcessorValueTreeState& parameters;
    juce::ApplicationProperties properties;
};

// Adds a "PARAM" child holding the current value for every parameter the tree lacks, so that
// replacing the state leaves those parameters where they are (the value tree state would
// otherwise set them to their defaults).
void keepMissingParameterValues (juce::ValueTree& incoming, juce::AudioProcessorValueTreeState& current);

// Copies the preset files of one folder into another without overwriting any file there.
// Returns how many were copied.
int copyPresetsWithoutOverwrite (const juce::Array<juce::File>& files, const juce::File& destination);
} // namespace orvane
