#pragma once

// A real processor for the controls to write into, with a log of what its host sees.
#include "editor/GestureLog.h"
#include "processor/OrvaneAudioProcessor.h"

#include <gtest/gtest.h>

class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }

    float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    void setPlain (const char* id, float value) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (value)); }

    OrvaneAudioProcessor processor;
    GestureLog log { processor };
};
