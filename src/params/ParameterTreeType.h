#pragma once

// The type of the parameter tree, which is also the root tag of host states and preset files:
// a blob or file under another tag is not ours.
namespace orvane
{
constexpr const char* parameterTreeType = "Parameters";
} // namespace orvane
