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
    long long Line = 0;
    std::string Entry;
    std::vector<std::pair<TFieldRef, std::string>> Cells;
    std::optional<std::string> Extra;
};

std::vector<TTableRow> RowsOfRecords(const std::vector<TCsvRecord>& records) {
    if (records.empty())
        throw EKvw("bad table: no header");
    const TCsvRecord& header = records.front();
    int listAt = -1, lineAt = -1, entryAt = -1, extraAt = -1;
    std::vector<std::optional<TFieldRef>> refs(header.size());
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string& name = header[c];
        const int column = static_cast<int>(c);
        if (name == kListColumn)
            listAt = column;
        else if (name == kLineColumn)
            lineAt = column;
        else if (name == kEntryColumn)
            entryAt = column;
        else if (name == kExtraColumn)
            extraAt = column;
        else if (const auto ref = ParseFieldRef(name); ref && (ref->Meaning || ref->Number == 1))
            refs[c] = ref;
        else
            throw EKvw("bad table: unknown column " + Quote(name));
    }
    if (listAt < 0 || lineAt < 0 || entryAt < 0)
        throw EKvw("bad table: the header needs the columns list, line and entry");

    std::vector<TTableRow> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const TCsvRecord& record = records[r];
        const int number = static_cast<int>(r);
        if (record.size() == 1 && record.front().empty())
            continue;
        if (record.size() != header.size())
            throw EKvw("bad table: row " + std::to_string(number) + " has " +
                       std::to_string(record.size()) + " cells, the header " +
                       std::to_string(header.size()));
        TTableRow row;
        row.Number = number;
        row.List = record[static_cast<std::size_t>(listAt)];
        row.Entry = BytesOf(record[static_cast<std::size_t>(entryAt)], number, kEntryColumn);
        try {
            std::size_t used = 0;
            const std::string& line = record[static_cast<std::size_t>(lineAt)];
            row.Line = std::stoll(line, &used);
            if (used != line.size())
                row.Line = 0;
        } catch (const std::exception&) {
            row.Line = 0;
        }
        for (std::size_t c = 0; c < header.size(); ++c)
            if (refs[c])
                row.Cells.emplace_back(*refs[c], BytesOf(record[c], number, header[c]));
        if (extraAt >= 0)
            row.Extra = BytesOf(record[static_cast<std::size_t>(extraAt)], number, kExtraColumn);
        rows.push_back(std::move(row));
    }
    return rows;
}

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
            row.Line = item.at(kLineColumn).get<long long>();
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
            if (!SameNumber(Stored[i], given[i]))
                return std::nullopt;
            ++kept;
        }
    Kept += kept;
    return JoinExtra(Stored);
}

// The row's line with the row's differing values written; throws EKvw. Values whose only
// change is number formatting keep their bytes and are counted in Kept.
std::string ApplyRow(const LineList& Lines, const std::vector<std::optional<TEntryRow>>& Entries,
                     const TTableRow& Row, int& Kept) {
    const std::string where = "row " + std::to_string(Row.Number);
    const auto list = EntryListByName(Row.List);
    if (!list)
        throw EKvw(where + ": unknown list " + Quote(Row.List) + " (weapon or gun-aiming)");
    if (Row.Line < 1 || Row.Line > Lines.Count())
        throw EKvw(where + ": no line " + std::to_string(Row.Line));
    const int index = static_cast<int>(Row.Line - 1);
    const auto& entry = Entries[static_cast<std::size_t>(index)];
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
        const std::string value = TypedValue(ref, cell);
        const std::string now = ReadField(line, layout, ref).value_or("");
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

TImportResult ImportTable(LineList& Lines, std::string_view Table) {
    // Excel's "CSV UTF-8", Notepad and our own -o files start with a byte-order mark.
    if (Table.substr(0, 3) == kUtf8Bom)
        Table.remove_prefix(3);
    const std::size_t first = Table.find_first_not_of(" \t\r\n");
    const std::vector<TTableRow> rows = IsXlsx(Table) ? RowsOfRecords(ReadXlsx(Table))
                                        : first != std::string_view::npos && Table[first] == '['
                                            ? RowsOfJson(Table)
                                            : RowsOfRecords(ParseCsv(Table));
    std::vector<std::optional<TEntryRow>> entries(static_cast<std::size_t>(Lines.Count()));
    for (auto& row : ListAllEntries(Lines))
        entries[static_cast<std::size_t>(row.Line)] = row;

    TImportResult result;
    std::map<int, std::pair<int, std::string>> written; // line -> row, new text
    for (const TTableRow& row : rows) {
        std::string text = ApplyRow(Lines, entries, row, result.Kept);
        const int index = static_cast<int>(row.Line - 1);
        const auto [at, fresh] = written.emplace(index, std::pair(row.Number, std::move(text)));
        if (!fresh)
            throw EKvw("row " + std::to_string(row.Number) + ": line " + std::to_string(row.Line) +
                       " is in row " + std::to_string(at->second.first) + " already");
    }
    for (auto& [index, change] : written)
        if (Lines.Get(index) != change.second) {
            Lines.Put(index, std::move(change.second));
            ++result.Changed;
        }
    return result;
}
