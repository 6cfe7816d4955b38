/*
 * Turns the rows of the parameter table into framework parameter objects and returns them as one
 * layout. The row's kind picks the class, and a floating row also gets a range and, unless its
 * text style is standard, a text function. Rows are added in table order, so a row's place in the
 * table is also its place in the layout.
 */
#include "processor/ParameterLayout.h"

#include "processor/ParameterTable.h"

namespace orvane
{
namespace
{
// The framework's integer parameter does not call itself discrete, so its wrapper would give
// the host no step count and automation lanes would treat a count as continuous.
class SteppedIntParameter : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;
    bool isDiscrete() const override { return true; }
};

juce::NormalisableRange<float> rangeFor (const RangeSpec& r)
{
    // Linear ranges hand over their step and let the framework do the snapping. The other mappings
    // supply all three conversions themselves, in the order from position, to position, snap.
    if (r.mapping == Mapping::linear)
        return { r.start, r.end, r.step };

    // The functions capture r by value because the range object keeps them after this call has
    // returned.
    return { r.start, r.end,
             [r] (float, float, float p) { return positionToValue (r, p); },
             [r] (float, float, float v) { return valueToPosition (r, v); },
             [r] (float, float, float v) { return snapToLegalValue (r, v); } };
}

juce::StringArray choiceNames (const choices::ChoiceList& list)
{
    juce::StringArray names;

    for (int i = 0; i < list.count; ++i)
        names.add (juce::String::fromUTF8 (list[i]));

    return names;
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamSpec& p)
{
    const juce::ParameterID id { juce::String (p.id), 0 };
    const auto name = juce::String::fromUTF8 (p.name.c_str());

    switch (p.kind)
    {
        case ParamKind::choice:
            // Choice rows must carry a list, since the pointer is dereferenced here; the default
            // is an index stored as a float.
            return std::make_unique<juce::AudioParameterChoice> (id, name, choiceNames (*p.choiceList),
                                                                 static_cast<int> (p.defaultValue));
        case ParamKind::boolean:
            return std::make_unique<juce::AudioParameterBool> (id, name, p.defaultValue > 0.5f);
        case ParamKind::integer:
            return std::make_unique<SteppedIntParameter> (id, name, static_cast<int> (p.range.start),
                                                          static_cast<int> (p.range.end),
                                                          static_cast<int> (p.defaultValue));
        case ParamKind::floating:
            break;
    }

    auto attributes = juce::AudioParameterFloatAttributes {};

    // Standard rows get no function, so the framework derives their text from the step of the
    // range.
    if (p.text != TextStyle::standard)
    {
        const auto style = p.text;
        attributes = attributes.withStringFromValueFunction ([style] (float v, int)
                                                             { return juce::String::fromUTF8 (formatValue (style, v).c_str()); });
    }

    return std::make_unique<juce::AudioParameterFloat> (id, name, rangeFor (p.range), p.defaultValue, attributes);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& p : parameterTable())
        layout.add (makeParameter (p));

    return layout;
}
} // namespace orvane
