/*
 * Registers the list, show and get subcommands, which read a weapon file and write nothing back to
 * it. The parser fills a shared argument block and then runs the chosen command's callback, which
 * passes the arguments on to List, Show or Get. List walks the entries as the file is read, while
 * Show and Get find one entry through FindOrFail and take its fields by the layout EntryLayout
 * picks for that line. File bytes go through Run's Shown or AppendShown on their way out, and a
 * file that cannot be opened ends as EKvw.
 */
#include "Document.h"
#include "EntryStream.h"
#include "Errors.h"
#include "FieldEdit.h"
#include "FlagCodes.h"
#include "LineFields.h"
#include "SkillCodes.h"
#include "ValueRules.h"

#include <cstdio>

namespace {
using F = TRecordField;

void List(TRun& Run, const std::string& Path, bool GunAiming) {
    // Listed as the file is read: a file of any size costs its names, not its lines.
    std::string text;
    // Set from the walk's result; false leads to the note on Run.Err, so Run.Out carries nothing
    // but listing lines.
    bool listed = false;
    try {
        listed = VisitFileEntries(
            Path, ListingOf(ListOf(GunAiming)), [&](std::string_view Name, int Line) {
                text += std::to_string(Line + 1);
                text += '\t';
                Run.AppendShown(text, Name);
                text += '\n';
                // Out buffers anyway; a bounded text keeps the output from costing memory too.
                if (text.size() > (1 << 16)) {
                    Run.Out.write(text.data(), static_cast<std::streamsize>(text.size()));
                    text.clear();
                }
            });
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    // Writes what is left since the last full piece; without this a listing under 65536 bytes
    // would print nothing.
    Run.Out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!listed)
        Run.Err << NoEntriesNote(Path);
}

// The captions of the flags Digits sets, as the window's check boxes would show them.
std::string FlagCaptions(std::string_view Digits, int Groups) {
    // Starts with every flag off, so one that DecodeFlagDigits leaves alone gets no caption.
    TFlagStates flags{};
    DecodeFlagDigits(Digits, Groups, flags);
    std::string captions;
    for (std::size_t flag = 0; flag < flags.size(); ++flag)
        if (flags[flag]) {
            // The separator goes before each caption but the first; no set flags give an empty
            // string, for which ShowLine prints no brackets.
            captions += captions.empty() ? "" : ", ";
            captions += kFlags[flag].Caption;
        }
    return captions;
}

void ShowLine(TRun& Run, std::string_view Label, std::string_view Value,
              std::string_view Note = {}) {
    std::string text(Label);
    // Pads the label to 20 characters yet keeps at least one space after a longer one: "entry"
    // grows from 5 to 20, a 24-character label to 25.
    text.resize(std::max<std::size_t>(text.size() + 1, 20), ' ');
    text += Run.Shown(Value);
    if (!Note.empty()) {
        text += "  (";
        text += Note;
        text += ')';
    }
    text += '\n';
    Run.Out << text;
}

void Show(TRun& Run, const std::string& Path, const std::string& Name, bool GunAiming) {
    const TEntryList list = ListOf(GunAiming);
    // Read only up to the entry and then searched for the end marker, not loaded.
    const TFound found = FindOrFail(Path, list, Name);
    const int index = found.Line.Index;
    const std::string& line = found.Line.Text;
    const TRecordLayout& layout = EntryLayout(list, line);
    const TLineFields fields(line);
    ShowLine(Run, "entry", found.Name);
    ShowLine(Run, "list", EntryListName(list));
    ShowLine(Run, "line", std::to_string(index + 1));
    ShowLine(Run, "layout", LayoutName(layout.Kind));
    // Field 1 is the marker and the layout's fields start at 2, so Fields[0] is read below with
    // FieldView(2).
    ShowLine(Run, "marker", fields.FieldView(1));
    for (std::size_t i = 0; i < layout.Fields.size(); ++i) {
        const F meaning = layout.Fields[i];
        const std::string_view value = fields.FieldView(static_cast<int>(i) + 2);
        std::string note;
        if (meaning == F::SkillLevel) {
            // An empty name means the code is not a known one; the row then says so beside the
            // stored value.
            note = SkillCodeToName(value);
            if (note.empty())
                note = "unknown code";
        } else if (meaning == F::Flags) {
            note = FlagCaptions(value, layout.FlagDigits);
        }
        ShowLine(Run, FieldName(meaning), value, note);
    }
    const auto extra = ExtraFields(line, layout);
    // Extra fields have no meaning to be labelled by, so their number is the label: with a
    // FieldCount() of 12 they show as 13, 14 and so on.
    for (std::size_t i = 0; i < extra.size(); ++i)
        ShowLine(Run, std::to_string(layout.FieldCount() + 1 + static_cast<int>(i)), extra[i],
                 "beyond the layout");
}

void Get(TRun& Run, const std::string& Path, const std::string& Name, const std::string& Field,
         bool GunAiming) {
    // The field is checked before the file is touched, so a mistyped one is reported even when the
    // file cannot be opened.
    const auto ref = ParseFieldRef(Field);
    if (!ref)
        throw EKvw("unknown field " + Quote(Field) + " (see kvw --help)");
    if (const std::string problem = FieldNumberProblem(*ref); !problem.empty())
        throw EKvw("field " + Field + ": " + problem);
    const TEntryList list = ListOf(GunAiming);
    const TFound found = FindOrFail(Path, list, Name);
    const std::string& line = found.Line.Text;
    const TRecordLayout& layout = EntryLayout(list, line);
    const auto value = ReadField(line, layout, *ref);
    // A number beyond the layout names a field only where the line has one there.
    const bool beyond =
        !ref->Meaning && ref->Number > layout.FieldCount() && ref->Number > FieldCount(line);
    // With a FieldCount() of 12, asking for 15 on a 13-field line fails and the message adds that
    // the line has 13 fields; on a 15-field line beyond is false.
    if (!value || beyond)
        throw EKvw("the " + std::string(LayoutName(layout.Kind)) + " layout of " + Quote(Name) +
                   " has no field " + Field +
                   (beyond ? ", and the line has " + std::to_string(FieldCount(line)) + " fields"
                           : std::string()));
    Run.Out << Run.Shown(*value) << '\n';
}
} // namespace

void AddReadCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string File, Name, Field;
        bool GunAiming = false;
    };
    // Each callback holds its own copy of this pointer, so the block outlives this function. Run
    // is held by reference and must still exist when App parses.
    auto args = std::make_shared<TArgs>();

    CLI::App* list = App.add_subcommand("list", "The listed names with their line numbers, "
                                                "\"LINE<tab>NAME\" one a line");
    list->add_option("FILE", args->File, "weapon file")->required();
    list->add_flag("--gun-aiming", args->GunAiming, "the gun-aiming list instead of the weapons");
    list->callback([&Run, args] { List(Run, args->File, args->GunAiming); });

    CLI::App* show = App.add_subcommand(
        "show", "Every field of an entry by meaning, the skill's name and the flags' captions");
    show->add_option("FILE", args->File, "weapon file")->required();
    show->add_option("NAME", args->Name, "the entry's name as the list shows it")->required();
    show->add_flag("--gun-aiming", args->GunAiming, "an entry of the gun-aiming list");
    show->callback([&Run, args] { Show(Run, args->File, args->Name, args->GunAiming); });

    CLI::App* get = App.add_subcommand("get", "One field of an entry, as stored");
    get->add_option("FILE", args->File, "weapon file")->required();
    get->add_option("NAME", args->Name, "the entry's name as the list shows it")->required();
    get->add_option("FIELD", args->Field, "a field's name or number")->required();
    get->add_flag("--gun-aiming", args->GunAiming, "an entry of the gun-aiming list");
    get->callback([&Run, args] { Get(Run, args->File, args->Name, args->Field, args->GunAiming); });
}
