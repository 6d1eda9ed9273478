#include "EntryTable.h"

#include "CellCoercion.h"
#include "ChangeSummary.h"
#include "Csv.h"
#include "Document.h"
#include "FieldEdit.h"
#include "InputStream.h"
#include "JsonErrors.h"
#include "LineFields.h"
#include "MessageText.h"
#include "TableColumns.h"
#include "TableRecord.h"
#include "Text1252.h"
#include "ValueRules.h"
#include "Xlsx.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <map>
#include <optional>

namespace {
using F = TRecordField;

std::string JoinExtra(const std::vector<std::string>& Extra) {
    std::string text;
    for (const auto& field : Extra)
        text += (text.empty() ? "" : " ") + field;
    return text;
}

// The problems of a table's rows and cells, gathered so that one run names them all.
class TProblems {
public:
    void Add(std::string What) {
        if (FShown.size() < kShownProblems)
            FShown.push_back("bad table: " + std::move(What));
        ++FCount;
    }
    void ThrowIfAny() {
        if (FCount > 0)
            throw ETableProblems(std::move(FShown), FCount);
    }

private:
    std::vector<std::string> FShown;
    int FCount = 0;
};

// A table's text back to the file's bytes; nullopt, told to Problems, for text the file
// cannot hold.
std::optional<std::string> BytesOf(const std::string& Text, int Row, std::string_view Column,
                                   TProblems& Problems) {
    auto bytes = BytesFromUtf8(Text);
    if (!bytes)
        Problems.Add("row " + std::to_string(Row) + ", column " + std::string(Column) +
                     ": not text of Windows-1252 characters in UTF-8");
    return bytes;
}

struct TTableRow {
    int Number = 0;   // as a spreadsheet shows it: the header is row 1; JSON's first object
    bool Bad = false; // a cell the file cannot hold, told already
    std::string List;
    long long Line = 0;   // 0 for a cell that is no line number
    std::string LineText; // the cell as given, for messages
    std::string Entry;
    std::vector<std::pair<TFieldRef, std::string>> Cells;
    std::optional<std::string> Extra;
};

// Records of a table in rows and cells (CSV, a sheet) to rows, one at a time: the first
// record is the header.
class TRecordRows {
public:
    // The row of the record numbered Number (the header is 1); nullopt for the header, for
    // empty records and for a record the header does not fit, told to Problems.
    std::optional<TTableRow> Take(const TCsvRecord& Record, int Number, TProblems& Problems) {
        if (!FHeader) {
            TakeHeader(Record);
            return std::nullopt;
        }
        const TCsvRecord& header = *FHeader;
        if (Record.size() == 1 && Record.front().empty())
            return std::nullopt;
        if (Record.size() != header.size()) {
            Problems.Add("row " + std::to_string(Number) + " has " + std::to_string(Record.size()) +
                         " cells, the header " + std::to_string(header.size()));
            return std::nullopt;
        }
        TTableRow row;
        row.Number = Number;
        row.List = Record[static_cast<std::size_t>(FListAt)];
        const auto bytes = [&](std::size_t At, std::string_view Column) {
            std::optional<std::string> cell = BytesOf(Record[At], Number, Column, Problems);
            row.Bad = row.Bad || !cell;
            return cell ? std::move(*cell) : std::string();
        };
        row.Entry = bytes(static_cast<std::size_t>(FEntryAt), kEntryColumn);
        try {
            std::size_t used = 0;
            const std::string& line = Record[static_cast<std::size_t>(FLineAt)];
            row.LineText = line;
            row.Line = std::stoll(line, &used);
            if (used != line.size())
                row.Line = 0;
        } catch (const std::exception&) {
            row.Line = 0;
        }
        for (std::size_t c = 0; c < header.size(); ++c)
            if (FRefs[c])
                row.Cells.emplace_back(*FRefs[c], bytes(c, header[c]));
        if (FExtraAt >= 0)
            row.Extra = bytes(static_cast<std::size_t>(FExtraAt), kExtraColumn);
        return row;
    }

    // Throws EKvw when the table had no header.
    void Finish() const {
        if (!FHeader)
            throw EKvw("bad table: no header");
    }

private:
    // Records where each known column stands and what field each other column means. Columns may
    // come in any order; a field given by number instead of meaning is accepted only for number 1.
    void TakeHeader(const TCsvRecord& Header) {
        FRefs.resize(Header.size());
        for (std::size_t c = 0; c < Header.size(); ++c) {
            const std::string& name = Header[c];
            const int column = static_cast<int>(c);
            if (name == kListColumn)
                FListAt = column;
            else if (name == kLineColumn)
                FLineAt = column;
            else if (name == kEntryColumn)
                FEntryAt = column;
            else if (name == kExtraColumn)
                FExtraAt = column;
            else if (const auto ref = ParseFieldRef(name);
                     ref && (ref->Meaning || ref->Number == 1))
                FRefs[c] = ref;
            else
                throw EKvw("bad table: unknown column " + Quote(name));
        }
        if (FListAt < 0 || FLineAt < 0 || FEntryAt < 0)
            throw EKvw("bad table: the header needs the columns list, line and entry");
        // Set last, once the columns are known to be complete: Take goes by it to tell the header
        // from a row.
        FHeader = Header;
    }

    std::optional<TCsvRecord> FHeader;
    int FListAt = -1, FLineAt = -1, FEntryAt = -1, FExtraAt = -1;
    std::vector<std::optional<TFieldRef>> FRefs;
};

// The rows of a JSON table as the parser reads them, each handed to Take when its object
// ends: a table of any size costs one row.
class TJsonRows final : public nlohmann::json_sax<nlohmann::json> {
public:
    TJsonRows(const std::function<void(const TTableRow&)>& Take, TProblems& Problems)
        : FTake(Take), FProblems(Problems) {}

    bool null() override { return Scalar("null"); }
    bool boolean(bool Value) override { return Scalar(Value ? "true" : "false"); }
    // The parser reports negative numbers here and the others as unsigned. A negative line number
    // is passed on as it is and fails the range check in ApplyRow.
    bool number_integer(number_integer_t Value) override {
        return Scalar(std::to_string(Value), Value);
    }
    bool number_unsigned(number_unsigned_t Value) override {
        // A number too large for long long becomes 0, which is no line, instead of wrapping to
        // some other value; the text keeps the digits for the message.
        return Scalar(std::to_string(Value),
                      Value <= static_cast<number_unsigned_t>(std::numeric_limits<long long>::max())
                          ? static_cast<long long>(Value)
                          : 0);
    }
    // A line given as 12.0 is no line number: the text is kept as written and the line stays 0.
    bool number_float(number_float_t, const string_t& Text) override { return Scalar(Text); }
    bool binary(binary_t&) override { return Scalar("binary"); }

    bool string(string_t& Value) override {
        switch (FIn) {
        case TIn::Row:
            if (FKey == kRecordKey)
                FRecord = Value;
            else if (FKey == kListColumn)
                FRow.List = Value, FHas |= kHasList;
            else if (FKey == kEntryColumn)
                FRow.Entry = Bytes(Value, kEntryColumn), FHas |= kHasEntry;
            else if (FKey == kLineColumn)
                FRow.LineText = nlohmann::json(Value).dump(), FRow.Line = 0, FHas |= kHasLine;
            else if (FKey == "fields" || FKey == kExtraColumn)
                Fail("\"" + FKey + "\" is not " + (FKey == "fields" ? "an object" : "an array"));
            return true;
        case TIn::Fields: {
            const auto ref = ParseFieldRef(FField);
            if (!ref || !(ref->Meaning || ref->Number == 1))
                Fail("unknown field " + Quote(FField));
            FRow.Cells.emplace_back(*ref, Bytes(Value, FField));
            return true;
        }
        case TIn::Extra:
            FExtra.push_back(Bytes(Value, kExtraColumn));
            return true;
        default:
            return NotRows();
        }
    }

    bool start_object(std::size_t) override {
        if (FIn == TIn::Start)
            return NotRows();
        if (FIn == TIn::Table) {
            FRow = TTableRow();
            FRow.Number = ++FCount;
            FHas = 0;
            FExtra.clear();
            FIn = TIn::Row;
        } else if (FIn == TIn::Row && FKey == "fields") {
            FIn = TIn::Fields;
        } else if (FIn == TIn::Row) {
            Fail("\"" + FKey + "\" is " + (FKey == kExtraColumn ? "not an array" : "no text"));
        } else {
            return NotText();
        }
        return true;
    }
    bool end_object() override {
        if (FIn == TIn::Fields) {
            FIn = TIn::Row;
            return true;
        }
        for (const auto& [bit, key] :
             {std::pair{kHasList, kListColumn}, {kHasLine, kLineColumn}, {kHasEntry, kEntryColumn}})
            if (!(FHas & bit))
                Fail("no \"" + std::string(key) + "\"");
        if (FHasExtra)
            FRow.Extra = JoinExtra(FExtra);
        FHasExtra = false;
        FIn = TIn::Table;
        FTake(FRow);
        return true;
    }
    bool start_array(std::size_t) override {
        if (FIn == TIn::Start)
            FIn = TIn::Table;
        else if (FIn == TIn::Row && FKey == kExtraColumn)
            FIn = TIn::Extra, FHasExtra = true;
        else if (FIn == TIn::Row)
            Fail("\"" + FKey + "\" is " + (FKey == "fields" ? "not an object" : "no text"));
        else
            return NotText();
        return true;
    }
    bool end_array() override {
        FIn = FIn == TIn::Extra ? TIn::Row : TIn::Done;
        return true;
    }
    bool key(string_t& Key) override {
        (FIn == TIn::Fields ? FField : FKey) = Key;
        // A key mistyped ("Fields" for "fields") would leave its values unread: refused,
        // as an unknown column of a CSV table is.
        if (FIn == TIn::Row && FKey != kListColumn && FKey != kLineColumn && FKey != kEntryColumn &&
            FKey != kRecordKey && FKey != "fields" && FKey != kExtraColumn)
            Fail("unknown key " + Quote(FKey) + " (a row has list, line, entry, fields, extra)");
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& Error) override {
        throw EKvw("bad table: " + JsonErrorText(Error));
    }

    // What the table says it was made from, if it says.
    const std::optional<std::string>& Record() const { return FRecord; }

private:
    // Where the parser stands. The path is Start, Table at the outer bracket, then for each row
    // Row with visits to Fields and Extra and back to Table, and Done at the closing bracket.
    enum class TIn { Start, Table, Row, Fields, Extra, Done };
    static constexpr int kHasList = 1, kHasLine = 2, kHasEntry = 4;

    // The file's bytes of text in the row, "" told to the problems for what it cannot hold.
    std::string Bytes(const std::string& Text, std::string_view Key) {
        std::optional<std::string> bytes = BytesOf(Text, FRow.Number, Key, FProblems);
        FRow.Bad = FRow.Bad || !bytes;
        return bytes ? std::move(*bytes) : std::string();
    }
    bool Scalar(const std::string& Text, long long Line = 0) {
        if (FIn == TIn::Row && FKey == kLineColumn) {
            FRow.LineText = Text;
            FRow.Line = Line;
            FHas |= kHasLine;
            return true;
        }
        if (FIn == TIn::Row || FIn == TIn::Fields || FIn == TIn::Extra)
            return NotText();
        return NotRows();
    }
    [[noreturn]] void Fail(const std::string& What) const {
        throw EKvw("bad table: row " + std::to_string(FRow.Number) + ": " + What);
    }
    [[noreturn]] bool NotText() const {
        Fail("\"" + (FIn == TIn::Fields ? FField : FKey) + "\" is no text");
    }
    [[noreturn]] bool NotRows() const { throw EKvw("bad table: not a JSON array of rows"); }

    const std::function<void(const TTableRow&)>& FTake;
    TProblems& FProblems;
    std::optional<std::string> FRecord;
    TIn FIn = TIn::Start;
    int FCount = 0;
    int FHas = 0;
    bool FHasExtra = false;
    std::string FKey, FField;
    TTableRow FRow;
    std::vector<std::string> FExtra;
};

// The extra fields as the table gives them, with the stored bytes of each field that
// differs by number formatting only; nullopt when any other field differs.
std::optional<std::string> ExtraKept(const std::vector<std::string>& Stored, std::string_view Given,
                                     int& Kept) {
    std::vector<std::string> given;
    // Empty text gives no parts rather than one empty part. A trailing space does give an empty
    // last part: "1 " becomes "1" and "", and the count then decides.
    for (std::size_t at = 0; at <= Given.size() && !Given.empty();) {
        const std::size_t end = std::min(Given.find(' ', at), Given.size());
        given.emplace_back(Given.substr(at, end - at));
        at = end + 1;
    }
    if (given.size() != Stored.size())
        return std::nullopt;
    int kept = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        if (given[i] != Stored[i]) {
            if (!SameSheetNumber(Stored[i], given[i]))
                return std::nullopt;
            ++kept;
        }
    Kept += kept;
    return JoinExtra(Stored);
}

// Every entry by its line: its list and its name as listed, the names in one buffer, so
// that a file of a million entries costs a few bytes each.
class TEntryIndex {
public:
    struct TEntry {
        TEntryList List;
        std::string_view Name;
    };

    explicit TEntryIndex(const LineList& Lines) : FAt(static_cast<std::size_t>(Lines.Count()), 0) {
        // Counted first, so that nothing grows by doubling.
        std::size_t count = 0, bytes = 0;
        // Both passes visit the lists in the same order and differ only in what they do with a
        // name, so the sizes reserved below are exact.
        for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming})
            VisitListedEntries(Lines, ListingOf(list), [&](std::string_view Name, int) {
                ++count;
                bytes += Name.size();
            });
        FStarts.reserve(count + 1);
        FLists.reserve(count);
        FNames.reserve(bytes);
        // The leading 0 gives each entry a start and an end: names AB and CDE make the starts 0,
        // 2, 5.
        FStarts.push_back(0);
        for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming})
            VisitListedEntries(Lines, ListingOf(list), [&](std::string_view Name, int Line) {
                FNames += Name;
                FStarts.push_back(FNames.size());
                FLists.push_back(list);
                // Taken after the push, so the first entry is 1 and 0 stays free to mean no entry.
                FAt[static_cast<std::size_t>(Line)] = static_cast<std::uint32_t>(FLists.size());
            });
    }

    // Line counts from 0 and must be within the file, as there is no check here. The name returned
    // points into FNames and lives as long as the index.
    std::optional<TEntry> At(int Line) const {
        const std::uint32_t at = FAt[static_cast<std::size_t>(Line)];
        if (at == 0)
            return std::nullopt;
        // With the starts 0, 2, 5 and at = 2 the name begins at 2 and is 5 - 2 = 3 bytes long.
        const std::size_t from = FStarts[at - 1];
        return TEntry{FLists[at - 1], std::string_view(FNames).substr(from, FStarts[at] - from)};
    }

    // Visit gets every line that is an entry, in file order.
    template <typename TVisit> void VisitLines(TVisit&& Visit) const {
        for (std::size_t line = 0; line < FAt.size(); ++line)
            if (FAt[line] != 0)
                Visit(static_cast<int>(line));
    }

private:
    std::vector<std::uint32_t> FAt; // 1 + the entry's number, 0 for a line that is none
    std::vector<std::size_t> FStarts;
    std::vector<TEntryList> FLists;
    std::string FNames;
};

// The row's line with the row's differing values written, all of them together as one
// `set` writes them, judged in the layout the row's fire type selects; Fields counts them.
// nullopt, every problem of the row told to Problems, when the row cannot be applied.
// Values whose only change is number formatting keep their bytes and are counted in Kept.
std::optional<std::string> ApplyRow(const LineList& Lines, const TEntryIndex& Entries,
                                    bool NoEntries, const TTableRow& Row, int& Kept, int& Fields,
                                    TProblems& Problems) {
    const std::string where = "row " + std::to_string(Row.Number);
    const auto list = EntryListByName(Row.List);
    if (!list) {
        Problems.Add(where + ": unknown list " + Quote(Row.List) + " (weapon or gun-aiming)");
        return std::nullopt;
    }
    if (Row.Line < 1 || Row.Line > Lines.Count()) {
        Problems.Add(where + ": no line " + MessageText(Row.LineText));
        return std::nullopt;
    }
    const int index = static_cast<int>(Row.Line - 1);
    const std::optional<TEntryIndex::TEntry> entry = Entries.At(index);
    // The entry as the file names it: the table's cell may be the one that was converted.
    const auto cellName = [&](std::string_view Column) {
        return where + ", entry " + Quote(Utf8From1252(entry ? entry->Name : Row.Entry)) +
               ", column " + std::string(Column);
    };
    if (Row.Bad)
        return std::nullopt;
    if (entry && entry->List == *list && entry->Name != Row.Entry)
        if (const std::string problem =
                CoercionProblem(TFieldRef{F::Name, 0}, *list, entry->Name, Row.Entry);
            !problem.empty()) {
            Problems.Add(cellName(kEntryColumn) + ": " + problem);
            return std::nullopt;
        }
    // A file that lost or gained lines since the export has other entries at the rows' lines.
    if (!entry || entry->List != *list || entry->Name != Row.Entry) {
        Problems.Add(where + ": line " + std::to_string(Row.Line) + " is not the " + Row.List +
                     " entry " + Quote(Utf8From1252(Row.Entry)) +
                     (NoEntries ? std::string(": ") + kListsNoEntries : std::string()));
        return std::nullopt;
    }

    const std::string& line = Lines.Get(index);
    const TRecordLayout& layout = EntryLayout(*list, line);
    // The layout the row's fire type selects: the row's cells are judged in it, whichever
    // column comes first.
    const TRecordLayout* target = &layout;
    for (const auto& [ref, cell] : Row.Cells)
        if (*list == TEntryList::Weapon && ref.Meaning == F::FireType && !cell.empty() &&
            cell != ReadField(line, layout, ref))
            target = &WeaponLayoutFor(cell);

    bool bad = false;
    const auto refuse = [&](const std::string& What) {
        Problems.Add(What);
        bad = true;
    };
    int kept = 0;
    std::vector<TFieldEdit> edits;
    for (const auto& [ref, cell] : Row.Cells) {
        const std::string now = ReadField(line, layout, ref).value_or("");
        // The stored bytes as exported are no change, whatever they hold: a skill name
        // stored as text stays text.
        const std::string value = TypedValue(ref, cell, now);
        if (value == now)
            continue;
        const std::string column = cellName(FieldRefName(ref));
        if (const std::string problem =
                CoercionProblem(ref, *list, now, value, target != &layout ? target : nullptr);
            !problem.empty()) {
            refuse(column + ": " + problem);
            continue;
        }
        if (IsReformattedNumber(ref, now, value)) {
            ++kept;
            continue;
        }
        // A field the new layout lacks may be left blank, as the table shows it.
        const bool carried = !ref.Meaning || target->FieldNumber(*ref.Meaning) != 0;
        if (!carried && value.empty())
            continue;
        if (!carried) {
            refuse(column + ": the " + std::string(LayoutName(target->Kind)) +
                   " layout has no field " + FieldRefName(ref));
            continue;
        }
        if (const std::string problem = ValueProblem(ref, *target, value); !problem.empty()) {
            refuse(column + ": " + MessageQuoted(Utf8From1252(value)) + ": " + problem);
            continue;
        }
        edits.push_back({ref, value});
    }
    if (Row.Extra && *Row.Extra != JoinExtra(ExtraFields(line, layout)) &&
        !ExtraKept(ExtraFields(line, layout), *Row.Extra, kept))
        refuse(cellName(kExtraColumn) + ": the fields beyond the layout cannot be changed by a "
                                        "table; use set with their numbers");
    if (bad)
        return std::nullopt;
    Kept += kept;
    if (edits.empty())
        return line;
    try {
        std::string changed = ApplyFieldEdits(line, *list, edits);
        Fields += ChangedFields(*list, line, changed);
        return changed;
    } catch (const EFieldEdit& error) {
        Problems.Add(where + ", entry " + Quote(Utf8From1252(entry->Name)) + ": " + error.what());
        return std::nullopt;
    }
}
} // namespace

namespace {
// The changes of Table to Lines, each handed to Put once the whole table is checked.
TImportResult ImportChanges(const LineList& Lines, TInputStream& Table,
                            const std::function<bool(int Line, std::string Text)>& Put) {
    // Excel's "CSV UTF-8", Notepad and our own -o files start with a byte-order mark.
    if (Table.Ahead().substr(0, 3) == kUtf8Bom)
        for (int i = 0; i < 3; ++i)
            Table.sbumpc();
    const TEntryIndex entries(Lines);
    const bool noEntries = ListsNoEntries(Lines);

    // Rows are applied as they are read; only the lines that change are held.
    TImportResult result;
    TProblems problems;
    std::vector<int> rowOfLine(static_cast<std::size_t>(Lines.Count()), 0);
    std::map<int, std::string> changes;
    int fields = 0;
    const std::function<void(const TTableRow&)> apply = [&](const TTableRow& Row) {
        if (Row.Line >= 1 && Row.Line <= Lines.Count()) {
            // One line in two rows would leave one of them unread.
            int& row = rowOfLine[static_cast<std::size_t>(Row.Line - 1)];
            if (row != 0) {
                problems.Add("row " + std::to_string(Row.Number) + ": line " +
                             std::to_string(Row.Line) + " is in row " + std::to_string(row) +
                             " already");
                return;
            }
            row = Row.Number;
        }
        int rowFields = 0;
        std::optional<std::string> text =
            ApplyRow(Lines, entries, noEntries, Row, result.Kept, rowFields, problems);
        if (!text)
            return;
        const int index = static_cast<int>(Row.Line - 1);
        if (*text != Lines.Get(index)) {
            fields += rowFields;
            changes.emplace(index, std::move(*text));
        }
    };
    const auto applyRecords = [&](const auto& Parse) {
        TRecordRows rows;
        int number = 0;
        Parse([&](const TCsvRecord& Record) {
            if (const auto row = rows.Take(Record, ++number, problems))
                apply(*row);
        });
        rows.Finish();
    };

    const std::string_view ahead = Table.Ahead();
    const std::size_t first = ahead.find_first_not_of(" \t\r\n");
    std::optional<std::string> record;
    if (IsXlsx(ahead)) {
        // A workbook is an archive, read whole; it is the table packed.
        const std::string workbook = Table.Rest();
        applyRecords([&workbook](const auto& Take) {
            ReadXlsx(workbook, [&Take](TCsvRecord& Record) { Take(Record); });
        });
        record = ReadXlsxRecord(workbook);
    } else if (first != std::string_view::npos && ahead[first] == '[') {
        TJsonRows rows(apply, problems);
        std::istream in(&Table);
        nlohmann::json::sax_parse(in, &rows);
        record = rows.Record();
    } else {
        applyRecords([&Table](const auto& Take) {
            ParseCsv(Table, [&Take](TCsvRecord& Record) { Take(Record); });
        });
    }
    // The rows name lines of the file the table was made from: over another version of it
    // they would put its old values back (the problems they meet there come from that).
    if (record && *record != TableRecordOf(Lines))
        throw ETableMadeFromOther(
            "the table was exported from another version of this file (its entries have "
            "changed since); give --base with the file it was exported from to merge the "
            "table's changes into this one, or export the table again");

    problems.ThrowIfAny();

    // Entries no row names: a row deleted from the table leaves its entry as it is.
    entries.VisitLines([&](int Line) {
        if (rowOfLine[static_cast<std::size_t>(Line)] != 0)
            return;
        ++result.Unrowed;
        if (result.UnrowedNames.size() < kNamedUnrowed) {
            const TEntryIndex::TEntry entry = *entries.At(Line);
            result.UnrowedNames.push_back((entry.List == TEntryList::GunAiming ? "% " : "") +
                                          Utf8From1252(entry.Name));
        }
    });
    for (auto& [index, text] : changes)
        if (Put(index, std::move(text)))
            ++result.Changed;
    result.Fields = fields;
    result.RowOfLine = std::move(rowOfLine);
    return result;
}
} // namespace

ETableProblems::ETableProblems(std::vector<std::string> Shown, int Count)
    : EKvw([&Shown] {
          std::string text;
          for (const std::string& line : Shown)
              text += (text.empty() ? "" : "\n") + line;
          return text;
      }()),
      FShown(std::move(Shown)), FCount(Count) {}

TImportResult ImportTable(LineList& Lines, TInputStream& Table) {
    // Writes straight into the lines, where each held change counts.
    return ImportChanges(Lines, Table, [&Lines](int Line, std::string Text) {
        Lines.Put(Line, std::move(Text));
        return true;
    });
}

TImportResult ImportTable(TEditSession& Session, TInputStream& Table) {
    // Each changed line is one step of the session's history.
    return ImportChanges(Session.Lines(), Table, [&Session](int Line, std::string Text) {
        return Session.Replace(Line, std::move(Text));
    });
}

// For a table already in memory. The stream is a local, which is enough because the import reads
// the table to its end before returning.
TImportResult ImportTable(LineList& Lines, std::string_view Table) {
    TInputStream stream(Table);
    return ImportTable(Lines, stream);
}

TImportResult ImportTable(TEditSession& Session, std::string_view Table) {
    TInputStream stream(Table);
    return ImportTable(Session, stream);
}
