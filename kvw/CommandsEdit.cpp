/*
 * Changes fields of one entry from FIELD=VALUE arguments, as the set command. Set loads the file
 * into an edit session, finds the entry's line, parses the assignments and has ApplyFieldEdits
 * compose the new line. That line replaces the old one in the session, which is saved over the
 * file or to the -o target. All assignments are parsed and applied before the session changes, so
 * an error in one of them leaves the file as it was.
 */
#include "Document.h"
#include "FieldEdit.h"
#include "MessageText.h"
#include "Output.h"

namespace {
std::vector<TFieldEdit> ParseAssignments(const std::vector<std::string>& Assignments) {
    std::vector<TFieldEdit> edits;
    for (const std::string& assignment : Assignments) {
        // Split at the first equals sign, so a value may hold more of them: "X=b=c" is field "X"
        // with value "b=c", and "X=" has an empty value.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos)
            throw EKvw("expected FIELD=VALUE, got " + Quote(assignment));
        const std::string field = assignment.substr(0, equals);
        const auto ref = ParseFieldRef(field);
        if (!ref)
            throw EKvw("unknown field " + Quote(field) + " (see kvw --help)");
        edits.push_back({*ref, TypedValue(*ref, assignment.substr(equals + 1))});
    }
    return edits;
}

void Set(TRun& Run, const std::string& Path, const std::string& Name,
         const std::vector<std::string>& Assignments, bool GunAiming, const std::string& Out) {
    std::optional<TOutput> output;
    if (!Out.empty())
        output.emplace(Run, Out);
    TEditSession session = LoadSession(Path);
    const TEntryList list = ListOf(GunAiming);
    const int index = ResolveOrFail(session.Lines(), list, Name, Path).Line;
    const std::string& line = session.Lines().Get(index);
    const std::vector<TFieldEdit> edits = ParseAssignments(Assignments);

    // Kept apart from line, which refers into the session, until every edit has succeeded.
    std::string changed;
    try {
        changed = ApplyFieldEdits(line, list, edits);
    } catch (const EFieldEdit& error) {
        throw EKvw(MessageText(Name) + ": " + error.what());
    }
    // An edit that changes nothing leaves the file alone, line breaks included.
    if (!session.Replace(index, std::move(changed)) && Out.empty())
        return;
    // Reached with -o even when nothing changed, so the target gets the content either way.
    SaveSession(session, output ? &*output : nullptr);
}
} // namespace

void AddEditCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string File, Name, Out;
        std::vector<std::string> Assignments;
        bool GunAiming = false;
    };
    // Shared with the callback, which runs after this function has returned.
    auto args = std::make_shared<TArgs>();
    CLI::App* set = App.add_subcommand(
        "set", "Change fields of an entry in place, as a commit of the window does; a fire type "
               "that selects another layout recomposes the line in it. Saves over FILE");
    set->add_option("FILE", args->File, "weapon file")->required();
    set->add_option("NAME", args->Name, "the entry's name as the list shows it")->required();
    set->add_option("FIELD=VALUE", args->Assignments, "fields by name or number, and values")
        ->required();
    set->add_flag("--gun-aiming", args->GunAiming, "an entry of the gun-aiming list");
    set->add_option("-o,--output", args->Out, "write the result here instead (\"-\" for stdout)");
    set->callback([&Run, args] {
        Set(Run, args->File, args->Name, args->Assignments, args->GunAiming, args->Out);
    });
}
