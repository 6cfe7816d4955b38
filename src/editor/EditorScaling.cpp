/*
 * Keeps the user's percentage and the host's factor, and applies their product as one transform.
 * Drags, keys and restored project states go through setScalePct, which clamps and applies;
 * commitScale then stores a choice the user made, and relayout makes the new size known outside.
 * Until a scale has been chosen explicitly, a check posted to the message loop may shrink the
 * editor to fit the screen.
 */
#include "editor/OrvaneAudioProcessorEditor.h"

// Scaling: the canvas is never laid out again for another size, it is drawn through one
// uniform transform, of the user's percentage times the host's own factor.
#include "editor/SizeGrip.h"
#include "look/ComponentProperties.h"

#include <cmath>

namespace
{
namespace keys = orvane::settingKeys;


constexpr int maxScalePct = 200;
constexpr int minScaleFloorPct = 50;
constexpr int minScaleCeilingPct = 100;
constexpr float minPhysicalWidth = 380.0f;
constexpr float minHostScale = 0.1f;
constexpr double keyScaleStep = 1.1;
constexpr int gripSnapPct = 3;
constexpr float fitScreenShare = 0.95f;
constexpr int minWindowDecor = 40;
constexpr int maxWindowDecor = 120;
// Equal to the largest scale, so ensureFitsScreen never shrinks on an unknown screen.
constexpr int fitUnknownPct = 200;

const juce::String gripHint { juce::CharPointer_UTF8 ("Drag to resize the window \xc2\xb7 double-click = 100% \xc2\xb7 Ctrl +/-") };
} // namespace

void OrvaneAudioProcessorEditor::initialiseScale()
{
    // the instance's own scale, else the user's last choice
    int pct = 100;

    if (processor.uiScalePct > 0)
    {
        hostScaleSet = true;
        pct = processor.uiScalePct;
    }
    else
    {
        pct = processor.presetManager.intSetting (keys::uiScalePct, 100);
    }

    // Remembers the value already taken over, so followHostScale doesn't treat it as a change.
    lastHostScalePct = processor.uiScalePct;
    scalePct = juce::jlimit (minScalePct(), maxScalePct, pct);

    if (scalePct != 100)
        applyScaleTransform();

}

void OrvaneAudioProcessorEditor::wireSizeGrip()
{
    sizeGrip->setComponentID ("sizeGrip");
    sizeGrip->getProperties().set (orvane::props::hint, gripHint);
    sizeGrip->onGripDragStart = [this]
    {
        // The width is measured on screen, with the transform included, and kept at 1 or more
        // because the drag divides by it.
        dragStartPct = scalePct;
        dragStartWidth = juce::jmax (1.0f, localAreaToGlobal (getLocalBounds().toFloat()).getWidth());
    };
    sizeGrip->onGripDrag = [this] (int dx, int dy)
    {
        // the vertical movement counts as the width change that keeps the canvas' proportions
        const auto aspect = static_cast<float> (orvane::editorWidth) / static_cast<float> (juce::jmax (1, getHeight()));
        // Averages both directions. From 560 wide and 601 high at 100%, a drag of 56 right and 60
        // down adds about 56, which gives 110%.
        const auto width = (aspect * static_cast<float> (dy) + static_cast<float> (dx)) * 0.5f + dragStartWidth;
        auto next = juce::roundToInt (width * static_cast<float> (dragStartPct) / dragStartWidth);

        if (std::abs (next - 100) <= gripSnapPct)
            next = 100;

        setScalePct (next);
    };
    sizeGrip->onGripDragEnd = [this]
    {
        // The scale is stored on release only, not for each step of the drag.
        commitScale();
        relayoutCount = 0;
        relayout();
    };
    sizeGrip->onGripDoubleClick = [this]
    {
        setScalePct (100);
        commitScale();
    };
}

// Rounded up so that the width doesn't fall just short: a host factor of 1 gives 67.86, so 68. A
// factor of 2 gives 34, raised to 50, and 0.5 gives 136, lowered to 100.
int OrvaneAudioProcessorEditor::minScalePct() const noexcept
{
    // the scaled window is never narrower than 380 physical pixels
    const auto pct = std::ceil (minPhysicalWidth * 100.0f / (juce::jmax (hostScale, minHostScale) * static_cast<float> (orvane::editorWidth)));
    return juce::jlimit (minScaleFloorPct, minScaleCeilingPct, static_cast<int> (pct));
}

// The call names the base class because this editor's own setScaleFactor calls this method, and
// would recurse without end.
void OrvaneAudioProcessorEditor::applyScaleTransform()
{
    // Through the base class, so that the framework's idea of the host's scale is the one applied.
    juce::AudioProcessorEditor::setScaleFactor (static_cast<float> (scalePct) * hostScale / 100.0f);
}

void OrvaneAudioProcessorEditor::setScalePct (int pct)
{
    // Clamped before the comparison, so pushing on at a limit changes nothing. Nothing is stored
    // here; that is left to commitScale.
    pct = juce::jlimit (minScalePct(), maxScalePct, pct);

    if (pct == scalePct)
        return;

    scalePct = pct;
    relayoutCount = 0;
    applyScaleTransform();
}

void OrvaneAudioProcessorEditor::setScaleFactor (float newScale)
{
    hostScale = newScale;
    // The lower limit depends on the host's factor: 50% is allowed at a factor of 2 but becomes
    // 68% at 1.
    scalePct = juce::jlimit (minScalePct(), maxScalePct, scalePct);
    applyScaleTransform();

    if (! hostScaleSet)
    {
        fitCheckPending = true;
        postFitCheck();
    }
}

// Marks the scale as explicit, which ends automatic fitting. Updating lastHostScalePct as well
// keeps followHostScale from reacting to the editor's own write.
void OrvaneAudioProcessorEditor::commitScale()
{
    hostScaleSet = true;
    fitCheckPending = false;
    processor.uiScalePct = scalePct;
    lastHostScalePct = scalePct;
    processor.presetManager.setIntSetting (keys::uiScalePct, scalePct);
}

void OrvaneAudioProcessorEditor::relayout()
{
    ++relayoutCount;
    relayoutPending = false;

    // a real change of size makes the framework and the host pick up the new scaled size
    const int height = currentLayout().totalHeight;
    // Setting the same bounds again would have no effect, hence the detour over one extra pixel.
    setBounds (getX(), getY(), orvane::editorWidth, height + 1);
    setBounds (getX(), getY(), orvane::editorWidth, height);
}

bool OrvaneAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (! key.getModifiers().isCtrlDown())
        return false;

    const auto c = key.getTextCharacter();
    const auto code = key.getKeyCode();
    int pct = scalePct;

    // Both character and key code are tested, since Ctrl can change the character delivered. Steps
    // multiply: 100, 110, 121 upwards and 100, 91, 83 downwards.
    if (c == '+' || c == '=' || code == '+' || code == '=' || code == juce::KeyPress::numberPadAdd)
        pct = juce::roundToInt (scalePct * keyScaleStep);
    else if (c == '-' || c == '_' || code == '-' || code == juce::KeyPress::numberPadSubtract)
        pct = juce::roundToInt (scalePct / keyScaleStep);
    else if (c == '0' || code == '0' || code == juce::KeyPress::numberPad0)
        pct = 100;
    else
        return false;

    setScalePct (pct);
    commitScale();
    relayoutCount = 0;
    relayout();
    return true;
}

void OrvaneAudioProcessorEditor::followHostScale()
{
    // an open editor follows a project state the host restores
    const int host = processor.uiScalePct;

    if (host <= 0 || host == lastHostScalePct || sizeGrip->isDragging())
        return;

    // Noted before clamping, so a restored 300 is applied once as 200 and not tried again on each
    // call.
    lastHostScalePct = host;
    hostScaleSet = true;
    fitCheckPending = false;
    setScalePct (host);
    relayout();
}

void OrvaneAudioProcessorEditor::postFitCheck()
{
    // The editor may be deleted before the message runs, so the callback holds a safe pointer.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<OrvaneAudioProcessorEditor> (this)]
    {
        if (safe != nullptr)
            safe->ensureFitsScreen();
    });
}

int OrvaneAudioProcessorEditor::fitScalePct() const
{
    const auto screen = getScreenBounds();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (screen) : displays.getPrimaryDisplay();

    if (display == nullptr || screen.getWidth() < 1 || screen.getHeight() < 1)
        return fitUnknownPct;

    int windowHeight = screen.getHeight();

    if (auto* top = getTopLevelComponent())
    {
        windowHeight = top->getScreenBounds().getHeight();

        if (auto* peer = top->getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent())
                windowHeight += frame->getTop() + frame->getBottom();
    }

    // What the window adds around the editor's height, such as a title bar, kept within 0 to 120;
    // the height calculation below reserves at least 40.
    const int decor = juce::jlimit (0, maxWindowDecor, windowHeight - screen.getHeight());
    const auto area = display->userArea.toFloat();
    const auto byHeight = (area.getHeight() * fitScreenShare - static_cast<float> (juce::jmax (minWindowDecor, decor)))
                          / static_cast<float> (screen.getHeight());
    const auto byWidth = area.getWidth() * fitScreenShare / static_cast<float> (screen.getWidth());
    // The measured size already contains the current scale, so the ratio multiplies it. At 100%,
    // an editor 601 high on a usable height of 600 gets (570 - 40) / 601, so 88, if the width
    // allows it.
    return static_cast<int> (std::floor (static_cast<float> (scalePct) * juce::jmin (byHeight, byWidth)));
}

void OrvaneAudioProcessorEditor::ensureFitsScreen()
{
    if (! isVisible())
        return;

    if (auto* parent = getParentComponent())
    {
        if (! parent->isShowing())
            return;
    }
    else if (auto* peer = getPeer(); peer == nullptr || peer->isMinimised())
    {
        return;
    }

    // The early returns above leave the check pending, since an editor that isn't on screen can't
    // be measured yet.
    fitCheckPending = false;

    // an explicit scale is never shrunk, and the editor never grows itself
    if (hostScaleSet)
        return;

    const int pct = fitScalePct();

    if (pct < scalePct)
    {
        // Not committed, so an automatic fit is never saved as the user's choice.
        setScalePct (pct);
        relayout();
    }
}
