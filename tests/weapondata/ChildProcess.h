#pragma once

#include "LineList.h"
#include "TestFiles.h"

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {
// Runs Work in a child process, so limits, masks and identities it takes stay there;
// returns what Work returned.
inline std::string InChild(const std::function<std::string()>& Work) {
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        close(channel[0]);
        const std::string report = Work();
        [[maybe_unused]] const auto written = write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[512];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + report;
    return report;
}

// About 1 MB of entry lines: more than a save may write under the limit below.
inline std::string BigText() {
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "$ FILLER" + std::to_string(i) + " 1 2 3 4 5 6 7 8 9 10 11 12\n";
    return big;
}

// Saves List to Path in a child process whose files may not grow past 64 KiB, so the write
// fails part way as on a full disk; returns what SaveError says.
inline std::string SaveUnderFileSizeLimit(const LineList& List, const fs::path& Path) {
    return InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("setrlimit failed");
        return SaveError(List, Path);
    });
}
} // namespace kvtest
