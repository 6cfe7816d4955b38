#pragma once

#include "Automation.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The render tool's command line, checked before anything is loaded or written.
namespace orvane::render
{
struct ParamAssignment
{
    juce::String id;
    float normalised = 0.0f;
    juce::String asGiven;
};

struct NoteSpec
{
    int note = 60;
    double startSeconds = 0.0;
    double durationSeconds = 0.5;
};

struct RenderOptions
{
    juce::File plugin;            // empty: the bundle built beside the tool
    juce::File inputFile;
    juce::String signal;          // used when there is no input file
    double seconds = -1.0;        // <0: the signal's own default length (a file's own length)
    double sampleRate = 48000.0;
    bool sampleRateGiven = false;
    int channels = 2;
    bool channelsGiven = false;
    juce::File outputFile;
    int blockSize = 512;
    std::vector<ParamAssignment> params;
    std::vector<AutomationLane> automation;
    juce::File stateFile;
    juce::File saveStateFile;
    juce::File presetFile;
    double bpm = 120.0;
    bool playing = false;
    double ppq = 0.0;
    bool offline = false;
    std::vector<NoteSpec> notes;
    juce::File midiFile;
    bool listParams = false;
    bool help = false;
    bool quiet = false;
    bool progress = false;        // show the progress line even when stderr is not a terminal
};

struct ParseResult
{
    RenderOptions options;
    juce::String error;   // empty when the command line is good
};

ParseResult parseCommandLine (const juce::StringArray& args);

juce::String usageText();
} // namespace orvane::render
