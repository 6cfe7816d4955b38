/*
 * Copies a flat array of parameter values into the nested block structure, finding each value by
 * its host-order index. Reader turns the stored floats into reals, whole numbers or flags. The
 * defaults take the same path, so a fresh snapshot and a live one are built alike. spectroGain,
 * scrollSpeed, mxLfoRatio and testOn are not copied.
 */
#include "processor/ParameterSnapshot.h"

#include "processor/ParameterTable.h"

namespace orvane
{
namespace
{
struct Reader
{
    // Borrowed, and read without a bounds check, so the array must hold param::count values.
    const float* v;

    float real (int i) const noexcept { return v[i]; }
    // Whole-number values must arrive already snapped, because 2.999 would be read as 2.
    int whole (int i) const noexcept { return static_cast<int> (v[i]); }   // truncation toward zero
    bool flag (int i) const noexcept { return v[i] > 0.5f; }
};
} // namespace

BlockParams makeBlockParams (const float* values) noexcept
{
    using namespace param;
    const Reader r { values };
    BlockParams b;

    auto& centre = b.center;
    centre.hz = r.real (center);
    centre.snapScale = r.whole (centerSnapScale);
    centre.snapKey = r.whole (centerSnapKey);
    centre.keyFollow = r.flag (centerKeyFollow);
    centre.glideOnset = r.real (glideOnset);
    centre.glideOffset = r.real (glideOffset);

    b.sweep.spread = r.real (spread);
    b.sweep.notches = r.whole (notches);
    b.sweep.formula = r.real (formula);

    b.delay.ms = r.real (delay);
    b.delay.stereo = r.real (dlyStereo);
    b.delay.stereoMS = r.flag (dlyStereoMS);

    auto& lfo = b.lfo;
    lfo.speedHz = r.real (lfoSpeed);
    lfo.on = r.flag (lfoOn);
    lfo.ratio = r.whole (lfoRatio);
    lfo.shape = r.whole (lfoShape);
    lfo.centerLock = r.flag (lfoBipolar);
    lfo.anchorMs = r.real (lfoAnchor);

    auto& shifter = b.shifter;
    shifter.mode = r.whole (fsShiftMode);
    shifter.shift = r.real (fsShift);
    shifter.on = r.flag (fsShiftOn);
    shifter.syncRatio = r.whole (fsRatio);
    shifter.lrRatio = r.whole (fsMult);
    shifter.phaseDeg = r.real (fsPhase);
    shifter.widthPercent = r.real (fsWidth);
    shifter.feedbackPercent = r.real (fsFeedback);
    shifter.keyFollow = r.flag (fsKeyFollow);
    shifter.keySnapScale = r.whole (fsKeySnapScale);
    shifter.keyRoot = r.whole (fsKeyRoot);
    shifter.keyOct = r.whole (fsKeyOct);

    b.matrix.lfoSpeed = r.real (mxLfoSpeed);
    b.matrix.fbGlobal = r.real (fbGlobal);

    b.chain.mode = r.whole (chainMode);
    b.chain.squash = r.flag (chainSquash);
    b.chain.topo = r.whole (stageTopo);

    b.bandSplit.pole24 = r.flag (dryLpPole24);

    b.output.clipOn = r.flag (clipOn);
    b.output.globalWet = r.real (globalWet);

    for (int s = 0; s < numSlots; ++s)
    {
        // The slots lie one after another with six values each: slot 1 has its rate at 34 + 1 * 6
        // + 3 = 43.
        auto& slot = b.matrix.slots[static_cast<size_t> (s)];
        slot.destination = r.whole (slotIndex (s, slotDst));
        slot.amount = r.real (slotIndex (s, slotAmt));
        slot.shape = r.whole (slotIndex (s, slotLfo));
        slot.rate = r.real (slotIndex (s, slotRate));
        slot.sync = r.flag (slotIndex (s, slotSync));
        slot.ratio = r.whole (slotIndex (s, slotRatio));
    }

    return b;
}

BlockParams defaultBlockParams()
{
    // The temporary vector lives until the end of this full expression, so the pointer stays valid
    // while the values are copied.
    return makeBlockParams (defaultParameterValues().data());
}
} // namespace orvane
