#include "presets/PresetManager.h"

#include "params/ParameterTreeType.h"

#include <set>

namespace orvane
{
namespace
{
constexpr int settingsSaveDelayMs = 3000;
const juce::Identifier presetNameProperty { "presetName" };
const juce::Identifier stateType { parameterTreeType };

// The length of a file name's part before its first dot, less trailing spaces.
int reservedStemLength (const juce::String& fileName)
{
    return fileName.upToFirstOccurrenceOf (".", false, false).trimEnd().length();
}

// CON, PRN, AUX, NUL, COM0..9 and LPT0..9, also before a dot and trailing spaces. The mark goes
// right after that part, so a mended name is not mended again when it comes back from the list.
bool isReservedDeviceName (const juce::String& fileName)
{
    const auto stem = fileName.substring (0, reservedStemLength (fileName)).toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;

    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && juce::CharacterFunctions::isDigit (stem[3]);
}
} // namespace

juce::PropertiesFile::Options PresetManager::settingsOptions()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Orvane";
    o.filenameSuffix = ".settings";
   #if JUCE_LINUX || JUCE_BSD
    // Keeps the settings beside the default preset folder under ~/.config/Orvane rather
    // than in a visible folder of the home directory.
    o.folderName = ".config/Orvane";
   #else
    o.folderName = "Orvane";
   #endif
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = settingsSaveDelayMs;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state) : parameters (state)
{
    properties.setStorageParameters (settingsOptions());
}

PresetManager::~PresetManager()
{
    properties.closeFiles();   // writes pending changes
}

juce::PropertiesFile* PresetManager::settings()
{
    auto* file = properties.getUserSettings();

    if (file == nullptr)
        return nullptr;

    // Another instance may have written the file since; the last writer wins.
    if (! file->needsToBeSaved())
        file->reload();

    return file->isValidFile() ? file : nullptr;
}

int PresetManager::intSetting (const juce::String& key, int defaultValue)
{
    if (auto* s = settings())
        return s->containsKey (key) ? s->getIntValue (key, defaultValue) : defaultValue;

    return defaultValue;
}

void PresetManager::setIntSetting (const juce::String& key, int value)
{
    if (auto* s = settings())
    {
        if (! s->containsKey (key) || s->getIntValue (key) != value)
            s->setValue (key, value);

        s->saveIfNeeded();
    }
}

juce::File PresetManager::defaultPresetFolder()
{
    auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    if (base.getFullPathName().isEmpty())
        base = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    if (base.getFullPathName().isEmpty())
        base = juce::File::getSpecialLocation (juce::File::tempDirectory);

    return base.getChildFile ("Orvane").getChildFile ("Presets");
}

juce::File PresetManager::presetFolder()
{
    juce::File folder = defaultPresetFolder();

    if (auto* s = settings())
    {
        const auto stored = s->getValue (settingKeys::presetFolder);

        if (stored.isNotEmpty() && juce::File::isAbsolutePath (stored))
            folder = juce::File (stored);
    }

    if (! folder.isDirectory())
        folder.createDirectory();

    return folder;
}

void PresetManager::setPresetFolder (const juce::File& folder)
{
    auto* s = settings();

    if (s == nullptr)
        return;

    const auto path = folder.getFullPathName();

    if (path.isNotEmpty() && folder != defaultPresetFolder())
    {
        if (s->getValue (settingKeys::presetFolder) != path)
            s->setValue (settingKeys::presetFolder, path);
    }
    else if (s->containsKey (settingKeys::presetFolder))
    {
        s->removeValue (settingKeys::presetFolder);
    }

    s->saveIfNeeded();
}

juce::String PresetManager::presetFileNameFor (const juce::String& name)
{
    // control characters are legal in some file systems' names but never wanted in one
    juce::String visible;

    for (auto c : name)
        if (c >= 0x20 && c != 0x7f)
            visible += juce::String::charToString (c);

    // a leading tilde would make the framework read the name as a path in a home folder
    auto legal = juce::File::createLegalFileName (visible.trim());

    while (legal.startsWithChar ('~'))
        legal = legal.substring (1).trimStart();

    // Windows opens a device, not a file, for these names whatever the extension; the same
    // rule everywhere keeps a folder shared between systems consistent
    if (isReservedDeviceName (legal))
        legal = legal.substring (0, reservedStemLength (legal)) + "_" + legal.substring (reservedStemLength (legal));

    return legal + presetExtension;
}

bool PresetManager::isUsablePresetName (const juce::String& name)
{
    return presetFileNameFor (name) != presetExtension;
}

juce::File PresetManager::presetFileFor (const juce::String& name)
{
    return presetFolder().getChildFile (presetFileNameFor (name));
}

juce::Array<juce::File> PresetManager::presetFilesIn (const juce::File& folder) const
{
    return folder.findChildFiles (juce::File::findFiles, false, presetWildcard);
}

juce::StringArray PresetManager::listPresetNames()
{
    juce::StringArray names;

    for (const auto& f : presetFilesIn (presetFolder()))
        names.add (f.getFileNameWithoutExtension());

    names.sortNatural();
    return names;
}

juce::String PresetManager::currentPresetName() const
{
    return parameters.state.getProperty (presetNameProperty).toString();
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    parameters.state.setProperty (presetNameProperty, name, nullptr);
}

bool PresetManager::savePreset (const juce::String& name)
{
    const auto trimmed = name.trim();

    // a name of nothing a file name may hold is refused like an empty one
    if (trimmed.isEmpty() || ! isUsablePresetName (trimmed))
        return false;

    setCurrentPresetName (trimmed);
    const auto copy = parameters.copyState();
    const auto xml = copy.createXml();

    if (xml == nullptr)
        return false;

    const auto file = presetFileFor (trimmed);

    // the framework writes to a temporary file and then replaces the target
    return xml->writeTo (file);
}

bool PresetManager::loadPreset (const juce::String& name)
{
    if (! isUsablePresetName (name))
        return false;

    return loadPresetFrom (presetFileFor (name), name);
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    return loadPresetFrom (file, file.getFileNameWithoutExtension());
}

bool PresetManager::loadPresetFrom (const juce::File& file, const juce::String& name)
{
    if (! file.existsAsFile())
        return false;

    const auto xml = juce::parseXML (file);

    if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return false;

    if (onBeforeLoad)
        onBeforeLoad (tree);

    keepMissingParameterValues (tree, parameters);
    parameters.replaceState (tree);
    setCurrentPresetName (name);

    if (onAfterLoad)
        onAfterLoad();

    return true;
}

void PresetManager::renamePreset (const juce::String& oldName, const juce::String& newName)
{
    const auto trimmed = newName.trim();

    // a name of nothing but characters a file name cannot hold would become a hidden ".orvane"
    if (trimmed.isEmpty() || ! isUsablePresetName (trimmed) || ! isUsablePresetName (oldName))
        return;

    const auto from = presetFileFor (oldName);

    if (! from.existsAsFile())
        return;

    if (from.moveFileTo (presetFileFor (trimmed)) && currentPresetName() == oldName)
        setCurrentPresetName (trimmed);
}

bool PresetManager::deletePreset (const juce::String& name)
{
    const auto file = presetFileFor (name);

    if (! isUsablePresetName (name) || ! file.existsAsFile() || ! file.deleteFile())
        return false;

    if (currentPresetName() == name)
        setCurrentPresetName ({});

    return true;
}

void keepMissingParameterValues (juce::ValueTree& incoming, juce::AudioProcessorValueTreeState& current)
{
    static const juce::Identifier paramType { "PARAM" }, idProperty { "id" }, valueProperty { "value" };
    std::set<juce::String> present;

    for (const auto& child : incoming)
        if (child.hasType (paramType))
            present.insert (child.getProperty (idProperty).toString());

    for (auto* p : current.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (present.count (ranged->paramID) == 0)
            {
                juce::ValueTree child (paramType);
                child.setProperty (idProperty, ranged->paramID, nullptr);
                child.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
                incoming.appendChild (child, nullptr);
            }
}

int copyPresetsWithoutOverwrite (const juce::Array<juce::File>& files, const juce::File& destination)
{
    int copied = 0;

    for (const auto& f : files)
    {
        const auto target = destination.getChildFile (f.getFileName());

        if (target.existsAsFile())
            continue;

        if (f.copyFileTo (target))
            ++copied;
    }

    return copied;
}
} // namespace orvane
