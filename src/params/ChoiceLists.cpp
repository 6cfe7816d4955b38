/*
 * Defines the text tables behind the parameter choices and exposes each one as a pointer and a
 * count. A stored index selects a text by position alone, so the order of the strings is the data
 * format. The destination, shape and shift mode tables must also stay in step with the enums in
 * the header.
 */
#include "params/ChoiceLists.h"

namespace orvane::choices
{
namespace
{
// The count comes from the array's type, so it cannot differ from the declared size. The result
// only points into the array, which therefore needs static storage.
template <std::size_t N>
constexpr ChoiceList listOf (const std::array<const char*, N>& names)
{
    return { names.data(), static_cast<int> (N) };
}

// "\u2212" is the minus sign, "\u00b1" the plus-minus sign.
const std::array<const char*, 11> scaleNames { "Off (Hz)", "Chromatic", "Major", "Minor", "Penta Maj", "Penta Min",
                                               "Harm Minor", "Whole Tone", "Hungarian Min", "Phrygian Dom", "Hirajoshi" };

const std::array<const char*, 12> keyNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

const std::array<const char*, 13> ratioNames { "OFF", "1:16", "1:8", "1:4", "1:2", "1:1", "5:4",
                                               "4:3", "3:2", "5:3", "2:1", "4:1", "8:1" };

// Mirrored around "Still" at index 13: entries i and 26 - i are opposites, such as -2:1 at 3 and
// 2:1 at 23.
const std::array<const char*, 27> shiftRatioNames { "-16:1", "-8:1", "-4:1", "-2:1", "-5:3", "-3:2", "-4:3",
                                                    "-5:4", "-1:1", "-1:2", "-1:4", "-1:8", "-1:16", "Still",
                                                    "1:16", "1:8", "1:4", "1:2", "1:1", "5:4", "4:3",
                                                    "3:2", "5:3", "2:1", "4:1", "8:1", "16:1" };

// There is no zero entry here, so i and 23 - i are opposites. Indices do not carry over between
// the ratio lists: 1:1 is 16 here, 18 in shiftRatioNames and 5 in ratioNames.
const std::array<const char*, 24> shiftMultNames { "-8:1", "-4:1", "-2:1", "-5:3", "-3:2", "-4:3", "-5:4", "-1:1",
                                                   "-1:2", "-1:4", "-1:8", "-1:16", "1:16", "1:8", "1:4", "1:2",
                                                   "1:1", "5:4", "4:3", "3:2", "5:3", "2:1", "4:1", "8:1" };

// Follows the Destination enum entry for entry; "Off" is index 11, not 0.
const std::array<const char*, 21> matrixDestinations {
    "\u00b1PHASER FB", "SHIFTER FB", "Spread", "Formula", "DELAY", "PHASER L/R", "PHASER M/S",
    "DRY FB", "\u2212PHASER FB", "+PHASER FB", "Center", "Off", "DELAY LFO", "SHIFTER Hz",
    "Global LFO Mult", "Global Wet", "Global Volume", "\u00b1PHASER Bias", "SHIFTER Phase", "Global Stereo", "LP/HP"
};

// The last four, 8 to 11, must stay together because isClipperShape tests them as a range.
const std::array<const char*, 12> matrixShapes { "Static", "Sine", "Tri", "Saw", "Square", "S&H",
                                                 "Smooth S&H", "Tan", "Foldback", "Hard Clip", "Saturate", "Tube" };

const std::array<const char*, 3> shiftModeNames { "x20", "Free", "Sync" };
// Numbered apart from matrixShapes: Tan is 2 here and 7 there.
const std::array<const char*, 3> lfoShapeNames { "Sine", "Triangle", "Tan" };
const std::array<const char*, 3> chainModeNames { "x1", "x2", "x4" };
const std::array<const char*, 5> stageTopoNames { "PPPP", "SSSS", "PSPS", "SPSP", "PPSS" };
} // namespace

const ChoiceList ScaleNames = listOf (scaleNames);
const ChoiceList KeyNames = listOf (keyNames);
const ChoiceList RatioNames = listOf (ratioNames);
const ChoiceList ShiftRatioNames = listOf (shiftRatioNames);
const ChoiceList ShiftMultNames = listOf (shiftMultNames);
const ChoiceList MatrixDestinations = listOf (matrixDestinations);
const ChoiceList MatrixShapes = listOf (matrixShapes);
const ChoiceList ShiftModeNames = listOf (shiftModeNames);
const ChoiceList LfoShapeNames = listOf (lfoShapeNames);
const ChoiceList ChainModeNames = listOf (chainModeNames);
const ChoiceList StageTopoNames = listOf (stageTopoNames);
} // namespace orvane::choices
