#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The names under which owners put drawing choices and live values into a component's property
// set for DspLookAndFeel to read. Owners use these constants and never spell the names, so a
// typo cannot silently select the framework's plain drawing.
namespace orvane::props
{
// Labels
inline const juce::Identifier fontSize { "fontSize" };                 // number: label font height

// Slider readouts
inline const juce::Identifier readoutFontSize { "readoutFontSize" };   // number: readout font height
inline const juce::Identifier smallReadout { "smallReadout" };         // flag: readout 16 instead of 21
inline const juce::Identifier readoutJust { "readoutJust" };           // int: juce::Justification flags
inline const juce::Identifier readoutDX { "readoutDX" };               // int: readout box x offset
inline const juce::Identifier readoutDY { "readoutDY" };               // int: readout box y offset
inline const juce::Identifier innerReadout { "innerReadout" };         // flag: value drawn inside the knob

// Rotary knobs
inline const juce::Identifier stretchY { "stretchY" };                 // number (1): vertical radius factor
inline const juce::Identifier glowMode { "glowMode" };                 // text: one of glowModes below
inline const juce::Identifier glowCentre { "glowCentre" };             // number 0..1 (0.5)
inline const juce::Identifier notchGlow { "notchGlow" };               // number 0..1: wash inside the cap
inline const juce::Identifier lfoMark { "lfoMark" };                   // number: -1 none, else 0..1
inline const juce::Identifier sweepLo { "sweepLo" };                   // number 0..1: band low end
inline const juce::Identifier sweepHi { "sweepHi" };                   // number 0..1: band high end
inline const juce::Identifier sweepA { "sweepA" };                     // number 0..1: anchor
inline const juce::Identifier sweepB { "sweepB" };                     // number 0..1: current value
inline const juce::Identifier sweepBip { "sweepBip" };                 // flag: bipolar sweep (not drawn)
inline const juce::Identifier sweepLive { "sweepLive" };               // flag: the LFO is running

// Bars
inline const juce::Identifier bipolarFill { "bipolarFill" };           // flag: centre-zero bar
inline const juce::Identifier fillBox { "fillBox" };                   // flag: filled bar with a thumb, or a mode bar
inline const juce::Identifier dryLpMode { "dryLpMode" };               // flag: "LP … Hz" bar
inline const juce::Identifier hpHzMode { "hpHzMode" };                 // flag: "HP … Hz" bar
inline const juce::Identifier threshMode { "threshMode" };             // flag: "THR … dB" bar
inline const juce::Identifier ratioMode { "ratioMode" };               // flag: tempo-ratio bar
inline const juce::Identifier unusedMode { "unusedMode" };             // flag: empty bar

// Text buttons
inline const juce::Identifier bigFont { "bigFont" };                   // flag: mono 19, inner shade
inline const juce::Identifier boldX { "boldX" };                       // flag: bold 16
inline const juce::Identifier cullBtn { "cullBtn" };                   // flag: bold 20

// Any component
inline const juce::Identifier hint { "hint" };                         // text: hint line, not drawn here

// The values of "glowMode".
namespace glowModes
{
    inline const juce::String value { "value" };
    inline const juce::String center { "center" };
    inline const juce::String stereo { "stereo" };
    inline const juce::String ms { "ms" };
} // namespace glowModes

// Readers: a flag counts as set when present and true; numbers may be stored as int or double.
inline bool flag (const juce::Component& c, const juce::Identifier& name)
{
    const auto* v = c.getProperties().getVarPointer (name);
    return v != nullptr && static_cast<bool> (*v);
}

inline bool has (const juce::Component& c, const juce::Identifier& name)
{
    return c.getProperties().contains (name);
}

inline double number (const juce::Component& c, const juce::Identifier& name, double fallback)
{
    const auto* v = c.getProperties().getVarPointer (name);
    return v != nullptr ? static_cast<double> (*v) : fallback;
}

inline juce::String text (const juce::Component& c, const juce::Identifier& name)
{
    const auto* v = c.getProperties().getVarPointer (name);
    return v != nullptr ? v->toString() : juce::String();
}
} // namespace orvane::props
