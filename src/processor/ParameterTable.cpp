/*
 * Builds the list of host parameters once and answers lookups, conversions and value texts from
 * it. Small helpers fill in a row for each kind, and buildTable appends the rows in the order of
 * param::Index, with the matrix slots as one block between the general parameters and the last
 * eight. The conversions treat floating rows through their mapping curve and the other kinds as
 * evenly spaced whole values. Callers use the row order as an index, so the table and the enum
 * have to change together.
 */
#include "processor/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace orvane
{
namespace
{
using namespace choices;

ParamSpec floatParam (std::string id, std::string name, RangeSpec range, float def, TextStyle text)
{
    return { std::move (id), std::move (name), ParamKind::floating, range, def, text, nullptr };
}

// The row keeps a pointer to the list, so the list must outlive the table. Indices run from 0 to
// count - 1: three entries give the range 0..2 and the normalised positions 0, 0.5 and 1.
ParamSpec choiceParam (std::string id, std::string name, const ChoiceList& list, int def)
{
    return { std::move (id), std::move (name), ParamKind::choice,
             { 0.0f, static_cast<float> (list.count - 1), 1.0f, Mapping::linear },
             static_cast<float> (def), TextStyle::standard, &list };
}

ParamSpec boolParam (std::string id, std::string name, bool def)
{
    return { std::move (id), std::move (name), ParamKind::boolean, { 0.0f, 1.0f, 1.0f, Mapping::linear },
             def ? 1.0f : 0.0f, TextStyle::standard, nullptr };
}

// Both bounds are legal values, so -1..1 has three settings.
ParamSpec intParam (std::string id, std::string name, int lo, int hi, int def)
{
    return { std::move (id), std::move (name), ParamKind::integer,
             { static_cast<float> (lo), static_cast<float> (hi), 1.0f, Mapping::linear },
             static_cast<float> (def), TextStyle::standard, nullptr };
}

// A step of 0 makes a linear range continuous in the framework. A step of 0.1 also sets the
// decimals of standard text, so Formula shows one digit after the point.
constexpr RangeSpec unitRange { 0.0f, 1.0f, 0.0f, Mapping::linear };
constexpr RangeSpec percentRange { 0.0f, 100.0f, 0.1f, Mapping::linear };
constexpr RangeSpec bipolarPercentRange { -100.0f, 100.0f, 0.1f, Mapping::linear };
constexpr RangeSpec hundredthsRange { 0.0f, 1.0f, 0.01f, Mapping::linear };

struct SlotFieldSpec
{
    const char* suffix;
    const char* nameSuffix;
};

// Indexed by SlotField, so the entries must stay in the order of that enum.
constexpr SlotFieldSpec slotFields[param::numSlotFields] {
    { "Dst", " Dest" }, { "Amt", " Amount" }, { "Lfo", " LFO" },
    { "Rate", " Rate" }, { "Sync", " Sync" }, { "Ratio", " Ratio" }
};

constexpr int defaultSlotRatio = 5;   // "1:1"

// The index enum reserves 120 places for this block, so the number of slots times the six fields
// must come to 120. Otherwise the parameters after the block would no longer sit at their indices.
// The pushes follow the order of SlotField for the same reason.
void addSlotParams (std::vector<ParamSpec>& t)
{
    for (int slot = 0; slot < param::numSlots; ++slot)
    {
        // Shown names count from 1 like the IDs: slot 0 with slotAmt gives "Slot 1 Amount".
        const auto name = [slot] (param::SlotField f)
        { return "Slot " + std::to_string (slot + 1) + slotFields[f].nameSuffix; };

        t.push_back (choiceParam (slotParamId (slot, param::slotDst), name (param::slotDst), MatrixDestinations, dstOff));
        t.push_back (floatParam (slotParamId (slot, param::slotAmt), name (param::slotAmt), bipolarPercentRange, 0.0f,
                                 TextStyle::signedPercent));
        t.push_back (choiceParam (slotParamId (slot, param::slotLfo), name (param::slotLfo), MatrixShapes, shapeStatic));
        t.push_back (floatParam (slotParamId (slot, param::slotRate), name (param::slotRate),
                                 { 0.0f, RateCurve::maxRate, 0.0f, Mapping::rate }, 1.0f, TextStyle::rate));
        t.push_back (boolParam (slotParamId (slot, param::slotSync), name (param::slotSync), false));
        t.push_back (choiceParam (slotParamId (slot, param::slotRatio), name (param::slotRatio), RatioNames,
                                  defaultSlotRatio));
    }
}

// A row's position is its param::Index value, so a new row needs an enumerator at the same place.
// Moving a row would make the snapshot read another parameter's value.
std::vector<ParamSpec> buildTable()
{
    std::vector<ParamSpec> t;
    t.reserve (param::count);

    t.push_back (floatParam ("center", "Center", { minCenterHz, maxCenterHz, 0.0f, Mapping::logarithmic }, 500.0f, TextStyle::hz));
    t.push_back (choiceParam ("centerSnapScale", "Center Snap Scale", ScaleNames, 0));
    t.push_back (choiceParam ("centerSnapKey", "Center Snap Key", KeyNames, 0));
    t.push_back (boolParam ("centerKeyFollow", "Center MIDI Key Follow", false));
    t.push_back (floatParam ("glideOnset", "Note Glide Onset", unitRange, 0.0f, TextStyle::percentOfUnit));
    t.push_back (floatParam ("glideOffset", "Note Glide Cushion", unitRange, 0.0f, TextStyle::percentOfUnit));
    t.push_back (floatParam ("spread", "Spread", percentRange, 50.0f, TextStyle::percent));
    t.push_back (intParam ("notches", "Notches", 0, 36, 12));
    t.push_back (floatParam ("spectroGain", "Spectrogram Gain", hundredthsRange, 0.5f, TextStyle::gain));
    t.push_back (floatParam ("scrollSpeed", "Scroll Speed", hundredthsRange, 0.5f, TextStyle::speed));
    t.push_back (floatParam ("formula", "Formula", percentRange, 0.0f, TextStyle::standard));
    t.push_back (floatParam ("delay", "Delay", { -DelayCurve::maxMs, DelayCurve::maxMs, 0.0f, Mapping::delay }, 0.0f,
                             TextStyle::fourDecimals));
    t.push_back (floatParam ("fsShift", "Shift", { -RateCurve::maxRate, RateCurve::maxRate, 0.0f, Mapping::shiftRate },
                             0.0f, TextStyle::twoDecimals));
    t.push_back (choiceParam ("fsShiftMode", "Shift Mode", ShiftModeNames, shiftModeFree));
    t.push_back (boolParam ("fsShiftOn", "Shift On", true));
    t.push_back (choiceParam ("fsRatio", "Shift Ratio", ShiftRatioNames, 18));
    t.push_back (choiceParam ("fsMult", "Shift L/R Ratio", ShiftMultNames, 16));
    t.push_back (floatParam ("fsPhase", "Shift L/R Phase", { -180.0f, 180.0f, 0.1f, Mapping::linear }, 0.0f,
                             TextStyle::standard));
    t.push_back (floatParam ("fsWidth", "Shift Stereo", percentRange, 100.0f, TextStyle::percent));
    t.push_back (floatParam ("fsFeedback", "Shift Feedback", percentRange, 0.0f, TextStyle::percent));
    t.push_back (floatParam ("lfoSpeed", "LFO Speed",
                             { -RateCurve::maxRate, RateCurve::maxRate, 0.0f, Mapping::bipolarRate }, 0.0f,
                             TextStyle::twoDecimals));
    t.push_back (boolParam ("lfoOn", "LFO On", true));
    t.push_back (choiceParam ("lfoShape", "LFO Shape", LfoShapeNames, 0));
    t.push_back (choiceParam ("lfoRatio", "LFO Ratio", RatioNames, 0));
    t.push_back (boolParam ("lfoBipolar", "LFO Center Lock", false));
    // The step of 0.0001 matches the four decimals that the milliseconds text shows.
    t.push_back (floatParam ("lfoAnchor", "LFO Anchor", { -DelayCurve::maxMs, DelayCurve::maxMs, 0.0001f, Mapping::linear },
                             0.0f, TextStyle::milliseconds));
    t.push_back (floatParam ("mxLfoSpeed", "Matrix LFO Mult", { 0.25f, 4.0f, 0.0f, Mapping::clampedLog }, 1.0f,
                             TextStyle::multiplier));
    t.push_back (choiceParam ("mxLfoRatio", "Matrix LFO Ratio", RatioNames, 0));
    t.push_back (floatParam ("dlyStereo", "DLY Stereo", bipolarPercentRange, 0.0f, TextStyle::percent));
    t.push_back (boolParam ("dlyStereoMS", "DLY Stereo M/S", true));
    t.push_back (floatParam ("globalWet", "Global Wet", percentRange, 100.0f, TextStyle::percent));
    t.push_back (boolParam ("testOn", "Test On", false));
    t.push_back (boolParam ("clipOn", "Output Clip", true));
    t.push_back (floatParam ("fbGlobal", "Feedback", percentRange, 0.0f, TextStyle::percent));

    // The 34 rows above take indices 0 to 33, so the first slot row lands on firstSlotParam.
    addSlotParams (t);

    t.push_back (choiceParam ("chainMode", "Chain", ChainModeNames, 0));
    t.push_back (boolParam ("chainSquash", "Chain Squash", false));
    t.push_back (choiceParam ("stageTopo", "Stage Order", StageTopoNames, 0));
    t.push_back (boolParam ("fsKeyFollow", "Shift MIDI Key Follow", false));
    t.push_back (choiceParam ("fsKeySnapScale", "Shift Key Scale", ScaleNames, 1));
    t.push_back (choiceParam ("fsKeyRoot", "Shift Key Root", KeyNames, 0));
    t.push_back (intParam ("fsKeyOct", "Shift Key Octave", -1, 1, 0));
    t.push_back (boolParam ("dryLpPole24", "Dry LP 24 dB/oct", false));

    return t;
}
} // namespace

const std::vector<ParamSpec>& parameterTable()
{
    // Built on the first call, and the language makes that safe when several threads arrive
    // together. That call allocates; later ones only hand out the same reference, which stays
    // valid while the program runs.
    static const std::vector<ParamSpec> table = buildTable();
    return table;
}

int parameterIndex (std::string_view id)
{
    const auto& t = parameterTable();
    // Walks the rows and compares strings, so the cost grows with the position of the ID. Callers
    // must check for -1 before they index with the result.
    const auto it = std::find_if (t.begin(), t.end(), [id] (const ParamSpec& p) { return p.id == id; });
    return it == t.end() ? -1 : static_cast<int> (it - t.begin());
}

std::string slotParamId (int slot, param::SlotField field)
{
    // Also used when the table is built, so a lookup and the stored ID cannot differ: slot 2 with
    // slotRate gives "mxS3Rate".
    return "mxS" + std::to_string (slot + 1) + slotFields[field].suffix;
}

float normalisedFor (const ParamSpec& p, float value) noexcept
{
    // The value is snapped before it is mapped, so the position belongs to a legal value; the
    // clamp then keeps the result of the curve within 0..1.
    if (p.kind == ParamKind::floating)
        return std::clamp (valueToPosition (p.range, snapToLegalValue (p.range, value)), 0.0f, 1.0f);

    // choices, booleans and integers spread their values evenly over 0..1
    const float rounded = std::clamp (std::round (value), p.range.start, p.range.end);
    // Notches at 12 of 0..36 gives 1/3, and an octave of 0 in -1..1 gives 0.5. The end must lie
    // above the start, so a choice list needs at least two entries.
    return (rounded - p.range.start) / (p.range.end - p.range.start);
}

float valueForNormalised (const ParamSpec& p, float position) noexcept
{
    position = std::clamp (position, 0.0f, 1.0f);

    if (p.kind == ParamKind::floating)
        return snapToLegalValue (p.range, positionToValue (p.range, position));

    // Position 0.5 on 0..36 gives 18. Halves round away from zero, so 0.5 on a boolean gives 1.
    return std::round (p.range.start + position * (p.range.end - p.range.start));
}

std::string valueTextFor (const ParamSpec& p, float value)
{
    switch (p.kind)
    {
        case ParamKind::choice:
        {
            // The fraction is cut before the clamp: 2.9 shows entry 2, and an index outside the
            // list shows its first or last entry.
            const int index = std::clamp (static_cast<int> (value), 0, p.choiceList->count - 1);
            return (*p.choiceList)[index];
        }
        // Exactly 0.5 reads as Off, the same limit that the snapshot's flag uses.
        case ParamKind::boolean: return value > 0.5f ? "On" : "Off";
        case ParamKind::integer: return std::to_string (static_cast<int> (value));
        case ParamKind::floating: break;
    }

    // Without a style of its own, a floating value shows as many decimals as its step needs: 25
    // with a step of 0.1 becomes "25.0".
    if (p.text == TextStyle::standard)
        return fixedText (value, decimalsForStep (p.range.step));

    return formatValue (p.text, value);
}

std::vector<float> defaultParameterValues()
{
    std::vector<float> values;
    values.reserve (param::count);

    // Keeps the table's order, so the result can be passed straight to makeBlockParams.
    for (const auto& p : parameterTable())
        values.push_back (p.defaultValue);

    return values;
}
} // namespace orvane
