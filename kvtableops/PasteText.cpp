#include "PasteText.h"

#include "LineFields.h"
#include "MessageText.h"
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

namespace {
// A cell of the block on its line: where in the block, and what it holds.
struct TPlacedCell {
    int Row = 0;
    int Column = 0;
    TTableCell Cell;
    const std::string* Text = nullptr;
};

// The line with the cells of the block on it set, all together as `kvw set` sets them:
// judged in the layout the cells' fire type gives the line, whatever their order, a field
// the new layout lacks left out where it is pasted blank. "" in Problem when they are set.
std::string PastedLine(const LineList& Lines, const std::vector<TPlacedCell>& Cells,
                       TPasteResult& Result) {
    const auto refuse = [&Result](const TPlacedCell& Cell, std::string Problem) {
        Result.Problem = std::move(Problem);
        Result.Row = Cell.Row;
        Result.Column = Cell.Column;
        return std::string();
    };
    const TTableCell& first = Cells.front().Cell;
    if (first.Line < 0)
        return refuse(Cells.front(), "the other file is read-only");
    const std::string& line = Lines.Get(first.Line);
    const TRecordLayout& stored = EntryLayout(first.List, line);
    const TRecordLayout* layout = &stored;
    const TPlacedCell* fireType = nullptr;
    for (const TPlacedCell& cell : Cells)
        if (first.List == TEntryList::Weapon && cell.Cell.Field == TRecordField::FireType) {
            const std::optional<std::string> bytes = BytesFromUtf8(*cell.Text);
            if (bytes && !bytes->empty() && *bytes != BlankSeparatedField(line, 3)) {
                layout = &WeaponLayoutFor(*bytes);
                fireType = &cell;
            }
        }
    std::vector<TFieldEdit> edits;
    for (const TPlacedCell& cell : Cells) {
        const TFieldRef field{cell.Cell.Field, 0};
        const std::optional<std::string> now = ReadField(line, stored, field);
        const bool carried = layout->FieldNumber(cell.Cell.Field) != 0;
        if (!carried && cell.Text->empty())
            continue;
        if (!carried)
            return refuse(cell, "this entry has no such field");
        const std::optional<std::string> bytes = BytesFromUtf8(*cell.Text);
        if (!bytes) {
            const auto characters = CharactersOfUtf8(*cell.Text);
            return refuse(cell,
                          characters ? TypedTextProblem(*characters) : "the text is not UTF-8");
        }
        TFieldEdit edit{field, TypedValue(field, *bytes, now.value_or(""))};
        if (edit.Value == now)
            continue;
        if (const std::string problem = ValueProblem(field, *layout, edit.Value); !problem.empty())
            return refuse(cell,
                          FieldRefName(field) + "=" + MessageText(edit.Value) + ": " + problem);
        edits.push_back(std::move(edit));
    }
    if (edits.empty())
        return line;
    try {
        return ApplyFieldEdits(line, first.List, edits);
    } catch (const EFieldEdit& error) {
        // What the cells together cannot make: the fire type's doing, where one is pasted.
        return refuse(fireType ? *fireType : Cells.front(), error.what());
    }
}
} // namespace

TPasteResult BuildPaste(const LineList& Lines, const std::vector<std::vector<std::string>>& Block,
                        const TPasteTarget& Target) {
    TPasteResult result;
    // The cells of each line in the order of the block; the lines in the order it reaches them.
    std::vector<int> order;
    std::map<int, std::vector<TPlacedCell>> cells;
    std::vector<TPlacedCell> readOnly;
    for (std::size_t r = 0; r < Block.size(); ++r)
        for (std::size_t c = 0; c < Block[r].size(); ++c) {
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            const std::optional<TTableCell> cell = Target(row, column);
            if (!cell) {
                result.Problem = "the block reaches past the table's last row or column.";
                return result;
            }
            const int key = cell->Line < 0 ? -1 - row : cell->Line;
            if (!cells.contains(key))
                order.push_back(key);
            cells[key].push_back({row, column, *cell, &Block[r][c]});
        }
    std::map<int, std::string> edited;
    for (const int key : order) {
        std::string line = PastedLine(Lines, cells[key], result);
        if (result.Refused())
            return result;
        edited[key] = std::move(line);
    }
    for (auto& [line, text] : edited)
        if (text != Lines.Get(line))
            result.Step.Spans.push_back({line, {Lines.Get(line)}, {std::move(text)}});
    return result;
}
