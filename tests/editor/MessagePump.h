#pragma once

// Runs the framework's message queue for a while, as a host's message thread would: posted
// calls, asynchronous updates and the modal manager's deletions happen here.
#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own step of its dispatch loop (the loop itself is only built with modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

inline void pumpMessages (double milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
