/*
 * Writes records of cells as comma-separated text and reads them back. The parsing overloads all
 * end in the one over a stream buffer, which looks one byte ahead, builds one record at a time and
 * hands it to the callback before reading on. Records ahead of a bad one have therefore been
 * delivered by the time it throws.
 */
#include "Csv.h"

#include "Document.h"
#include "InputStream.h"
#include "QuotedCell.h"

void AppendCsvCell(std::string& Text, std::string_view Cell) {
    AppendQuotedCell(Text, Cell, ',');
}

void AppendCsvRecord(std::string& Text, const TCsvRecord& Cells) {
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        if (i > 0)
            Text += ',';
        AppendCsvCell(Text, Cells[i]);
    }
    Text += "\r\n";
}

std::vector<TCsvRecord> ParseCsv(std::string_view Text) {
    std::vector<TCsvRecord> records;
    ParseCsv(Text, [&records](TCsvRecord& Record) { records.push_back(std::move(Record)); });
    return records;
}

void ParseCsv(std::string_view Text, const std::function<void(TCsvRecord& Record)>& Take) {
    TInputStream stream(Text);
    ParseCsv(stream, Take);
}

void ParseCsv(std::streambuf& Text, const std::function<void(TCsvRecord& Record)>& Take) {
    using traits = std::streambuf::traits_type;
    std::size_t count = 0;
    const auto fail = [&count](const std::string& What) {
        // count holds the records already delivered, so the one being read is count + 1 and the
        // first is record 1.
        throw EKvw("bad table: record " + std::to_string(count + 1) + ": " + What);
    };
    // The next byte, not taken; EOF at the end.
    const auto next = [&Text] { return Text.sgetc(); };
    const auto is = [&next](char c) { return next() == traits::to_int_type(c); };
    const auto take = [&Text] { return traits::to_char_type(Text.sbumpc()); };
    const auto end = traits::eof();
    TCsvRecord record;
    std::string cell;
    while (next() != end) {
        record.clear();
        for (;;) {
            cell.clear();
            if (is('"')) {
                take();
                for (;;) {
                    if (next() == end)
                        fail("a quoted cell is not closed");
                    if (is('"')) {
                        take();
                        // A doubled quote stands for one and the cell goes on: "a""b" reads as
                        // a"b. A lone one closes the cell.
                        if (is('"')) {
                            cell += take();
                            continue;
                        }
                        break;
                    }
                    cell += take();
                }
                if (next() != end && !is(',') && !is('\r') && !is('\n'))
                    fail("text after a quoted cell");
            } else {
                while (next() != end && !is(',') && !is('\r') && !is('\n')) {
                    if (is('"'))
                        fail("a quote inside an unquoted cell");
                    cell += take();
                }
            }
            record.push_back(std::move(cell));
            // A comma promises another cell, so a record ending in a comma gets an empty last
            // cell.
            if (is(',')) {
                take();
                continue;
            }
            break;
        }
        if (is('\r')) {
            take();
            // A CR as the very last byte fails too, since EOF follows it.
            if (!is('\n'))
                fail("a CR without LF");
        }
        if (is('\n'))
            take();
        // Take may move the cells out: record and cell are cleared before they are filled again.
        Take(record);
        ++count;
    }
}
