#pragma once

#include "params/ChoiceLists.h"
#include "params/ParameterMappings.h"
#include "params/ParameterRanges.h"
#include "processor/ValueText.h"

#include <string>
#include <string_view>
#include <vector>

// The one table of host parameters, in host order. The framework layout, the engine snapshot,
// the render tool and the tests all read it instead of repeating IDs.
namespace orvane
{
enum class ParamKind { floating, choice, boolean, integer };

struct ParamSpec
{
    std::string id;
    std::string name;
    ParamKind kind = ParamKind::floating;
    RangeSpec range;                       // for choices 0..count-1, for booleans 0..1
    float defaultValue = 0.0f;             // in the parameter's own units (a choice by index)
    TextStyle text = TextStyle::standard;
    const choices::ChoiceList* choiceList = nullptr;
};

namespace param
{
    // Host-order indices of the parameters outside the matrix block.
    enum Index
    {
        center = 0, centerSnapScale, centerSnapKey, centerKeyFollow, glideOnset, glideOffset, spread, notches,
        spectroGain, scrollSpeed, formula, delay, fsShift, fsShiftMode, fsShiftOn, fsRatio, fsMult, fsPhase,
        fsWidth, fsFeedback, lfoSpeed, lfoOn, lfoShape, lfoRatio, lfoBipolar, lfoAnchor, mxLfoSpeed, mxLfoRatio,
        dlyStereo, dlyStereoMS, globalWet, testOn, clipOn, fbGlobal,
        firstSlotParam,                                  // 34: mxS1Dst
        chainMode = firstSlotParam + 120, chainSquash, stageTopo, fsKeyFollow, fsKeySnapScale, fsKeyRoot,
        fsKeyOct, dryLpPole24,
        count
    };

    constexpr int numSlots = numMatrixSlots;

    enum SlotField { slotDst = 0, slotAmt, slotLfo, slotRate, slotSync, slotRatio, numSlotFields };

    // slot is 0-based here; the IDs count from 1.
    constexpr int slotIndex (int slot, SlotField field) noexcept
    {
        return firstSlotParam + slot * numSlotFields + field;
    }

    static_assert (count == 162, "the host sees exactly 162 parameters");
} // namespace param

const std::vector<ParamSpec>& parameterTable();

// Host-order index of an ID, or -1.
int parameterIndex (std::string_view id);

// The matrix slot parameter ID, e.g. slotParamId (0, slotDst) == "mxS1Dst".
std::string slotParamId (int slot, param::SlotField field);

// The text a host shows for a value, exactly as the framework's parameter objects produce it.
std::string valueTextFor (const ParamSpec&, float value);

// Normalised position of a value in the parameter's own units, as the host sees it.
float normalisedFor (const ParamSpec&, float value) noexcept;

// The value (after snapping) that a normalised position stands for.
float valueForNormalised (const ParamSpec&, float position) noexcept;

std::vector<float> defaultParameterValues();
} // namespace orvane
