#pragma once

#include "controls/DesktopPopup.h"
#include "look/Glow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// What lies under a point of the radial snap menu.
enum class RadialZone
{
    None,
    CentreLeft,
    CentreBottom,
    ScaleRing,
    KeyRing,
    CentreRight,
    OctaveRing
};

// The round pop-up that snaps the notch centre or the frequency shifter to musical pitches in
// one or two clicks: a centre disc (no snapping or, for the shifter, its on switch; chromatic;
// MIDI key follow), a ring of nine scales and an outer ring of twelve keys that expands from
// it; the shifter's menu adds two octave buttons on the key ring.
//
// It lives in a temporary desktop window of its own, is modal, and deletes itself once
// dismissed: by a choice that closes it, a click outside it or elsewhere in the application,
// loss of keyboard focus or of the foreground, Escape, or its owner. Given a parent instead, it
// is a plain child of that parent (the centre then in the parent's coordinates), which needs no
// display and is how it is pictured and tested.
class RadialSnapMenu : public DesktopPopup
{
public:
    struct Hit
    {
        RadialZone zone = RadialZone::None;
        int index = 0;

        bool operator== (const Hit& other) const noexcept { return zone == other.zone && index == other.index; }
    };

    static constexpr float minInnerRadius = 34.0f;
    static constexpr float ringWidth = 38.0f;     // of the scale ring, and of the key ring when fully out
    static constexpr float outerMargin = 16.0f;   // round the expanded key ring, for its shadow
    static constexpr int tickMs = 16;

    // The parameters it edits; octave and power only for the shifter, which needs both.
    struct Parameters
    {
        juce::RangedAudioParameter* scale = nullptr;    // centerSnapScale / fsKeySnapScale
        juce::RangedAudioParameter* key = nullptr;      // centerSnapKey / fsKeyRoot
        juce::RangedAudioParameter* follow = nullptr;   // centerKeyFollow / fsKeyFollow
        juce::RangedAudioParameter* octave = nullptr;   // fsKeyOct
        juce::RangedAudioParameter* power = nullptr;    // fsShiftOn

        // Without these three there is no menu to open.
        bool complete() const noexcept { return scale != nullptr && key != nullptr && follow != nullptr; }
    };

    // Opens a menu centred on `centre` (screen coordinates; the parent's when given a parent) with
    // a centre disc of at least minInnerRadius. Returns nullptr, and opens nothing, when a
    // parameter it needs is missing. The menu owns itself from here on.
    static RadialSnapMenu* open (const Parameters& params, juce::Point<int> centre, float radius, juce::Component* childParent = nullptr);

    RadialSnapMenu (const Parameters& params, juce::Point<int> centre, float radius, juce::Component* childParent = nullptr);

    // The editor whose theme the menu paints in, and its re-application of that theme; the call
    // is skipped once the editor has gone.
    void setThemeSource (juce::Component& editor, std::function<void()> syncTheme);

    // One tick: the outside-click check and the animations; the timer runs it every tickMs.
    void step() override;

    // What lies under a point in the menu's coordinates.
    Hit zoneAt (juce::Point<float> position) const noexcept;

    float getInnerRadius() const noexcept { return innerRadius; }
    bool hasShifterExtras() const noexcept { return shifterExtras; }
    int getRingScale() const noexcept { return ringScale; }
    int getOctave() const noexcept { return octave; }
    float getOpenAmount() const noexcept { return openAmount; }
    float getKeyRingAmount() const noexcept { return keyRingAmount; }
    Hit getHover() const noexcept { return hover; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    struct Segment;

    void setHover (Hit);
    void act (Hit);
    float keyRingOuter() const noexcept;
    juce::Point<float> centrePoint() const noexcept;
    void paintSegment (juce::Graphics&, const Segment&) const;
    void paintCentreDisc (juce::Graphics&) const;
    void paintScaleRing (juce::Graphics&) const;
    void paintKeyRing (juce::Graphics&) const;
    void paintKeyboardIcon (juce::Graphics&, float alpha) const;

    Parameters params;
    const bool shifterExtras;
    const float innerRadius;

    int scaleIndex = 0, keyIndex = 0;
    bool followOn = false, powerOn = true;
    int octave = 0;
    int ringScale = 2;
    Hit hover;
    float openAmount = 0.0f;
    float keyRingAmount = 0.0f;

    juce::Component::SafePointer<juce::Component> themeEditor;
    std::function<void()> syncTheme;
    mutable GlowCache shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadialSnapMenu)
};
} // namespace orvane
