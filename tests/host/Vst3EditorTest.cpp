// The editor as a VST3 host opens it: the size the host is told, at the canvas scale and at a
// scale the project saved.
#include "PluginHost.h"
#include "support/BuiltArtefacts.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> load()
{
    auto loaded = orvane::host::loadVst3 (builtVst3(), 48000.0, 512);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}

// The project state of an instance whose editor scale is some percentage.
juce::MemoryBlock stateWithScale (juce::AudioPluginInstance& plugin, int pct)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);

    // the host's wrapping holds our blob in base64; rebuild it with the property
    auto outer = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_NE (outer, nullptr);

    juce::MemoryBlock raw;
    raw.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText());
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (raw.getData()) + 4));
    auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (raw.getData()) + 8, length));
    xml->setAttribute ("uiScalePct", pct);

    const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine());
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();

    juce::XmlElement wrapped ("VST3PluginState");
    wrapped.createNewChildElement ("IComponent")->addTextElement (blob.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (wrapped, result);
    return result;
}
} // namespace

TEST (Vst3Editor, TheHostIsToldTheScaledCanvasSize)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 560);
        EXPECT_EQ (editor->getHeight(), 601);
    }

    const auto state = stateWithScale (*plugin, 150);
    auto reopened = load();
    ASSERT_NE (reopened, nullptr);
    reopened->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    std::unique_ptr<juce::AudioProcessorEditor> editor (reopened->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 840);
    EXPECT_NEAR (editor->getHeight(), 902, 1);
}
