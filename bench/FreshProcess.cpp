/*
 * Starts the running executable again through a shell, gathers its output and parses one number
 * from it; a median condenses several such samples.
 */
#include "FreshProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
// Single quotes keep all but the quote itself literal for the shell, so a'b becomes 'a'\''b'.
std::string ShellQuoted(const std::string& Text) {
    std::string quoted = "'";
    for (const char c : Text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}
} // namespace

std::optional<double> SampleInFreshProcess(const std::vector<std::string>& Arguments) {
    // Resolved in this process, because inside the shell /proc/self/exe would name the shell.
    std::string command = ShellQuoted(std::filesystem::read_symlink("/proc/self/exe").string());
    for (const auto& argument : Arguments)
        command += ' ' + ShellQuoted(argument);
    std::FILE* child = popen(command.c_str(), "r");
    if (!child)
        return std::nullopt;
    std::string output;
    char buffer[256];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, child))
        output.append(buffer, got);
    // A nonzero exit discards the sample even if a number was printed.
    if (pclose(child) != 0)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(output.c_str(), &end);
    if (end == output.c_str() || value < 0)
        return std::nullopt;
    return value;
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const std::size_t middle = Values.size() / 2;
    // Sorted 1, 2, 4, 10 has middle 2 and gives (2 + 4) / 2 = 3.
    return Values.size() % 2 ? Values[middle] : (Values[middle - 1] + Values[middle]) / 2;
}
