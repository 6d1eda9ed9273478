/*
 * Starts a program with posix_spawn, by path and without a shell, and blocks until it ends. The
 * child's streams are opened on files, not pipes, so it can't stall on a full pipe while the
 * parent waits, and the output is read only once it has ended.
 */
#include "RunProgram.h"

#include "KvwTestFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace kvwtest {
TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Arguments,
                       const fs::path& Scratch, const TProgramStreams& Streams) {
    const std::string inPath = Streams.In.empty() ? "/dev/null" : Streams.In.string();
    const std::string outPath = (Streams.Out.empty() ? Scratch / "stdout" : Streams.Out).string();
    const std::string errPath = (Scratch / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    // O_TRUNC clears what an earlier run left in the same Scratch.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    // argv points into these strings, so the vector must be complete before any pointer is taken
    // and must outlive the spawn.
    std::vector<std::string> words{Program};
    words.insert(words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    TProgramRun run;
    pid_t child = 0;
    const int error = posix_spawn(&child, Program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        run.Failure = "cannot start " + Program + ": " + std::strerror(error);
        return run;
    }
    int status = 0;
    // A child ended by a signal has no exit code: Exit stays -1 and Failure holds the raw status.
    if (waitpid(child, &status, 0) != child)
        run.Failure = "lost " + Program;
    else if (!WIFEXITED(status))
        run.Failure = Program + " ended without exiting, status " + std::to_string(status);
    else
        run.Exit = WEXITSTATUS(status);
    if (Streams.Out.empty())
        run.Out = ReadBytes(outPath);
    run.Err = ReadBytes(errPath);
    return run;
}

// Arguments travel as C strings, so "a\0b" would arrive as "a".
bool CanPassArgument(const std::string& Argument) {
    return Argument.find('\0') == std::string::npos;
}
} // namespace kvwtest
