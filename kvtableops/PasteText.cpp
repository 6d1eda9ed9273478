#include "PasteText.h"

#include "Text1252.h"
#include "ValueRules.h"

#include <map>

TCellValue TypedCellValue(const LineList& Lines, const TTableCell& Cell, std::string_view Text) {
    const TFieldRef field{Cell.Field, 0};
    if (Cell.Line < 0)
        return {{}, "the other file is read-only"};
    const std::string& line = Lines.Get(Cell.Line);
    const std::optional<std::string> stored = ReadField(line, EntryLayout(Cell.List, line), field);
    if (!stored)
        return {{}, "this entry has no such field"};
    const std::optional<std::string> bytes = BytesFromUtf8(Text);
    if (!bytes) {
        const auto characters = CharactersOfUtf8(Text);
        return {{}, characters ? TypedTextProblem(*characters) : "the text is not UTF-8"};
    }
    return {{field, TypedValue(field, *bytes, *stored)}, {}};
}

TPasteResult BuildPaste(const LineList& Lines, const std::vector<std::vector<std::string>>& Block,
                        const TPasteTarget& Target) {
    TPasteResult result;
    std::map<int, std::string> edited;
    for (std::size_t r = 0; r < Block.size(); ++r)
        for (std::size_t c = 0; c < Block[r].size(); ++c) {
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            const std::optional<TTableCell> cell = Target(row, column);
            if (!cell) {
                result.Problem = "the block reaches past the table's last row or column.";
                return result;
            }
            const TCellValue value = TypedCellValue(Lines, *cell, Block[r][c]);
            std::string problem = value.Problem;
            if (problem.empty()) {
                const auto pending = edited.find(cell->Line);
                const std::string& old =
                    pending != edited.end() ? pending->second : Lines.Get(cell->Line);
                try {
                    edited[cell->Line] = ApplyFieldEdits(old, cell->List, {value.Edit});
                } catch (const EFieldEdit& error) {
                    problem = error.what();
                }
            }
            if (!problem.empty()) {
                result.Problem = std::move(problem);
                result.Row = row;
                result.Column = column;
                return result;
            }
        }
    for (auto& [line, text] : edited)
        if (text != Lines.Get(line))
            result.Step.Spans.push_back({line, {Lines.Get(line)}, {std::move(text)}});
    return result;
}
