/*
 * Feeds an OutsideClickWatcher a script of mouse and foreground readings, one per poll, and checks
 * for each poll whether it reports.
 */
#include "controls/OutsideClickWatcher.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;

TEST (OutsideClickWatcher, ReportsAFreshPressOutsideOrALostForeground)
{
    using Probe = OutsideClickWatcher::Probe;
    const juce::Rectangle<int> popup (100, 100, 200, 100);
    const juce::Point<int> inside (150, 150), outside (50, 50);

    struct Case
    {
        const char* what;
        std::vector<Probe> polls;
        std::vector<bool> reports;
    };

    // Only a change counts, not a state. A button already down at the first poll gives no report,
    // but up and then down at (50, 50) reports on poll 1.
    for (const auto& c : std::initializer_list<Case> {
             { "the press that opened it is still held", { { true, outside, true } }, { false } },
             { "a new press outside", { { false, outside, true }, { true, outside, true } }, { false, true } },
             { "a new press inside", { { false, inside, true }, { true, inside, true } }, { false, false } },
             { "a held button dragged outside", { { false, inside, true }, { true, inside, true }, { true, outside, true } },
               { false, false, false } },
             { "the application loses the foreground", { { false, inside, true }, { false, inside, false } }, { false, true } },
             { "not in the foreground from the start", { { false, inside, false }, { false, inside, false } }, { false, false } },
         })
    {
        SCOPED_TRACE (c.what);
        // Counts the readings taken. The watcher must read once per poll and not while being
        // constructed, or the script shifts and the last poll reads past its end.
        size_t next = 0;
        OutsideClickWatcher watcher ([&] { return c.polls[next++]; });

        for (size_t i = 0; i < c.polls.size(); ++i)
            EXPECT_EQ (watcher.poll (popup), c.reports[i]) << "poll " << i;
    }
}
