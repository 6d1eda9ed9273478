#include "Csv.h"

#include "Document.h"

void AppendCsvCell(std::string& Text, std::string_view Cell) {
    if (Cell.find_first_of(std::string_view(",\"\r\n\0", 5)) == std::string_view::npos) {
        Text += Cell;
        return;
    }
    Text += '"';
    for (const char c : Cell) {
        if (c == '"')
            Text += '"';
        Text += c;
    }
    Text += '"';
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
    std::size_t count = 0;
    std::size_t at = 0;
    const auto fail = [&count](const std::string& What) {
        throw EKvw("bad table: record " + std::to_string(count + 1) + ": " + What);
    };
    while (at < Text.size()) {
        TCsvRecord record;
        for (;;) {
            std::string cell;
            if (at < Text.size() && Text[at] == '"') {
                ++at;
                for (;;) {
                    if (at >= Text.size())
                        fail("a quoted cell is not closed");
                    if (Text[at] == '"') {
                        if (at + 1 < Text.size() && Text[at + 1] == '"') {
                            cell += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    cell += Text[at++];
                }
                if (at < Text.size() && Text[at] != ',' && Text[at] != '\r' && Text[at] != '\n')
                    fail("text after a quoted cell");
            } else {
                while (at < Text.size() && Text[at] != ',' && Text[at] != '\r' &&
                       Text[at] != '\n') {
                    if (Text[at] == '"')
                        fail("a quote inside an unquoted cell");
                    cell += Text[at++];
                }
            }
            record.push_back(std::move(cell));
            if (at < Text.size() && Text[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        if (at < Text.size() && Text[at] == '\r') {
            ++at;
            if (at >= Text.size() || Text[at] != '\n')
                fail("a CR without LF");
        }
        if (at < Text.size() && Text[at] == '\n')
            ++at;
        Take(record);
        ++count;
    }
}
