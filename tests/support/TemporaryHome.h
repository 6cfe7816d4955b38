#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// A fresh folder under the temporary directory whose name no parallel test process shares.
inline juce::File uniqueTemporaryFolder (const juce::String& prefix)
{
    auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile (prefix + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    f.createDirectory();
    return f;
}

// Points HOME (and so the framework's user folders) at a fresh temporary folder for the
// whole test process, so tests never touch the user's real settings or presets.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        folder = uniqueTemporaryFolder ("orvane-test-home");
        setVariable ("HOME", folder.getFullPathName());
        setVariable ("APPDATA", folder.getChildFile ("AppData").getFullPathName());
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    const juce::File& path() const { return folder; }

private:
    static void setVariable (const char* name, const juce::String& value)
    {
       #if JUCE_WINDOWS
        _putenv_s (name, value.toRawUTF8());
       #else
        setenv (name, value.toRawUTF8(), 1);
       #endif
    }

    juce::File folder;
};
