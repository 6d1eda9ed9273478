/*
 * Reads the arguments once from left to right into a request, then checks the combinations that
 * can only be judged when all are known. Help, version or the first error ends the reading at
 * once, so whatever follows is not looked at.
 */
#include "TableCommandLine.h"

TTableRequest ParseTableArguments(const std::vector<std::string>& Arguments) {
    TTableRequest request;
    // Returns a copy of the request, which still holds what was read before the error.
    const auto wrong = [&request](std::string Problem) {
        request.Kind = TTableRequest::TKind::Wrong;
        request.Problem = std::move(Problem);
        return request;
    };
    bool onlyFiles = false;
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& argument = Arguments[i];
        // After this, names beginning with a dash are taken as files, including a second "--".
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && (argument == "--help" || argument == "-h")) {
            request.Kind = TTableRequest::TKind::Help;
            return request;
        } else if (!onlyFiles && argument == "--version") {
            request.Kind = TTableRequest::TKind::Version;
            return request;
        } else if (!onlyFiles && argument == "--compare") {
            if (i + 1 == Arguments.size())
                return wrong("--compare needs the file to compare with");
            // The next argument is taken as it stands, even if it begins with a dash, and is
            // skipped by the loop.
            request.Compare = Arguments[++i];
        } else if (!onlyFiles && argument == "--merge") {
            request.Merge = true;
        } else if (!onlyFiles && argument.size() > 1 && argument.front() == '-') {
            return wrong("unknown option " + argument);
        } else if (request.File.empty()) {
            request.File = argument;
        } else if (request.Merge) {
            // Order counts: "--merge a b" gives File a and Mods {b}, but "a b --merge" is refused
            // at b, because Merge is not yet set.
            request.Mods.push_back(argument);
        } else {
            return wrong("only one file can be opened");
        }
    }
    if (!request.Compare.empty() && request.File.empty())
        return wrong("--compare needs a file to compare");
    // Mods are collected only once File is set, so this also catches a missing BASE.
    if (request.Merge && request.Mods.empty())
        return wrong("--merge needs BASE and at least one MOD");
    if (request.Merge && !request.Compare.empty())
        return wrong("--merge and --compare cannot go together");
    return request;
}

std::string TableUsage(const std::string& Program) {
    return "Usage: " + Program +
           " [--compare OTHER] [--] [FILE]\n"
           "       " +
           Program +
           " --merge BASE MOD...\n"
           "Shows every entry of a weapon file in a table, compared with OTHER if given.\n"
           "  --compare OTHER  compare FILE with OTHER, read-only\n"
           "  --merge          open BASE with the MODs, each made from it, merged onto it in\n"
           "                   load order (unsaved until you save)\n"
           "  --help           show this and exit\n"
           "  --version        show the version and exit\n";
}
