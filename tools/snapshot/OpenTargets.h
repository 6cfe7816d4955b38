#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// What `--open NAME` or `--open NAME:N` opens in the editor before the picture is taken: an
// overlay, a menu or a panel, found among the editor's children and opened as a click would.
namespace orvane::snapshot
{
struct Opener
{
    const char* name;
    bool takesIndex;   // written NAME:N
    // Opens it in a built editor; returns an error text, empty on success.
    std::function<juce::String (juce::AudioProcessorEditor&, int index)> open;
};

const std::vector<Opener>& openers();

// Empty when `target` names an opener in the right form, else the reason with the known names.
juce::String checkOpenTarget (const juce::String& target);

// Opens a checked target; an error text when the editor has nothing to open there.
juce::String openTarget (juce::AudioProcessorEditor& editor, const juce::String& target);
} // namespace orvane::snapshot
