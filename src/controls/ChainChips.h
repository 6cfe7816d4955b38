#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// The strip of three chips "x1", "x2", "x4" that picks how many times the notch bank is
// chained. A left click picks a chip; a right click on "x2" or "x4" toggles the squash between
// the chained banks; a left double-click on "x2" or "x4" asks the owner to open or close the
// squash drawer (its first click has already picked that chip, so nothing else changes).
// Both parameters are written as complete host gestures; their changes from any thread only
// post a repaint.
class ChainChips : public juce::Component, private juce::AudioProcessorParameter::Listener, private juce::AsyncUpdater
{
public:
    static constexpr int chipCount = 3;
    static constexpr int chipPitch = 38;   // from one chip's top to the next
    static constexpr int chipSpan = 34;    // pixels a chip takes for the mouse, both ways

    // Either parameter may be absent; without "chainMode" the chips do nothing.
    ChainChips (juce::RangedAudioParameter* chainMode, juce::RangedAudioParameter* chainSquash);
    ~ChainChips() override;

    std::function<void()> onOpenSquashDrawer;

    // The chip under a point, or -1 between and outside them.
    static int chipAt (juce::Point<int> position) noexcept;
    int getHoverChip() const noexcept { return hoverChip; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;
    void setHoverChip (int chip);
    int selectedChip() const;
    bool squashOn() const;

    juce::RangedAudioParameter* chainMode;
    juce::RangedAudioParameter* chainSquash;
    int hoverChip = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChainChips)
};
} // namespace orvane
