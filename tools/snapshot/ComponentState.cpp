#include "ComponentState.h"

#include <cstring>

namespace orvane::snapshot
{
namespace
{
// The trailer, from the end backwards: the marker text (no terminator), the private data's
// size as a little-endian 64-bit number, the private data, and a 64-bit zero that keeps
// readers of older framework versions from taking the private data for their own.
constexpr const char* privateDataMarker = "JUCEPrivateData";
constexpr size_t sizeFieldBytes = sizeof (juce::uint64);
} // namespace

juce::MemoryBlock pluginStateFromComponentState (const juce::MemoryBlock& componentState)
{
    const auto markerBytes = std::strlen (privateDataMarker);
    const auto total = componentState.getSize();
    const auto* bytes = static_cast<const char*> (componentState.getData());

    const auto trailer = markerBytes + 2 * sizeFieldBytes;

    if (total < markerBytes || std::memcmp (bytes + total - markerBytes, privateDataMarker, markerBytes) != 0)
        return componentState;

    if (total < trailer)
        return {};

    const auto privateSize = juce::ByteOrder::littleEndianInt64 (bytes + total - markerBytes - sizeFieldBytes);

    if (privateSize > total - trailer)
        return {};

    return juce::MemoryBlock (bytes, static_cast<size_t> (total - trailer - privateSize));
}
} // namespace orvane::snapshot
