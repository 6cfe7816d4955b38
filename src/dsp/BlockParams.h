#pragma once

#include "params/ParameterRanges.h"

#include <array>

namespace orvane
{
struct SlotParams
{
    int destination = 0;
    float amount = 0.0f;   // percent, -100..100
    int shape = 0;
    float rate = 0.0f;     // Hz
    bool sync = false;
    int ratio = 0;
};

// The parameter values the engine reads, taken once per block from the host parameters.
// Choices and integers are truncated toward zero, booleans are true above 0.5.
struct BlockParams
{
    float center = 0.0f;
    int centerSnapScale = 0;
    int centerSnapKey = 0;
    bool centerKeyFollow = false;
    float glideOnset = 0.0f;
    float glideOffset = 0.0f;
    float spread = 0.0f;
    int notches = 0;
    float formula = 0.0f;
    bool clipOn = false;
    float delay = 0.0f;
    float fsShift = 0.0f;
    int fsShiftMode = 0;
    bool fsShiftOn = false;
    int fsRatio = 0;
    int fsMult = 0;
    float fsPhase = 0.0f;
    float fsWidth = 0.0f;
    float fsFeedback = 0.0f;
    int lfoShape = 0;
    bool lfoBipolar = false;
    float lfoAnchor = 0.0f;
    int lfoRatio = 0;
    float lfoSpeed = 0.0f;
    bool lfoOn = false;
    float mxLfoSpeed = 1.0f;
    float dlyStereo = 0.0f;
    bool dlyStereoMS = false;
    bool fsKeyFollow = false;
    int fsKeySnapScale = 0;
    int fsKeyRoot = 0;
    int fsKeyOct = 0;
    bool chainSquash = false;
    float globalWet = 0.0f;
    int chainMode = 0;
    float fbGlobal = 0.0f;
    bool dryLpPole24 = false;
    std::array<SlotParams, numMatrixSlots> slots {};
};

// What the host's play head says, read once per block.
struct HostTransport
{
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    bool offline = false;
};
} // namespace orvane
