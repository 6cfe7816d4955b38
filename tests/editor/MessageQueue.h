#pragma once

#include <juce_events/juce_events.h>

#if ! JUCE_MAC
namespace juce
{
// The framework's step of its own dispatch loop on Linux and Windows. The plug-in's framework
// build has no modal loops, so runDispatchLoopUntil is not there to call.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

// Delivers what waits in the message queue (async calls, async updates, due timers), as the
// host's message loop would between two gestures.
inline void deliverPendingMessages()
{
   #if ! JUCE_MAC
    constexpr int maxMessages = 10000;   // a component that keeps posting must not hold the test forever

    for (int i = 0; i < maxMessages && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
   #endif
}
