/*
 * Turns a processor's state into bytes and back, forges such bytes around any text, and reads or
 * sets parameters in their own units.
 */
#pragma once

#include "processor/OrvaneAudioProcessor.h"

#include <limits>
#include <string>

// Helpers for reading and writing the processor's state blob in tests.
namespace statetest
{
inline juce::MemoryBlock save (OrvaneAudioProcessor& p)
{
    juce::MemoryBlock b;
    p.getStateInformation (b);
    return b;
}

inline void restore (OrvaneAudioProcessor& p, const juce::MemoryBlock& b)
{
    p.setStateInformation (b.getData(), static_cast<int> (b.getSize()));
}

// A blob around any text: magic, length, text, zero byte.
inline constexpr int actualLength = std::numeric_limits<int>::min();

// The smallest int means "use the real length", so a test can still pass 0 or -1 as a false one.
inline juce::MemoryBlock wrap (const std::string& xml, juce::uint32 magic = 0x21324356, int lengthOverride = actualLength)
{
    juce::MemoryBlock b;
    juce::MemoryOutputStream out (b, false);
    out.writeInt (static_cast<int> (magic));
    out.writeInt (lengthOverride != actualLength ? lengthOverride : static_cast<int> (xml.size()));
    out.write (xml.data(), xml.size());
    out.writeByte (0);
    // Trims the block, which the stream grows ahead of its writes, to the bytes written.
    out.flush();
    return b;
}

// Needs at least nine bytes: eight of header and the closing zero come off, so a block of 14 gives
// a text of 5.
inline std::string xmlOf (const juce::MemoryBlock& b)
{
    return std::string (static_cast<const char*> (b.getData()) + 8, b.getSize() - 9);
}

inline float value (OrvaneAudioProcessor& p, const char* id)
{
    return p.parameters.getRawParameterValue (id)->load();
}

inline void set (OrvaneAudioProcessor& p, const char* id, float v)
{
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (v));
}
} // namespace statetest
