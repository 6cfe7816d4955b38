#pragma once

#include "params/ChoiceLists.h"

// What a matrix row's controls mean for a destination and an LFO shape (choice indices).
namespace orvane::slotmodes
{
// The destinations whose values pass through a feedback path or the volume, where a clipper
// shape makes sense.
constexpr bool isFeedbackDestination (int dst) noexcept
{
    using namespace choices;
    return dst == dstPhaserFbBipolar || dst == dstShifterFb || dst == dstDryFb || dst == dstPhaserFbNegative
           || dst == dstPhaserFbPositive || dst == dstGlobalVolume;
}

constexpr bool isClipperShape (int lfo) noexcept { return lfo >= choices::shapeFoldback && lfo <= choices::shapeTube; }

struct Modes
{
    bool threshold = false;   // a clipper on a feedback destination: the rate control is its threshold
    bool lpHp = false;        // the filter destination: amount and rate set its two corners
    bool unused = false;      // the Static shape: the rate controls have nothing to do
};

constexpr Modes modesFor (int dst, int lfo) noexcept
{
    Modes m;
    m.threshold = isFeedbackDestination (dst) && isClipperShape (lfo);
    m.lpHp = dst == choices::dstLpHp;
    m.unused = ! m.threshold && ! m.lpHp && lfo == choices::shapeStatic;
    return m;
}
} // namespace orvane::slotmodes
