#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <csignal>
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>
 #include <string>
 #include <vector>
#endif

// Runs a program to its end and reports its own peak resident memory, which the framework's
// ChildProcess cannot tell. A file size limit makes every write beyond it fail, as a full
// disk does. POSIX only: `measured` stays false elsewhere.
struct MeasuredRun
{
    bool measured = false;
    int exitCode = -1;
    juce::String output;         // stdout and stderr together
    long peakKilobytes = -1;
};

inline MeasuredRun runMeasured (const juce::StringArray& args, juce::int64 fileSizeLimitBytes = -1)
{
    MeasuredRun r;
   #if ! JUCE_WINDOWS
    std::vector<std::string> storage;
    std::vector<char*> argv;

    for (const auto& a : args)
        storage.push_back (a.toStdString());

    for (auto& a : storage)
        argv.push_back (a.data());

    argv.push_back (nullptr);
    int pipeEnds[2];

    if (pipe (pipeEnds) != 0)
        return r;

    const pid_t pid = fork();

    if (pid == 0)
    {
        // only async-signal-safe calls between fork and exec
        dup2 (pipeEnds[1], STDOUT_FILENO);
        dup2 (pipeEnds[1], STDERR_FILENO);
        close (pipeEnds[0]);
        close (pipeEnds[1]);

        if (fileSizeLimitBytes >= 0)
        {
            const rlimit limit { static_cast<rlim_t> (fileSizeLimitBytes), static_cast<rlim_t> (fileSizeLimitBytes) };
            setrlimit (RLIMIT_FSIZE, &limit);
            signal (SIGXFSZ, SIG_IGN);   // a write past the limit then fails instead of killing the process
        }

        execv (argv[0], argv.data());
        _exit (127);
    }

    close (pipeEnds[1]);

    if (pid < 0)
    {
        close (pipeEnds[0]);
        return r;
    }

    juce::MemoryOutputStream text;
    char chunk[4096];

    for (ssize_t n; (n = read (pipeEnds[0], chunk, sizeof (chunk))) > 0;)
        text.write (chunk, static_cast<size_t> (n));

    close (pipeEnds[0]);
    int status = 0;
    rusage usage {};

    if (wait4 (pid, &status, 0, &usage) != pid)
        return r;

    r.measured = true;
    r.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    r.output = text.toUTF8();
   #if JUCE_MAC
    r.peakKilobytes = static_cast<long> (usage.ru_maxrss / 1024);   // bytes there
   #else
    r.peakKilobytes = static_cast<long> (usage.ru_maxrss);
   #endif
   #else
    juce::ignoreUnused (args, fileSizeLimitBytes);
   #endif
    return r;
}
