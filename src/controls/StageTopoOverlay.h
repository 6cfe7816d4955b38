#pragma once

#include "controls/DesktopPopup.h"
#include "look/LayerCache.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orvane
{
// The "Chain Squash" drawer: a panel that slides out to the left of the editor's header (or in
// over it when the screen has no room on the left) with a "Multi-clipper" button that toggles
// the squash between the chained notch banks. It is modal and deletes itself when dismissed:
// by its chevron, Escape, a click outside it, or the application losing the foreground.
//
// It normally lives in a temporary desktop window of its own. Given a parent instead, it is a
// plain child of that parent (anchor rectangles then in the parent's coordinates, the parent's
// area standing for the screen), which needs no display and is how it is pictured and tested.
class StageTopoOverlay : public DesktopPopup
{
public:
    // The editor's header box, in screen coordinates (in the parent's as a child).
    using AnchorProvider = std::function<juce::Rectangle<int>()>;

    static constexpr int margin = 18;          // round the panel, for its shadow
    static constexpr int panelHeight = 96;
    static constexpr int inwardSlide = 40;
    static constexpr int tickMs = 16;

    // Any parameter may be absent. `stageTopo` is held for the owner but not shown.
    StageTopoOverlay (juce::RangedAudioParameter* stageTopo, juce::RangedAudioParameter* chainSquash,
                      juce::RangedAudioParameter* chainMode, AnchorProvider anchorProvider, juce::Component* childParent = nullptr);

    // Called before every paint, so the drawer's own window draws in its editor's theme.
    std::function<void()> onSyncTheme;

    void dismiss() override;

    // One tick: the outside-click check, the anchor's follow-up and the slide; the timer runs it every tickMs.
    void step() override;

    float getOpenAmount() const noexcept { return openAmount; }
    bool opensInwardNow() const noexcept { return opensInward; }
    int getPanelWidth() const noexcept { return panelWidth; }
    int getLabelColumn() const noexcept { return labelColumn; }
    juce::RangedAudioParameter* getStageTopo() const noexcept { return stageTopo; }

    // The regions, in component coordinates.
    bool isOverHandle (juce::Point<int>) const noexcept;
    bool isOverLiveButton (juce::Point<int>) const noexcept;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    juce::Rectangle<int> currentAnchor() const;
    bool computeOpensInward (juce::Rectangle<int> anchor) const;
    void reposition (juce::Rectangle<int> anchor);
    bool chainActive() const;
    bool squashOn() const;
    int buttonRight() const noexcept;
    void setHover (bool button, bool handle);
    void paintButton (juce::Graphics&) const;

    juce::RangedAudioParameter* stageTopo;
    juce::RangedAudioParameter* chainSquash;
    juce::RangedAudioParameter* chainMode;
    AnchorProvider anchorProvider;
    juce::Component::SafePointer<juce::Component> parent;

    int panelWidth = 0;
    int labelColumn = 0;
    bool opensInward = false;
    float openAmount = 0.0f;
    bool overButton = false;
    bool overHandle = false;
    LayerCache panelLayer { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StageTopoOverlay)
};
} // namespace orvane
