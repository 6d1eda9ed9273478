#include "EntryTable.h"

#include "CellCoercion.h"
#include "Csv.h"
#include "Document.h"
#include "FieldEdit.h"
#include "LineFields.h"
#include "TableColumns.h"
#include "Text1252.h"
#include "Xlsx.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>

namespace {
using F = TRecordField;

std::string JoinExtra(const std::vector<std::string>& Extra) {
    std::string text;
    for (const auto& field : Extra)
        text += (text.empty() ? "" : " ") + field;
    return text;
}

// A table's text back to the file's bytes.
std::string BytesOf(const std::string& Text, int Row, std::string_view Column) {
    auto bytes = BytesFromUtf8(Text);
    if (!bytes)
        throw EKvw("bad table: row " + std::to_string(Row) + ", " + std::string(Column) +
                   ": not text of Windows-1252 characters in UTF-8");
    return std::move(*bytes);
}

struct TTableRow {
    int Number = 0; // 1-based, as a reader counts them (the CSV header is not one)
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
    // The row of the record numbered Number (the header is 0); nullopt for the header and
    // for empty records.
    std::optional<TTableRow> Take(const TCsvRecord& Record, int Number) {
        if (!FHeader) {
            TakeHeader(Record);
            return std::nullopt;
        }
        const TCsvRecord& header = *FHeader;
        if (Record.size() == 1 && Record.front().empty())
            return std::nullopt;
        if (Record.size() != header.size())
            throw EKvw("bad table: row " + std::to_string(Number) + " has " +
                       std::to_string(Record.size()) + " cells, the header " +
                       std::to_string(header.size()));
        TTableRow row;
        row.Number = Number;
        row.List = Record[static_cast<std::size_t>(FListAt)];
        row.Entry = BytesOf(Record[static_cast<std::size_t>(FEntryAt)], Number, kEntryColumn);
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
                row.Cells.emplace_back(*FRefs[c], BytesOf(Record[c], Number, header[c]));
        if (FExtraAt >= 0)
            row.Extra = BytesOf(Record[static_cast<std::size_t>(FExtraAt)], Number, kExtraColumn);
        return row;
    }

    // Throws EKvw when the table had no header.
    void Finish() const {
        if (!FHeader)
            throw EKvw("bad table: no header");
    }

private:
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
        FHeader = Header;
    }

    std::optional<TCsvRecord> FHeader;
    int FListAt = -1, FLineAt = -1, FEntryAt = -1, FExtraAt = -1;
    std::vector<std::optional<TFieldRef>> FRefs;
};

std::vector<TTableRow> RowsOfJson(std::string_view Table) {
    using nlohmann::json;
    std::vector<TTableRow> rows;
    try {
        const json table = json::parse(Table);
        if (!table.is_array())
            throw EKvw("bad table: not a JSON array of rows");
        int number = 0;
        for (const json& item : table) {
            TTableRow row;
            row.Number = ++number;
            row.List = item.at(kListColumn).get<std::string>();
            const json& line = item.at(kLineColumn);
            row.LineText = line.dump();
            row.Line = line.is_number_integer() ? line.get<long long>() : 0;
            row.Entry = BytesOf(item.at(kEntryColumn).get<std::string>(), number, kEntryColumn);
            if (item.contains("fields"))
                for (const auto& [name, value] : item.at("fields").items()) {
                    const auto ref = ParseFieldRef(name);
                    if (!ref || !(ref->Meaning || ref->Number == 1))
                        throw EKvw("bad table: row " + std::to_string(number) + ": unknown field " +
                                   Quote(name));
                    row.Cells.emplace_back(*ref, BytesOf(value.get<std::string>(), number, name));
                }
            if (item.contains(kExtraColumn)) {
                std::vector<std::string> extra;
                for (const json& field : item.at(kExtraColumn))
                    extra.push_back(BytesOf(field.get<std::string>(), number, kExtraColumn));
                row.Extra = JoinExtra(extra);
            }
            rows.push_back(std::move(row));
        }
    } catch (const json::exception& error) {
        throw EKvw(std::string("bad table: ") + error.what());
    }
    return rows;
}

// The extra fields as the table gives them, with the stored bytes of each field that
// differs by number formatting only; nullopt when any other field differs.
std::optional<std::string> ExtraKept(const std::vector<std::string>& Stored, std::string_view Given,
                                     int& Kept) {
    std::vector<std::string> given;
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

// The row's line with the row's differing values written; throws EKvw. Values whose only
// change is number formatting keep their bytes and are counted in Kept.
// Every entry, and for each line the one it holds.
struct TEntryIndex {
    std::vector<TEntryRow> Entries;
    std::vector<int> AtLine; // index into Entries, -1 for a line that is no entry

    explicit TEntryIndex(const LineList& Lines)
        : Entries(ListAllEntries(Lines)), AtLine(static_cast<std::size_t>(Lines.Count()), -1) {
        for (std::size_t i = 0; i < Entries.size(); ++i)
            AtLine[static_cast<std::size_t>(Entries[i].Line)] = static_cast<int>(i);
    }
    const TEntryRow* At(int Line) const {
        const int at = AtLine[static_cast<std::size_t>(Line)];
        return at < 0 ? nullptr : &Entries[static_cast<std::size_t>(at)];
    }
};

std::string ApplyRow(const LineList& Lines, const TEntryIndex& Entries, const TTableRow& Row,
                     int& Kept) {
    const std::string where = "row " + std::to_string(Row.Number);
    const auto list = EntryListByName(Row.List);
    if (!list)
        throw EKvw(where + ": unknown list " + Quote(Row.List) + " (weapon or gun-aiming)");
    if (Row.Line < 1 || Row.Line > Lines.Count())
        throw EKvw(where + ": no line " + Row.LineText);
    const int index = static_cast<int>(Row.Line - 1);
    const TEntryRow* entry = Entries.At(index);
    // The entry as the file names it: the table's cell may be the one that was converted.
    const auto cellName = [&](std::string_view Column) {
        return where + ", entry " + Quote(Utf8From1252(entry ? entry->Name : Row.Entry)) +
               ", column " + std::string(Column);
    };
    if (entry && entry->List == *list && entry->Name != Row.Entry)
        if (const std::string problem =
                CoercionProblem(TFieldRef{F::Name, 0}, *list, entry->Name, Row.Entry);
            !problem.empty())
            throw EKvw(cellName(kEntryColumn) + ": " + problem);
    if (!entry || entry->List != *list || entry->Name != Row.Entry)
        throw EKvw(where + ": line " + std::to_string(Row.Line) + " is not the " + Row.List +
                   " entry " + Quote(Row.Entry));

    const std::string& line = Lines.Get(index);
    const TRecordLayout& layout = EntryLayout(*list, line);
    int kept = 0;
    std::vector<std::pair<TFieldRef, std::string>> changed;
    for (const auto& [ref, cell] : Row.Cells) {
        const std::string now = ReadField(line, layout, ref).value_or("");
        // The stored bytes as exported are no change, whatever they hold: a skill name
        // stored as text stays text.
        if (cell == now)
            continue;
        const std::string value = TypedValue(ref, cell);
        if (value == now)
            continue;
        if (const std::string problem = CoercionProblem(ref, *list, now, value); !problem.empty())
            throw EKvw(cellName(FieldRefName(ref)) + ": " + problem);
        if (IsReformattedNumber(ref, now, value)) {
            ++kept;
            continue;
        }
        changed.emplace_back(ref, value);
    }
    const TRecordLayout* target = &layout;
    for (const auto& [ref, value] : changed)
        if (*list == TEntryList::Weapon && ref.Meaning == F::FireType && !value.empty())
            target = &WeaponLayoutFor(value);

    std::vector<TFieldEdit> edits;
    for (const auto& [ref, value] : changed) {
        const bool carried = !ref.Meaning || target->FieldNumber(*ref.Meaning) != 0;
        if (!carried && value.empty())
            continue;
        if (!carried)
            throw EKvw(where + ": the " + std::string(LayoutName(target->Kind)) +
                       " layout has no field " + FieldRefName(ref));
        edits.push_back({ref, value});
    }
    if (Row.Extra && *Row.Extra != JoinExtra(ExtraFields(line, layout)) &&
        !ExtraKept(ExtraFields(line, layout), *Row.Extra, kept))
        throw EKvw(where + ": the fields beyond the layout cannot be changed by a table; "
                           "use set with their numbers");
    Kept += kept;
    if (edits.empty())
        return line;
    try {
        return ApplyFieldEdits(line, *list, edits);
    } catch (const EFieldEdit& error) {
        throw EKvw(where + ": " + error.what());
    }
}
} // namespace

namespace {
// The changes of Table to Lines, each handed to Put once the whole table is checked.
TImportResult ImportChanges(const LineList& Lines, std::string_view Table,
                            const std::function<bool(int Line, std::string Text)>& Put) {
    // Excel's "CSV UTF-8", Notepad and our own -o files start with a byte-order mark.
    if (Table.substr(0, 3) == kUtf8Bom)
        Table.remove_prefix(3);
    const TEntryIndex entries(Lines);

    // Rows are applied as they are read; only the lines that change are held.
    TImportResult result;
    std::vector<int> rowOfLine(static_cast<std::size_t>(Lines.Count()), 0);
    std::map<int, std::string> changes;
    const auto apply = [&](const TTableRow& Row) {
        std::string text = ApplyRow(Lines, entries, Row, result.Kept);
        const int index = static_cast<int>(Row.Line - 1);
        int& row = rowOfLine[static_cast<std::size_t>(index)];
        if (row != 0)
            throw EKvw("row " + std::to_string(Row.Number) + ": line " + std::to_string(Row.Line) +
                       " is in row " + std::to_string(row) + " already");
        row = Row.Number;
        if (text != Lines.Get(index))
            changes.emplace(index, std::move(text));
    };
    const auto applyRecords = [&](const auto& Parse) {
        TRecordRows rows;
        int number = 0;
        Parse([&](const TCsvRecord& Record) {
            if (const auto row = rows.Take(Record, number++))
                apply(*row);
        });
        rows.Finish();
    };

    const std::size_t first = Table.find_first_not_of(" \t\r\n");
    if (IsXlsx(Table))
        applyRecords([Table](const auto& Take) {
            ReadXlsx(Table, [&Take](TCsvRecord& Record) { Take(Record); });
        });
    else if (first != std::string_view::npos && Table[first] == '[')
        for (const TTableRow& row : RowsOfJson(Table))
            apply(row);
    else
        applyRecords([Table](const auto& Take) {
            ParseCsv(Table, [&Take](TCsvRecord& Record) { Take(Record); });
        });

    for (auto& [index, text] : changes)
        if (Put(index, std::move(text)))
            ++result.Changed;
    return result;
}
} // namespace

TImportResult ImportTable(LineList& Lines, std::string_view Table) {
    return ImportChanges(Lines, Table, [&Lines](int Line, std::string Text) {
        Lines.Put(Line, std::move(Text));
        return true;
    });
}

TImportResult ImportTable(TEditSession& Session, std::string_view Table) {
    // Each changed line is one step of the session's history.
    return ImportChanges(Session.Lines(), Table, [&Session](int Line, std::string Text) {
        return Session.Replace(Line, std::move(Text));
    });
}
