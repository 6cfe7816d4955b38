// What instances of the plug-in cost a host: the resident memory each one adds when 1, 16
// and 64 are loaded through the VST3 hosting and prepared, and the time from loading the
// bundle to the first processed block (each in a fresh process, as a DAW's scan or project
// load pays it).
//
// orvane-footprint [--plugin PATH]           both figures
// orvane-footprint --plugin PATH --once      one load-to-first-block time, in ms (used by the above)
#include "PluginHost.h"
#include "ProcessMemory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int instanceCounts[] { 1, 16, 64 };
constexpr int loadTimeRuns = 10;
constexpr double bytesPerMiB = 1024.0 * 1024.0;

juce::File defaultPlugin()
{
    const auto here = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    return here.getChildFile ("VST3/Orvane.vst3");
}

struct Loaded
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

// Loads, prepares and runs one block of a left/right-different signal through an instance.
std::unique_ptr<Loaded> loadAndRun (const juce::File& bundle)
{
    auto loaded = orvane::host::loadVst3 (bundle, sampleRate, blockSize);

    if (loaded.instance == nullptr)
    {
        std::fprintf (stderr, "%s\n", loaded.error.toRawUTF8());
        return nullptr;
    }

    auto l = std::make_unique<Loaded>();
    l->instance = std::move (loaded.instance);
    l->instance->prepareToPlay (sampleRate, blockSize);

    for (int i = 0; i < blockSize; ++i)
    {
        l->buffer.setSample (0, i, 0.5f * std::sin (0.05f * static_cast<float> (i)));
        l->buffer.setSample (1, i, 0.3f * std::sin (0.11f * static_cast<float> (i)));
    }

    l->instance->processBlock (l->buffer, l->midi);
    return l;
}

double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

int once (const juce::File& bundle)
{
    const auto start = std::chrono::steady_clock::now();
    const auto loaded = loadAndRun (bundle);

    if (loaded == nullptr)
        return 1;

    std::printf ("%.3f\n", msSince (start));
    return 0;
}

int memory (const juce::File& bundle)
{
    const auto before = orvane::footprint::residentBytes();
    std::vector<std::unique_ptr<Loaded>> instances;

    std::printf ("instances  RSS added (MiB)  per instance (MiB)\n");

    for (const int count : instanceCounts)
    {
        while (static_cast<int> (instances.size()) < count)
        {
            instances.push_back (loadAndRun (bundle));

            if (instances.back() == nullptr)
                return 1;
        }

        const double added = static_cast<double> (orvane::footprint::residentBytes() - before) / bytesPerMiB;
        std::printf ("%9d  %15.2f  %18.3f\n", count, added, added / count);
    }

    return 0;
}

int loadTime (const juce::File& bundle)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    std::vector<double> times;

    for (int run = 0; run < loadTimeRuns; ++run)
    {
        juce::ChildProcess child;

        if (! child.start (juce::StringArray { self, "--plugin", bundle.getFullPathName(), "--once" }, juce::ChildProcess::wantStdOut))
            return 1;

        const auto text = child.readAllProcessOutput().trim();

        if (child.getExitCode() != 0 || text.isEmpty())
            return 1;

        times.push_back (text.getDoubleValue());
    }

    std::sort (times.begin(), times.end());
    const double median = (times[loadTimeRuns / 2 - 1] + times[loadTimeRuns / 2]) / 2.0;
    std::printf ("load to first block: median %.1f ms of %d runs (fastest %.1f, slowest %.1f)\n", median, loadTimeRuns,
                 times.front(), times.back());
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const int pluginAt = args.indexOf ("--plugin");
    const auto bundle = pluginAt >= 0 && pluginAt + 1 < args.size() ? juce::File (args[pluginAt + 1]) : defaultPlugin();
    const juce::ScopedJuceInitialiser_GUI framework;

    if (args.contains ("--once"))
        return once (bundle);

    const int failed = memory (bundle);
    return failed != 0 ? failed : loadTime (bundle);
}
