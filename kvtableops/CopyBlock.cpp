/*
 * Joins rows of cells into one text, leaving the quoting of each cell to AppendQuotedCell.
 */
#include "CopyBlock.h"

#include "QuotedCell.h"

std::string CopyBlockText(const std::vector<std::vector<std::string>>& Rows) {
    std::string text;
    for (const auto& row : Rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += '\t';
            AppendQuotedCell(text, row[c], '\t');
        }
        text += '\n';
    }
    return text;
}
