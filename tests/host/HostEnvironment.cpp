// The test process runs with its own empty home folder and the framework's message
// machinery, as a host's message thread would provide.
#include "support/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI framework;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
