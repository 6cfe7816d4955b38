#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "dsp/BlockParams.h"

namespace orvane
{
// Flags the editor raises and the audio thread takes, each in one atomic exchange, at the
// start of the next block.
struct EngineRequests
{
    std::atomic<bool> resyncShifterPhase { false };
    std::atomic<bool> resetShifterPhase { false };
    std::atomic<bool> resetLfoPhase { false };
    std::atomic<std::uint32_t> slotLfoResetMask { 0 };   // bit n restarts slot n's LFO
};

// Everything the message thread and the audio thread share besides parameter values.
// Relaxed ordering throughout: a value seen one block late is fine.
struct EngineShared
{
    std::atomic<bool> lfoHostSync { true };
    std::atomic<bool> fbInputClamp { true };
    std::atomic<bool> hqSweepInterp { false };

    std::atomic<int> stateGeneration { 0 };
    std::atomic<bool> stateRestored { false };

    std::atomic<double> lfoPhase { 0.0 };
    std::array<std::atomic<double>, numMatrixSlots> mxLfoPhases {};
    std::array<std::atomic<double>, 2> fsOscPhases {};

    EngineRequests requests;
};

// One MIDI event as the engine needs it; the processor copies the block's events into a
// fixed array so the engine never touches the framework's buffer.
struct MidiEvent
{
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

struct MidiEvents
{
    const MidiEvent* events = nullptr;
    int count = 0;
};
} // namespace orvane
