#include "OpenTargets.h"

#include "MatrixTargets.h"

namespace orvane::snapshot
{
namespace
{
const Opener* find (const juce::String& target)
{
    const auto name = target.upToFirstOccurrenceOf (":", false, false);

    for (const auto& o : openers())
        if (name == o.name)
            return &o;

    return nullptr;
}

juce::String knownNames()
{
    juce::StringArray names;

    for (const auto& o : openers())
        names.add (juce::String (o.name) + (o.takesIndex ? ":N" : ""));

    return names.isEmpty() ? juce::String ("none yet") : names.joinIntoString (", ");
}

bool parseIndex (const juce::String& target, int& index)
{
    const auto text = target.fromFirstOccurrenceOf (":", false, false);

    if (! target.contains (":") || text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 6)
        return false;

    index = text.getIntValue();
    return true;
}
} // namespace

const std::vector<Opener>& openers()
{
    // One row an overlay, menu or panel the editor can open.
    static const std::vector<Opener> table {
        { "matrix-dst", true, openMatrixDestination },
    };
    return table;
}

juce::String checkOpenTarget (const juce::String& target)
{
    const auto* o = find (target);

    if (o == nullptr)
        return "unknown --open target '" + target + "' (known: " + knownNames() + ")";

    int index = 0;

    if (o->takesIndex && ! parseIndex (target, index))
        return "--open " + juce::String (o->name) + " needs an index, as in " + o->name + ":1";

    if (! o->takesIndex && target.contains (":"))
        return "--open " + juce::String (o->name) + " takes no index";

    return {};
}

juce::String openTarget (juce::AudioProcessorEditor& editor, const juce::String& target)
{
    const auto* o = find (target);
    int index = 0;

    if (o == nullptr)
        return checkOpenTarget (target);

    if (o->takesIndex)
        parseIndex (target, index);

    return o->open (editor, index);
}
} // namespace orvane::snapshot
