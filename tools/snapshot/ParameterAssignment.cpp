/*
 * Turns a text such as ID=VALUE into a parameter and the normalised value to set on it.
 * resolveAssignment looks the ID up, then passes the value to choiceIndex for a choice or to
 * plainValue for other types; both return an error text, empty on success. Nothing is set here.
 */
#include "ParameterAssignment.h"

#include "NumberText.h"

#include <cmath>

namespace orvane::snapshot
{
namespace
{
juce::String choiceIndex (const juce::AudioParameterChoice& choice, const juce::String& value, double& index)
{
    const int named = choice.choices.indexOf (value);

    if (named >= 0)
    {
        index = named;
        return {};
    }

    // Names were tried first, so a choice called "2" wins over index 2. With three choices, 0 to 2
    // pass while 3 and 1.5 are refused.
    if (! parseNumber (value, index) || index != std::floor (index) || index < 0 || index >= choice.choices.size())
        return "'" + value + "' is neither a choice of " + choice.getParameterID() + " (" + choice.choices.joinIntoString (", ")
               + ") nor an index 0.." + juce::String (choice.choices.size() - 1);

    return {};
}

juce::String plainValue (const juce::RangedAudioParameter& p, const juce::String& value, double& number)
{
    const auto id = p.getParameterID();

    if (! parseNumber (value, number))
        return "value '" + value + "' for " + id + " is not a number";

    if (dynamic_cast<const juce::AudioParameterBool*> (&p) != nullptr)
        return number == 0.0 || number == 1.0 ? juce::String() : "switch " + id + " takes 0 or 1, got " + value;

    if (dynamic_cast<const juce::AudioParameterInt*> (&p) != nullptr && number != std::floor (number))
        return "value " + value + " for " + id + " must be a whole number";

    const auto& range = p.getNormalisableRange();

    // Both ends of the range are allowed; a value outside is refused, not clamped.
    if (number < range.start || number > range.end)
        return "value " + value + " for " + id + " is out of range " + juce::String (range.start) + " .. " + juce::String (range.end);

    return {};
}
} // namespace

Assignment resolveAssignment (juce::AudioProcessorValueTreeState& parameters, const juce::String& text)
{
    Assignment a;
    const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = text.fromFirstOccurrenceOf ("=", false, false).trim();
    a.parameter = parameters.getParameter (id);

    if (a.parameter == nullptr)
    {
        a.error = "unknown parameter ID '" + id + "'";
        return a;
    }

    double plain = 0.0;

    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (a.parameter))
        a.error = choiceIndex (*choice, value, plain);
    else
        a.error = plainValue (*a.parameter, value, plain);

    // Also runs after a failed check, so the error must be read before this value is used.
    a.normalised = a.parameter->convertTo0to1 (static_cast<float> (plain));
    return a;
}
} // namespace orvane::snapshot
