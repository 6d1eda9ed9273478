#include "Document.h"
#include "EntryEdit.h"
#include "FieldEdit.h"
#include "LineFields.h"

#include <algorithm>

namespace {
std::vector<TFieldEdit> ParseAssignments(const std::vector<std::string>& Assignments) {
    std::vector<TFieldEdit> edits;
    for (const std::string& assignment : Assignments) {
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

} // namespace

void RequireRecomposedValues(std::string_view Line, const TRecordLayout& NewLayout,
                             const std::vector<TFieldEdit>& Edits, const std::string& Where) {
    if (NewLayout.Kind == TLayoutKind::GunAiming ||
        WeaponLayoutFor(BlankSeparatedField(Line, 3)).Kind == NewLayout.Kind)
        return;
    // A recomposed line writes every field of its layout; an empty one would shift the rest.
    const TWeaponPage page = ReadWeaponPage(Line);
    std::string missing;
    for (const TRecordField field : NewLayout.Fields) {
        if (field == TRecordField::Flags || !page[field].empty())
            continue;
        const bool given = std::any_of(Edits.begin(), Edits.end(), [field](const TFieldEdit& e) {
            return e.Field.Meaning == field;
        });
        if (!given)
            missing += (missing.empty() ? "" : ", ") + std::string(FieldName(field));
    }
    if (!missing.empty())
        throw EKvw(Where + ": a " + std::string(LayoutName(NewLayout.Kind)) +
                   " line needs values for " + missing);
}

namespace {
void Set(TRun& Run, const std::string& Path, const std::string& Name,
         const std::vector<std::string>& Assignments, bool GunAiming, const std::string& Out) {
    (void)Run;
    LineList lines = LoadDocument(Path);
    const TEntryList list = ListOf(GunAiming);
    const int index = ResolveOrFail(lines, list, Name, Path);
    const std::string& line = lines.Get(index);
    const std::vector<TFieldEdit> edits = ParseAssignments(Assignments);

    const TRecordLayout* layout = &EntryLayout(list, line);
    for (const auto& edit : edits)
        if (list == TEntryList::Weapon &&
            (edit.Field.Meaning == TRecordField::FireType || edit.Field.Number == 3))
            layout = &WeaponLayoutFor(edit.Value);
    for (const auto& edit : edits) {
        const std::string problem = ValueProblem(edit.Field, *layout, edit.Value);
        if (!problem.empty())
            throw EKvw(FieldRefName(edit.Field) + "=" + edit.Value + ": " + problem);
    }
    RequireRecomposedValues(line, *layout, edits, Name);
    std::string changed;
    try {
        changed = EditEntryLine(line, list, edits);
    } catch (const EFieldEdit& error) {
        throw EKvw(Name + ": " + error.what());
    }
    // An edit that changes nothing leaves the file alone, line breaks included.
    if (changed == line && Out.empty())
        return;
    lines.Put(index, std::move(changed));
    SaveDocument(lines, Path, Out);
}
} // namespace

void AddEditCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string File, Name, Out;
        std::vector<std::string> Assignments;
        bool GunAiming = false;
    };
    auto args = std::make_shared<TArgs>();
    CLI::App* set = App.add_subcommand(
        "set", "Change fields of an entry in place, as a commit of the window does; a fire type "
               "that selects another layout recomposes the line in it. Saves over FILE");
    set->add_option("FILE", args->File, "weapon file")->required();
    set->add_option("NAME", args->Name, "the entry's name as the list shows it")->required();
    set->add_option("FIELD=VALUE", args->Assignments, "fields by name or number, and values")
        ->required();
    set->add_flag("--gun-aiming", args->GunAiming, "an entry of the gun-aiming list");
    set->add_option("-o,--output", args->Out, "write the result here instead");
    set->callback([&Run, args] {
        Set(Run, args->File, args->Name, args->Assignments, args->GunAiming, args->Out);
    });
}
