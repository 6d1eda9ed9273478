#include "EntryTable.h"

#include "Csv.h"
#include "Document.h"
#include "FieldEdit.h"
#include "LineFields.h"
#include "Text1252.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <sstream>

namespace {
using F = TRecordField;
constexpr int kMeaningCount = static_cast<int>(F::Count_);
const std::string kListColumn = "list";
const std::string kLineColumn = "line";
const std::string kEntryColumn = "entry";
const std::string kExtraColumn = "extra";

// Field number of each meaning in each layout, 0 where it has none.
using TColumnNumbers = std::array<int, kMeaningCount>;
const TColumnNumbers& ColumnNumbers(TLayoutKind Kind) {
    static const auto numbers = [] {
        std::array<TColumnNumbers, 4> all{};
        for (const TLayoutKind kind : {TLayoutKind::Melee, TLayoutKind::Projectile,
                                       TLayoutKind::General, TLayoutKind::GunAiming})
            for (int m = 0; m < kMeaningCount; ++m)
                all[static_cast<std::size_t>(kind)][static_cast<std::size_t>(m)] =
                    LayoutOf(kind).FieldNumber(static_cast<F>(m));
        return all;
    }();
    return numbers[static_cast<std::size_t>(Kind)];
}

std::string JoinExtra(const std::vector<std::string>& Extra) {
    std::string text;
    for (const auto& field : Extra)
        text += (text.empty() ? "" : " ") + field;
    return text;
}

// Bytes as a CSV cell of UTF-8 text; plain ASCII needs no conversion.
void AppendBytesCell(std::string& Text, std::string_view Bytes) {
    for (const char c : Bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            AppendCsvCell(Text, Utf8From1252(Bytes));
            return;
        }
    AppendCsvCell(Text, Bytes);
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

std::vector<TTableRow> RowsOfCsv(std::string_view Table) {
    const std::vector<TCsvRecord> records = ParseCsv(Table);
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
            row.LineText = line;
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

// The row's line with the row's differing values written; throws EKvw.
std::string ApplyRow(const LineList& Lines, const std::vector<std::optional<TEntryRow>>& Entries,
                     const TTableRow& Row) {
    const std::string where = "row " + std::to_string(Row.Number);
    const auto list = EntryListByName(Row.List);
    if (!list)
        throw EKvw(where + ": unknown list " + Quote(Row.List) + " (weapon or gun-aiming)");
    if (Row.Line < 1 || Row.Line > Lines.Count())
        throw EKvw(where + ": no line " + Row.LineText);
    const int index = static_cast<int>(Row.Line - 1);
    const auto& entry = Entries[static_cast<std::size_t>(index)];
    if (!entry || entry->List != *list || entry->Name != Row.Entry)
        throw EKvw(where + ": line " + std::to_string(Row.Line) + " is not the " + Row.List +
                   " entry " + Quote(Row.Entry));

    const std::string& line = Lines.Get(index);
    const TRecordLayout& layout = EntryLayout(*list, line);
    const TRecordLayout* target = &layout;
    for (const auto& [ref, value] : Row.Cells)
        if (*list == TEntryList::Weapon && ref.Meaning == F::FireType && !value.empty())
            target = &WeaponLayoutFor(value);

    std::vector<TFieldEdit> edits;
    for (const auto& [ref, cell] : Row.Cells) {
        const std::string value = TypedValue(ref, cell);
        const std::string now = ReadField(line, layout, ref).value_or("");
        const bool carried = !ref.Meaning || target->FieldNumber(*ref.Meaning) != 0;
        if (value == now || (!carried && value.empty()))
            continue;
        if (!carried)
            throw EKvw(where + ": the " + std::string(LayoutName(target->Kind)) +
                       " layout has no field " + FieldRefName(ref));
        edits.push_back({ref, value});
    }
    if (Row.Extra && *Row.Extra != JoinExtra(ExtraFields(line, layout)))
        throw EKvw(where + ": the fields beyond the layout cannot be changed by a table; "
                           "use set with their numbers");
    if (edits.empty())
        return line;
    try {
        return ApplyFieldEdits(line, *list, edits);
    } catch (const EFieldEdit& error) {
        throw EKvw(where + ": " + error.what());
    }
}
} // namespace

std::string ExportCsv(const LineList& Lines) {
    std::ostringstream out;
    ExportCsv(Lines, out);
    return std::move(out).str();
}

void ExportCsv(const LineList& Lines, std::ostream& Out) {
    std::string text;
    AppendCsvCell(text, kListColumn);
    text += ',';
    AppendCsvCell(text, kLineColumn);
    text += ',';
    AppendCsvCell(text, kEntryColumn);
    text += ",marker";
    for (int m = 0; m < kMeaningCount; ++m) {
        text += ',';
        text += FieldName(static_cast<F>(m));
    }
    text += ',';
    text += kExtraColumn;
    text += "\r\n";
    std::string extra;
    for (const TEntryRow& row : ListAllEntries(Lines)) {
        const std::string& line = Lines.Get(row.Line);
        const TRecordLayout& layout = EntryLayout(row.List, line);
        const TColumnNumbers& numbers = ColumnNumbers(layout.Kind);
        const TLineFields fields(line);
        text += EntryListName(row.List);
        text += ',';
        text += std::to_string(row.Line + 1);
        text += ',';
        AppendBytesCell(text, row.Name);
        text += ',';
        AppendBytesCell(text, fields.FieldView(1));
        for (const int number : numbers) {
            text += ',';
            if (number != 0)
                AppendBytesCell(text, fields.FieldView(number));
        }
        text += ',';
        extra.clear();
        for (int number = layout.FieldCount() + 1; number <= fields.Count(); ++number) {
            if (number > layout.FieldCount() + 1)
                extra += ' ';
            extra += fields.FieldView(number);
        }
        AppendBytesCell(text, extra);
        text += "\r\n";
        if (text.size() > (1 << 16)) {
            Out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    Out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ExportJson(const LineList& Lines) {
    nlohmann::ordered_json table = nlohmann::ordered_json::array();
    for (const TEntryRow& row : ListAllEntries(Lines)) {
        const std::string& line = Lines.Get(row.Line);
        const TRecordLayout& layout = EntryLayout(row.List, line);
        const TLineFields fields(line);
        nlohmann::ordered_json values;
        values["marker"] = Utf8From1252(fields.FieldView(1));
        for (std::size_t i = 0; i < layout.Fields.size(); ++i)
            values[std::string(FieldName(layout.Fields[i]))] =
                Utf8From1252(fields.FieldView(static_cast<int>(i) + 2));
        nlohmann::ordered_json extra = nlohmann::ordered_json::array();
        for (const auto& field : ExtraFields(line, layout))
            extra.push_back(Utf8From1252(field));
        table.push_back({{kListColumn, EntryListName(row.List)},
                         {kLineColumn, row.Line + 1},
                         {kEntryColumn, Utf8From1252(row.Name)},
                         {"fields", std::move(values)},
                         {kExtraColumn, std::move(extra)}});
    }
    return table.dump(1) + "\n";
}

int ImportTable(LineList& Lines, std::string_view Table) {
    const std::size_t first = Table.find_first_not_of(" \t\r\n");
    const std::vector<TTableRow> rows = first != std::string_view::npos && Table[first] == '['
                                            ? RowsOfJson(Table)
                                            : RowsOfCsv(Table);
    std::vector<std::optional<TEntryRow>> entries(static_cast<std::size_t>(Lines.Count()));
    for (auto& row : ListAllEntries(Lines))
        entries[static_cast<std::size_t>(row.Line)] = row;

    std::map<int, std::pair<int, std::string>> written; // line -> row, new text
    for (const TTableRow& row : rows) {
        std::string text = ApplyRow(Lines, entries, row);
        const int index = static_cast<int>(row.Line - 1);
        const auto [at, fresh] = written.emplace(index, std::pair(row.Number, std::move(text)));
        if (!fresh)
            throw EKvw("row " + std::to_string(row.Number) + ": line " + std::to_string(row.Line) +
                       " is in row " + std::to_string(at->second.first) + " already");
    }
    int changed = 0;
    for (auto& [index, change] : written)
        if (Lines.Get(index) != change.second) {
            Lines.Put(index, std::move(change.second));
            ++changed;
        }
    return changed;
}
