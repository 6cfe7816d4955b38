#include "processor/ParameterSnapshot.h"

#include "processor/ParameterTable.h"

namespace orvane
{
namespace
{
struct Reader
{
    const float* v;

    float real (int i) const noexcept { return v[i]; }
    int whole (int i) const noexcept { return static_cast<int> (v[i]); }   // truncation toward zero
    bool flag (int i) const noexcept { return v[i] > 0.5f; }
};
} // namespace

BlockParams makeBlockParams (const float* values) noexcept
{
    using namespace param;
    const Reader r { values };
    BlockParams b;

    b.center = r.real (center);
    b.centerSnapScale = r.whole (centerSnapScale);
    b.centerSnapKey = r.whole (centerSnapKey);
    b.centerKeyFollow = r.flag (centerKeyFollow);
    b.glideOnset = r.real (glideOnset);
    b.glideOffset = r.real (glideOffset);
    b.spread = r.real (spread);
    b.notches = r.whole (notches);
    b.formula = r.real (formula);
    b.clipOn = r.flag (clipOn);
    b.delay = r.real (delay);
    b.fsShift = r.real (fsShift);
    b.fsShiftMode = r.whole (fsShiftMode);
    b.fsShiftOn = r.flag (fsShiftOn);
    b.fsRatio = r.whole (fsRatio);
    b.fsMult = r.whole (fsMult);
    b.fsPhase = r.real (fsPhase);
    b.fsWidth = r.real (fsWidth);
    b.fsFeedback = r.real (fsFeedback);
    b.lfoShape = r.whole (lfoShape);
    b.lfoBipolar = r.flag (lfoBipolar);
    b.lfoAnchor = r.real (lfoAnchor);
    b.lfoRatio = r.whole (lfoRatio);
    b.lfoSpeed = r.real (lfoSpeed);
    b.lfoOn = r.flag (lfoOn);
    b.mxLfoSpeed = r.real (mxLfoSpeed);
    b.dlyStereo = r.real (dlyStereo);
    b.dlyStereoMS = r.flag (dlyStereoMS);
    b.fsKeyFollow = r.flag (fsKeyFollow);
    b.fsKeySnapScale = r.whole (fsKeySnapScale);
    b.fsKeyRoot = r.whole (fsKeyRoot);
    b.fsKeyOct = r.whole (fsKeyOct);
    b.chainSquash = r.flag (chainSquash);
    b.globalWet = r.real (globalWet);
    b.chainMode = r.whole (chainMode);
    b.fbGlobal = r.real (fbGlobal);
    b.dryLpPole24 = r.flag (dryLpPole24);

    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = b.slots[static_cast<size_t> (s)];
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
    return makeBlockParams (defaultParameterValues().data());
}
} // namespace orvane
