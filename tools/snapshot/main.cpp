// orvane-snapshot: pictures of the plug-in's editor. The processor and its editor are built in
// this process (an editor hosted through the VST3 wrapper lives in an embedded native window
// and cannot be pictured), fed audio tick by tick so that the display and meters move, and
// painted into an image: no display is needed.
#include "ComponentState.h"
#include "HeadlessWindow.h"
#include "OpenTargets.h"
#include "ParameterAssignment.h"
#include "SnapshotOptions.h"
#include "SyntheticPointer.h"
#include "TestSignals.h"

#include "processor/OrvaneAudioProcessor.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace orvane;

namespace
{
constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int exitTimedOut = 3;
constexpr int watchdogSeconds = 60;
constexpr double sampleRate = 48000.0;
constexpr int channelCount = 2;
constexpr int tickMs = 16;   // the editor's own timer period
constexpr int samplesPerTick = static_cast<int> (sampleRate) * tickMs / 1000;

const juce::Identifier drawerOpenProperty { "uiDrawerOpen" };
const juce::Identifier eqCollapsedProperty { "uiEqCollapsed" };

struct Failure
{
    juce::String message;
    int code = exitFailure;
};

void printError (const juce::String& message)
{
    std::fprintf (stderr, "orvane-snapshot: error: %s\n", message.toRawUTF8());
}

// Ends the process with a clear message when the run has not finished in time, whatever the
// editor or the message loop is stuck on.
class Watchdog
{
public:
    explicit Watchdog (int seconds)
        : thread ([this, seconds]
                  {
                      std::unique_lock<std::mutex> lock (mutex);

                      if (! finished.wait_for (lock, std::chrono::seconds (seconds), [this] { return done; }))
                      {
                          printError ("gave up after " + juce::String (seconds) + " s: the editor or its message loop did not finish");
                          std::_Exit (exitTimedOut);
                      }
                  })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};

// One of the generated test signals, played in a loop a block at a time.
class LoopedSignal
{
public:
    explicit LoopedSignal (const juce::String& kind)
    {
        const auto length = static_cast<int> (render::defaultSecondsFor (kind) * sampleRate);
        source.setSize (channelCount, length);
        render::makeSignal (kind, sampleRate, length, channelCount)->read (source, channelCount, length);
    }

    void fill (juce::AudioBuffer<float>& block)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            for (int c = 0; c < channelCount; ++c)
                block.setSample (c, i, source.getSample (c, position));

            position = (position + 1) % source.getNumSamples();
        }
    }

private:
    juce::AudioBuffer<float> source;
    int position = 0;
};

juce::MemoryBlock readBinary (const juce::File& f, const juce::String& what)
{
    juce::MemoryBlock data;

    if (! f.existsAsFile() || ! f.loadFileAsData (data) || data.isEmpty())
        throw Failure { "cannot read " + what + " file " + f.getFullPathName() };

    return data;
}

void applyState (OrvaneAudioProcessor& processor, const juce::File& file)
{
    const auto blob = snapshot::pluginStateFromComponentState (readBinary (file, "state"));
    const int generation = processor.stateGeneration.load();

    if (! blob.isEmpty())
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

    // the processor ignores a blob it cannot read and counts every one it takes
    if (processor.stateGeneration.load() == generation)
        throw Failure { file.getFullPathName() + " is not an Orvane component state" };
}

void applyPreset (OrvaneAudioProcessor& processor, const juce::File& file)
{
    if (! processor.presetManager.loadPresetFile (file))
        throw Failure { "cannot read " + file.getFullPathName() + " as an Orvane preset" };
}

void applyParameters (OrvaneAudioProcessor& processor, const juce::StringArray& assignments)
{
    for (const auto& text : assignments)
    {
        const auto a = snapshot::resolveAssignment (processor.parameters, text);

        if (a.error.isNotEmpty())
            throw Failure { a.error, exitUsage };

        a.parameter->setValueNotifyingHost (a.normalised);
    }
}

// What the editor reads when it opens: the look from the processor's fields (a saved state's
// own choice unless the command line names one; never the user's settings, so that a
// picture is the same on every machine) and the two areas from the state tree, where the
// command line can open the drawer or collapse the EQ that a state leaves as they were.
void applyEditorChoices (OrvaneAudioProcessor& processor, const snapshot::SnapshotOptions& o)
{
    processor.uiTheme = o.theme.value_or (juce::jmax (processor.uiTheme, 0));
    processor.uiSpectro = o.spectro.value_or (juce::jmax (processor.uiSpectro, 0));
    processor.uiSpectroSwap = juce::jmax (processor.uiSpectroSwap, 0);
    processor.uiScalePct = o.scalePct;

    if (o.drawerOpen)
        processor.parameters.state.setProperty (drawerOpenProperty, true, nullptr);

    if (o.eqCollapsed)
        processor.parameters.state.setProperty (eqCollapsedProperty, true, nullptr);
}

int pixels (int units, float scale) { return juce::roundToInt (scale * static_cast<float> (units)); }

void writePng (const juce::File& target, const juce::Image& image)
{
    juce::TemporaryFile temp (target);
    {
        auto stream = temp.getFile().createOutputStream();

        if (stream == nullptr || ! juce::PNGImageFormat().writeImageToStream (image, *stream))
            throw Failure { "cannot write " + target.getFullPathName() };
    }

    if (! temp.overwriteTargetFileWithTemporary())
        throw Failure { "cannot move the finished picture to " + target.getFullPathName() };
}

// Feeds a tick's worth of audio on each tick of a timer with the editor's period, on the
// message thread beside the editor's own timers, and takes the picture after the last one. The
// pointer acts a few ticks before the end, so that what animates its hover has time to.
class TickDriver : private juce::Timer
{
public:
    TickDriver (OrvaneAudioProcessor& p, juce::AudioProcessorEditor& e, const snapshot::SnapshotOptions& o)
        : processor (p), editor (e), options (o), signal (o.signal), block (channelCount, samplesPerTick),
          pointerTick (juce::jmax (0, o.ticks - snapshot::pointerSettleTicks))
    {
    }

    // Runs the message loop until the picture is written; returns the failure, if any.
    juce::String run()
    {
        if (pointerTick == 0)
            snapshot::applyPointerOptions (editor, options);

        if (options.ticks == 0)
            finish();
        else
        {
            startTimer (tickMs);
            juce::MessageManager::getInstance()->runDispatchLoop();
        }

        return error;
    }

private:
    void timerCallback() override
    {
        signal.fill (block);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);

        if (++ticks == pointerTick)
            snapshot::applyPointerOptions (editor, options);

        if (ticks >= options.ticks)
            finish();
    }

    void finish()
    {
        stopTimer();

        try
        {
            const auto scale = static_cast<float> (options.scalePct) / 100.0f;
            const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
            writePng (options.outputFile, image);
            std::printf ("wrote %s (%d x %d pixels)\n", options.outputFile.getFullPathName().toRawUTF8(), image.getWidth(),
                         image.getHeight());
        }
        catch (const Failure& f)
        {
            error = f.message;
        }

        if (options.ticks > 0)
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    OrvaneAudioProcessor& processor;
    juce::AudioProcessorEditor& editor;
    const snapshot::SnapshotOptions& options;
    LoopedSignal signal;
    juce::AudioBuffer<float> block;
    const int pointerTick;
    int ticks = 0;
    juce::String error;
};

int run (const snapshot::SnapshotOptions& o)
{
    OrvaneAudioProcessor processor;

    if (o.stateFile != juce::File())
        applyState (processor, o.stateFile);

    if (o.presetFile != juce::File())
        applyPreset (processor, o.presetFile);

    applyParameters (processor, o.params);
    applyEditorChoices (processor, o);

    processor.setPlayConfigDetails (channelCount, channelCount, sampleRate, samplesPerTick);
    processor.prepareToPlay (sampleRate, samplesPerTick);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    if (editor == nullptr)
        throw Failure { "the processor made no editor" };

    // in a window, as in a host: the framework repaints and resizes only what is showing
    const HeadlessWindow window (*editor);

    if (o.printSize)
    {
        const auto scale = static_cast<float> (o.scalePct) / 100.0f;
        std::printf ("%d x %d units, %d x %d pixels at %d %%\n", editor->getWidth(), editor->getHeight(),
                     pixels (editor->getWidth(), scale), pixels (editor->getHeight(), scale), o.scalePct);
        return exitOk;
    }

    for (const auto& target : o.openTargets)
        if (const auto error = snapshot::openTarget (*editor, target); error.isNotEmpty())
            throw Failure { error };

    if (const auto error = snapshot::checkPointerInside (*editor, o); error.isNotEmpty())
        throw Failure { error, exitUsage };

    TickDriver driver (processor, *editor, o);
    const auto error = driver.run();
    processor.releaseResources();

    if (error.isNotEmpty())
        throw Failure { error };

    return exitOk;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = snapshot::parseCommandLine (args);

    if (parsed.error.isNotEmpty())
    {
        printError (parsed.error);
        return exitUsage;
    }

    if (parsed.options.help)
    {
        std::printf ("%s", snapshot::usageText().toRawUTF8());
        return exitOk;
    }

    const Watchdog watchdog (watchdogSeconds);
    const juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        return run (parsed.options);
    }
    catch (const Failure& f)
    {
        printError (f.message);
        return f.code;
    }
}
