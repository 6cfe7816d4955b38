#pragma once

#include "params/ParameterRanges.h"

#include <array>

// The parameter values the engine reads, taken once per block from the host parameters and
// grouped by the module that reads them, so that a module is handed its group as it stands.
// Choices and integers are truncated toward zero, booleans are true above 0.5.
namespace orvane
{
// The notch centre and how MIDI notes steer it.
struct CenterParams
{
    float hz = 0.0f;
    int snapScale = 0;
    int snapKey = 0;
    bool keyFollow = false;
    float glideOnset = 0.0f;
    float glideOffset = 0.0f;
};

// The notch layout around the centre.
struct SweepParams
{
    float spread = 0.0f;
    int notches = 0;
    float formula = 0.0f;
};

struct DelayParams
{
    float ms = 0.0f;
    float stereo = 0.0f;    // percent, -100..100
    bool stereoMS = false;  // the stereo amount works on mid and side instead of left and right
};

struct LfoParams
{
    float speedHz = 0.0f;
    bool on = true;
    int ratio = 0;
    int shape = 0;
    bool centerLock = false;
    float anchorMs = 0.0f;
};

struct ShifterParams
{
    int mode = 1;                 // "x20", "Free", "Sync"
    float shift = 0.0f;
    bool on = true;
    int syncRatio = 18;
    int lrRatio = 16;
    float phaseDeg = 0.0f;
    float widthPercent = 100.0f;
    float feedbackPercent = 0.0f;
    bool keyFollow = false;
    int keySnapScale = 0;
    int keyRoot = 0;
    int keyOct = 0;
};

struct SlotParams
{
    int destination = 0;
    float amount = 0.0f;   // percent, -100..100
    int shape = 0;
    float rate = 0.0f;     // Hz
    bool sync = false;
    int ratio = 0;
};

struct MatrixParams
{
    float lfoSpeed = 1.0f;
    float fbGlobal = 0.0f;   // percent of every feedback slot's amount
    std::array<SlotParams, numMatrixSlots> slots {};
};

struct ChainParams
{
    int mode = 0;            // "x1", "x2", "x4"
    bool squash = false;
    int topo = 0;            // the stages' orders, one of the stage topology choices
};

struct BandSplitParams
{
    bool pole24 = false;
};

struct OutputParams
{
    bool clipOn = false;
    float globalWet = 0.0f;
};

struct BlockParams
{
    CenterParams center;
    SweepParams sweep;
    DelayParams delay;
    LfoParams lfo;
    ShifterParams shifter;
    MatrixParams matrix;
    ChainParams chain;
    BandSplitParams bandSplit;
    OutputParams output;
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
