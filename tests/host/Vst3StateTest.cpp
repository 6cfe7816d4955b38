// The state as a VST3 host stores and returns it, through the framework's VST3 hosting.
#include "PluginHost.h"
#include "Vst3Interfaces.h"
#include "support/BuiltArtefacts.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace orvane;

namespace
{
std::unique_ptr<juce::AudioPluginInstance> load()
{
    auto loaded = host::loadVst3 (builtVst3(), 48000.0, 512);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}

// The plug-in's own blob at the start of the component state, without what the wrapper adds.
std::unique_ptr<juce::XmlElement> ourXml (const juce::MemoryBlock& raw)
{
    if (raw.getSize() < 9)
        return nullptr;

    const auto length = juce::ByteOrder::littleEndianInt (raw.getData()) == 0x21324356
                            ? static_cast<size_t> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (raw.getData()) + 4))
                            : 0;
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (raw.getData()) + 8, static_cast<int> (length)));
}

juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    const auto text = xml.toString (juce::XmlElement::TextFormat().singleLine());
    juce::MemoryBlock b;
    juce::MemoryOutputStream out (b, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return b;
}
} // namespace

TEST (Vst3State, ASecondInstanceGetsEveryValueAndProperty)
{
    auto a = load();
    auto b = load();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    // a spread of values over the whole table
    const auto& table = parameterTable();

    for (size_t i = 0; i < table.size(); i += 3)
    {
        auto* p = host::findParameter (*a, table[i].id);
        ASSERT_NE (p, nullptr);
        const float legal = valueForNormalised (table[i], static_cast<float> ((i * 37) % 101) / 100.0f);
        p->setValue (normalisedFor (table[i], legal));
    }

    // properties travel in the same tree
    auto xml = ourXml (host::componentState (*a));
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("presetName", "Shared");
    xml->setAttribute ("mxOrder", "2 1 3");
    xml->setAttribute ("uiDrawerOpen", 1);
    host::setComponentState (*a, blobOf (*xml));

    const auto saved = host::componentState (*a);
    EXPECT_EQ (juce::String (static_cast<const char*> (saved.getData()), 4), "VC2!");
    host::setComponentState (*b, saved);

    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (table[i].id);
        auto* pa = host::findParameter (*a, table[i].id);
        auto* pb = host::findParameter (*b, table[i].id);
        EXPECT_NEAR (pb->getValue(), pa->getValue(), 1e-6f);
        EXPECT_EQ (pb->getCurrentValueAsText(), pa->getCurrentValueAsText());
    }

    const auto restored = ourXml (host::componentState (*b));
    ASSERT_NE (restored, nullptr);

    for (const auto* name : { "presetName", "mxOrder", "uiDrawerOpen", "mxDstSchema" })
        EXPECT_EQ (restored->getStringAttribute (name), ourXml (saved)->getStringAttribute (name)) << name;

    EXPECT_EQ (restored->getStringAttribute ("presetName"), "Shared");
    EXPECT_EQ (host::programNames (*b), juce::StringArray ("Shared"));
}

namespace
{
// The value each parameter has in our part of a component state.
std::map<juce::String, float> valuesIn (const juce::MemoryBlock& raw)
{
    std::map<juce::String, float> values;

    if (const auto xml = ourXml (raw))
        for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = static_cast<float> (child->getDoubleAttribute ("value"));

    return values;
}
} // namespace

TEST (Vst3State, EveryParameterReadsBackTheRestoredPosition)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto& table = parameterTable();
    juce::Random random (29);

    // a host may leave any parameter at any raw position: a switch at 0.55 is on, but not at 1
    const auto randomise = [&] (juce::AudioProcessorParameter& p) { p.setValue (random.nextFloat()); };

    for (const auto& spec : table)
        randomise (*host::findParameter (*plugin, spec.id));

    const auto saved = host::componentState (*plugin);
    const auto restored = valuesIn (saved);
    ASSERT_EQ (restored.size(), table.size());

    // as a validator does: move one parameter elsewhere, restore, and read every position back
    for (const auto& moved : table)
    {
        randomise (*host::findParameter (*plugin, moved.id));
        host::setComponentState (*plugin, saved);

        for (const auto& spec : table)
        {
            SCOPED_TRACE (testing::Message() << spec.id << " after moving " << moved.id);
            const auto position = host::findParameter (*plugin, spec.id)->getValue();
            ASSERT_NEAR (position, normalisedFor (spec, restored.at (spec.id)), 1e-6f);
        }
    }
}

// A host may hold a lock of its own across a restore (Ardour 7.3 holds its process lock while
// it loads a preset) and take it again in restartComponent. The plug-in's own restore calls
// nothing back: no edit, no restart, neither at once nor later from its message thread.
TEST (Vst3State, TheProcessorsRestoreCallsNothingBackIntoTheHost)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (const auto& spec : parameterTable())
        host::findParameter (*plugin, spec.id)->setValue (0.55f);

    auto xml = ourXml (host::componentState (*plugin));
    ASSERT_NE (xml, nullptr);

    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        child->setAttribute ("value", child->getStringAttribute ("id") == "centerKeyFollow" ? 0 : 1);

    struct Counter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++edits; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++restarts; }
        std::atomic<int> edits { 0 }, restarts { 0 };
    };

    Counter counter;
    plugin->addListener (&counter);
    EXPECT_TRUE (host::setProcessorState (*plugin, blobOf (*xml)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    plugin->removeListener (&counter);

    EXPECT_EQ (counter.edits.load(), 0);
    EXPECT_EQ (counter.restarts.load(), 0);
}
