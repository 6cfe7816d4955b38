// What a DAW recording automation sees while someone works the plug-in's own editor: every
// change inside a begin and an end, one gesture at a time. The hosted plug-in is a module with
// its own copy of the framework, so it is driven as a person would, with real input events
// sent to the display by xdotool.
#include "PluginHost.h"
#include "support/BuiltArtefacts.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int settleMs = 300;
constexpr int stepMs = 60;
constexpr int commandTimeoutMs = 5000;

// The spread knob at 100 %: its text box on the left, the dial on the right of its bounds.
const juce::Point<int> spreadDial { 175, 80 };
const juce::Point<int> spreadTextBox { 108, 80 };
constexpr int dragPixels = 40;
constexpr int dragSteps = 8;

struct Event
{
    enum Kind { begin, value, end } kind;
    int index;
    float normalised;
};

// The host's side of the plug-in's beginEdit / performEdit / endEdit, in the order they came.
class GestureRecorder : public juce::AudioProcessorListener
{
public:
    std::vector<Event> take()
    {
        const std::scoped_lock lock (mutex);
        return std::exchange (events, {});
    }

private:
    void add (Event e)
    {
        const std::scoped_lock lock (mutex);
        events.push_back (e);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override { add ({ Event::value, index, v }); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ({ Event::begin, index, 0.0f }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ({ Event::end, index, 0.0f }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::mutex mutex;
    std::vector<Event> events;
};

constexpr int editorOpenMs = 600;
constexpr int windowOpenMs = 1500;

void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

bool runXdotool (const juce::StringArray& args)
{
    juce::ChildProcess process;
    juce::StringArray command ("xdotool");
    command.addArray (args);

    if (! process.start (command, 0))
        return false;

    return process.waitForProcessToFinish (commandTimeoutMs) && process.getExitCode() == 0;
}

bool haveXdotool() { return runXdotool ({ "version" }); }

// Input to the host's window, at a point in the editor's own units.
class EditorInput
{
public:
    explicit EditorInput (const juce::Component& w) : window (juce::String (reinterpret_cast<juce::pointer_sized_uint> (w.getWindowHandle()))) {}

    void moveTo (juce::Point<int> p) { send ({ "mousemove", "--window", window, juce::String (p.x), juce::String (p.y) }); }
    void press (int button) { send ({ "mousedown", juce::String (button) }); }
    void release (int button) { send ({ "mouseup", juce::String (button) }); }
    void click (int button, int times) { send ({ "click", "--repeat", juce::String (times), "--delay", "80", juce::String (button) }); }
    void type (const juce::String& text) { send ({ "type", "--delay", "40", text }); }
    void key (const juce::String& name) { send ({ "key", name }); }

    bool allSent = true;

private:
    void send (const juce::StringArray& args)
    {
        allSent = runXdotool (args) && allSent;
        pump (stepMs);
    }

    juce::String window;
};

// One control's events: at least one gesture, every value inside one, none nested, all closed.
void expectCleanGestures (const std::vector<Event>& events, int index, int& gestures)
{
    bool open = false;
    gestures = 0;

    for (size_t i = 0; i < events.size(); ++i)
    {
        const auto& e = events[i];
        SCOPED_TRACE ("event " + std::to_string (i));
        EXPECT_EQ (e.index, index) << "another parameter moved";

        switch (e.kind)
        {
            case Event::begin: EXPECT_FALSE (open) << "a gesture began inside another"; open = true; ++gestures; break;
            case Event::value: EXPECT_TRUE (open) << "a value changed outside a gesture"; break;
            case Event::end:   EXPECT_TRUE (open) << "a gesture ended that never began"; open = false; break;
        }
    }

    EXPECT_FALSE (open) << "a gesture was left open";
}

float lastValue (const std::vector<Event>& events)
{
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == Event::value)
            return it->normalised;

    return -1.0f;
}

class Vst3Gestures : public testing::Test
{
protected:
    void SetUp() override
    {
        // Input events go to whatever window is under the pointer: only a display of this
        // test's own keeps another test's window from taking them.
        if (juce::SystemStats::getEnvironmentVariable ("ORVANE_REAL_DISPLAY", {}).isEmpty()
            || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs the display of tools/with-display.sh";

        if (! haveXdotool())
            GTEST_SKIP() << "xdotool is not installed";

        auto loaded = orvane::host::loadVst3 (builtVst3(), sampleRate, blockSize);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
        plugin = std::move (loaded.instance);
        plugin->addListener (&recorder);

        spread = orvane::host::findParameter (*plugin, "spread");
        ASSERT_NE (spread, nullptr);

        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (100, 100);
        editor->setVisible (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        ASSERT_NE (editor->getPeer(), nullptr);
        editor->toFront (true);
        // the window manager maps and places the window, and the plug-in's view embeds itself,
        // through their own messages; pointer input before that goes nowhere
        pump (windowOpenMs);

        input = std::make_unique<EditorInput> (*editor);
        recorder.take();
    }

    void TearDown() override
    {
        editor.reset();

        if (plugin != nullptr)
            plugin->removeListener (&recorder);

        pump (stepMs);
    }

    // What the host recorded for the spread knob from one way of working it.
    std::vector<Event> recorded (const char* what)
    {
        pump (settleMs);
        auto events = recorder.take();
        EXPECT_TRUE (input->allSent) << what << ": xdotool failed";

        int gestures = 0;
        SCOPED_TRACE (what);
        expectCleanGestures (events, spread->getParameterIndex(), gestures);
        EXPECT_GE (gestures, 1) << "the host saw no gesture";
        return events;
    }

    GestureRecorder recorder;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorInput> input;
    juce::AudioProcessorParameter* spread = nullptr;
};
} // namespace

TEST_F (Vst3Gestures, EachWayOfWorkingAKnobIsOneCleanGesture)
{
    const float home = spread->getDefaultValue();

    // a drag up raises the value, every step of it inside the one gesture
    input->moveTo (spreadDial);
    input->press (1);

    for (int i = 1; i <= dragSteps; ++i)
        input->moveTo (spreadDial - juce::Point<int> (0, dragPixels * i / dragSteps));

    input->release (1);
    const auto dragged = recorded ("drag");
    EXPECT_GT (lastValue (dragged), home + 0.05f);

    // a double-click returns it to its default
    input->moveTo (spreadDial);
    input->click (1, 2);
    const auto reset = recorded ("double-click");
    EXPECT_NEAR (lastValue (reset), home, 1e-4f);

    // one wheel notch moves it one step
    input->click (4, 1);
    const auto wheeled = recorded ("wheel");
    EXPECT_GT (lastValue (wheeled), home);

    // a value typed into the readout
    input->moveTo (spreadTextBox);
    input->click (1, 1);
    // the readout's text editor opens and takes the keyboard through the host's message loop,
    // which a loaded machine runs late
    pump (editorOpenMs);
    input->key ("ctrl+a");
    input->type ("20");
    input->key ("Return");
    const auto typed = recorded ("typed value");
    EXPECT_NEAR (lastValue (typed), 0.2f, 0.01f);
    EXPECT_NEAR (spread->getValue(), 0.2f, 0.01f);
}
