#pragma once

#include <juce_core/juce_core.h>

// CTest names the folder that holds the render tool, with the VST3 bundle beside it.
inline juce::File builtArtefacts()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("ORVANE_TEST_ARTEFACTS", {}));
}

inline juce::File builtVst3() { return builtArtefacts().getChildFile ("VST3/Orvane.vst3"); }

inline juce::File builtRenderTool()
{
   #if JUCE_WINDOWS
    return builtArtefacts().getChildFile ("orvane-render.exe");
   #else
    return builtArtefacts().getChildFile ("orvane-render");
   #endif
}
