#pragma once

#include <juce_core/juce_core.h>

// CTest names the folder that holds the render and snapshot tools, with the VST3 bundle beside them.
inline juce::File builtArtefacts()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("ORVANE_TEST_ARTEFACTS", {}));
}

inline juce::File builtVst3() { return builtArtefacts().getChildFile ("VST3/Orvane.vst3"); }

inline juce::File builtTool (const char* name)
{
   #if JUCE_WINDOWS
    return builtArtefacts().getChildFile (juce::String (name) + ".exe");
   #else
    return builtArtefacts().getChildFile (name);
   #endif
}

inline juce::File builtRenderTool() { return builtTool ("orvane-render"); }
inline juce::File builtSnapshotTool() { return builtTool ("orvane-snapshot"); }
