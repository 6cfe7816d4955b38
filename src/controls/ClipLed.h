#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class OrvaneAudioProcessor;

namespace orvane
{
// A round LED that shows and toggles the output clipper and glows with the clip meter the audio
// thread publishes. It polls the meter every 33 ms and repaints only when the look changes.
class ClipLed : public juce::Component, private juce::Timer
{
public:
    static constexpr int tickMs = 33;
    static constexpr int hitRadius = 11;
    static constexpr float attack = 0.6f;    // share of a rise taken per tick
    static constexpr float release = 0.08f;  // share of a fall taken per tick

    // The meter (a relaxed atomic written once a block) and the "clipOn" parameter (may be absent).
    ClipLed (const std::atomic<float>& clipLevel, juce::RangedAudioParameter* clipOn);
    explicit ClipLed (OrvaneAudioProcessor&);
    ~ClipLed() override;

    // One poll of the meter and the parameter; the timer runs it every tickMs.
    void poll();

    float getLevel() const noexcept { return level; }
    bool showsOn() const noexcept { return isOn; }

    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    const std::atomic<float>& clipLevel;
    juce::RangedAudioParameter* clipOn;
    float level = 0.0f;
    bool isOn = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipLed)
};
} // namespace orvane
