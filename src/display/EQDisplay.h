#pragma once

#include "display/CurveLayer.h"
#include "display/ResponseCurve.h"
#include "display/SpectrogramRing.h"
#include "display/SpectrumAnalyser.h"
#include "display/WordmarkSplash.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

class OrvaneAudioProcessor;

// The wide panel at the top of the editor: a scrolling two-colour spectrogram of the output
// (left channel in one colour, right in the other, time running downwards) under the live
// response curve of the notch bank, a frequency grid with its labels, and a text line that
// shows the version, the preset name and the hints. Dragging sets the spectrogram's gain
// (across) and scroll speed (down). It reads what the engine publishes and never writes to it.
class EQDisplay : public juce::Component,
                  public juce::Timer
{
public:
    static constexpr int tickIntervalMs = 33;

    explicit EQDisplay (OrvaneAudioProcessor& processor);
    ~EQDisplay() override;

    // The analysis size: rounded up to a power of two within 256..8192. Zero or less switches
    // the spectrogram off. Switching it on or off calls onLayoutChange, since the editor's
    // layout depends on it.
    void setSpectrumBands (int bands);
    bool isSpectrogramOn() const noexcept { return spectrogramOn; }
    int getFftSize() const noexcept { return analyser.size(); }

    // Called when the spectrogram is switched on or off.
    std::function<void()> onLayoutChange;

    void setShowPresetName (bool shouldShow) noexcept { showPresetName = shouldShow; }
    bool getShowPresetName() const noexcept { return showPresetName; }

    // Hints off also drops any hint in progress.
    void setShowHints (bool shouldShow) noexcept;

    // The hint tracker's inputs, written by the editor every tick, and the display's own
    // opacity of the hint and of its acknowledgement flash, which the editor reads and sets.
    bool showHints = false;
    bool hintVisible = false;
    juce::String hintText;
    float hintAlpha = 0.0f;
    float hintAck = 0.0f;
    bool hintIsBackground = false;

    // Whether the mouse is over the editor's EQ area (or a header drag is in progress): the
    // curve glows fully then, and dims to a quarter otherwise.
    bool mouseOverArea = false;

    // One step of the display's clock: the timer calls it with whether the panel is on screen.
    void step (bool onScreen);

    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void scrollSpectrogram();
    void finishSplash();
    void animate();
    void syncPalette() const;
    double sampleRate() const;
    float baseline() const noexcept;

    void paintGrid (juce::Graphics&, float top, float height) const;
    void paintCurve (juce::Graphics&, float y0);
    void paintLabels (juce::Graphics&) const;
    void paintTextLine (juce::Graphics&) const;
    void paintReadout (juce::Graphics&) const;
    void paintSplash (juce::Graphics&);

    OrvaneAudioProcessor& processor;
    juce::RangedAudioParameter& gainParameter;
    juce::RangedAudioParameter& speedParameter;
    juce::ParameterAttachment gainAttachment;
    juce::ParameterAttachment speedAttachment;

    bool spectrogramOn = true;
    orvane::SpectrumAnalyser analyser;
    std::vector<float> levelsLeft, levelsRight;
    orvane::SpectrogramRing ring;
    float scrollCarry = 0.0f;
    float scrollRows = 4.0f;
    float gainDb = 0.0f;

    orvane::ResponseCurve curve;
    orvane::CurveLayer curveLayer;
    orvane::WordmarkSplash splash;
    bool wasShowing = false;

    float hoverAlpha = 0.25f;
    float overlayAlpha = 0.0f;
    int overlayHold = 0;
    bool buttonDown = false;
    double dragStartGain = 0.0, dragStartSpeed = 0.0;

    static constexpr int versionHoldTicks = 120;   // about 4 s before the version line fades
    int versionHold = versionHoldTicks;
    float versionAlpha = 1.0f;
    float presetAlpha = 0.0f;
    bool showPresetName = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQDisplay)
};
