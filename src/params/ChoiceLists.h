#pragma once

#include <array>

// The choice lists of the parameter set. Their indices are stored in host states and preset
// files, so an entry may never move. Texts are UTF-8.
namespace orvane::choices
{
struct ChoiceList
{
    const char* const* names;
    int count;

    const char* operator[] (int index) const noexcept { return names[index]; }
};

extern const ChoiceList ScaleNames;
extern const ChoiceList KeyNames;
extern const ChoiceList RatioNames;
extern const ChoiceList ShiftRatioNames;
extern const ChoiceList ShiftMultNames;
extern const ChoiceList MatrixDestinations;
extern const ChoiceList MatrixShapes;
extern const ChoiceList ShiftModeNames;
extern const ChoiceList LfoShapeNames;
extern const ChoiceList ChainModeNames;
extern const ChoiceList StageTopoNames;

// Matrix destination indices, in the stored numbering.
enum Destination
{
    dstPhaserFbBipolar = 0,
    dstShifterFb,
    dstSpread,
    dstFormula,
    dstDelay,
    dstPhaserLR,
    dstPhaserMS,
    dstDryFb,
    dstPhaserFbNegative,
    dstPhaserFbPositive,
    dstCenter,
    dstOff,
    dstDelayLfo,
    dstShifterHz,
    dstGlobalLfoMult,
    dstGlobalWet,
    dstGlobalVolume,
    dstPhaserBias,
    dstShifterPhase,
    dstGlobalStereo,
    dstLpHp,
    numDestinations
};

enum Shape
{
    shapeStatic = 0,
    shapeSine,
    shapeTri,
    shapeSaw,
    shapeSquare,
    shapeSampleHold,
    shapeSmoothSampleHold,
    shapeTan,
    shapeFoldback,
    shapeHardClip,
    shapeSaturate,
    shapeTube,
    numShapes
};

enum ShiftMode { shiftModeX20 = 0, shiftModeFree, shiftModeSync };
} // namespace orvane::choices
