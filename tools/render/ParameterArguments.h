#pragma once

#include "NumberText.h"
#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>

// Parameter values as a user types them on the command line (in the parameter's own units,
// a choice by index or name, a switch as 0 or 1) and as --list-params describes them.
namespace orvane::render
{
// The normalised value for `text`, or an error naming what the parameter accepts.
juce::String parseParameterValue (const ParamSpec&, const juce::String& text, float& normalised);

// "70..18500", "0..2": the values the parameter takes, in its own units.
juce::String rangeText (const ParamSpec&);

// "Hz", "ms", "%", "×", "fraction", "switch", "integer", "choice: x1, x2, x4", or "-" for a plain number.
juce::String unitText (const ParamSpec&);
} // namespace orvane::render
