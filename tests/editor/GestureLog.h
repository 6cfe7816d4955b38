/*
 * Records the parameter callbacks of one audio processor and answers questions about them
 * afterwards. Constructing a log registers it as a listener and destroying it unregisters it, so
 * the processor has to outlive the log. The private callbacks append to one list in the order they
 * arrive, and the queries filter that list by parameter index, so a parameter asked about has to
 * belong to the same processor.
 */
#pragma once

// What a host recording automation sees of a processor's parameters: gesture begins, values
// and gesture ends, in order.
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <vector>

class GestureLog : private juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        begin,
        value,
        end
    };

    struct Entry
    {
        Kind kind;
        int index;
        // Meaningful for Kind::value; begin and end entries hold 0.
        float value;
    };

    explicit GestureLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    // The log keeps listening. Clearing in the middle of a gesture leaves its end without a begin,
    // which cleanGestures then reports as a failure.
    void clear() { entries.clear(); }

    std::vector<float> valuesOf (const juce::AudioProcessorParameter& p) const
    {
        std::vector<float> values;

        for (const auto& e : entries)
            if (e.index == p.getParameterIndex() && e.kind == Kind::value)
                values.push_back (e.value);

        return values;
    }

    // Counts begins, so a gesture that is still open is included.
    int gesturesOf (const juce::AudioProcessorParameter& p) const
    {
        int count = 0;

        for (const auto& e : entries)
            count += e.index == p.getParameterIndex() && e.kind == Kind::begin ? 1 : 0;

        return count;
    }

    // True for a lone begin or end as well as for a value.
    bool touched (const juce::AudioProcessorParameter& p) const
    {
        for (const auto& e : entries)
            if (e.index == p.getParameterIndex())
                return true;

        return false;
    }

    // Every value of the parameter lies between a begin and its end, and no gesture nests or
    // stays open.
    ::testing::AssertionResult cleanGestures (const juce::AudioProcessorParameter& p) const
    {
        bool open = false;

        // For example begin, value, end, value fails at the last entry. No entries at all, or a
        // gesture without a value, passes.
        for (const auto& e : entries)
        {
            if (e.index != p.getParameterIndex())
                continue;

            switch (e.kind)
            {
                case Kind::begin:
                    if (open)
                        return ::testing::AssertionFailure() << "a gesture began inside another";
                    open = true;
                    break;
                case Kind::value:
                    if (! open)
                        return ::testing::AssertionFailure() << "value " << e.value << " outside a gesture";
                    break;
                case Kind::end:
                    if (! open)
                        return ::testing::AssertionFailure() << "a gesture ended that never began";
                    open = false;
                    break;
            }
        }

        if (open)
            return ::testing::AssertionFailure() << "a gesture stayed open";

        return ::testing::AssertionSuccess();
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        entries.push_back ({ Kind::value, index, value });
    }

    // Pure virtual in the listener, so it needs a body; changes reported here are not logged.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        entries.push_back ({ Kind::begin, index, 0.0f });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        entries.push_back ({ Kind::end, index, 0.0f });
    }

    juce::AudioProcessor& processor;
    std::vector<Entry> entries;
};
