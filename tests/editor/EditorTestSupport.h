#pragma once

// A real editor on a real processor, with synthetic mouse and key events and a message pump.
#include "editor/OrvaneAudioProcessorEditor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

namespace juce
{
// The framework's own step of its message loop (what runDispatchLoop repeats); the plug-in
// build has no modal loops, so the tests pump with it directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace editortest
{
// Runs the message loop (timers, asynchronous calls) for a while.
inline void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// The user settings the editor reads; the whole test process shares one settings file.
inline void forgetEditorSettings (orvane::PresetManager& presets)
{
    namespace keys = orvane::settingKeys;

    if (auto* s = presets.settings())
    {
        for (auto* key : { keys::uiTheme, keys::spectroTheme, keys::spectroSwap, keys::uiScalePct, keys::spectroBands,
                           keys::showHints, keys::showPresetName })
            s->removeValue (key);

        s->saveIfNeeded();
    }
}

// Each test starts as a fresh install and leaves no settings behind.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { forgetEditorSettings (processor.presetManager); }
    void TearDown() override { forgetEditorSettings (processor.presetManager); }

    OrvaneAudioProcessor processor;
};

inline juce::Component& child (juce::Component& editor, const juce::String& id)
{
    auto* c = editor.findChildWithID (id);

    if (c == nullptr)
        throw std::runtime_error ("no child " + id.toStdString());

    return *c;
}

inline void tick (OrvaneAudioProcessorEditor& editor, int ticks = 1)
{
    for (int i = 0; i < ticks; ++i)
        editor.timerCallback();
}

inline double scaleOf (const juce::Component& c) { return c.getTransform().mat00; }

// A mouse event on a component at a position in its own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods = {},
                                 int clicks = 1, std::optional<juce::Point<float>> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downPosition.value_or (position), now,
                             clicks, false);
}

// The same, at a screen position: the component's own coordinates move as the editor scales.
inline juce::MouseEvent mouseAtScreen (juce::Component& c, juce::Point<int> screen, juce::ModifierKeys mods = {})
{
    return mouseAt (c, c.getLocalPoint (nullptr, screen.toFloat()), mods);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

// A click: press and release at the same place.
inline void click (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods = leftButton)
{
    c.mouseDown (mouseAt (c, position, mods));
    c.mouseUp (mouseAt (c, position, mods));
}

inline bool ctrlKey (OrvaneAudioProcessorEditor& editor, int keyCode, juce::juce_wchar text)
{
    return editor.keyPressed (juce::KeyPress (keyCode, juce::ModifierKeys::ctrlModifier, text));
}
} // namespace editortest
