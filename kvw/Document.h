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
};

// The lines of the file at Path, to read; throws EKvw when it cannot be read.
LineList LoadDocument(const std::string& Path);
// An editing session over the file at Path; throws EKvw when it cannot be read.
TEditSession LoadSession(const std::string& Path);
// The session's safe save: to its file, or to Out when it is not empty; over the file it
// read, refused when another program has changed it since.
void SaveSession(TEditSession& Session, const std::string& Out);

// The bytes of the file at Path, or of standard input for "-"; throws EKvw.
std::string ReadInput(const std::string& Path);
// Text to a new file at Path by the core's safe save; throws EKvw.
void SaveText(const std::string& Path, std::string_view Text);
// Throws EKvw when Output is one of Inputs, by any spelling or link: writing it would
// replace a file the command reads.
void RefuseInputAsOutput(const std::string& Output, std::initializer_list<std::string> Inputs);
// Throws EKvw when two of Inputs are one pipe, FIFO or device: its bytes go to the first
// read only, and the second input would be read as empty.
void RefuseOneStreamTwice(std::initializer_list<std::string> Inputs);

TEntryList ListOf(bool GunAiming);
// The line Name resolves to, as the list shows it; throws EKvw when there is none.
int ResolveOrFail(const LineList& Lines, TEntryList List, const std::string& Name,
                  const std::string& Path);

// Text for a message of one line: control characters (line breaks, NUL, ...) written as
// \xHH, everything else as it is.
// The line Name resolves to in the file at Path, as ResolveOrFail finds it, with the file
// read as it streams by rather than loaded; throws EKvw when there is none.
TFoundLine FindOrFail(const std::string& Path, TEntryList List, const std::string& Name);

std::string Printable(std::string_view Text);
// Printable Text in double quotes.
std::string Quote(std::string_view Text);

void AddReadCommands(CLI::App& App, TRun& Run);
void AddEditCommands(CLI::App& App, TRun& Run);
void AddTableCommands(CLI::App& App, TRun& Run);
void AddDiffCommands(CLI::App& App, TRun& Run);
void AddCheckCommand(CLI::App& App, TRun& Run);
