#pragma once

#include "EditSession.h"
#include "EntryLists.h"
#include "EntryStream.h"
#include "FieldNames.h"
#include "LineList.h"

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>

// A failure that ends the run with one line on stderr and exit code 2.
class EKvw : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What every command writes to and ends with.
struct TRun {
    std::ostream& Out;
    std::ostream& Err;
    int Exit = 0;
    // Out is a terminal that is given UTF-8 (see ShowsUtf8).
    bool OutShowsUtf8 = false;

    // The file's bytes as Out is to get them: converted for a terminal, else as they are.
    std::string Shown(std::string_view FileBytes) const;
    // The same appended to Text.
    void AppendShown(std::string& Text, std::string_view FileBytes) const;
};

// The lines of the file at Path, to read; throws EKvw when it cannot be read.
LineList LoadDocument(const std::string& Path);
// An editing session over the file at Path; throws EKvw when it cannot be read.
TEditSession LoadSession(const std::string& Path);
class TOutput;
// The session's safe save: to its file, or to Output when given; over the file it read,
// refused when another program has changed it since, or when standard output or standard
// error writes into it.
void SaveSession(TEditSession& Session, TOutput* Output);

// The bytes of the file at Path, or of standard input for "-"; throws EKvw.
std::string ReadInput(const std::string& Path);
// Throws EKvw when two of Inputs are one pipe, FIFO or device: its bytes go to the first
// read only, and the second input would be read as empty.
void RefuseOneStreamTwice(std::initializer_list<std::string> Inputs);

TEntryList ListOf(bool GunAiming);

// Why a file lists nothing, as every command that lists its entries says it.
inline constexpr char kListsNoEntries[] = "no line ENDWEAPONDATA: the file lists no entries";
// Whether Lines have no end marker, and so list no entry.
bool ListsNoEntries(const LineList& Lines);
// The one line a command that lists the entries of the file at Path says of one without
// the end marker.
std::string NoEntriesNote(const std::string& Path);

// The names a name given on the command line may stand for, the first first: the bytes as
// given, then, for UTF-8 beyond ASCII, the Windows-1252 bytes of the same letters (a
// terminal gives UTF-8, the file holds Windows-1252).
std::vector<std::string> SpellingsOf(const std::string& Name);

// An entry found by one of the spellings of a name.
struct TResolved {
    int Line = 0;
    std::string Name; // the spelling that found it: the file's bytes
};
// The line Name resolves to, as the list shows it; throws EKvw when there is none, naming
// a missing end marker as the reason.
TResolved ResolveOrFail(const LineList& Lines, TEntryList List, const std::string& Name,
                        const std::string& Path);

// The line Name resolves to in the file at Path, as ResolveOrFail finds it, with the file
// read as it streams by rather than loaded; throws EKvw when there is none.
struct TFound {
    TFoundLine Line;
    std::string Name; // the spelling that found it: the file's bytes
};
TFound FindOrFail(const std::string& Path, TEntryList List, const std::string& Name);

// Text for a message of one line: control characters (line breaks, NUL, ...) written as
// \xHH, everything else as it is.
std::string Printable(std::string_view Text);
// Printable Text in double quotes; a long one cut and told by its length.
std::string Quote(std::string_view Text);
// A path as Quote writes text, whole.
std::string QuotedPath(std::string_view Path);

void AddReadCommands(CLI::App& App, TRun& Run);
void AddEditCommands(CLI::App& App, TRun& Run);
void AddTableCommands(CLI::App& App, TRun& Run);
void AddDiffCommands(CLI::App& App, TRun& Run);
void AddMergeCommands(CLI::App& App, TRun& Run);
void AddCheckCommand(CLI::App& App, TRun& Run);
