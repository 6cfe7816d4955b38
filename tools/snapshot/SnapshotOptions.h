#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The snapshot tool's command line, checked before anything is built or written. Parameter
// assignments are kept as given: only the processor knows its parameters' ranges and choices.
namespace orvane::snapshot
{
inline constexpr int minScalePct = 25;
inline constexpr int maxScalePct = 400;
inline constexpr int maxTicks = 2500;   // 40 s of the editor's 16 ms timer, well inside the watchdog's limit

inline constexpr int pointerSettleTicks = 10;   // ticks run after the pointer acts, so that hover animations advance

struct UnitPoint
{
    int x = 0, y = 0;   // editor units, from its top left corner
};

struct HeldPress
{
    UnitPoint at;
    UnitPoint drag;   // dragged this far from `at` with the button held; zero for a plain press
};

struct SnapshotOptions
{
    juce::StringArray params;     // "ID=VALUE", in the order given
    juce::File stateFile;
    juce::File presetFile;
    juce::String signal = "demo";
    int ticks = 30;
    juce::File outputFile;
    int scalePct = 100;
    std::optional<int> theme;
    std::optional<int> spectro;
    bool drawerOpen = false;
    bool eqCollapsed = false;
    juce::StringArray openTargets;   // "NAME" or "NAME:N", checked against the editor's openers
    std::optional<UnitPoint> hover;   // checked against the editor's bounds once it is built
    std::optional<HeldPress> press;
    bool printSize = false;
    bool help = false;
};

struct ParseResult
{
    SnapshotOptions options;
    juce::String error;   // empty when the command line is good
};

ParseResult parseCommandLine (const juce::StringArray& args);

juce::String usageText();
} // namespace orvane::snapshot
