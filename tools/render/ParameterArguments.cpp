/*
 * Turns the text given for a parameter into its normalised value, and puts a parameter's range and
 * unit into words. parseParameterValue tries the choice names first and then a number, which must
 * be whole unless the parameter is a float, and must lie in the range. An empty string returned
 * means success; otherwise it is the message to show, and normalised is left as it was.
 */
#include "ParameterArguments.h"

#include <cmath>

namespace orvane::render
{
namespace
{
juce::String choiceNames (const choices::ChoiceList& list)
{
    juce::StringArray names;

    for (int i = 0; i < list.count; ++i)
        names.add (juce::String::fromUTF8 (list[i]));

    return names.joinIntoString (", ");
}

// The unit follows from how the table maps and shows a float: the mapping names the unit of
// the value for the curves, the text style for the rest.
const char* floatUnit (const ParamSpec& p)
{
    // A delay or rate mapping settles the unit whatever the text style says. The mappings that
    // break leave it to the style below.
    switch (p.range.mapping)
    {
        case Mapping::delay:       return "ms";
        case Mapping::rate:
        case Mapping::bipolarRate:
        case Mapping::shiftRate:   return "Hz";
        case Mapping::linear:
        case Mapping::logarithmic:
        case Mapping::clampedLog:  break;
    }

    switch (p.text)
    {
        case TextStyle::hz:            return "Hz";
        case TextStyle::rate:          return "Hz";
        case TextStyle::milliseconds:  return "ms";
        case TextStyle::percent:
        case TextStyle::signedPercent: return "%";
        case TextStyle::multiplier:    return "\xc3\x97";   // ×
        case TextStyle::percentOfUnit:
        case TextStyle::gain:
        case TextStyle::speed:         return "fraction";   // 0..1, shown as %, dB or a speed
        case TextStyle::standard:
        case TextStyle::twoDecimals:
        case TextStyle::fourDecimals:  break;
    }

    return "-";
}

int choiceIndex (const choices::ChoiceList& list, const juce::String& name)
{
    // The match is exact and case-sensitive, and the first of two equal names wins.
    for (int i = 0; i < list.count; ++i)
        if (name == juce::String::fromUTF8 (list[i]))
            return i;

    return -1;
}
} // namespace

juce::String parseParameterValue (const ParamSpec& spec, const juce::String& text, float& normalised)
{
    const auto id = juce::String (spec.id);
    const bool isChoice = spec.kind == ParamKind::choice;
    const auto choicesNote = isChoice ? "; its choices: " + choiceNames (*spec.choiceList) : juce::String();

    // Names come before numbers, so a choice that is itself called "2" is found by its name and
    // not taken as index 2.
    if (isChoice)
        if (const int i = choiceIndex (*spec.choiceList, text); i >= 0)
        {
            normalised = normalisedFor (spec, static_cast<float> (i));
            return {};
        }

    double value = 0.0;

    if (! parseNumber (text, value))
        return isChoice ? "value '" + text + "' for " + id + " is not one of its choices (" + choiceNames (*spec.choiceList)
                              + ") nor an index " + rangeText (spec)
                        : "value '" + text + "' for " + id + " is not a number";

    // For the whole-number kinds, "3.0" passes and "2.5" does not.
    if (spec.kind != ParamKind::floating && value != std::floor (value))
        return "value " + text + " for " + id + " must be a whole number" + choicesNote;

    // Both ends are allowed: in a range of 0 to 4, 4 passes and 5 is refused. NaN would slip
    // through both comparisons, but parseNumber has already turned it away.
    if (value < spec.range.start || value > spec.range.end)
        return "value " + text + " for " + id + " is out of range " + rangeText (spec) + choicesNote;

    normalised = normalisedFor (spec, static_cast<float> (value));
    return {};
}

juce::String rangeText (const ParamSpec& p)
{
    return juce::String (p.range.start) + ".." + juce::String (p.range.end);
}

juce::String unitText (const ParamSpec& p)
{
    switch (p.kind)
    {
        case ParamKind::choice:   return "choice: " + choiceNames (*p.choiceList);
        case ParamKind::boolean:  return "switch";
        case ParamKind::integer:  return "integer";
        case ParamKind::floating: break;
    }

    // The multiplication sign is not ASCII, so the text has to be decoded as UTF-8.
    return juce::String::fromUTF8 (floatUnit (p));
}
} // namespace orvane::render
