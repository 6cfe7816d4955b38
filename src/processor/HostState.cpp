// The host's state blob: the parameter tree with the phases and the editor's per-instance
// choices, in the framework's binary XML wrapping.
#include "processor/OrvaneAudioProcessor.h"

#include "params/ParameterTreeType.h"

#include <cmath>

namespace
{
namespace ids
{
    // Built from the same constant that names the processor's parameter tree, so the root tag
    // written on save is the one readBlob accepts.
    const juce::Identifier stateType { orvane::parameterTreeType };
    // These property names are part of the saved format. After a rename, existing sessions would
    // no longer yield that value.
    const juce::Identifier lfoPhase { "lfoPhase" };
    const juce::Identifier mxLfoPhases { "mxLfoPhases" };
    const juce::Identifier fsOscPhases { "fsOscPhases" };
    const juce::Identifier uiTheme { "uiTheme" };
    const juce::Identifier uiSpectro { "uiSpectro" };
    const juce::Identifier uiSpectroSwap { "uiSpectroSwap" };
    const juce::Identifier uiScalePct { "uiScalePct" };
}

// Stored low byte first, so the four characters open the blob in reading order.
constexpr juce::uint32 blobMagic = 0x21324356;   // "VC2!"
constexpr int blobHeaderSize = 8;
constexpr int phaseDecimals = 8;

double wrapPhase (double x) noexcept
{
    if (! std::isfinite (x))
        return 0.0;

    return juce::jlimit (0.0, 1.0, x - std::floor (x));
}

template <typename Atomics>
juce::String phaseText (const Atomics& phases)
{
    juce::StringArray tokens;

    for (const auto& p : phases)
        tokens.add (juce::String (p.load (std::memory_order_relaxed), phaseDecimals));

    return tokens.joinIntoString (" ");
}

// Every phase gets a value, so none survives from the previous state. Entries without a token
// become 0, surplus tokens are ignored, and empty text zeroes the whole set.
template <typename Atomics>
void restorePhases (Atomics& phases, const juce::String& text)
{
    const auto tokens = juce::StringArray::fromTokens (text, " ", "");

    for (size_t i = 0; i < phases.size(); ++i)
    {
        const auto index = static_cast<int> (i);
        const double value = index < tokens.size() ? wrapPhase (tokens[index].getDoubleValue()) : 0.0;
        phases[i].store (value, std::memory_order_relaxed);
    }
}

// Layout: magic, text length, UTF-8 text, one zero byte. The length is filled in once the final
// size is known.
void writeBlob (const juce::XmlElement& xml, juce::MemoryBlock& dest)
{
    const auto text = xml.toString (juce::XmlElement::TextFormat().singleLine());
    const auto utf8Size = text.getNumBytesAsUTF8();

    dest.reset();
    juce::MemoryOutputStream out (dest, false);
    out.writeInt (static_cast<int> (blobMagic));
    out.writeInt (0);   // length, patched below
    out.write (text.toRawUTF8(), utf8Size);
    out.writeByte (0);
    // The stream over-allocates as it grows; flushing trims dest to the bytes written, and the
    // length below is derived from that size.
    out.flush();

    // Counts the text alone: 100 bytes of text make a 109-byte blob, less the 8-byte header and
    // the closing zero.
    const auto length = static_cast<juce::uint32> (dest.getSize() - (blobHeaderSize + 1));
    auto* lengthField = static_cast<juce::uint8*> (dest.getData()) + 4;

    for (int b = 0; b < 4; ++b)
        lengthField[b] = static_cast<juce::uint8> ((length >> (8 * b)) & 0xff);
}

// Returns null unless the magic, the length, the XML and the root tag all pass.
std::unique_ptr<juce::XmlElement> readBlob (const void* data, int size)
{
    if (data == nullptr || size <= blobHeaderSize)
        return nullptr;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return nullptr;

    // Read as signed, so a length with the top bit set turns negative and is rejected along with
    // zero.
    const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (length <= 0)
        return nullptr;

    // The stored length never reaches past the data supplied: with size 60 and a stored length of
    // 100, only 52 bytes are read.
    const auto available = juce::jmin (size - blobHeaderSize, static_cast<int> (length));
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + blobHeaderSize), available);
    auto xml = juce::parseXML (text);

    if (xml == nullptr || ! xml->hasTagName (ids::stateType.toString()))
        return nullptr;

    return xml;
}
} // namespace

void OrvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The extra properties go on a copy, so saving does not alter the live tree.
    auto copy = parameters.copyState();

    copy.setProperty (ids::lfoPhase, engineShared.lfoPhase.load (std::memory_order_relaxed), nullptr);
    copy.setProperty (ids::mxLfoPhases, phaseText (engineShared.mxLfoPhases), nullptr);
    copy.setProperty (ids::fsOscPhases, phaseText (engineShared.fsOscPhases), nullptr);

    // A negative theme means none was set. The three properties are written together because the
    // restore uses the theme's presence to decide whether to read the other two.
    if (uiTheme >= 0)
    {
        copy.setProperty (ids::uiTheme, uiTheme, nullptr);
        copy.setProperty (ids::uiSpectro, uiSpectro, nullptr);
        copy.setProperty (ids::uiSpectroSwap, uiSpectroSwap, nullptr);
    }

    if (uiScalePct > 0)
        copy.setProperty (ids::uiScalePct, uiScalePct, nullptr);

    if (const auto xml = copy.createXml())
        writeBlob (*xml, destData);
}

// A blob that fails to parse returns before anything is assigned, leaving the current state as it
// was.
void OrvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readBlob (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return;

    migrateState (tree);

    if (tree.hasProperty (ids::uiScalePct))
        uiScalePct = static_cast<int> (tree.getProperty (ids::uiScalePct));

    // The scale lives in its field alone. Left in the tree, it would enter the live state and be
    // copied into later saves even while the field is unset.
    tree.removeProperty (ids::uiScalePct, nullptr);

    // Must precede replaceState: until then `parameters` still holds the values from before the
    // restore.
    orvane::keepMissingParameterValues (tree, parameters);
    parameters.replaceState (tree);
    alignParameterPositions();

    // The tree is a reference to shared data, so its properties remain readable after the swap.
    engineShared.lfoPhase.store (tree.hasProperty (ids::lfoPhase)
                                     ? wrapPhase (static_cast<double> (tree.getProperty (ids::lfoPhase)))
                                     : 0.0,
                                 std::memory_order_relaxed);
    restorePhases (engineShared.mxLfoPhases, tree.getProperty (ids::mxLfoPhases).toString());
    restorePhases (engineShared.fsOscPhases, tree.getProperty (ids::fsOscPhases).toString());
    stateRestored.store (true, std::memory_order_relaxed);

    // Without a stored theme the instance keeps its present choices.
    if (tree.hasProperty (ids::uiTheme))
    {
        uiTheme = static_cast<int> (tree.getProperty (ids::uiTheme));
        uiSpectro = static_cast<int> (tree.getProperty (ids::uiSpectro, 0));
        uiSpectroSwap = static_cast<int> (tree.getProperty (ids::uiSpectroSwap, 0));
    }

    // Raised last, once parameters, phases and editor choices are in place. Loading a preset
    // raises the same counter.
    ++stateGeneration;
}

// A switch keeps the raw position a host gave it (0.55 is "on" but stays 0.55), and the tree
// swap leaves a parameter alone when its value does not change. After a restore every
// parameter must sit exactly at its restored value, or a host that reads the positions back
// shows and automates the stale ones.
void OrvaneAudioProcessor::alignParameterPositions()
{
    constexpr float tolerance = 1.0e-6f;   // floats round-trip their positions to within this

    for (auto* p : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            // The round trip snaps to a legal value: a switch at 0.55 converts to 1 and back to
            // position 1.0, differing by 0.45, so it is set. A parameter already in place stays
            // within the tolerance and sends the host nothing.
            const float restored = ranged->convertTo0to1 (ranged->convertFrom0to1 (ranged->getValue()));

            if (std::abs (restored - ranged->getValue()) > tolerance)
                ranged->setValueNotifyingHost (restored);
        }
    }
}
