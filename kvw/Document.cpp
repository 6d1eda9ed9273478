/*
 * Holds what the commands share: loading and saving weapon files, finding entries by name, and
 * making text fit to print. The loaders turn failures to open a file into EKvw, so commands have
 * one error type to let through. Name lookups try each spelling from SpellingsOf in turn, either
 * on loaded lines with ResolveOrFail or straight from the file with FindOrFail, and both end in
 * the same message when nothing matches. SaveSession writes to a stream or replaces a file, after
 * checking that the target can take the result.
 */
#include "Document.h"

#include "Errors.h"
#include "FileAccess.h"
#include "MessageText.h"
#include "Output.h"
#include "OutputStream.h"
#include "TerminalText.h"
#include "Text1252.h"

#include <filesystem>
#include <iostream>
#include <iterator>

LineList LoadDocument(const std::string& Path) {
    LineList lines;
    try {
        lines.LoadFromFile(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    return lines;
}

TEditSession LoadSession(const std::string& Path) {
    TEditSession session;
    try {
        session.Load(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    return session;
}

// When the output does not show UTF-8, the file's bytes pass through unchanged, so redirected
// output can keep them as stored.
std::string TRun::Shown(std::string_view FileBytes) const {
    return OutShowsUtf8 ? TerminalTextOf1252(FileBytes) : std::string(FileBytes);
}

void TRun::AppendShown(std::string& Text, std::string_view FileBytes) const {
    if (OutShowsUtf8)
        Text += TerminalTextOf1252(FileBytes);
    else
        Text += FileBytes;
}

// A null Output means saving over the file the session was loaded from. A stream output is written
// here piece by piece; any other goes through the session's own SaveTo.
void SaveSession(TEditSession& Session, TOutput* Output) {
    if (Output && Output->IsStream()) {
        // A stream into the file read would write the result after or over its lines.
        Output->RefuseInputs({Session.Path()});
        // The lines as a save writes them, a piece at a time.
        std::string text;
        for (const std::string& line : Session.Lines().Lines()) {
            text += Output->Shown(line, true);
            text += "\r\n";
            if (text.size() > (1 << 16)) {
                Output->Stream() << text;
                text.clear();
            }
        }
        // Sends the last piece, which never reached the 65536-byte limit, before Finish closes the
        // job.
        Output->Stream() << text;
        Output->Finish();
        return;
    }
    const std::string Out = Output ? Output->Path() : std::string();
    // A pipe or FIFO read as the file cannot take the result back.
    namespace fs = std::filesystem;
    // Taking an error code keeps status from throwing; a failure comes back as file_type::none and
    // is left for the save itself to report.
    std::error_code unknown;
    const std::string& path = Session.Path();
    // The path is UTF-8, and going through u8string keeps it so on Windows, where a plain char
    // string would be read in the system's code page. Links are followed, so a link to a regular
    // file passes.
    const fs::file_type type = fs::status(std::u8string(path.begin(), path.end()), unknown).type();
    if (Out.empty() && type != fs::file_type::regular && type != fs::file_type::not_found &&
        type != fs::file_type::none)
        throw EKvw(QuotedPath(path) + " is not a regular file (a pipe?) and cannot be saved over; "
                                      "give -o for the result");
    // Replaced, the file would no longer be the one a stream writes into.
    for (const int descriptor : {1, 2})
        if (Out.empty() && WritesInto(descriptor, path))
            throw EKvw(QuotedPath(path) + " is where standard " +
                       (descriptor == 1 ? "output" : "error") +
                       " goes and cannot be saved over; give -o for the result");
    // A save over the file read is refused when another program has changed it since.
    const std::string& target = Out.empty() ? Session.Path() : Out;
    try {
        // The stamp is passed only when the target is the file that was read; for another target
        // there is no earlier state to compare with.
        Session.SaveTo(target, target == Session.Path() ? &Session.Stamp() : nullptr);
    } catch (const EFCreateError& error) {
        throw EKvw(error.what());
    }
}

std::string ReadInput(const std::string& Path) {
    // Reads standard input to its end, so its size need not be known.
    if (Path == "-")
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string text;
    // Room for the whole file at once: growing by doubling would need twice its size.
    std::error_code unknown;
    const auto size = std::filesystem::file_size(std::u8string(Path.begin(), Path.end()), unknown);
    // The size is only a hint: where it cannot be had, as for a pipe, the text simply grows as
    // pieces arrive.
    if (!unknown)
        text.reserve(static_cast<std::size_t>(size));
    try {
        ReadFileInPieces(Path, [&text](std::string_view Piece) { text += Piece; });
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    return text;
}

void RefuseOneStreamTwice(std::initializer_list<std::string> Inputs) {
    namespace fs = std::filesystem;
    const auto pathOf = [](const std::string& Utf8) {
        return fs::path(std::u8string(Utf8.begin(), Utf8.end()));
    };
    // A pipe or FIFO gives its bytes to one read: a second one finds it empty.
    const auto isPipe = [&](const std::string& Path) {
        std::error_code ignored;
        return fs::is_fifo(fs::status(pathOf(Path), ignored));
    };
    const auto sameStream = [&](const std::string& First, const std::string& Second) {
        // Only pipes matter here: a regular file named twice can be opened and read twice.
        if (!isPipe(First) || !isPipe(Second))
            return false;
        std::error_code error;
        if (fs::equivalent(pathOf(First), pathOf(Second), error))
            return true;
        // The library compares no two pipes: compared by their names and where they lead.
        if (fs::absolute(pathOf(First), error).lexically_normal() ==
            fs::absolute(pathOf(Second), error).lexically_normal())
            return true;
        std::error_code firstError;
        std::error_code secondError;
        const fs::path first = fs::canonical(pathOf(First), firstError);
        const fs::path second = fs::canonical(pathOf(Second), secondError);
        // Both lookups must succeed, since two failed ones return empty paths that would compare
        // equal.
        return !firstError && !secondError && first == second;
    };
    // Checks each pair once: inputs A, B and C give A-B, A-C and B-C.
    for (auto first = Inputs.begin(); first != Inputs.end(); ++first)
        for (auto second = std::next(first); second != Inputs.end(); ++second)
            if ((*first == "-" && *second == "-") || sameStream(*first, *second))
                throw EKvw(QuotedPath(*first) + " and " + QuotedPath(*second) +
                           " are one stream, which can be read only once; save it to a file "
                           "and name that");
}

TEntryList ListOf(bool GunAiming) {
    return GunAiming ? TEntryList::GunAiming : TEntryList::Weapon;
}

bool ListsNoEntries(const LineList& Lines) {
    // The weapon list's end marker decides for the whole file, whichever list a command asked for.
    return Lines.IndexOf(ListingOf(TEntryList::Weapon).EndMarker) < 0;
}

std::string NoEntriesNote(const std::string& Path) {
    return "kvw: " + Printable(Path) + ": " + kListsNoEntries + "\n";
}

// The name as typed comes first, so it wins if both spellings exist. The converted bytes are added
// only when they differ: "é" is two bytes in UTF-8 but one in Windows-1252, while a plain ASCII
// name needs no second try.
std::vector<std::string> SpellingsOf(const std::string& Name) {
    std::vector<std::string> spellings{Name};
    if (std::optional<std::string> bytes = BytesFromUtf8(Name); bytes && *bytes != Name)
        spellings.push_back(std::move(*bytes));
    return spellings;
}

namespace {
// Never returns, which is why ResolveOrFail can end with a call to it and no return statement.
[[noreturn]] void NotFound(TEntryList List, const std::string& Name, const std::string& Path,
                           bool NoEndMarker) {
    throw EKvw("no " + std::string(EntryListName(List)) + " entry " + Quote(Name) + " in " + Path +
               (NoEndMarker ? std::string(": ") + kListsNoEntries : std::string()));
}
} // namespace

TResolved ResolveOrFail(const LineList& Lines, TEntryList List, const std::string& Name,
                        const std::string& Path) {
    // Returns the spelling that matched along with the line, so the caller goes on with the name
    // as the file holds it.
    for (std::string& spelling : SpellingsOf(Name))
        if (const int line = ResolveEntry(Lines, ListingOf(List), spelling); line >= 0)
            return {line, std::move(spelling)};
    NotFound(List, Name, Path, ListsNoEntries(Lines));
}

TFound FindOrFail(const std::string& Path, TEntryList List, const std::string& Name) {
    std::vector<std::string> spellings = SpellingsOf(Name);
    TFileEntrySearch search;
    try {
        // All spellings go into one search of the file; search.Name is then the index of the one
        // that matched.
        search = SearchFileEntry(Path, ListingOf(List), spellings);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    if (!search.Found)
        NotFound(List, Name, Path, search.NoEndMarker);
    // Found is dereferenced only here, after the check above has thrown for an empty result.
    return {std::move(*search.Found), std::move(spellings[search.Name])};
}

std::string Printable(std::string_view Text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(Text.size());
    for (const char c : Text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; as unsigned they are kept as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            // The high four bits give the first digit and the low four the second: a tab, 0x09,
            // becomes \x09 and 0x7F becomes \x7F.
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string Quote(std::string_view Text) {
    // Printable is handed over as the way to show each part, so control characters in a name
    // cannot break up the message.
    return MessageQuoted(Text, [](std::string_view Part) { return Printable(Part); });
}

std::string QuotedPath(std::string_view Path) {
    // Appended piece by piece: GCC 12 at -O3 misreads "\"" + ... as overlapping copies.
    std::string quoted(1, '"');
    quoted += Printable(Path);
    quoted += '"';
    return quoted;
}
