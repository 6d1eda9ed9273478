/*
 * Sorts the raw arguments into a help, version or plain start request, and composes the text for
 * the first two. Nothing is printed here: both texts are returned as strings.
 */
#include "CommandLine.h"

#include "KvVersion.h"

#include <string_view>

TEditorRequest EditorRequest(int argc, const char* const* argv) {
    // Starts past the program's name, so a run without arguments falls through to Start. The first
    // match decides: "-v -h" gives Version, while "-- -h" gives Start.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // After "--" every argument is a file name, even one that reads as an option.
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help" || argument == "-?")
            return TEditorRequest::Help;
        if (argument == "-v" || argument == "--version")
            return TEditorRequest::Version;
    }
    return TEditorRequest::Start;
}

std::string EditorUsage(const std::string& ProgramName) {
    return "Usage: " + ProgramName +
           " [OPTIONS] [FILE]\n"
           "Kv Weapon Editor: opens a game's weapon.dat, lists its weapon and gun-aiming\n"
           "entries and edits their fields on labelled pages.\n"
           "\n"
           "Arguments:\n"
           "  FILE           a weapon file to load at start, as the Load button would\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the version and exit\n"
           "\n"
           "Qt's own options, such as -platform offscreen or -style NAME, are taken too.\n";
}

std::string EditorVersion() {
    // Ends in a newline of its own, as the usage text does.
    return std::string("VoVodariZo ") + kKvVersion + "\n";
}
