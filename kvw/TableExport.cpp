/*
 * Turns entries into CSV, JSON or rows of cells. Each exporter passes a callback to a
 * TEntrySource, which calls it once per entry; the callback picks the layout from the entry's list
 * and text, splits the line into fields and appends the row. CSV and cell rows follow the fixed
 * columns of TableHeader, while a JSON row names just the fields its own layout has. The two
 * stream exporters gather text in a string that Flush empties into the stream, and need a last
 * forced Flush for the remainder.
 */
#include "TableExport.h"

#include "Csv.h"
#include "Document.h"
#include "EntryIndex.h"
#include "EntryLists.h"
#include "EntryStream.h"
#include "Errors.h"
#include "FieldNames.h"
#include "LineFields.h"
#include "TableColumns.h"
#include "TableRecord.h"
#include "Text1252.h"

#include <array>
#include <sstream>

namespace {
using F = TRecordField;
constexpr int kMeaningCount = static_cast<int>(F::Count_);
// Output is handed on in pieces of about this size: bounded, and few writes.
constexpr std::size_t kPieceSize = 1 << 16;

// Field number of each meaning in each layout, 0 where it has none.
using TColumnNumbers = std::array<int, kMeaningCount>;
// The table is built once, on the first call, and indexed by the kind's numeric value. A further
// layout kind needs both a larger array and a place in the list below, or its row is out of bounds
// or all zeros.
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

bool IsAscii(std::string_view Bytes) {
    for (const char c : Bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Bytes as a CSV cell of UTF-8 text; plain ASCII needs no conversion.
void AppendBytesCell(std::string& Text, std::string_view Bytes) {
    if (IsAscii(Bytes))
        AppendCsvCell(Text, Bytes);
    else
        AppendCsvCell(Text, Utf8From1252(Bytes));
}

// The fields beyond the layout, blank-separated, as the file has them.
std::string_view ExtraOf(const TLineFields& Fields, const TRecordLayout& Layout,
                         std::string& Scratch) {
    // The result is a view into Scratch, valid until the next call with the same string. With a
    // layout of 5 fields and a line of 7, it is field 6, a blank and field 7; with no field beyond
    // the layout it is empty.
    Scratch.clear();
    for (int number = Layout.FieldCount() + 1; number <= Fields.Count(); ++number) {
        if (number > Layout.FieldCount() + 1)
            Scratch += ' ';
        Scratch += Fields.FieldView(number);
    }
    return Scratch;
}

void Flush(std::string& Text, std::ostream& Out, bool Always = false) {
    // The size is checked after a whole row was appended, so a piece may exceed the limit by part
    // of a row.
    if (Always || Text.size() > kPieceSize) {
        Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
        Text.clear();
    }
}

// A JSON string as nlohmann's dump writes it: UTF-8 as it is, quotes, backslashes and
// control characters escaped.
void AppendJsonString(std::string& Text, std::string_view Bytes) {
    static const char kHex[] = "0123456789abcdef";
    Text += '"';
    // Converted before the escaping below: every byte of a multi-byte UTF-8 character is 0x80 or
    // higher, so none is mistaken for a quote, backslash or control character.
    const std::string utf8 = IsAscii(Bytes) ? std::string(Bytes) : Utf8From1252(Bytes);
    for (const char c : utf8) {
        switch (c) {
        case '"':
            Text += "\\\"";
            break;
        case '\\':
            Text += "\\\\";
            break;
        case '\b':
            Text += "\\b";
            break;
        case '\f':
            Text += "\\f";
            break;
        case '\n':
            Text += "\\n";
            break;
        case '\r':
            Text += "\\r";
            break;
        case '\t':
            Text += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                Text += "\\u00";
                Text += kHex[(c >> 4) & 0xF];
                Text += kHex[c & 0xF];
            } else {
                Text += c;
            }
        }
    }
    Text += '"';
}
} // namespace

// The source keeps a reference to Lines, which must outlive it.
TEntrySource EntriesOf(const LineList& Lines) {
    // Visited as listed, none held: a record of a long file's entries costs no copy of them.
    return [&Lines](const TEntryLineVisitor& Visit) {
        for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming})
            VisitListedEntries(Lines, ListingOf(list), [&](std::string_view Name, int Line) {
                Visit(list, Name, Line, Lines.Get(Line));
            });
    };
}

TEntrySource EntriesOfFile(const std::string& Path, std::function<void()> Unlisted) {
    // Path and Unlisted are copied into the source, so it may outlive the caller's arguments. The
    // file is read when the source is called, not here, and again at each call, so a failure to
    // open it surfaces there.
    return [Path, Unlisted](const TEntryLineVisitor& Visit) {
        try {
            if (!VisitFileEntryLines(Path, Visit) && Unlisted)
                Unlisted();
        } catch (const EFOpenError& error) {
            throw EKvw(error.what());
        }
    };
}

// The order here is a contract with VisitTableRows and the CSV export, which fill their cells by
// position; change all three together.
std::vector<std::string> TableHeader() {
    std::vector<std::string> header{std::string(kListColumn), std::string(kLineColumn),
                                    std::string(kEntryColumn), std::string(kMarkerColumn)};
    for (int m = 0; m < kMeaningCount; ++m)
        header.emplace_back(FieldName(static_cast<F>(m)));
    header.emplace_back(kExtraColumn);
    return header;
}

void VisitTableRows(const TEntrySource& Entries,
                    const std::function<void(const std::vector<std::string>&)>& Visit) {
    // Both are reused from row to row, so a visitor must copy the cells it wants to keep.
    std::vector<std::string> cells;
    std::string extra;
    Entries([&](TEntryList List, std::string_view Name, int Line, std::string_view Text) {
        const TRecordLayout& layout = EntryLayout(List, Text);
        const TLineFields fields(Text);
        cells.clear();
        cells.emplace_back(EntryListName(List));
        cells.push_back(std::to_string(Line + 1));
        cells.push_back(Utf8From1252(Name));
        cells.push_back(Utf8From1252(fields.FieldView(1)));
        // Runs through the meanings in the same order as the header. A meaning the layout lacks
        // has number 0 and still gets an empty cell, which keeps later columns in place.
        for (const int number : ColumnNumbers(layout.Kind))
            cells.push_back(number != 0 ? Utf8From1252(fields.FieldView(number)) : std::string());
        cells.push_back(Utf8From1252(ExtraOf(fields, layout, extra)));
        Visit(cells);
    });
}

void ExportCsv(const TEntrySource& Entries, std::ostream& Out, bool Bom) {
    std::string text(Bom ? kUtf8Bom : std::string_view());
    const std::vector<std::string> header = TableHeader();
    AppendCsvRecord(text, header);
    std::string extra;
    Entries([&](TEntryList List, std::string_view Name, int Line, std::string_view Row) {
        const TRecordLayout& layout = EntryLayout(List, Row);
        const TLineFields fields(Row);
        // The list name and line number bypass the cell quoting, so a list name must hold no
        // comma, quote or line break.
        text += EntryListName(List);
        text += ',';
        text += std::to_string(Line + 1);
        text += ',';
        AppendBytesCell(text, Name);
        text += ',';
        AppendBytesCell(text, fields.FieldView(1));
        for (const int number : ColumnNumbers(layout.Kind)) {
            text += ',';
            // The comma is already written, so a missing field leaves an empty cell.
            if (number != 0)
                AppendBytesCell(text, fields.FieldView(number));
        }
        text += ',';
        AppendBytesCell(text, ExtraOf(fields, layout, extra));
        text += "\r\n";
        Flush(text, Out);
    });
    Flush(text, Out, true);
}

void ExportJson(const TEntrySource& Entries, std::ostream& Out) {
    // The layout of nlohmann's dump with an indent of one, row by row.
    std::string text;
    bool first = true;
    std::string extra;
    TTableRecord record;
    Entries([&](TEntryList List, std::string_view Name, int Line, std::string_view Row) {
        // The record takes the entry's bytes before any conversion and the line as counted from 0,
        // the same values TableRecordOf feeds it, so that the two texts can be compared.
        record.Add(List, Name, Line, Row);
        const TRecordLayout& layout = EntryLayout(List, Row);
        const TLineFields fields(Row);
        // A row is closed once the next one comes: the last one holds the record.
        text += first ? "[\n {\n  \"" : "\n },\n {\n  \"";
        first = false;
        text += kListColumn;
        text += "\": \"";
        text += EntryListName(List);
        text += "\",\n  \"";
        text += kLineColumn;
        text += "\": ";
        text += std::to_string(Line + 1);
        text += ",\n  \"";
        text += kEntryColumn;
        text += "\": ";
        AppendJsonString(text, Name);
        text += ",\n  \"fields\": {\n   \"";
        text += kMarkerColumn;
        text += "\": ";
        AppendJsonString(text, fields.FieldView(1));
        for (std::size_t i = 0; i < layout.Fields.size(); ++i) {
            text += ",\n   \"";
            text += FieldName(layout.Fields[i]);
            text += "\": ";
            // Field 1 is the marker, so the layout's first field, at i = 0, is field 2 of the
            // line.
            AppendJsonString(text, fields.FieldView(static_cast<int>(i) + 2));
        }
        text += "\n  },\n  \"";
        text += kExtraColumn;
        text += "\": [";
        // Without extra fields the array stays "[]" on one line; the line breaks go in only with
        // elements.
        if (fields.Count() > layout.FieldCount()) {
            for (int number = layout.FieldCount() + 1; number <= fields.Count(); ++number) {
                text += number > layout.FieldCount() + 1 ? ",\n   " : "\n   ";
                AppendJsonString(text, fields.FieldView(number));
            }
            text += "\n  ";
        }
        text += "]";
        Flush(text, Out);
    });
    // The record goes into the last row, which is still open here. With no entry there is no row
    // to hold it, and the output is just "[]".
    if (!first) {
        text += ",\n  \"";
        text += kRecordKey;
        text += "\": ";
        AppendJsonString(text, record.Text());
        text += "\n }";
    }
    text += first ? "[]\n" : "\n]\n";
    Flush(text, Out, true);
}

std::string ExportCsv(const LineList& Lines, bool Bom) {
    std::ostringstream out;
    ExportCsv(EntriesOf(Lines), out, Bom);
    // str() on an rvalue stream can move the text out rather than copy a whole table.
    return std::move(out).str();
}

std::string ExportJson(const LineList& Lines) {
    std::ostringstream out;
    ExportJson(EntriesOf(Lines), out);
    return std::move(out).str();
}
